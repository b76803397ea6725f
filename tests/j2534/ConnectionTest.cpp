#include "j2534/EventProcessor.h"
#include "tests/j2534/OpenDevice.h"
#include "tests/j2534/PlainChannel.h"
#include "tests/support/Resources.h"
#include "tests/support/Waiting.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <vector>

using testing::AnyOf;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::Pair;
using testing::SizeIs;

namespace
{

const Bytes Frame{0, 0, 7, 0xDF, 1};

/// Raises the flag as it leaves its scope, also on an early return, so that a thread that waits for it ends.
class CRaiseOnExit
{
public:
    explicit CRaiseOnExit(std::atomic<bool>& flag) : m_flag(flag) {}
    ~CRaiseOnExit() { m_flag = true; }
    CRaiseOnExit(const CRaiseOnExit&) = delete;
    CRaiseOnExit& operator=(const CRaiseOnExit&) = delete;

private:
    std::atomic<bool>& m_flag;
};

} // namespace

using Connection = OpenDevice;

TEST_F(Connection, RefusesWhatTheProtocolCannotDo)
{
    EXPECT_EQ(Connect(0x800A), ERR_INVALID_PROTOCOL_ID);
    EXPECT_EQ(Connect(0x9000), ERR_NOT_SUPPORTED);
    EXPECT_EQ(Connect(CAN, 0, 500001), ERR_INVALID_BAUDRATE);
    EXPECT_EQ(Connect(CAN, ISO9141_NO_CHECKSUM), ERR_INVALID_FLAGS);
    EXPECT_EQ(LastError(), "(02230003:00000000) Invalid flag values");
    EXPECT_THAT(m_Pdu.Links(), IsEmpty());

    EXPECT_EQ(Connect(CAN, 0x01000000), STATUS_NOERROR);
    EXPECT_EQ(Connect(CAN), ERR_CHANNEL_IN_USE);
    EXPECT_EQ(Connect(CAN_PS), STATUS_NOERROR);
    EXPECT_EQ(Connect(CAN_PS), STATUS_NOERROR);
}

TEST_F(Connection, ALinkGetsTheResourceAndComParamsOfItsProtocol)
{
    ASSERT_EQ(Connect(CAN, CAN_ID_BOTH, 250000), STATUS_NOERROR);
    CFakePdu::Link link = LastLink();
    EXPECT_EQ(link.busType + ' ' + link.protocol, "ISO_11898_2_DWCAN ISO_11898_RAW");
    EXPECT_THAT(link.pins, ElementsAre(6, 14));
    EXPECT_THAT(link.comParams, IsSupersetOf({Pair("CP_Baudrate", 250000), Pair("CP_CanFuncReqFormat", 0x80),
                                              Pair("CP_BitSamplePoint", 80)}));

    ASSERT_EQ(Connect(FT_FGA7274_PS), STATUS_NOERROR);
    ASSERT_EQ(SetConfig({{DATA_RATE, 50000}}), STATUS_NOERROR);
    EXPECT_EQ(Write({Message(FT_FGA7274_PS, Frame)}), ERR_PIN_INVALID);
    ASSERT_EQ(SetConfig({{J1962_PINS, 0x0100}}), STATUS_NOERROR);
    link = LastLink();
    EXPECT_EQ(link.busType + ' ' + link.protocol, "ISO_11898_3_DWFTCAN SAE_J2190_on_ISO_15765_2");
    EXPECT_THAT(link.pins, ElementsAre(1));
    EXPECT_THAT(link.comParams, IsSupersetOf({Pair("CP_Baudrate", 50000), Pair("CP_CanFuncReqFormat", 0x20),
                                              Pair("CP_Bs", 250000), Pair("CP_TransmitIndEnable", 1)}));
}

TEST_F(Connection, AFailureAtAnyStepLeavesNothingBehind)
{
    const CResourceCheck resources;
    const struct
    {
        const char* function;
        T_PDU_ERROR result;
        J2534_LONG status;
    } cases[] = {
        {"PDUGetObjectId", PDU_ERR_INVALID_PARAMETERS, ERR_NOT_SUPPORTED},
        {"PDUCreateComLogicalLink", PDU_ERR_RESOURCE_BUSY, ERR_CHANNEL_IN_USE},
        {"PDUGetComParam", PDU_ERR_FCT_FAILED, ERR_NULL_PARAMETER},
        {"PDUSetComParam", PDU_ERR_FCT_FAILED, ERR_FAILED},
        {"PDUConnect", PDU_ERR_PDUAPI_NOT_CONSTRUCTED, ERR_INVALID_DEVICE_ID},
        {"PDU_IOCTL_CLEAR_MSG_FILTER", PDU_ERR_INVALID_HANDLE, ERR_INVALID_CHANNEL_ID},
        {"PDUStartComPrimitive", PDU_ERR_TX_QUEUE_FULL, ERR_NOT_SUPPORTED},
    };
    for (const auto& test : cases)
    {
        m_Pdu.Fail(test.function, test.result);
        EXPECT_EQ(Connect(CAN), test.status) << test.function;
        m_Pdu.Fail(test.function, 0);
        EXPECT_THAT(m_Pdu.Links(), IsEmpty()) << test.function;
        EXPECT_EQ(m_Pdu.LiveItems(), 0u) << test.function;
    }
    EXPECT_TRUE(resources.NothingLeft());
}

TEST_F(Connection, PinsStayUnsetWhenTheirListOrTheirLinkIsRefused)
{
    Connect(CAN_PS);
    EXPECT_EQ(SetConfig({{J1962_PINS, 0x060E}, {LOOPBACK, 2}}), ERR_INVALID_IOCTL_VALUE);
    EXPECT_EQ(Write({Message(CAN_PS, Frame)}), ERR_PIN_INVALID);

    m_Pdu.Fail("PDUConnect", PDU_ERR_FCT_FAILED);
    EXPECT_EQ(SetConfig({{J1962_PINS, 0x060E}}), ERR_FAILED);
    EXPECT_EQ(Write({Message(CAN_PS, Frame)}), ERR_PIN_INVALID);

    m_Pdu.Fail("PDUConnect", 0);
    EXPECT_EQ(SetConfig({{J1962_PINS, 0x060E}}), STATUS_NOERROR);
    EXPECT_EQ(Write({Message(CAN_PS, Frame)}), STATUS_NOERROR);
}

TEST_F(Connection, NewPinsReplaceTheLinkWithAllItsSettings)
{
    Connect(CAN);
    PASSTHRU_MSG msg = Message(CAN, Frame);
    J2534_ULONG id = 0;
    PassThruStartMsgFilter(m_ulChannel, PASS_FILTER, &msg, &msg, nullptr, &id);
    PassThruStartPeriodicMsg(m_ulChannel, &msg, &id, 100);
    const auto comParams = m_Pdu.GetLink(FirstLink()).comParams;

    ASSERT_EQ(SetConfig({{J1962_PINS, 0x030B}}), STATUS_NOERROR);
    EXPECT_THAT(m_Pdu.Links(), SizeIs(1));
    EXPECT_THAT(LastLink().pins, ElementsAre(3, 11));
    EXPECT_EQ(LastLink().comParams, comParams);
    EXPECT_THAT(LastLink().filters, SizeIs(1));

    ASSERT_EQ(PassThruStartPeriodicMsg(m_ulChannel, &msg, &id, 100), STATUS_NOERROR);
    EXPECT_THAT(m_Pdu.Links(), SizeIs(2));
    EXPECT_THAT(LastLink().pins, ElementsAre(3, 11));
}

TEST_F(Connection, ARefusedDisconnectionCanBeRepeated)
{
    Connect(CAN);
    m_Pdu.Fail("PDUDisconnect", PDU_ERR_FCT_FAILED);
    EXPECT_EQ(PassThruDisconnect(m_ulChannel), ERR_FAILED);
    EXPECT_EQ(Write({Message(CAN, Frame)}), STATUS_NOERROR);
    m_Pdu.Fail("PDUDisconnect", 0);

    m_Pdu.Fail("PDUDestroyComLogicalLink", PDU_ERR_FCT_FAILED);
    EXPECT_EQ(PassThruDisconnect(m_ulChannel), ERR_FAILED);
    EXPECT_EQ(Ioctl(CLEAR_MSG_FILTERS), STATUS_NOERROR);
    m_Pdu.Fail("PDUDestroyComLogicalLink", 0);

    EXPECT_EQ(PassThruDisconnect(m_ulChannel), STATUS_NOERROR);
    EXPECT_THAT(m_Pdu.Links(), IsEmpty());
    EXPECT_EQ(PassThruDisconnect(m_ulChannel), ERR_INVALID_CHANNEL_ID);
}

// qorn/PassThru.h forbids it, but an ioctl or a periodic message call beside its channel's disconnection must fail,
// not crash.
TEST_F(Connection, AnIoctlThatItsChannelsDisconnectionMeetsFails)
{
    // Each ioctl is asked whether it is repeated on the companion that carries the periodic messages, and the last two
    // are: they use the companion that the disconnection ends, and CLEAR_PERIODIC_MSGS changes its list of periodic
    // messages while the disconnection empties it. A periodic message is stopped on the companion too. The thread
    // sanitizer tells where any of them meets it.
    constexpr J2534_ULONG AbsentMsgId = 0x7FFF;
    const struct
    {
        const char* name;
        J2534_LONG (*call)(J2534_ULONG channel);
        int periodicMsgs;
        J2534_LONG usual;      ///< the result while the channel is connected
        J2534_LONG raceResult; ///< besides ERR_INVALID_CHANNEL_ID, while the disconnection runs
    } cases[] = {
        {"CLEAR_TX_BUFFER",
         [](J2534_ULONG channel) { return PassThruIoctl(channel, CLEAR_TX_BUFFER, nullptr, nullptr); }, 1,
         STATUS_NOERROR, ERR_INVALID_CHANNEL_ID},
        {"CLEAR_RX_BUFFER",
         [](J2534_ULONG channel) { return PassThruIoctl(channel, CLEAR_RX_BUFFER, nullptr, nullptr); }, 1,
         STATUS_NOERROR, ERR_INVALID_CHANNEL_ID},
        {"CLEAR_PERIODIC_MSGS",
         [](J2534_ULONG channel) { return PassThruIoctl(channel, CLEAR_PERIODIC_MSGS, nullptr, nullptr); }, 20,
         STATUS_NOERROR, ERR_FAILED},
        {"a stop of an absent periodic message",
         [](J2534_ULONG channel) { return PassThruStopPeriodicMsg(channel, AbsentMsgId); }, 1, ERR_INVALID_MSG_ID,
         ERR_INVALID_DEVICE_ID}, // the device's answer for a channel that it no longer has
    };
    for (const auto& test : cases)
    {
        for (int round = 0; round < 20; ++round)
        {
            ASSERT_EQ(Connect(CAN), STATUS_NOERROR);
            PASSTHRU_MSG msg = Message(CAN, Frame);
            J2534_ULONG msgId = 0;
            for (int started = 0; started < test.periodicMsgs; ++started)
                ASSERT_EQ(PassThruStartPeriodicMsg(m_ulChannel, &msg, &msgId, 100), STATUS_NOERROR);
            const int cancels = m_Pdu.Calls("PDUCancelComPrimitive");
            std::atomic<int> done{0};
            std::atomic<bool> stop{false};
            auto caller = std::async(std::launch::async, [&done, &stop, &test, channel = m_ulChannel] {
                while (!stop)
                {
                    if (const J2534_LONG status = test.call(channel); status != test.usual)
                        return status;
                    ++done;
                }
                return test.usual;
            });
            const CRaiseOnExit stopCaller(stop);

            // A clear of the periodic messages is met while it cancels them.
            ASSERT_TRUE(WaitUntil(
                [&] { return done > round % 3 || m_Pdu.Calls("PDUCancelComPrimitive") > cancels + round % 3; }));
            ASSERT_EQ(PassThruDisconnect(m_ulChannel), STATUS_NOERROR);
            EXPECT_THAT(caller.get(), AnyOf(ERR_INVALID_CHANNEL_ID, test.raceResult))
                << test.name << ", round " << round;
            EXPECT_EQ(test.call(m_ulChannel), ERR_INVALID_CHANNEL_ID);
            EXPECT_THAT(m_Pdu.Links(), IsEmpty());
        }
    }
}

namespace
{

/// Holds its event thread in the first result that it delivers, until the test lets it go on.
class CHeldChannel : public CPlainChannel
{
public:
    J2534_LONG AddResultData(const CEventItemRef& item) override
    {
        m_bHeld = true;
        WaitUntil([this] { return m_bReleased.load(); });
        return CPlainChannel::AddResultData(item);
    }

    std::atomic<bool> m_bHeld{false};
    std::atomic<bool> m_bReleased{false};
};

} // namespace

using ConnectionOfPlainChannel = WithPlainChannel;

// qorn/PassThru.h forbids it too, but of two disconnections of one channel at once only one may stop and join its
// event thread, and the other must not destroy the link while that thread still runs.
TEST_F(ConnectionOfPlainChannel, TwoClosesOfOneLinkStopItsEventThreadOnce)
{
    for (int round = 0; round < 5; ++round)
    {
        ConnectPlain<CHeldChannel>(CAN);
        auto& channel = static_cast<CHeldChannel&>(*m_pChannel);
        std::future<J2534_LONG> first;
        std::future<J2534_LONG> second;
        const CRaiseOnExit release(channel.m_bReleased);
        m_Pdu.PushResult(m_Pdu.Links().back(), {Frame});
        ASSERT_TRUE(WaitUntil([&] { return channel.m_bHeld.load(); }));

        // While the thread is held, neither close can get past it.
        const unsigned int joins = CJ2534EventProcessor::CountJoins();
        const int disconnections = m_Pdu.Calls("PDUDisconnect");
        const int destructions = m_Pdu.Calls("PDUDestroyComLogicalLink");
        first = std::async(std::launch::async, [&channel] { return channel.PassThruDisconnect(); });
        second = std::async(std::launch::async, [&channel] { return channel.PassThruDisconnect(); });
        EXPECT_TRUE(WaitUntil([&] { return m_Pdu.Calls("PDUDisconnect") == disconnections + 2; }));
        EXPECT_FALSE(WaitUntil([&] { return m_Pdu.Calls("PDUDestroyComLogicalLink") > destructions; },
                               std::chrono::milliseconds(50)))
            << round;
        channel.m_bReleased = true;

        // One of them destroys the link, and the other may find it gone.
        ASSERT_EQ(first.wait_for(TestDeadline), std::future_status::ready) << round;
        ASSERT_EQ(second.wait_for(TestDeadline), std::future_status::ready) << round;
        EXPECT_THAT((std::vector<J2534_LONG>{first.get(), second.get()}), Contains(STATUS_NOERROR)) << round;
        EXPECT_EQ(CJ2534EventProcessor::CountJoins(), joins + 1) << round;
        EXPECT_THAT(m_Pdu.Links(), IsEmpty());
    }
}

using DeviceLoss = OpenDevice;

TEST_F(DeviceLoss, EndsBlockedCallsAndRefusesAllOthersUntilReopened)
{
    Connect(CAN);
    m_Pdu.HoldSends();
    const auto read = [channel = m_ulChannel] {
        PASSTHRU_MSG msg;
        J2534_ULONG count = 1;
        return PassThruReadMsgs(channel, &msg, &count, 10 * Patience);
    };
    auto firstReader = std::async(std::launch::async, read);
    auto secondReader = std::async(std::launch::async, read);
    auto writer = std::async(std::launch::async, [&] { return Write({Message(CAN, Frame)}, 10 * Patience); });
    ASSERT_TRUE(WaitUntil([&] { return !LastLink().sends.empty(); }));
    EXPECT_TRUE(AwaitWaitingReaders(2));

    m_Pdu.LoseDevice();
    EXPECT_EQ(firstReader.get(), ERR_DEVICE_NOT_CONNECTED);
    EXPECT_EQ(secondReader.get(), ERR_DEVICE_NOT_CONNECTED);
    EXPECT_EQ(writer.get(), ERR_DEVICE_NOT_CONNECTED);
    EXPECT_EQ(PassThruDisconnect(m_ulChannel), ERR_DEVICE_NOT_CONNECTED);
    EXPECT_EQ(LastError(), "(14090001:00000000) Unable to communicate with device.");

    EXPECT_EQ(PassThruClose(m_ulDevice), STATUS_NOERROR);
    ASSERT_EQ(Open(), STATUS_NOERROR);
    EXPECT_EQ(Read(1, 0), ERR_INVALID_DEVICE_ID);
    ASSERT_EQ(Connect(CAN), STATUS_NOERROR);
    m_Pdu.PushResult(FirstLink(), {Frame});
    EXPECT_EQ(Read(1), STATUS_NOERROR);
}

/// A frame and the loss come close together, so that both may wake only one of two blocked readers: the one that
/// takes the frame must wake the other. The frame may also come after both have ended.
TEST_F(DeviceLoss, EndsTheReadOfTheReaderThatDidNotGetTheLastFrame)
{
    Connect(CAN);
    const auto read = [channel = m_ulChannel] {
        PASSTHRU_MSG msg;
        J2534_ULONG count = 1;
        return PassThruReadMsgs(channel, &msg, &count, Patience);
    };
    const CStopwatch stopwatch;
    auto firstReader = std::async(std::launch::async, read);
    auto secondReader = std::async(std::launch::async, read);
    // Only readers that are blocked by then can share one wake-up.
    EXPECT_TRUE(AwaitWaitingReaders(2));
    m_Pdu.PushResult(FirstLink(), {Frame});
    m_Pdu.LoseDevice();

    const J2534_LONG first = firstReader.get();
    const J2534_LONG second = secondReader.get();
    EXPECT_LT(stopwatch.Elapsed(), std::chrono::milliseconds(Patience / 4));
    EXPECT_THAT((std::vector<J2534_LONG>{first, second}), Contains(ERR_DEVICE_NOT_CONNECTED));
    for (const J2534_LONG result : {first, second})
        EXPECT_THAT(result, AnyOf(STATUS_NOERROR, ERR_DEVICE_NOT_CONNECTED));
}

TEST_F(DeviceLoss, IsRecognisedByAWriterBeforeTheModuleReportsIt)
{
    Connect(CAN);
    m_Pdu.HoldSends();
    auto writer = std::async(std::launch::async, [&] { return Write({Message(CAN, Frame)}); });
    ASSERT_TRUE(WaitUntil([&] { return !LastLink().sends.empty(); }));
    m_Pdu.LoseDevice(false);
    EXPECT_EQ(writer.get(), ERR_DEVICE_NOT_CONNECTED);
}

// The link's events can tell the channel of a loss before the module's report tells the device. A call that would
// only keep what it is given for a link to come must fail then, as no link will come.
TEST_F(DeviceLoss, FailsWhatOnlyALaterLinkWouldTakeOnceTheChannelKnowsOfIt)
{
    const struct
    {
        const char* call;
        std::function<J2534_LONG()> make;
    } cases[] = {
        {"SET_CONFIG",
         [this] {
             return SetConfig({{LOOPBACK, 1}});
         }},
        {"PassThruStartMsgFilter",
         [this] {
             PASSTHRU_MSG msg = Message(CAN, Frame);
             J2534_ULONG id = 0;
             return PassThruStartMsgFilter(m_ulChannel, PASS_FILTER, &msg, &msg, nullptr, &id);
         }},
    };
    for (const auto& test : cases)
    {
        ASSERT_EQ(Connect(CAN), STATUS_NOERROR) << test.call;
        // Once while the device is there: from then on a filter is one that the link has already, which no download
        // would carry again.
        ASSERT_EQ(test.make(), STATUS_NOERROR) << test.call;
        const int before = m_Pdu.Calls("PDUGetEventItem");
        m_Pdu.Fail("PDUGetEventItem", PDU_ERR_MODULE_NOT_CONNECTED);
        m_Pdu.PushResult(FirstLink(), {Frame});
        ASSERT_TRUE(WaitUntil([&] { return m_Pdu.Calls("PDUGetEventItem") > before; })) << test.call;

        // Until the channel's event thread has taken the failed fetch in, the call still reaches the link.
        EXPECT_TRUE(WaitUntil([&] { return test.make() == ERR_DEVICE_NOT_CONNECTED; })) << test.call;

        m_Pdu.Fail("PDUGetEventItem", PDU_STATUS_NOERROR);
        ASSERT_EQ(PassThruClose(m_ulDevice), STATUS_NOERROR);
        ASSERT_EQ(Open(), STATUS_NOERROR);
    }
}

TEST_F(DeviceLoss, DoesNotFailACloseThatIsTheFirstToMeetIt)
{
    const CResourceCheck resources;
    Connect(CAN);
    PASSTHRU_MSG msg = Message(CAN, Frame);
    J2534_ULONG id = 0;
    PassThruStartPeriodicMsg(m_ulChannel, &msg, &id, 100);
    m_Pdu.LoseDevice(false);
    EXPECT_EQ(PassThruClose(m_ulDevice), STATUS_NOERROR);
    EXPECT_TRUE(resources.NothingLeft());
}

TEST_F(DeviceLoss, AFailingFetchDoesNotMakeTheEventThreadSpin)
{
    Connect(CAN);

    m_Pdu.Fail("PDUGetEventItem", PDU_ERR_MODULE_NOT_CONNECTED);
    const int before = m_Pdu.Calls("PDUGetEventItem");
    m_Pdu.PushResult(FirstLink(), {Frame});

    EXPECT_EQ(Read(1), ERR_DEVICE_NOT_CONNECTED);
    EXPECT_FALSE(WaitUntil([&] { return m_Pdu.Calls("PDUGetEventItem") > before + 3; }, std::chrono::milliseconds(50)));
}
