#include "common/records/ConfigRecords.h"
#include "common/records/SessionList.h"
#include "common/records/SessionRecords.h"
#include "common/services/ConnectionStats.h"
#include "tests/common/services/ServiceFixture.h"
#include "tests/support/BusyHost.h"
#include "tests/support/DeviceRoot.h"
#include "tests/support/FreshStart.h"
#include "tests/support/OwnNetwork.h"
#include "tests/support/Resources.h"
#include "tests/support/Waiting.h"
#include "tests/support/WireCase.h"

#include <algorithm>
#include <ctime>
#include <future>

#include <arpa/inet.h>

using namespace std::chrono_literals;
using standin::Fault;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Event = CEventLog::Event;

namespace
{

constexpr UNUM32 Start = CSerialize::SID_SESSION_START_SEND;
constexpr UNUM32 KeepAlive = CSerialize::SID_SESSION_KEEP_ALIVE_SEND;
constexpr UNUM32 Stop = CSerialize::SID_SESSION_STOP_SEND;

class Session : public CServiceFixture
{
protected:
    bool AwaitEvents(std::size_t count)
    {
        return WaitUntil([&] { return listener.Events().size() >= count; });
    }

    int AskConfig(unsigned int id)
    {
        CConfig config;
        return client.GetConfigVs(id, 0x10, config);
    }

    standin::SessionBehaviour behaviour;
};

bool AwaitLogLine(const char* text)
{
    return WaitUntil([text] { return ReadFileLog().find(text) != std::string::npos; });
}

std::string ConnectTimeNow()
{
    const std::time_t now = std::time(nullptr);
    char text[32];
    std::strftime(text, sizeof text, "0%w%m%d%H%M%Y", std::localtime(&now));
    return text;
}

TEST_F(Session, StartsAndStopsWithoutWaitingAndLeavesNothing)
{
    StartFileLog();
    const CResourceCheck resources;
    const std::string before = ConnectTimeNow();
    const unsigned int id = Open();
    EXPECT_THAT(device.session.Sessions(), ElementsAre(id));

    const auto start = device.traffic.Last<CSessionStart_Send>();
    EXPECT_EQ(start.m_strClientName, "no-name");
    EXPECT_THAT(start.m_strConnectTime, testing::AnyOf(before, ConnectTimeNow()));
    EXPECT_FALSE(start.m_bNoKeepAlive);
    EXPECT_EQ(start.m_uiUniqueId, 77U);
    EXPECT_EQ(start.m_uiClientType, 2U);

    EXPECT_EQ(client.DeleteConnection(id, 0, 0), 0);
    EXPECT_THAT(ReadFileLog(), HasSubstr("sesclt::Uninitialize Shutdown Complete"));
    EXPECT_EQ(client.DeleteConnection(id, 0, 0), -1);
    EXPECT_THAT(listener.Events(), IsEmpty());
    EXPECT_TRUE(resources.NothingLeft());
}

TEST_F(Session, TheReplysFormatDecidesOnConnectionAndTexts)
{
    behaviour.texts = {"1", "2", "3", "4"};
    for (const UNUM32 format : {1, 3, 4})
    {
        SCOPED_TRACE(format);
        behaviour.replyFormat = format;
        device.session.SetBehaviour(behaviour);
        const unsigned int id = Open();
        EXPECT_EQ(AskConfig(id), format == 1 ? -1 : 0);
        EXPECT_EQ(client.SetLogging(id, 1), 0);
        EXPECT_EQ(texts[0] + texts[1] + texts[2] + texts[3], format == 4 ? "1234" : "abcd");
    }

    // Ending the client stops them all, in order.
    const std::vector<UNUM32> ids = device.session.Sessions();
    EXPECT_EQ(client.Uninitialize(), 0);
    EXPECT_EQ(client.Uninitialize(), -1);
    std::vector<UNUM32> stopped;
    for (const standin::Request& request : device.traffic.Requests(Stop))
    {
        CSessionStop_Send stop;
        request.Read(stop);
        stopped.push_back(stop.m_uiSessionId);
    }
    EXPECT_EQ(stopped, ids);
}

TEST_F(Session, AFailedStartLeavesNothing)
{
    CSessionStart_Recv deadPort;
    deadPort.m_uiSessionId = 5;
    deadPort.m_uiSessionPort = 1;
    const std::pair<Fault, int> cases[] = {
        {Fault::Result(0x77), 0x77}, {Fault::Reply(deadPort), 0x2434}, {Fault::Reset(), Lost}};

    const CResourceCheck resources;
    for (const auto& [fault, result] : cases)
    {
        device.traffic.Script(Start, fault);
        unsigned int id = 0;
        EXPECT_EQ(TryOpen(client, id), result);
        EXPECT_EQ(id, 0U);
        EXPECT_EQ(client.AbortCommunication(), -1);
        EXPECT_TRUE(resources.NothingLeft());
    }
}

TEST_F(Session, OnlyTheFirstWiredStartOfTheProcessMayTakeLong)
{
    if (!StartsItsProcess())
        return;
    Open(VCI_IF_WIRELESS);
    device.traffic.Script(Start, Fault::Delay(12s), 2);
    auto first = std::async(std::launch::async, [&] { return Open(); });
    ASSERT_TRUE(device.traffic.WaitFor(Start, 2));

    CVCIServiceClient other;
    Address(other);
    unsigned int id = 0;
    EXPECT_EQ(TryOpen(other, id), Lost);
    EXPECT_NE(first.get(), 0U);
}

TEST_F(Session, KeepAlivesComeEveryThreeSecondsAmongOtherRequestsButNotOverUsb)
{
    const unsigned int usb = Open(VCI_IF_USB);
    EXPECT_TRUE(device.traffic.Last<CSessionStart_Send>().m_bNoKeepAlive);
    const CStopwatch watch;
    const unsigned int id = Open();

    // These share the connection of the keep-alives, and are slow enough to be in the way of each.
    device.traffic.Script(CSerialize::SID_GET_ACTIVE_SESSIONS_SEND, Fault::Delay(50ms), standin::CTraffic::Always);
    ASSERT_TRUE(WaitUntil([&] {
        CSessionList sessions;
        EXPECT_EQ(client.GetActiveSessions(sessions), 0);
        EXPECT_EQ(client.SetLogging(usb, 1), 0);
        return device.traffic.Count(KeepAlive) == 2;
    }));
    EXPECT_GE(watch.Elapsed(), 6s);
    EXPECT_LT(watch.Elapsed(), 9s);
    EXPECT_EQ(device.traffic.Last<CSessionKeepAlive_Send>().m_uiSessionId, id);
    EXPECT_THAT(listener.Events(), IsEmpty());
}

TEST_F(Session, PushedRecordsReachTheLatestListener)
{
    CEventLog earlier;
    unsigned int id = 0;
    ASSERT_EQ(client.CreateConnection(id, &earlier, texts[0], texts[1], texts[2], texts[3], 1, 1, VCI_IF_LOCAL), 0);
    Open();

    const auto upstream = device.session.Upstream(id);
    upstream->Push(WireBytes("#20 #2220 #1 #0x40 #2"));
    upstream->Push(WireBytes("#16 #2220 #1 #9")); // too short
    upstream->Push(WireBytes("#12 #2999 #1"));    // unknown
    upstream->Push(WireBytes("#12 #2220 #0"));    // without fields
    upstream->Push(WireBytes("#28 #2263 [2] #5 #50 #6 #60"));
    ASSERT_TRUE(AwaitEvents(4));
    EXPECT_THAT(listener.Events(), ElementsAre(Event{0x40, 2}, Event{0, 0}, Event{5, 50}, Event{6, 60}));
    EXPECT_THAT(earlier.Events(), IsEmpty());
}

TEST_F(Session, SignalsAndHighDescriptorsChangeNothing)
{
    const CBusyHost host;
    const CStopwatch watch;
    device.traffic.Script(Start, Fault::Delay(50ms));
    const unsigned int id = Open();
    ASSERT_TRUE(device.traffic.WaitFor(KeepAlive));
    EXPECT_GE(watch.Elapsed(), 3s);

    device.traffic.Script(CSerialize::SID_GET_CONFIG_SEND, Fault::Delay(50ms));
    EXPECT_EQ(AskConfig(id), 0);
    device.session.PushEvent(1, 1);
    ASSERT_TRUE(AwaitEvents(1));
    EXPECT_EQ(client.DeleteConnection(id, 0, 0), 0);
    EXPECT_THAT(listener.Events(), ElementsAre(Event{1, 1}));
}

TEST_F(Session, AStrangerOnTheUpstreamPortIsNotServed)
{
    if (!RunIp("address add 192.0.2.7/32 dev lo"))
        GTEST_SKIP() << "needs a network of its own";

    // While the start is held, the upstream socket listens and the device has not yet connected.
    device.traffic.Script(Start, Fault::Hold());
    auto opening = std::async(std::launch::async, [&] { return Open(); });
    ASSERT_TRUE(device.traffic.WaitFor(Start));

    sockaddr_in address{AF_INET, htons(device.traffic.Last<CSessionStart_Send>().m_uiUpstreamPort), {}, {}};
    inet_pton(AF_INET, "192.0.2.7", &address.sin_addr);
    const CFileDescriptor stranger(socket(AF_INET, SOCK_STREAM, 0));
    ASSERT_EQ(connect(stranger.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const standin::Bytes injection = WireBytes("#20 #2220 #1 #6 #6 #2");
    standin::SendAll(stranger.Get(), injection.data(), injection.size());
    EXPECT_TRUE(standin::EndsWithin(stranger.Get(), 5000));

    device.traffic.Release();
    EXPECT_EQ(AskConfig(opening.get()), 0);
    device.session.PushEvent(1, 1);
    ASSERT_TRUE(AwaitEvents(1));
    EXPECT_THAT(listener.Events(), ElementsAre(Event{1, 1}));
}

TEST_F(Session, AnUpstreamConnectionThatTheDeviceClosesIsOnlyLogged)
{
    StartFileLog();
    const unsigned int id = Open();
    device.session.Upstream(id)->Close();
    ASSERT_TRUE(AwaitLogLine("sesclt::OnErrorDetected Unexpected Remote Shutdown"));
    EXPECT_EQ(AskConfig(id), 0);
    EXPECT_THAT(listener.Events(), IsEmpty());
}

TEST_F(Session, AStopEndsTheSessionWhateverTheDeviceDoes)
{
    behaviour.closeUpstreamOnStop = false;
    device.session.SetBehaviour(behaviour);
    unsigned int id = Open();
    const CStopwatch watch;
    EXPECT_EQ(client.DeleteConnection(id, 0, 0), 0);
    EXPECT_GE(watch.Elapsed(), 2s);

    id = Open();
    device.traffic.Script(Stop, Fault::Result(0x55));
    EXPECT_EQ(client.DeleteConnection(id, 0, 0), 0x55);
    EXPECT_EQ(AskConfig(id), -1);

    id = Open();
    EXPECT_EQ(client.DeleteConnection(id, 0, Lost), 0);
    EXPECT_EQ(device.traffic.Count(Stop), 2U);
    EXPECT_EQ(AskVersions(client), Lost);
    EXPECT_THAT(listener.Events(), IsEmpty());
}

/// A failed request of a connect leaves the shared error when it failed on the wire, which the stop of its session
/// takes back so that the device is told. A loss found meanwhile, which may have set that same error or none, keeps the
/// device from being told, also when its abort has come before the owner has marked it.
TEST_F(Session, TheStopAfterAFailedRequestTellsTheDeviceUnlessItWasFoundLostMeanwhile)
{
    const struct
    {
        const char* name;
        Fault fault;
        int failure;
        bool lost;    ///< the owner has marked the loss
        bool aborted; ///< the loss has aborted the clients
    } cases[] = {
        {"broken on the wire", Fault::Reset(), Lost, false, false},
        {"broken on the wire, then lost", Fault::Reset(), Lost, true, false},
        {"broken on the wire, then aborted", Fault::Reset(), Lost, false, true},
        {"refused by a reply", Fault::Result(0x55), 0x55, false, false},
        {"refused by a reply, then lost", Fault::Result(0x55), 0x55, true, false},
        {"refused by a reply, then aborted", Fault::Result(0x55), 0x55, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A loss leaves its error for good, so each case has a client of its own.
        CVCIServiceClient caseClient;
        Address(caseClient);
        unsigned int id = 0;
        ASSERT_EQ(TryOpen(caseClient, id), 0);
        device.traffic.Script(CSerialize::SID_GET_CONFIG_SEND, c.fault);
        CConfig config;
        ASSERT_EQ(caseClient.GetConfig(0x10, config), c.failure);
        if (c.aborted)
        {
            EXPECT_EQ(caseClient.AbortCommunication(), 0);
        }

        const bool local = c.lost || c.aborted;
        const std::size_t stops = device.traffic.Count(Stop);
        EXPECT_EQ(caseClient.StopConnection(id, 0, [&c] { return c.lost; }), 0);
        EXPECT_EQ(device.traffic.Count(Stop), stops + (local ? 0 : 1));
        EXPECT_EQ(AskVersions(caseClient), local ? Lost : 0);
        // Only a session that was not told is left.
        const std::vector<UNUM32> left = device.session.Sessions();
        EXPECT_EQ(std::count(left.begin(), left.end(), id), local ? 1 : 0);
    }
}

enum class Loss
{
    KeepAliveRefused,
    KeepAliveDropped,
    KeepAliveCannotConnect,
    UpstreamReset,
    UpstreamGarbled
};

class SessionLoss : public Session, public testing::WithParamInterface<Loss>
{
protected:
    void Lose(unsigned int id)
    {
        switch (GetParam())
        {
        case Loss::KeepAliveRefused:
            return device.traffic.Script(KeepAlive, Fault::Result(1));
        case Loss::KeepAliveDropped:
            return device.traffic.Script(KeepAlive, Fault::Close());
        case Loss::KeepAliveCannotConnect:
            client.SetTransferParms("127.0.0.1", "192.0.2.1", 0, 0);
            return;
        case Loss::UpstreamReset:
            return device.session.Upstream(id)->Reset();
        case Loss::UpstreamGarbled:
            device.session.Upstream(id)->Push(WireBytes("#2"));
            return;
        }
    }
};

INSTANTIATE_TEST_SUITE_P(, SessionLoss,
                         testing::Values(Loss::KeepAliveRefused, Loss::KeepAliveDropped, Loss::KeepAliveCannotConnect,
                                         Loss::UpstreamReset, Loss::UpstreamGarbled));

// The listener aborts the communication, as the real ones do, just when the client is waiting for the thread it runs
// on.
TEST_P(SessionLoss, IsReportedOnceAndCannotDeadlockWithTheTeardown)
{
    StartFileLog();
    const CResourceCheck resources;
    std::promise<void> reported;
    listener.onEvent = [&] {
        reported.set_value();
        EXPECT_TRUE(AwaitLogLine("sesclt::Uninitialize Entering m_iTransportError = 0x5000200E"));
        client.AbortCommunication();
    };

    const unsigned int id = Open();
    ASSERT_TRUE(AwaitLogLine("sesclt::Run Entering"));
    Lose(id);
    ASSERT_EQ(reported.get_future().wait_for(TestDeadline), std::future_status::ready);
    EXPECT_EQ(AskConfig(id), Lost);

    EXPECT_EQ(client.Uninitialize(), 0);
    EXPECT_THAT(listener.Events(), ElementsAre(CEventLog::Loss));
    EXPECT_EQ(device.traffic.Count(Stop), 0U);
    device.session.DropSessions();
    EXPECT_TRUE(resources.NothingLeft());
}

TEST_F(Session, AFailedKeepAliveAndTheLostUpstreamThatFollowsAreOneLoss)
{
    StartFileLog();
    const unsigned int id = Open();
    ASSERT_TRUE(AwaitLogLine("sesclt::Run Entering"));
    device.traffic.Script(KeepAlive, Fault::Result(1));
    ASSERT_TRUE(AwaitEvents(1));

    device.session.Upstream(id)->Reset();
    ASSERT_TRUE(AwaitLogLine("sesclt::OnErrorDetected After CB"));
    EXPECT_THAT(listener.Events(), ElementsAre(CEventLog::Loss));
    EXPECT_EQ(client.DeleteConnection(id, 0, 0), 0);
    device.session.DropSessions();
}

/// A request that fails on the wire stops the keep-alives, and nobody but the keep-alive would report the loss: it
/// does, once. A failure that a caller has claimed waits for him, and one that is followed by an abort is the
/// aborter's.
enum class FailedRequest
{
    Unclaimed,
    ClaimedAndLeft,
    Aborted
};

class SessionAfterAFailedRequest : public Session, public testing::WithParamInterface<FailedRequest>
{
};

INSTANTIATE_TEST_SUITE_P(, SessionAfterAFailedRequest,
                         testing::Values(FailedRequest::Unclaimed, FailedRequest::ClaimedAndLeft,
                                         FailedRequest::Aborted));

TEST_P(SessionAfterAFailedRequest, IsReportedOnceByWhoeverOwnsTheFailure)
{
    StartFileLog();
    const unsigned int id = Open();
    ASSERT_TRUE(AwaitLogLine("sesclt::Run Entering"));
    device.traffic.Script(CSerialize::SID_GET_CONFIG_SEND, Fault::Reset());
    const bool reported = GetParam() != FailedRequest::Aborted;

    if (GetParam() == FailedRequest::ClaimedAndLeft)
    {
        const CSharedError::CClaim claim = client.ClaimFailures();
        ASSERT_EQ(AskConfig(id), Lost);
        EXPECT_TRUE(AwaitLogLine("sesclt::Run TRANSPORT ERROR [127.0.0.1] Claimed"));
        EXPECT_THAT(listener.Events(), IsEmpty());
    }
    else
    {
        ASSERT_EQ(AskConfig(id), Lost);
    }
    if (GetParam() == FailedRequest::Aborted)
    {
        EXPECT_EQ(client.AbortCommunication(), 0);
    }

    const std::size_t keepAlives = device.traffic.Count(KeepAlive);
    EXPECT_TRUE(reported ? AwaitEvents(1) : AwaitLogLine("sesclt::Run TRANSPORT ERROR [127.0.0.1] Leaving"));
    EXPECT_EQ(client.DeleteConnection(id, 0, 0), 0);
    EXPECT_EQ(device.traffic.Count(KeepAlive), keepAlives);
    EXPECT_EQ(device.traffic.Count(Stop), 0U);
    EXPECT_EQ(listener.Events(), reported ? std::vector<Event>{CEventLog::Loss} : std::vector<Event>{});
    device.session.DropSessions();
}

TEST_F(Session, AnIdHandedOutTwiceEndsTheOldSessionQuietly)
{
    behaviour.fixedId = 7;
    device.session.SetBehaviour(behaviour);
    const CResourceCheck resources;
    Open();
    const auto oldUpstream = device.session.Upstream(7);
    Open();

    EXPECT_TRUE(WaitUntil([&] { return !oldUpstream->IsOpen(); }));
    oldUpstream->Close();
    EXPECT_EQ(device.traffic.Count(Stop), 0U);
    EXPECT_EQ(AskConfig(7), 0);
    EXPECT_EQ(client.DeleteConnection(7, 0, 0), 0);
    EXPECT_THAT(listener.Events(), IsEmpty());
    EXPECT_TRUE(resources.NothingLeft());
}

TEST_F(Session, RequestsRaceWithEachOtherAndWithTheDeletion)
{
    constexpr UNUM32 Analogue = CSerialize::SID_READ_A2D_SEND;
    const unsigned int id = Open();
    device.traffic.Script(CSerialize::SID_TRANSPORT_TESTS_SEND, Fault::Result(1));
    ASSERT_EQ(client.TestConnection(id, 1, CIFTypes::TCP_SOCKET, 1), 1) << "selects the device's statistics";

    const auto repeat = [](std::function<int()> request) {
        return std::async(std::launch::async, [request] {
            int result = 0;
            while ((result = request()) == 0)
                std::this_thread::sleep_for(100us);
            return result;
        });
    };
    CReadA2D_Send read(1);
    CReadA2D_Recv value;
    CConnectionStats stats;
    std::future<int> requests[] = {
        repeat([&] { return client.GetA2D(id, read, value); }),
        repeat([&] { return AskConfig(id); }),
        repeat([&] { return client.GetConnectionStats(id, stats); }),
    };
    for (const UNUM32 request : {Analogue, CSerialize::SID_GET_CONFIG_SEND, CSerialize::SID_TRANSPORT_STATS_SEND})
        EXPECT_TRUE(device.traffic.WaitFor(request, 50));

    EXPECT_EQ(client.DeleteConnection(id, 0, 0), 0);
    for (std::future<int>& request : requests)
        EXPECT_EQ(request.get(), -1);
    for (const standin::Request& request : device.traffic.Requests())
        ASSERT_EQ(request.enciphered, request.id != Analogue) << request.id;
}

} // namespace
