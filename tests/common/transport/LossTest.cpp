#include "common/net/IFMonitor.h"
#include "common/services/SessionClient.h"
#include "pdu-data/VCISessionRecords.h"
#include "tests/common/transport/TransportFixture.h"
#include "tests/support/DeviceRoot.h"
#include "tests/support/Resources.h"

#include <future>

using namespace std::chrono_literals;
using namespace testing;

namespace
{

using Id = CSerialize;

class TransportLoss : public CTransportFixture
{
protected:
    standin::CEventChannel& Events() { return device.pdu.Sessions().back()->Events(); }

    /// Sends under the link's lock, as a link does when it starts a ComPrimitive, until a command fails.
    std::future<UNUM32> KeepSending(UNUM32 hCLL, bool underLinkLock)
    {
        return std::async(std::launch::async, [=] {
            for (;;)
            {
                CRecursiveLock lock(sink.linkLock, boost::defer_lock);
                if (underLinkLock)
                    lock.lock();
                if (const UNUM32 result = transport->LockRsc(hCLL, 1))
                    return result;
                lock = CRecursiveLock();
                std::this_thread::yield();
            }
        });
    }

    void ExpectLostOnce()
    {
        const std::size_t disconnects = device.traffic.Count(Id::SID_MODULE_DISCONNECT_SEND);
        const CStopwatch watch;
        EXPECT_EQ(transport->DestroyComLogicalLink(1), UNUM32{Lost});
        EXPECT_EQ(transport->SetLED(VCI_LED_1, VCI_LED_ON), Lost);
        EXPECT_EQ(transport->ModuleDisconnect(), UNUM32{Lost});
        transport.reset();
        EXPECT_LT(watch.Elapsed(), 2s);
        EXPECT_EQ(device.traffic.Count(Id::SID_MODULE_DISCONNECT_SEND), disconnects);
        EXPECT_THAT(sink.VCIEvents(), SizeIs(++losses));
        EXPECT_THAT(sink.VCIEvents(), Each(LossEvent));
    }

    /// The start of a frame that is longer than the device may push.
    static Bytes TooLong(UNUM32 id)
    {
        return WireBytes("#" + std::to_string(MaxPushedFrameLength + 1) + " #" + std::to_string(id) + " 00*100");
    }

    /// Runs `call` on another thread while the device holds the request `held`, has the device report the session
    /// broken meanwhile, and gives what `call` returns.
    template <typename TCall>
    auto BreakWithALoss(UNUM32 held, TCall call)
    {
        device.traffic.Script(held, Fault::Hold());
        auto result = std::async(std::launch::async, call);
        EXPECT_TRUE(device.traffic.WaitFor(held));
        device.session.PushEvent(2, 1);
        EXPECT_TRUE(WaitForLoss());
        device.traffic.Release();
        return result.get();
    }

    std::size_t losses = 0;
};

TEST_F(TransportLoss, EachWayAloneOrWithAnotherIsReportedOnceWhileOthersSend)
{
    const std::vector<std::function<void()>> ways{
        [&] { device.traffic.Script(Id::SID_LOCK_RSC_SEND, Fault::Close()); },
        [&] { device.session.PushEvent(2, 1); },
        [&] { Events().Close(); },
        [&] { Events().Reset(); },
        [&] { Events().Push(WireBytes("[12] #1505 #7")); },
        [&] { Events().Push(TooLong(Id::SID_BULK_MSG)); },
        [&] { device.session.Upstream(device.session.Sessions().back())->Push(TooLong(Id::SID_VCI_EVENT_RT_SEND)); },
    };
    CIFMonitor::GetIFMonitor()->Initialize();
    const CResourceCheck resources;

    for (std::size_t first = 0; first < ways.size(); ++first)
    {
        for (std::size_t second = first; second < ways.size(); ++second)
        {
            SCOPED_TRACE(std::to_string(first) + " and " + std::to_string(second));
            Restart();
            const UNUM32 hCLL = OpenLink();
            device.traffic.ClearRequests();
            std::future<UNUM32> senders[] = {KeepSending(hCLL, true), KeepSending(hCLL, true),
                                             KeepSending(hCLL, false)};
            device.traffic.WaitFor(Id::SID_LOCK_RSC_SEND, 20);

            ways[first]();
            if (second != first)
                ways[second]();
            for (std::future<UNUM32>& sender : senders)
                EXPECT_EQ(sender.get(), UNUM32{Lost});
            EXPECT_TRUE(WaitUntil([&] { return sink.VCIEvents().size() > losses; }));
            ExpectLostOnce();
            device.traffic.ClearScript();
        }
    }
    device.pdu.DropSessions();
    device.session.DropSessions();
    EXPECT_TRUE(resources.NothingLeft());
}

TEST_F(TransportLoss, FailedCommandReportsWithoutTheCommandLock)
{
    Start();
    device.traffic.Script(Id::SID_LOCK_RSC_SEND, Fault::Close());
    std::future<UNUM32> reporter;
    {
        const CRecursiveLock lock(sink.linkLock);
        reporter = KeepSending(1, false);
        ASSERT_TRUE(WaitUntil([&] { return sink.entered == 1; }));
        _VCI_VERSION_INFO versions;
        EXPECT_EQ(transport->GetVersion(versions), 0);
    }
    EXPECT_EQ(reporter.get(), UNUM32{Lost});
    ExpectLostOnce();
}

TEST_F(TransportLoss, CommandThatWaitsForItsReplyIsEnded)
{
    for (const bool bySession : {true, false})
    {
        Restart();
        device.traffic.ClearRequests();
        device.traffic.Script(Id::SID_LOCK_RSC_SEND, Fault::Hold());
        std::future<UNUM32> sender = KeepSending(1, true);
        ASSERT_TRUE(device.traffic.WaitFor(Id::SID_LOCK_RSC_SEND));

        bySession ? void(device.session.PushEvent(2, 1)) : Events().Close();
        EXPECT_EQ(sender.wait_for(5s), std::future_status::ready);
        EXPECT_EQ(sender.get(), UNUM32{Lost});
        EXPECT_TRUE(WaitUntil([&] { return sink.VCIEvents().size() > losses; }));
        ExpectLostOnce();
    }
}

TEST_F(TransportLoss, SessionThatBreaksWhileItIsOpenedIsReported)
{
    address = "127.0.0.1";
    moduleId = 0;
    EXPECT_NE(BreakWithALoss(Id::SID_GET_ACTIVE_SESSIONS_SEND, [this] { return TryConnect(); }), 0);
    transport.reset();
    EXPECT_THAT(sink.VCIEvents(), ElementsAre(LossEvent));
    EXPECT_EQ(device.traffic.Count(Id::SID_SESSION_STOP_SEND), 0u);
    EXPECT_THAT(device.session.Sessions(), SizeIs(1)) << "left to the device's timer";
}

TEST_F(TransportLoss, StartThatBreaksLeavesTheSessionToTheDevicesTimer)
{
    ASSERT_EQ(TryConnect(), 0);
    EXPECT_NE(BreakWithALoss(Id::SID_GET_APPLICATIONS_SEND, [this] { return TryStart(); }), 0u);
    EXPECT_EQ(transport->SessionDisconnect(0), 0);
    EXPECT_EQ(device.traffic.Count(Id::SID_SESSION_STOP_SEND), 0u);
    EXPECT_THAT(device.session.Sessions(), SizeIs(1)) << "left to the device's timer";
}

/// Holds up every session's keep-alive with `gate` while it lives, between its look at the shared error and its send.
class CKeepAliveGate
{
public:
    explicit CKeepAliveGate(std::function<void()> gate)
    {
        CSessionServiceClient::CSessionClient::SetKeepAliveGate(std::move(gate));
    }
    ~CKeepAliveGate() { CSessionServiceClient::CSessionClient::SetKeepAliveGate({}); }
    CKeepAliveGate(const CKeepAliveGate&) = delete;
    CKeepAliveGate& operator=(const CKeepAliveGate&) = delete;
};

/// The session's keep-alive has found the shared error clear when a request of a start fails on the wire, so its send
/// meets the start's failure. That failure is the start's: the keep-alive raises no loss, and the start stops its
/// session on the device. A command that the device holds keeps the start from the stop until the keep-alive is done.
TEST_F(TransportLoss, KeepAliveLeavesAFailedRequestOfTheStartToTheStart)
{
    static constexpr const char* FailureSeen = "PltClt::Uninitialize Transport Error Forcing Shutdown";
    static constexpr const char* LeftToTheStart = "sesclt::Run TRANSPORT ERROR [127.0.0.1] Claimed";
    StartFileLog();
    const std::size_t failuresBefore = Occurrences(ReadFileLog(), FailureSeen);
    const std::size_t leftBefore = Occurrences(ReadFileLog(), LeftToTheStart);

    struct GateState
    {
        std::promise<void> checked;
        std::atomic<bool> passed{false};
    };
    const auto state = std::make_shared<GateState>();
    const CKeepAliveGate gate([state, failuresBefore] {
        if (state->passed.exchange(true))
            return;
        state->checked.set_value();
        WaitUntil([failuresBefore] { return Occurrences(ReadFileLog(), FailureSeen) > failuresBefore; });
    });
    Start();
    ASSERT_EQ(state->checked.get_future().wait_for(TestDeadline), std::future_status::ready);

    device.traffic.Script(Id::SID_LOCK_RSC_SEND, Fault::Hold());
    std::future<UNUM32> command = std::async(std::launch::async, [this] { return transport->LockRsc(1, 1); });
    ASSERT_TRUE(device.traffic.WaitFor(Id::SID_LOCK_RSC_SEND));
    device.traffic.Script(Id::SID_GET_APPLICATIONS_SEND, Fault::Reset());
    std::future<UNUM32> start = std::async(std::launch::async, [this] { return TryStart(); });

    EXPECT_TRUE(WaitUntil(
        [&] { return Occurrences(ReadFileLog(), LeftToTheStart) > leftBefore || !sink.VCIEvents().empty(); }));
    EXPECT_THAT(sink.VCIEvents(), IsEmpty()) << "raised by the keep-alive";
    device.traffic.Release();
    EXPECT_EQ(start.get(), UNUM32{Lost});
    command.get();
    EXPECT_EQ(device.traffic.Count(Id::SID_SESSION_STOP_SEND), 1u);
    EXPECT_THAT(device.session.Sessions(), IsEmpty()) << "left to the device's timer";
    EXPECT_THAT(sink.VCIEvents(), ElementsAre(LossEvent));
    transport.reset();
}

/// A start that the device refuses leaves the session as it was, so the disconnect that follows is a plain one: a
/// request of another call that has failed on the wire stays that call's to report. Over USB no keep-alive reports it
/// first.
TEST_F(TransportLoss, DisconnectAfterARefusedStartLeavesAnotherCallsFailureToIt)
{
    MoveToUsb(false);
    ASSERT_EQ(TryConnect(), 0);
    device.traffic.Script(Id::SID_PROTOCOL_SESS_CON_SEND, Fault::Result(7));
    ASSERT_EQ(TryStart(), 7u);

    device.traffic.Script(Id::SID_SET_IO_SEND, Fault::Reset());
    EXPECT_EQ(transport->SetLED(VCI_LED_1, VCI_LED_ON), Lost);
    EXPECT_EQ(transport->SessionDisconnect(0), 0);
    transport->ReportFailedRequest();
    EXPECT_THAT(sink.VCIEvents(), ElementsAre(LossEvent));
    EXPECT_EQ(device.traffic.Count(Id::SID_SESSION_STOP_SEND), 0u);
}

TEST_F(TransportLoss, SessionMayBreakWhileTheCommandSocketIsClosed)
{
    Start();
    std::atomic<bool> disconnected{false};
    device.traffic.Script(Id::SID_PROTOCOL_SESS_DISC_SEND, Fault::Hold());
    std::future<void> module = std::async(std::launch::async, [&] {
        transport->ModuleDisconnect();
        disconnected = true;
    });
    ASSERT_TRUE(device.traffic.WaitFor(Id::SID_PROTOCOL_SESS_DISC_SEND));

    device.traffic.Release();
    do
        transport->OnEvent(2, 1);
    while (!disconnected);
    ExpectLostOnce();
}

TEST_F(TransportLoss, FailedKeepAliveIsALoss)
{
    for (const Fault& fault : {Fault::Close(), WrongReply()})
    {
        device.traffic.Script(Id::SID_PROTO_KEEP_ALIVE_SEND, fault);
        Restart();
        EXPECT_TRUE(WaitUntil([&] { return sink.VCIEvents().size() > losses; }));
        ExpectLostOnce();
    }
}

TEST_F(TransportLoss, KeepAliveThatFailsWithAnotherWayIsReportedOnce)
{
    const std::vector<std::function<void()>> ways{
        [&] { device.session.PushEvent(2, 1); },
        [&] { Events().Close(); },
        [&] { Events().Reset(); },
    };
    StartFileLog();
    // An earlier test of the program may have switched the log on already.
    const std::size_t earlier = Occurrences(ReadFileLog(), "KeepAlive Error");
    for (std::size_t way = 0; way < ways.size(); ++way)
    {
        SCOPED_TRACE(way);
        device.traffic.ClearRequests();
        // The first keep-alive is due at once; the commands wait for it.
        device.traffic.Script(Id::SID_PROTO_KEEP_ALIVE_SEND, Fault::Hold());
        Restart();
        ASSERT_TRUE(device.traffic.WaitFor(Id::SID_PROTO_KEEP_ALIVE_SEND));
        std::future<UNUM32> sender = KeepSending(1, true);

        ways[way]();
        EXPECT_EQ(sender.get(), UNUM32{Lost});
        device.traffic.Release();
        EXPECT_TRUE(WaitUntil([&] { return sink.VCIEvents().size() > losses; }));
        ExpectLostOnce();
    }
    EXPECT_EQ(Occurrences(ReadFileLog(), "KeepAlive Error"), earlier + ways.size());
}

TEST_F(TransportLoss, KeepAliveFollowsThreeIdleSecondsAndItsResultIsIgnored)
{
    device.traffic.Script(Id::SID_PROTO_KEEP_ALIVE_SEND, Fault::Result(5));
    Start();
    ASSERT_TRUE(device.traffic.WaitFor(Id::SID_PROTO_KEEP_ALIVE_SEND, 1, 2s));
    EXPECT_FALSE(device.traffic.WaitFor(Id::SID_PROTO_KEEP_ALIVE_SEND, 2, 1s));

    const CStopwatch sinceCommand;
    OpenLink();
    ASSERT_TRUE(device.traffic.WaitFor(Id::SID_PROTO_KEEP_ALIVE_SEND, 2));
    EXPECT_GE(sinceCommand.Elapsed(), 3s);
    EXPECT_THAT(sink.VCIEvents(), IsEmpty());
}

TEST_F(TransportLoss, FailedVCICommandAndOtherSessionEventsAreNoLoss)
{
    Start();
    // The first keep-alive is due at once, and would find the closed connection.
    ASSERT_TRUE(device.traffic.WaitFor(Id::SID_PROTO_KEEP_ALIVE_SEND));
    transport->OnEvent(2, 2);
    transport->OnEvent(CIFMonitor::ConfigEvent, CIFMonitor::InterfaceChange);
    device.traffic.Script(Id::SID_SET_VPP_SEND, Fault::Close());
    EXPECT_EQ(transport->VCISetVpp(VCI_VPP_ON), static_cast<int>(ClientSocketError::ClosedBeforeLength));
    EXPECT_THAT(sink.VCIEvents(), IsEmpty());
    ExpectLostOnce();
}

TEST_F(TransportLoss, DisconnectsLetCommandsInWhileTheyWaitForASink)
{
    Start();
    const UNUM32 hCLL = OpenLink();
    _VCI_VERSION_INFO versions;
    std::future<UNUM32> module;
    {
        const CRecursiveLock lock(sink.linkLock);
        device.vehicle.Push(hCLL, standin::InfoEvent(PDU_INFO_RSC_LOCK_CHG));
        ASSERT_TRUE(WaitUntil([&] { return sink.entered == 1; }));
        module = std::async(std::launch::async, [&] { return transport->ModuleDisconnect(); });
        ASSERT_TRUE(device.traffic.WaitFor(Id::SID_PROTOCOL_SESS_DISC_SEND));

        const CStopwatch watch;
        EXPECT_EQ(transport->LockRsc(hCLL, 1), 0x2615u);
        EXPECT_LT(watch.Elapsed(), 5s);
    }
    EXPECT_EQ(module.get(), 0u);

    std::future<int> session;
    {
        const CRecursiveLock lock(sink.linkLock);
        device.session.PushEvent(2, 1);
        ASSERT_TRUE(WaitUntil([&] { return sink.entered == 2; }));
        session = std::async(std::launch::async, [&] { return transport->SessionDisconnect(0); });
        EXPECT_TRUE(WaitUntil([&] { return transport->GetVersion(versions) == -1; }));
    }
    session.get();
}

} // namespace
