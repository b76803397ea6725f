// CAN and its pin-switched variants through the built libraries.
#include "api-layer/description/tables/ObjectIds.h"
#include "tests/system/pass-thru/PassThruSystem.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <tuple>

using namespace testing;
using standin::CanMessage;

namespace
{

// Used as a filter mask, it compares each of the four ID bytes, so a filter that has it matches a
// single CAN ID.
const Bytes AllOfId = {0xFF, 0xFF, 0xFF, 0xFF};

/// A CAN frame whose four data bytes count up from 0.
Bytes Numbered(UNUM32 i)
{
    // The number goes in with its highest byte first: 1000 is 0x3E8 and becomes 00 00 03 E8.
    // NumberOf reads it back in the same order, so the two must change together.
    return CanMessage(0x123, {UNUM8(i >> 24), UNUM8(i >> 16), UNUM8(i >> 8), UNUM8(i)});
}

// The reverse of Numbered. Bytes 0 to 3 hold the CAN ID, so the number starts at byte 4 and a
// proper message has exactly 8 bytes. Another size gives 0xFFFFFFFF, which is far above the
// numbers used in these tests, so such a message fails the comparison instead of passing for a
// frame.
UNUM32 NumberOf(const PASSTHRU_MSG& msg)
{
    return msg.DataSize == 8 ? UNUM32(msg.Data[4]) << 24 | msg.Data[5] << 16 | msg.Data[6] << 8 | msg.Data[7]
                             : 0xFFFFFFFF;
}

class Can : public PassThruSystem
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base's SetUp would only leave that function, so it is checked
        // here before a channel is opened on a device that may not be there.
        ASSERT_NO_FATAL_FAILURE(PassThruSystem::SetUp());
        ASSERT_EQ(Connect(CAN, 500000), STATUS_NOERROR) << LastError();
    }

    /// The endless receive-only ComPrimitive of the channel's link.
    UNUM32 Listener() { return m_device.vehicle.Primitives(Link().handle).at(0); }

    /// The messages read so far that are no echo or indication of the channel's own.
    std::vector<Bytes> Received()
    {
        std::vector<Bytes> messages;
        for (const PASSTHRU_MSG& msg : m_vecRead)
        {
            // One of the three bits is enough to leave a message out, so what remains are complete
            // messages that came from the bus.
            if ((msg.RxStatus & (TX_MSG_TYPE | TX_DONE | START_OF_MESSAGE)) == 0)
                messages.push_back(DataOf(msg));
        }
        return messages;
    }
};

TEST_F(Can, SendsFramesAsTheyAreAndReceivesOnlyWhatItsFiltersPass)
{
    EXPECT_EQ(Link().resource.busTypeId, mdf::ISO_11898_2_DWCAN);
    EXPECT_EQ(Link().resource.protocolId, mdf::ISO_11898_RAW);
    EXPECT_EQ(Link().resource.pins, (std::vector<UNUM32>{6, 14}));
    EXPECT_EQ(Committed("CP_Baudrate"), 500000U);

    // The three frames cover one data byte, the eight that a classic CAN frame holds at most, and
    // none, where the message is the ID alone.
    const std::vector<Bytes> frames = {CanMessage(0x100, {1}), CanMessage(0x101, {1, 2, 3, 4, 5, 6, 7, 8}),
                                       CanMessage(0x102, {})};
    std::vector<PASSTHRU_MSG> messages;
    for (const Bytes& frame : frames)
        messages.push_back(MakeMessage(CAN, frame));
    ASSERT_EQ(WriteMessages(messages), STATUS_NOERROR) << LastError();
    EXPECT_EQ(m_ulCount, 3U);
    EXPECT_EQ(Sent(), frames);

    // No filter is set yet, and a channel without a pass filter delivers nothing. The same holds
    // again at the end, once the filters are cleared.
    m_device.vehicle.PutOnBus(CanMessage(0x123, {1}));
    EXPECT_EQ(Read(1, 0), ERR_BUFFER_EMPTY);

    // The mask 0x0FF0 ignores the last digit of the ID: 0x123 and 0x12F both give 0x120 and pass,
    // while 0x133 gives 0x130 and does not. 0x125 would pass too, but the block filter names it
    // exactly and takes precedence.
    ASSERT_EQ(StartFilter(PASS_FILTER, {0, 0, 0x0F, 0xF0}, {0, 0, 0x01, 0x20}), STATUS_NOERROR) << LastError();
    ASSERT_EQ(StartFilter(BLOCK_FILTER, AllOfId, {0, 0, 0x01, 0x25}), STATUS_NOERROR) << LastError();
    for (const UNUM32 id : {0x123, 0x125, 0x133, 0x12F})
        m_device.vehicle.PutOnBus(CanMessage(id, {UNUM8(id)}));
    ASSERT_EQ(Read(2), STATUS_NOERROR);
    EXPECT_THAT(Received(), ElementsAre(CanMessage(0x123, {0x23}), CanMessage(0x12F, {0x2F})));
    EXPECT_EQ(Read(1, 0), ERR_BUFFER_EMPTY);

    ASSERT_EQ(Ioctl(CLEAR_MSG_FILTERS), STATUS_NOERROR);
    EXPECT_THAT(Link().filters, IsEmpty());
    m_device.vehicle.PutOnBus(CanMessage(0x123, {1}));
    EXPECT_EQ(Read(1, 0), ERR_BUFFER_EMPTY);
}

TEST_F(Can, ConfigurationReachesTheLinkAndLoopbackEchoesWhatWasSent)
{
    EXPECT_EQ(GetConfig(DATA_RATE), 500000U);
    EXPECT_EQ(GetConfig(LOOPBACK), 0U);
    ASSERT_EQ(SetConfig({{LOOPBACK, 1}, {DATA_RATE, 250000}}), STATUS_NOERROR) << LastError();
    EXPECT_EQ(Committed("CP_Loopback"), 1U);
    EXPECT_EQ(Committed("CP_Baudrate"), 250000U);
    EXPECT_EQ(GetConfig(DATA_RATE), 250000U);
    // A rate that is refused must leave the one in force untouched, so the link still has 250000
    // afterwards.
    EXPECT_NE(SetConfig({{DATA_RATE, 500001}}), STATUS_NOERROR);
    EXPECT_EQ(Committed("CP_Baudrate"), 250000U);

    ASSERT_EQ(Write(CanMessage(0x7DF, {0x02, 0x01, 0x00})), STATUS_NOERROR);
    const PASSTHRU_MSG echo = ReadOne();
    EXPECT_EQ(echo.RxStatus & TX_MSG_TYPE, TX_MSG_TYPE);
    EXPECT_EQ(DataOf(echo), CanMessage(0x7DF, {0x02, 0x01, 0x00}));

    ASSERT_EQ(Write(CanMessage(0x7DF, {0x02, 0x01, 0x00})), STATUS_NOERROR);
    // Sent() still holds the first frame, so a size of 2 means that the second is on the bus.
    // Without this wait, CLEAR_TX_BUFFER could come while the frame is still queued.
    ASSERT_TRUE(WaitUntil([&] { return Sent().size() == 2; }));
    EXPECT_EQ(Ioctl(CLEAR_RX_BUFFER), STATUS_NOERROR);
    EXPECT_EQ(Ioctl(CLEAR_TX_BUFFER), STATUS_NOERROR);
    EXPECT_EQ(Read(1, 0), ERR_BUFFER_EMPTY);
}

TEST_F(Can, ClearingTheTransmitBufferDropsWhatTheBusHasNotTaken)
{
    m_device.vehicle.LimitTransmissions(0);
    std::vector<PASSTHRU_MSG> messages(2, MakeMessage(CAN, CanMessage(0x100, {1})));
    // With a timeout of 0 the write only queues the messages, so both count as written although
    // the bus takes none of them.
    ASSERT_EQ(WriteMessages(messages, 0), STATUS_NOERROR) << LastError();
    EXPECT_EQ(m_ulCount, 2U);
    ASSERT_EQ(Ioctl(CLEAR_TX_BUFFER), STATUS_NOERROR) << LastError();

    m_device.vehicle.LimitTransmissions(standin::CVehicle::Unlimited);
    // The bus accepts frames again, so a message that had survived the clearing would go out as
    // well. Finding only 0x200 shows that both were dropped.
    ASSERT_EQ(Write(CanMessage(0x200, {2})), STATUS_NOERROR) << LastError();
    EXPECT_THAT(Sent(), ElementsAre(CanMessage(0x200, {2})));
}

TEST_F(Can, IoctlsOfOtherProtocolsAndOfNoneLeaveTheDeviceAlone)
{
    // Two kinds of refusal are kept apart: an ID that has no meaning on a CAN channel is invalid,
    // while one that is known but not offered is not supported.
    const std::pair<UNUM32, J2534_LONG> cases[] = {
        {FIVE_BAUD_INIT, ERR_INVALID_IOCTL_ID},
        {FAST_INIT, ERR_INVALID_IOCTL_ID},
        {CLEAR_FUNCT_MSG_LOOKUP_TABLE, ERR_INVALID_IOCTL_ID},
        {SW_CAN_HS, ERR_INVALID_IOCTL_ID},
        {SET_POLL_RESPONSE, ERR_INVALID_IOCTL_ID},
        {0x12345, ERR_INVALID_IOCTL_ID},
        {START_REPEAT_MESSAGE, ERR_NOT_SUPPORTED},
        {QUERY_REPEAT_MESSAGE, ERR_NOT_SUPPORTED},
        {STOP_REPEAT_MESSAGE, ERR_NOT_SUPPORTED},
        {PROTECT_J1939_ADDR, ERR_NOT_SUPPORTED},
        {J1850PWM_TERMINATION, ERR_NOT_SUPPORTED},
        {GET_DEVICE_CONFIG, ERR_NOT_SUPPORTED},
        {SET_DEVICE_CONFIG, ERR_NOT_SUPPORTED},
        // The device's own readings take a DeviceID.
        {READ_VBATT, ERR_INVALID_DEVICE_ID},
    };
    // A copy taken before the calls, to compare the link's active settings with afterwards.
    const standin::LinkState before = Link();
    for (const auto& [ioctlId, status] : cases)
        EXPECT_EQ(Ioctl(ioctlId), status) << ioctlId;
    EXPECT_EQ(Link().active, before.active);
    EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(Can, PeriodicMessagesRepeatOnTheBusUntilStopped)
{
    const Bytes frame = CanMessage(0x7DF, {0x02, 0x3E, 0x80});
    PASSTHRU_MSG msg = MakeMessage(CAN, frame);
    J2534_ULONG msgId = 0;
    ASSERT_EQ(PassThruStartPeriodicMsg(m_ulChannel, &msg, &msgId, 10), STATUS_NOERROR) << LastError();
    // One frame could be a single send, so three of them are awaited to show that the message
    // repeats.
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<Bytes> sent = Sent();
        return std::count(sent.begin(), sent.end(), frame) >= 3;
    }));
    // The periodic message runs on a second link, on the same pins as the channel's own, so the
    // channel now has two links on the device.
    ASSERT_EQ(m_device.vehicle.Links().size(), 2U);
    const UNUM32 companion = Link(1).handle;
    EXPECT_EQ(Link(1).resource.pins, Link().resource.pins);

    // Taken while the message runs. The stop with an unknown ID must fail, the one with the right
    // ID must work once, and the companion link must then have exactly one ComPrimitive fewer.
    // That is polled, since the device may finish it a little after the call returns.
    const std::vector<UNUM32> running = m_device.vehicle.Primitives(companion);
    EXPECT_EQ(PassThruStopPeriodicMsg(m_ulChannel, msgId + 1), ERR_INVALID_MSG_ID);
    ASSERT_EQ(PassThruStopPeriodicMsg(m_ulChannel, msgId), STATUS_NOERROR) << LastError();
    EXPECT_EQ(PassThruStopPeriodicMsg(m_ulChannel, msgId), ERR_INVALID_MSG_ID);
    EXPECT_TRUE(WaitUntil([&] { return m_device.vehicle.Primitives(companion).size() + 1 == running.size(); }));

    ASSERT_EQ(PassThruStartPeriodicMsg(m_ulChannel, &msg, &msgId, 10), STATUS_NOERROR);
    ASSERT_EQ(Ioctl(CLEAR_PERIODIC_MSGS), STATUS_NOERROR);
    EXPECT_EQ(PassThruStopPeriodicMsg(m_ulChannel, msgId), ERR_INVALID_MSG_ID);

    // Disconnecting the channel must remove the companion link too, not just the first one.
    ASSERT_EQ(PassThruDisconnect(m_ulChannel), STATUS_NOERROR);
    EXPECT_THAT(m_device.vehicle.Links(), IsEmpty());
}

TEST_F(Can, AHundredThousandFramesPlainAndPackedArriveCompleteAndInOrder)
{
    ASSERT_EQ(PassAll(), STATUS_NOERROR);
    constexpr UNUM32 Bulks = 100, PerBulk = 500, PerRecord = 10;
    // Each of the 100 rounds pushes 500 plain and 500 packed frames, which makes 100000.
    constexpr UNUM32 Total = 2 * Bulks * PerBulk;
    const UNUM32 hCLL = Link().handle;
    const UNUM32 hCoP = Listener();
    // The number of the next frame to be read. The reader below advances it and the device thread
    // compares its own counter with it, hence the atomic.
    std::atomic<UNUM32> expected{0};

    auto device = std::async(std::launch::async, [&] {
        UNUM32 next = 0;
        // The difference is the number of frames pushed but not yet read. A round starts with at
        // most 1999 of them and adds 1000, so at most 2999 are ever outstanding.
        for (UNUM32 bulk = 0; bulk < Bulks; ++bulk)
        {
            // Well below the receive buffer's size, so that a reader slowed down by a loaded machine loses nothing.
            if (!WaitUntil([&] { return next - expected < 4 * PerBulk; }))
                return false;
            std::vector<standin::Event> plain;
            while (plain.size() < PerBulk)
                plain.push_back(standin::ResultEvent(hCoP, {Numbered(next++)}));
            if (!m_device.vehicle.PushBulk(hCLL, plain))
                return false;

            // Packed: the count, three unused bytes, then per frame its time, its length and 12 bytes.
            std::vector<standin::Event> packed;
            // 500 frames at 10 a record give 50 records. Numbering continues from the plain bulk,
            // so a mix-up between the two forms shows as a wrong number.
            while (packed.size() < PerBulk / PerRecord)
            {
                Bytes data = {UNUM8(PerRecord), 0, 0, 0};
                for (UNUM32 k = 0; k < PerRecord; ++k)
                {
                    Bytes frame = Numbered(next++);
                    // The frame has 8 bytes, ID and number, and is padded to the fixed 12. The
                    // length of 8 written in front of it tells the receiver where the real data
                    // ends.
                    frame.resize(12);
                    data.insert(data.end(), {UNUM8(k), 0, 0, 0, 8});
                    data.insert(data.end(), frame.begin(), frame.end());
                }
                packed.push_back(standin::ResultEvent(hCoP, {data, {0, 0, 0, 0x20}}));
            }
            if (!m_device.vehicle.PushBulk(hCLL, packed))
                return false;
        }
        return true;
    });

    // Applications write on one thread while they read on another.
    std::atomic<bool> reading{true};
    auto writer = std::async(std::launch::async, [&] {
        std::vector<J2534_LONG> failures;
        UNUM32 written = 0;
        while (reading)
        {
            // The data byte wraps after 255, which does no harm: only the number of frames sent is
            // compared, not their content.
            PASSTHRU_MSG msg = MakeMessage(CAN, CanMessage(0x100, {UNUM8(written)}));
            J2534_ULONG count = 1;
            if (const J2534_LONG status = PassThruWriteMsgs(m_ulChannel, &msg, &count, Patience))
                failures.push_back(status);
            ++written;
        }
        return std::make_pair(written, failures);
    });

    std::vector<PASSTHRU_MSG> read(50);
    while (expected < Total)
    {
        J2534_ULONG count = static_cast<J2534_ULONG>(read.size());
        const J2534_LONG status = PassThruReadMsgs(m_ulChannel, read.data(), &count, Patience);
        // A timeout is accepted when it still brought some messages, since fewer than 50 may be
        // waiting. A timeout with none means that the flow has stopped.
        ASSERT_TRUE(status == STATUS_NOERROR || (status == ERR_TIMEOUT && count != 0)) << status << " " << LastError();
        // Comparing with a running counter catches a lost, repeated or swapped frame at the first
        // place where it happens, and advancing the counter lets the device thread push more.
        for (J2534_ULONG i = 0; i < count; ++i)
            ASSERT_EQ(NumberOf(read[i]), expected++);
    }
    // The writer loops until this is false, so it has to be set before writer.get() waits for the
    // thread.
    reading = false;
    EXPECT_TRUE(device.get());
    EXPECT_EQ(Read(1, 0), ERR_BUFFER_EMPTY);

    const auto [written, failures] = writer.get();
    EXPECT_THAT(failures, IsEmpty());
    // Every write reported success, so the bus must have seen exactly as many frames as were
    // written, none lost and none doubled.
    EXPECT_EQ(Sent().size(), written);
}

TEST_F(Can, AReaderThatFallsBehindIsToldOfEachLostFrame)
{
    ASSERT_EQ(PassAll(), STATUS_NOERROR);
    // The receive buffer keeps 10000 frames, so of the 13000 pushed without a read, the last 3000
    // are lost.
    constexpr UNUM32 Kept = 10000, Lost = 3000;
    std::vector<standin::Event> events;
    for (UNUM32 i = 0; i < Kept + Lost; ++i)
        events.push_back(standin::ResultEvent(Listener(), {Numbered(i)}));
    // Handled after the frames, and seen without a read: it becomes the last error.
    events.push_back(standin::ErrorEvent(PDU_HANDLE_UNDEF, PDU_ERR_EVT_RX_ERROR));
    ASSERT_TRUE(m_device.vehicle.PushBulk(Link().handle, events));
    ASSERT_TRUE(WaitUntil([&] { return LastError() != "Function call successful"; }));

    // There is room for one message more than is kept, so the count of 10000 comes from the loss
    // and not from a full array.
    std::vector<PASSTHRU_MSG> read(Kept + 1);
    J2534_ULONG count = Kept + 1;
    // The read stops in front of the loss, which stays for the next one.
    ASSERT_EQ(PassThruReadMsgs(m_ulChannel, read.data(), &count, 0), STATUS_NOERROR);
    ASSERT_EQ(count, Kept);
    for (UNUM32 i = 0; i < Kept; ++i)
        ASSERT_EQ(NumberOf(read[i]), i);

    // Frame 13000 arrives after the loss and must queue behind it: 3000 reads report one lost
    // frame each, and only the next one returns this frame.
    ASSERT_TRUE(m_device.vehicle.PushBulk(Link().handle, {standin::ResultEvent(Listener(), {Numbered(Kept + Lost)})}));
    for (UNUM32 i = 0; i < Lost; ++i)
        ASSERT_EQ(Read(1), ERR_BUFFER_OVERFLOW) << i;
    ASSERT_EQ(Read(1), STATUS_NOERROR);
    EXPECT_EQ(NumberOf(m_vecRead[0]), Kept + Lost);
}

TEST_F(Can, APackedWriteReportsSuccessOnlyOnceTheDeviceHasSentIt)
{
    m_device.vehicle.LimitTransmissions(0);
    std::vector<PASSTHRU_MSG> messages(3, MakeMessage(CAN, CanMessage(0x100, {1, 2})));
    // Unlike a write with a timeout of 0, this one waits for the transmission. Nothing is
    // confirmed within 200 ms, so it times out with a count of 0.
    EXPECT_EQ(WriteMessages(messages, 200), ERR_TIMEOUT);
    EXPECT_EQ(m_ulCount, 0U);
    EXPECT_THAT(Sent(), IsEmpty());

    m_device.vehicle.LimitTransmissions(standin::CVehicle::Unlimited);
    ASSERT_EQ(WriteMessages(messages), STATUS_NOERROR) << LastError();
    EXPECT_EQ(m_ulCount, 3U);
    // Three and not six: the messages of the write that timed out must not follow later.
    EXPECT_EQ(Sent().size(), 3U);
}

using PinSwitchedCan = PassThruSystem;

TEST_F(PinSwitchedCan, ReachesItsBusOnTheChosenPins)
{
    const std::tuple<UNUM32, UNUM32, std::vector<UNUM32>> cases[] = {
        {CAN_PS, mdf::ISO_11898_2_DWCAN, {3, 11}},
        {FT_CAN_PS, mdf::ISO_11898_3_DWFTCAN, {1, 9}},
    };
    for (const auto& [protocolId, busType, pins] : cases)
    {
        SCOPED_TRACE(protocolId);
        // This fixture does not connect in SetUp. The channel opens without pins, and writes are
        // refused until J1962_PINS names them.
        ASSERT_EQ(Connect(protocolId, 125000), STATUS_NOERROR) << LastError();
        EXPECT_EQ(Write(CanMessage(0x100, {1})), ERR_PIN_INVALID);
        // The first pin goes in the high byte and the second in the low one: pins 3 and 11 give
        // 0x030B, pins 1 and 9 give 0x0109.
        ASSERT_EQ(SetConfig({{J1962_PINS, pins[0] << 8 | pins[1]}}), STATUS_NOERROR) << LastError();
        EXPECT_EQ(Link().resource.busTypeId, busType);
        EXPECT_EQ(Link().resource.pins, pins);
        // The rate was given to Connect, before the pins were known, and must still reach the
        // link.
        EXPECT_EQ(Committed("CP_Baudrate"), 125000U);

        ASSERT_EQ(Write(CanMessage(0x100, {1})), STATUS_NOERROR) << LastError();
        EXPECT_EQ(Sent().back(), CanMessage(0x100, {1}));
        ASSERT_EQ(PassThruDisconnect(m_ulChannel), STATUS_NOERROR);
        EXPECT_THAT(m_device.vehicle.Links(), IsEmpty());
    }
}

} // namespace
