#include "tests/j2534/OpenDevice.h"
#include "tests/j2534/PlainChannel.h"
#include "tests/support/Waiting.h"

#include <atomic>
#include <chrono>
#include <future>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

namespace
{

const Bytes Frame{0, 0, 7, 0xDF, 1};

MATCHER_P2(IsSend, data, txFlags, "")
{
    return arg.data == data && arg.txFlags == txFlags;
}

class Transmit : public OpenDevice
{
protected:
    /// Starts a write on another thread, and returns once the device holds its ComPrimitive in m_hCop.
    std::future<J2534_LONG> StartWrite(UNUM32 protocolId)
    {
        const std::size_t earlier = LastLink().sends.size();
        auto writer = std::async(std::launch::async, [channel = m_ulChannel, protocolId] {
            PASSTHRU_MSG msg = Message(protocolId, Frame);
            J2534_ULONG count = 1;
            return PassThruWriteMsgs(channel, &msg, &count, Patience);
        });
        EXPECT_TRUE(WaitUntil([&] { return LastLink().sends.size() > earlier; }));
        m_hCop = LastLink().sends.back().handle;
        return writer;
    }

    UNUM32 m_hCop = 0;
};

} // namespace

TEST_F(Transmit, CanFramesArePackedAsLongAsTheirFlagsAgree)
{
    Connect(CAN);
    EXPECT_EQ(Write({Message(CAN, Frame), Message(CAN, {0, 0, 1, 2}), Message(CAN, Frame, CAN_29BIT_ID)}),
              STATUS_NOERROR);
    EXPECT_EQ(m_ulCount, 3u);
    EXPECT_THAT(LastLink().sends,
                ElementsAre(IsSend(Bytes{2, 0, 0, 0, 5, 0, 0, 7, 0xDF, 1, 4, 0, 0, 1, 2}, Bytes{0, 0, 0, 0x20}),
                            IsSend(Frame, Bytes{0, 0, 1, 0})));
}

TEST_F(Transmit, IsoSingleFramesAreBatchedAroundLongMessagesAndRawFrames)
{
    Connect(ISO15765);
    PASSTHRU_MSG id = Message(ISO15765, {0, 0, 7, 0xDF});
    J2534_ULONG filter = 0;
    PassThruStartMsgFilter(m_ulChannel, FLOW_CONTROL_FILTER, &id, &id, &id, &filter);
    EXPECT_EQ(Write({Message(CAN, Frame)}), ERR_MSG_PROTOCOL_ID);
    SetConfig({{CAN_MIXED_FORMAT, 1}});

    Bytes longest = Frame;
    longest.resize(4099);
    const PASSTHRU_MSG padded = Message(ISO15765, Frame, ISO15765_FRAME_PAD);
    const int comParamsSet = m_Pdu.Calls("PDUSetComParam");
    EXPECT_EQ(Write({padded, padded, Message(ISO15765, longest), Message(CAN, Frame), padded}), STATUS_NOERROR);
    EXPECT_EQ(m_ulCount, 5u);
    EXPECT_THAT(
        LastLink().sends,
        ElementsAre(IsSend(Bytes{2, 0, 0, 0, 5, 0, 0, 7, 0xDF, 1, 5, 0, 0, 7, 0xDF, 1}, Bytes{0x20, 0, 0, 0x60}),
                    IsSend(longest, Bytes{0x20, 0, 0, 0}), IsSend(Frame, Bytes{0x24, 0, 0, 0}),
                    IsSend(Frame, Bytes{0x20, 0, 0, 0x40})));

    // The temporary filler setting goes out again for each padded ComPrimitive.
    EXPECT_EQ(m_Pdu.Calls("PDUSetComParam"), comParamsSet + 2);
    EXPECT_EQ(LastLink().sends.back().tempParamUpdate, 1u);

    longest.push_back(0);
    EXPECT_EQ(Write({padded, Message(ISO15765, longest)}), ERR_INVALID_MSG);
    EXPECT_EQ(m_ulCount, 1u);
}

TEST_F(Transmit, NothingIsSentWhenOneCanFrameIsInvalid)
{
    Connect(CAN);
    for (const std::size_t size : {3, 13})
        EXPECT_EQ(Write({Message(CAN, Frame), Message(CAN, Bytes(size))}), ERR_INVALID_MSG);
    EXPECT_EQ(m_ulCount, 0u);
    EXPECT_THAT(LastLink().sends, IsEmpty());
}

TEST_F(Transmit, OnlyItsOwnFinishedComPrimitiveIsAWritesSuccess)
{
    for (const UNUM32 protocolId : {CAN_PS, FT_CAN_PS})
    {
        Connect(protocolId);
        SetConfig({{J1962_PINS, 0x060E}});
        const UNUM32 hLink = m_Pdu.Links().back();
        m_Pdu.HoldSends();

        auto cancelled = StartWrite(protocolId);
        const UNUM32 hCancelled = m_hCop;
        auto finished = StartWrite(protocolId);
        m_Pdu.PushStatus(hLink, m_hCop, PDU_COPST_FINISHED);
        EXPECT_EQ(finished.get(), STATUS_NOERROR);
        m_Pdu.PushStatus(hLink, hCancelled, PDU_COPST_CANCELLED);
        EXPECT_EQ(cancelled.get(), ERR_FAILED);

        auto failed = StartWrite(protocolId);
        m_Pdu.PushError(hLink, m_hCop, PDU_ERR_EVT_TX_ERROR, 5);
        EXPECT_EQ(failed.get(), ERR_FAILED);
        EXPECT_EQ(LastError(), "(0D080005:00000101) Code (00000101), Extra Info (00000005).\r\n");

        auto failedWithoutData = StartWrite(protocolId);
        m_Pdu.PushItemWithoutData(hLink, PDU_IT_ERROR, m_hCop);
        EXPECT_EQ(failedWithoutData.get(), ERR_FAILED);

        // As when CLEAR_TX_BUFFER has ended an earlier send: its error comes while the next write waits.
        auto afterLateError = StartWrite(protocolId);
        m_Pdu.PushError(hLink, hCancelled, PDU_ERR_EVT_TX_ERROR, ~1u);
        m_Pdu.PushStatus(hLink, m_hCop, PDU_COPST_FINISHED);
        EXPECT_EQ(afterLateError.get(), STATUS_NOERROR);
    }
}

TEST_F(Transmit, APackedWriteThatTimesOutTellsHowManyFramesWentOut)
{
    Connect(CAN);
    m_Pdu.HoldSends();
    const std::vector<PASSTHRU_MSG> frames(3, Message(CAN, Frame));
    EXPECT_EQ(Write(frames, 0), STATUS_NOERROR);
    EXPECT_EQ(Write(frames, 1), ERR_TIMEOUT);

    const std::pair<UNUM32, UNUM32> cases[] = {{~1u, 2}, {~4u, 0}};
    for (const auto& [unsent, expected] : cases)
    {
        m_Pdu.OnCancel([&, unsent = unsent](UNUM32 hCop) {
            m_Pdu.PushError(FirstLink(), hCop, PDU_ERR_EVT_TX_ERROR, unsent);
            // However slow the event thread is, it has the error before the second wait begins.
            WaitUntil([] { return LastError().find("Extra Info") != std::string::npos; });
            m_Pdu.PushStatus(FirstLink(), hCop, PDU_COPST_CANCELLED);
        });
        EXPECT_EQ(Write(frames, 200), ERR_TIMEOUT);
        EXPECT_EQ(m_ulCount, expected);
    }

    m_Pdu.OnCancel([](UNUM32) {});
    EXPECT_EQ(Write(frames, 1), ERR_TIMEOUT);
    EXPECT_EQ(m_ulCount, 0u);
}

TEST_F(Transmit, AMessageThatTimedOutCanStillBeCleared)
{
    Connect(FT_CAN_PS);
    SetConfig({{J1962_PINS, 0x0109}});
    EXPECT_EQ(Write({Message(FT_CAN_PS, Frame)}), STATUS_NOERROR);
    EXPECT_EQ(Ioctl(CLEAR_TX_BUFFER), STATUS_NOERROR);
    EXPECT_EQ(m_Pdu.Calls("PDU_IOCTL_CLEAR_TX_PENDING"), 0);

    m_Pdu.HoldSends();
    EXPECT_EQ(Write({Message(FT_CAN_PS, Frame), Message(FT_CAN_PS, Frame)}, 1), ERR_TIMEOUT);
    EXPECT_EQ(m_ulCount, 1u);
    EXPECT_EQ(Ioctl(CLEAR_TX_BUFFER), STATUS_NOERROR);
    EXPECT_EQ(m_Pdu.Calls("PDU_IOCTL_CLEAR_TX_PENDING"), 1);
}

// qorn/PassThru.h forbids it, but an application that disconnects beside a write must get an error, not a crash.
TEST_F(Transmit, AWriteThatItsChannelsDisconnectionMeetsFails)
{
    // Anywhere on the write's way: the thread sanitizer tells where it uses what the disconnection frees.
    for (int round = 0; round < 50; ++round)
    {
        ASSERT_EQ(Connect(CAN), STATUS_NOERROR);
        std::atomic<int> written{0};
        auto writer = std::async(std::launch::async, [&written, channel = m_ulChannel] {
            PASSTHRU_MSG msg = Message(CAN, Frame);
            for (;; ++written)
            {
                J2534_ULONG count = 1;
                if (const J2534_LONG status = PassThruWriteMsgs(channel, &msg, &count, Patience))
                    return status;
            }
        });
        ASSERT_TRUE(WaitUntil([&] { return written > round % 3; }));
        EXPECT_EQ(PassThruDisconnect(m_ulChannel), STATUS_NOERROR);

        // Also a write that begins once the link is closed: the device is not lost, and stays usable.
        ASSERT_EQ(writer.get(), ERR_INVALID_CHANNEL_ID) << round;
    }

    // While it waits for the device: a single message, and a packed run of them.
    m_Pdu.HoldSends();
    for (const UNUM32 protocolId : {CAN_PS, FT_CAN_PS})
    {
        Connect(protocolId);
        SetConfig({{J1962_PINS, 0x060E}});
        auto held = StartWrite(protocolId);
        const CStopwatch stopwatch;
        EXPECT_EQ(PassThruDisconnect(m_ulChannel), STATUS_NOERROR);
        EXPECT_EQ(held.get(), ERR_INVALID_CHANNEL_ID) << protocolId;
        EXPECT_LT(stopwatch.Elapsed(), std::chrono::milliseconds(Patience / 4)) << protocolId;
    }
}

using TransmitOnPlainChannel = WithPlainChannel;

// A write that found its channel just before another thread's disconnection closed the link.
TEST_F(TransmitOnPlainChannel, AWriteOnALinkThatADisconnectionClosedLeavesTheDeviceUsable)
{
    ConnectPlain(CAN);
    ASSERT_EQ(SetPlainConfig({{J1962_PINS, 0x060E}}), STATUS_NOERROR);
    ASSERT_EQ(m_pChannel->PassThruDisconnect(), STATUS_NOERROR);

    PASSTHRU_MSG msg = Message(CAN, Frame);
    J2534_ULONG count = 1;
    EXPECT_EQ(m_pChannel->PassThruWriteMsgs(&msg, &count, Patience), ERR_INVALID_CHANNEL_ID);
    EXPECT_EQ(count, 0U);
    char firmware[80] = {};
    char dll[80] = {};
    char api[80] = {};
    EXPECT_EQ(PassThruReadVersion(m_ulDevice, firmware, dll, api), STATUS_NOERROR);
}

namespace
{

class Periodic : public OpenDevice
{
protected:
    J2534_LONG Start(PASSTHRU_MSG msg, UNUM32 interval = 100)
    {
        return PassThruStartPeriodicMsg(m_ulChannel, &msg, &m_ulMsgId, interval);
    }

    J2534_ULONG m_ulMsgId = 0;
};

} // namespace

TEST_F(Periodic, RunsOnACompanionThatFollowsItsOwner)
{
    Connect(FGA7274_PS);
    EXPECT_EQ(Start(Message(FGA7274_PS, Frame)), ERR_PIN_INVALID);
    SetConfig({{LOOPBACK, 1}, {J1962_PINS, 0x030B}});
    ASSERT_EQ(Start(Message(FGA7274_PS, Frame), 65535), STATUS_NOERROR);

    ASSERT_THAT(m_Pdu.Links(), SizeIs(2));
    const CFakePdu::Link companion = LastLink();
    EXPECT_THAT(companion.pins, ElementsAre(3, 11));
    EXPECT_EQ(companion.comParams.at("CP_Loopback"), 1u);
    ASSERT_THAT(companion.sends, ElementsAre(IsSend(Frame, Bytes{0x20, 0, 0, 0})));
    EXPECT_EQ(companion.sends[0].time, 65535u);
    EXPECT_EQ(companion.sends[0].sendCycles, -1);

    m_Pdu.PushResult(m_Pdu.Links().back(), {Frame, {0, 0, 0, 1}});
    EXPECT_EQ(Read(1), STATUS_NOERROR);
    SetConfig({{LOOPBACK, 0}});
    EXPECT_EQ(LastLink().comParams.at("CP_Loopback"), 0u);

    EXPECT_EQ(PassThruDisconnect(m_ulChannel), STATUS_NOERROR);
    EXPECT_THAT(m_Pdu.Links(), IsEmpty());
}

TEST_F(Periodic, KeepsItsLimits)
{
    Connect(ISO15765);
    EXPECT_EQ(PassThruStopPeriodicMsg(m_ulChannel, 1), ERR_INVALID_MSG_ID);
    EXPECT_EQ(Start(Message(ISO15765, Frame), 4), ERR_INVALID_TIME_INTERVAL);
    EXPECT_EQ(Start(Message(ISO15765, Frame), 65536), ERR_INVALID_TIME_INTERVAL);
    EXPECT_EQ(Start(Message(ISO15765, Bytes(12))), ERR_INVALID_MSG);
    EXPECT_EQ(Start(Message(ISO15765, Bytes(3))), ERR_INVALID_MSG);
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(Start(Message(ISO15765, Bytes(11)), 5), STATUS_NOERROR);
    EXPECT_EQ(Start(Message(ISO15765, Frame)), ERR_EXCEEDED_LIMIT);
}

TEST_F(Periodic, ARefusedStopIsReportedAndCanBeRepeated)
{
    Connect(CAN);
    Start(Message(CAN, Frame));
    m_Pdu.Fail("PDUCancelComPrimitive", PDU_ERR_FCT_FAILED);
    EXPECT_EQ(PassThruStopPeriodicMsg(m_ulChannel, m_ulMsgId), ERR_FAILED);
    EXPECT_EQ(Ioctl(CLEAR_PERIODIC_MSGS), ERR_FAILED);

    m_Pdu.Fail("PDUCancelComPrimitive", 0);
    EXPECT_EQ(PassThruStopPeriodicMsg(m_ulChannel, m_ulMsgId), STATUS_NOERROR);
    EXPECT_EQ(PassThruStopPeriodicMsg(m_ulChannel, m_ulMsgId), ERR_INVALID_MSG_ID);
}
