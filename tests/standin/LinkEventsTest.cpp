#include "api-layer/description/tables/ObjectIds.h"
#include "standin/Link.h"
#include "standin/Vehicle.h"
#include "tests/support/RawSocket.h"

#include <gmock/gmock.h>

#include <cstring>
#include <string>

using namespace standin;

namespace
{

constexpr UNUM32 LinkHandle = 0x0C110001;
constexpr UNUM32 Listener = 0x0C0B0001;
/// Where a record's time stamp lies, from its length word on.
constexpr std::size_t TimestampAt = 24;

/// A raw CAN link that passes every message to one ComPrimitive that listens without end, and the client's end of its
/// event connection. The ComPrimitive's start has pushed its status; the places of the traffic count from the next
/// record on.
class CListeningLink
{
public:
    CListeningLink() : link(LinkHandle, {mdf::ISO_11898_RAW, mdf::ISO_11898_2_DWCAN, {6, 14}}, {}, channel)
    {
        EXPECT_EQ(link.Connect(), PDU_STATUS_NOERROR);
        PDU_IO_FILTER_DATA passAll{};
        passAll.FilterType = PDU_FLT_PASS; // compares no byte
        link.State().filters[1] = passAll;

        CPDUCoPCtrlData control;
        EXPECT_TRUE(control.SetCoPCtrlData(0, 0, -1, 0, {}, 0, nullptr));
        EXPECT_EQ(link.Start(Listener, PDU_COPT_SENDRECV, {}, &control), PDU_STATUS_NOERROR);
        std::size_t allowance = CVehicle::Unlimited;
        std::vector<Transmission> sent;
        link.Run(Clock::now(), allowance, sent);
        traffic.ClearRequests();
    }

    /// Everything that the channel sent, up to its close or reset.
    Bytes Stream()
    {
        EXPECT_TRUE(channel.Drain());
        channel.Close();
        Bytes stream;
        for (Bytes part = client.Recv(4096); !part.empty(); part = client.Recv(4096))
            stream.insert(stream.end(), part.begin(), part.end());
        return stream;
    }

    CTraffic traffic{0, 0, false};
    const CRawSocket listener = CRawSocket::Bound();
    CEventChannel channel{listener.Port(), traffic};
    const CRawSocket client = listener.Accept();
    CLink link;
};

/// A status record of the link for its ComPrimitive `hCoP`, from its length word on, with a time stamp of 0.
Bytes Executing(UNUM32 hCoP)
{
    return WireBytes("[37] #1501 #0x0C110001 #0x1301 #0x1301 #" + std::to_string(hCoP) + " #0 01 #0x8011 #0");
}

const std::vector<Bytes> Messages = {{0x00, 0x00, 0x01, 0x23, 0x11, 0x22}, {0x18, 0xDA, 0xF1, 0x10, 0x01, 0x02, 0x03}};
/// The results of `Messages` for the listening ComPrimitive, likewise.
const std::vector<Bytes> Results = {
    // An identifier of 11 bits: no flag. No unique response id, and acceptance id 0 for a ComPrimitive that names no
    // expected response; no time stamp flags or times, no extra information.
    WireBytes("[68] #1505 #0x0C110001 #0x1300 #0x1300 #0x0C0B0001 #0 01 [4] 00 00 00 00 #-2 #0 [0] #0 #0 00"
              " [6] 00 00 01 23 11 22"),
    // One of 29 bits sets its flag.
    WireBytes("[69] #1505 #0x0C110001 #0x1300 #0x1300 #0x0C0B0001 #0 01 [4] 00 00 01 00 #-2 #0 [0] #0 #0 00"
              " [7] 18 DA F1 10 01 02 03"),
};

Bytes Joined(std::initializer_list<Bytes> parts)
{
    Bytes bytes;
    for (const Bytes& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

/// Checks that the time stamp of each record lies within the time of the test, and sets it to 0. A record too short
/// to have one is passed over, and one cut short has its stamp cleared if that is there.
void ClearTimestamps(Bytes& stream, UNUM32 start, UNUM32 end)
{
    constexpr std::size_t StampSize = sizeof(UNUM32);
    constexpr std::size_t Head = 2 * sizeof(UNUM32); // the length word and the identifier
    for (std::size_t at = 0; stream.size() - at >= Head;)
    {
        UNUM32 length = 0;
        std::memcpy(&length, &stream[at], sizeof length);
        if (length < Head)
            return;
        if (length >= TimestampAt + StampSize && stream.size() - at >= TimestampAt + StampSize)
        {
            UNUM32 stamp = 0;
            std::memcpy(&stamp, &stream[at + TimestampAt], sizeof stamp);
            EXPECT_LE(stamp - start, end - start) << "the stamp of the record at " << at;
            std::memset(&stream[at + TimestampAt], 0, sizeof stamp);
        }
        if (stream.size() - at <= length)
            return;
        at += length;
    }
}

TEST(LinkEvents, ReceivedMessagesArePushedAsTheirResultsInOrder)
{
    const UNUM32 start = DeviceTime();
    CListeningLink device;
    for (const Bytes& message : Messages)
        device.link.Receive(message, false);
    // The start of another ComPrimitive, which only listens too, keeps its place between two results.
    CPDUCoPCtrlData control;
    ASSERT_TRUE(control.SetCoPCtrlData(0, 0, -1, 0, {}, 0, nullptr));
    ASSERT_EQ(device.link.Start(Listener + 1, PDU_COPT_SENDRECV, {}, &control), PDU_STATUS_NOERROR);
    std::size_t allowance = CVehicle::Unlimited;
    std::vector<Transmission> sent;
    device.link.Run(Clock::now(), allowance, sent);
    device.link.Receive(Messages[0], false);
    Bytes stream = device.Stream();
    ClearTimestamps(stream, start, DeviceTime());

    EXPECT_EQ(stream, Joined({Executing(Listener), Results[0], Results[1], Executing(Listener + 1), Results[0]}));
    EXPECT_EQ(device.traffic.CountPushes(), 4u);
}

/// A record longer than the archive's first block makes it grow, and the record after it starts afresh.
TEST(LinkEvents, ALongRecordLeavesTheNextOneWhole)
{
    Bytes message = {0x00, 0x00, 0x01, 0x23};
    message.resize(300, 0xAB);
    const std::string head =
        "[" + std::to_string(62 + message.size()) +
        "] #1505 #0x0C110001 #0x1300 #0x1300 #0x0C0B0001 #0 01 [4] 00 00 00 00 #-2 #0 [0] #0 #0 00 [" +
        std::to_string(message.size()) + "]";
    const Bytes result = Joined({WireBytes(head), message});

    const UNUM32 start = DeviceTime();
    CListeningLink device;
    device.link.Receive(message, false);
    device.link.Receive(Messages[0], false);
    Bytes stream = device.Stream();
    ClearTimestamps(stream, start, DeviceTime());

    EXPECT_EQ(stream, Joined({Executing(Listener), result, Results[0]}));
}

TEST(LinkEvents, PushFaultStrikesTheResultOfAReceivedMessage)
{
    const Bytes reply = WireBytes("[12] #2045 #7");
    const Bytes half(Results[1].begin(), Results[1].begin() + static_cast<std::ptrdiff_t>(Results[1].size() / 2));
    struct Case
    {
        const char* name;
        Fault fault;
        Bytes stream;
    };
    const Case cases[] = {
        {"a reply in place of the record", Fault::Raw(reply),
         Joined({Executing(Listener), Results[0], reply, Results[0]})},
        {"half of the record, and nothing after it", Fault::HalfFrame(),
         Joined({Executing(Listener), Results[0], half})},
        {"a reset once what came before has gone", Fault::Reset(), Joined({Executing(Listener), Results[0]})},
    };
    for (const Case& broken : cases)
    {
        SCOPED_TRACE(broken.name);
        const UNUM32 start = DeviceTime();
        CListeningLink device;
        device.traffic.ScriptPushAt(1, broken.fault);
        for (const Bytes& message : {Messages[0], Messages[1], Messages[0]})
            device.link.Receive(message, false);
        Bytes received = device.Stream();
        ClearTimestamps(received, start, DeviceTime());

        EXPECT_EQ(received, broken.stream);
        EXPECT_EQ(device.traffic.CountPushes(), 3u);
    }
}

} // namespace
