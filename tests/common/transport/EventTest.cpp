#include "pdu-data/VCISessionRecords.h"
#include "tests/common/transport/TransportFixture.h"
#include "tests/support/DeviceRoot.h"
#include "tests/support/OwnNetwork.h"
#include "tests/support/RawSocket.h"

#include <future>

using namespace standin;
using namespace testing;

namespace
{

using TransportEvent = CTransportFixture;

Bytes WithoutLength(const Bytes& frame)
{
    return Bytes(frame.begin() + 4, frame.end());
}

struct Record
{
    Bytes bytes;
    int notRead;
    const char* answer;
};

std::vector<Record> Records()
{
    const Event result = ResultEvent(9, {{1, 2, 3}, {}, 0, 0, Bytes{4}});
    const Event status = StatusEvent(9, PDU_COPST_FINISHED);
    return {
        {WithoutLength(EventFrame(7, status)), 0x2633, "#1502 #0x20"},
        {WithoutLength(EventFrame(7, ErrorEvent(9, PDU_ERR_EVT_RX_ERROR))), 0x2635, "#1504 #0x20"},
        {WithoutLength(EventFrame(7, result)), 0x2637, "#1506 #0x20"},
        {WithoutLength(EventFrame(7, InfoEvent(PDU_INFO_RSC_LOCK_CHG))), 0x2639, "#1508 #0x20"},
        {WithoutLength(BulkFrame(7, {result, status, result})), 0x2637, "#1506 #0x20"},
        {WithoutLength(BulkFrame(7, {})), 0x2637, "#1506 #0x20"},
        {WireBytes("#2045 #8"), 0x263B, "#2046 #0x20"},
    };
}

TEST_F(TransportEvent, EachKindReachesItsSinkAndIsAnswered)
{
    Start();
    Bytes answer;
    for (const Record& record : Records())
    {
        EXPECT_EQ(Feed(*transport, record.bytes, &answer), 0);
        EXPECT_EQ(answer, WireBytes(record.answer));
    }
    const Seen result{PDU_IT_RESULT, 7, 9, 0, {1, 2, 3}};
    const Seen status{PDU_IT_STATUS, 7, 9, PDU_COPST_FINISHED};
    EXPECT_THAT(sink.Take(0),
                ElementsAre(status, Seen{PDU_IT_ERROR, 7, 9, PDU_ERR_EVT_RX_ERROR}, result,
                            Seen{PDU_IT_INFO, 7, PDU_HANDLE_UNDEF, PDU_INFO_RSC_LOCK_CHG}, result, status, result));
    EXPECT_THAT(sink.VCIEvents(), ElementsAre(8));
}

TEST_F(TransportEvent, BrokenRecordDeliversNothing)
{
    Start();
    for (const Record& record : Records())
    {
        for (std::size_t size = 0; size < record.bytes.size(); ++size)
        {
            EXPECT_EQ(Feed(*transport, Bytes(record.bytes.begin(), record.bytes.begin() + size)),
                      size < 4 ? -1 : record.notRead)
                << record.answer << " cut to " << size;
        }
    }

    const Event status = StatusEvent(9, PDU_COPST_FINISHED);
    Bytes unknownSecondItem = WithoutLength(BulkFrame(7, {status, status}));
    unknownSecondItem.at(BulkFrame(7, {status}).size() - 4) = 0x04;
    EXPECT_EQ(Feed(*transport, unknownSecondItem), 0x2637);
    EXPECT_EQ(sink.entered, 0);
}

TEST_F(TransportEvent, UnknownRecordsAndThoseWithoutASinkAreDropped)
{
    StartFileLog();
    const std::size_t earlier = Occurrences(ReadFileLog(), "Unknown ID");
    Bytes answer;
    for (const Record& record : Records())
        EXPECT_EQ(Feed(*transport, record.bytes), 0);

    Start();
    Bytes enciphered = Records().at(0).bytes;
    enciphered.at(1) |= 0x80;
    for (const Bytes& bytes : {WireBytes("#1502 #0"), enciphered})
    {
        EXPECT_EQ(Feed(*transport, bytes, &answer), 0);
        EXPECT_THAT(answer, IsEmpty());
    }
    EXPECT_EQ(sink.entered, 0);

    // Only the unknown ones leave a trace, one line each.
    const std::string log = ReadFileLog();
    EXPECT_THAT(log, HasSubstr("WARN CCmdTransport::OnDataReceived Unknown ID = 1502 [0x000005DE] MsgLen = 12\n"));
    EXPECT_THAT(log, HasSubstr("WARN CCmdTransport::OnDataReceived Unknown ID = 34269 [0x000085DD] MsgLen = 37\n"));
    EXPECT_EQ(Occurrences(log, "Unknown ID"), earlier + 2);
}

TEST_F(TransportEvent, FloodKeepsItsOrderAndHoldsNoCommandUp)
{
    Start();
    const UNUM32 hCLL = OpenLink();
    constexpr UNUM32 Count = 3000;
    {
        // More than the connection buffers, while the sink stands still.
        const CRecursiveLock lock(sink.linkLock);
        const Result large{Bytes(4000, 0x55)};
        for (UNUM32 i = 0; i < Count; i += 3)
        {
            device.vehicle.Push(hCLL, ResultEvent(i, large));
            device.vehicle.PushBulk(hCLL, {StatusEvent(i + 1, PDU_COPST_IDLE), ResultEvent(i + 2, large)});
        }
        EXPECT_EQ(transport->LockRsc(hCLL, 1), 0u);
    }

    const std::vector<Seen> events = sink.Take(Count);
    ASSERT_EQ(events.size(), Count);
    for (UNUM32 i = 0; i < Count; ++i)
        ASSERT_EQ(events[i].hCoP, i);
}

TEST_F(TransportEvent, StrangerCannotTakeThePlaceOfThePduApplication)
{
    if (!RunIp("address add 192.0.2.2/32 dev lo"))
        GTEST_SKIP() << "needs a network namespace";
    ASSERT_EQ(TryConnect(), 0);
    device.traffic.Script(CSerialize::SID_PROTOCOL_SESS_CON_SEND, Fault::Hold());
    std::future<UNUM32> started = std::async(std::launch::async, [this] { return TryStart(); });
    ASSERT_TRUE(device.traffic.WaitFor(CSerialize::SID_PROTOCOL_SESS_CON_SEND));

    const auto port = static_cast<UNUM16>(device.traffic.Last<CProtocolSesCon_Send>().m_uiEventPort);
    const CRawSocket stranger = CRawSocket::Connected(port, SOCK_STREAM, "192.0.2.2");
    stranger.Send("[12] #2045 #7");
    EXPECT_TRUE(stranger.SeesClose());

    device.traffic.Release();
    ASSERT_EQ(started.get(), 0u);
    device.pdu.PushVCIEvent(8);
    WaitUntil([this] { return !sink.VCIEvents().empty(); });
    EXPECT_THAT(sink.VCIEvents(), ElementsAre(8));
}

TEST_F(TransportEvent, EventsGoOnAfterALoss)
{
    Start();
    const UNUM32 hCLL = OpenLink();
    device.session.PushEvent(2, 1);
    ASSERT_TRUE(WaitForLoss());
    device.vehicle.Push(hCLL, StatusEvent(9, PDU_COPST_FINISHED));
    EXPECT_THAT(sink.Take(1), SizeIs(1));
}

} // namespace
