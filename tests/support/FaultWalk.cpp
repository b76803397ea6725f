#include "tests/support/FaultWalk.h"

#include "common/records/ConfigRecords.h"
#include "platform/Platform.h"
#include "tests/support/Resources.h"
#include "tests/support/TestProcess.h"
#include "tests/support/Waiting.h"

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/thread.hpp>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <list>
#include <sstream>
#include <thread>

using standin::Fault;

namespace
{

/// Names the case that a process of the walk is to run: the index of the fault's kind and the exchange.
constexpr char CaseVariable[] = "QORN_FAULT_CASE";
/// Where several machines share the walks, "INDEX/COUNT" names the share of the cases that this one runs: every
/// COUNT-th case, from the INDEX-th (counted from 0) on.
constexpr char ShareVariable[] = "QORN_WALK_SHARE";
/// The processes that run side by side. Most of them only wait for a time-out.
constexpr std::size_t SideBySide = 16;

/// A reply to a request that no walked session makes, with a result that says success.
constexpr UNUM32 StrangerRequest = CSerialize::SID_SET_CONFIG_SEND;

struct FaultKind
{
    const char* name;
    Fault (*make)();
};

Fault Stranger()
{
    CSetConfig_Recv stranger;
    return Fault::Reply(stranger);
}

/// Half frames wait for a whole reply time-out, so their cases go first.
const FaultKind ExchangeKinds[] = {
    {"half a frame", [] { return Fault::HalfFrame(); }},
    {"connection reset", [] { return Fault::Reset(); }},
    {"record of another request", Stranger},
    {"record that does not parse", [] { return Fault::Truncated(); }},
};

/// What may befall a record that the device pushes on an event connection.
const FaultKind PushKinds[] = {
    {"half a frame", [] { return Fault::HalfFrame(); }},
    {"event connection reset", [] { return Fault::Reset(); }},
    {"record of the wrong identifier", Stranger},
};

struct Case
{
    std::size_t kind;
    std::size_t place;
    bool pushed; ///< the place counts pushed records, not exchanges

    const FaultKind& Kind() const { return pushed ? PushKinds[kind] : ExchangeKinds[kind]; }
    std::string Name() const
    {
        return std::string(Kind().name) + (pushed ? " at pushed record " : " at exchange ") + std::to_string(place + 1);
    }
};

/// Where a session stands: the exchanges, or the records pushed, so far.
std::size_t Position(const standin::CTraffic& traffic, bool pushed)
{
    return pushed ? traffic.CountPushes() : traffic.Requests().size();
}

/// Ends the process when one call takes longer than the limit: nothing could be checked after a hang.
class CWatchdog
{
public:
    explicit CWatchdog(std::chrono::seconds limit) : m_limit(limit), m_thread([this] { Watch(); }) {}

    ~CWatchdog()
    {
        {
            const boost::lock_guard<boost::mutex> lock(m_mutex);
            m_bStop = true;
        }
        m_condition.notify_all();
        m_thread.join();
    }

    template <typename TCall>
    auto Run(const std::string& what, TCall call)
    {
        Arm(what);
        const auto result = call();
        Arm({});
        return result;
    }

private:
    void Arm(const std::string& what)
    {
        {
            const boost::lock_guard<boost::mutex> lock(m_mutex);
            m_strCall = what;
            m_deadline = boost::chrono::steady_clock::now() + boost::chrono::seconds(m_limit.count());
        }
        m_condition.notify_all();
    }

    void Watch()
    {
        boost::unique_lock<boost::mutex> lock(m_mutex);
        while (!m_bStop)
        {
            if (!m_strCall.empty() && boost::chrono::steady_clock::now() >= m_deadline)
            {
                std::cout << "Failure: " << m_strCall << " has not returned within " << m_limit.count() << " s"
                          << std::endl;
                std::_Exit(EXIT_FAILURE);
            }
            m_condition.wait_until(
                lock, m_strCall.empty() ? boost::chrono::steady_clock::now() + boost::chrono::hours(1) : m_deadline);
        }
    }

    const std::chrono::seconds m_limit;
    boost::mutex m_mutex;
    boost::condition_variable m_condition;
    std::string m_strCall;
    boost::chrono::steady_clock::time_point m_deadline;
    bool m_bStop = false;
    boost::thread m_thread;
};

/// Runs the session with no fault; every call must succeed. Gives the number of exchanges, or of pushed records, and
/// lists them by call.
std::size_t RunClean(IWalkedSession& session, CWatchdog& watchdog, const char* when, bool pushed = false,
                     std::ostream* list = nullptr)
{
    standin::CTraffic& traffic = session.Traffic();
    traffic.ClearRequests();
    for (const SessionStep& step : session.Steps())
    {
        const std::size_t before = Position(traffic, pushed);
        const long result = watchdog.Run(step.name, step.call);
        EXPECT_EQ(result, 0) << step.name << " in the " << when;
        if (result == 0)
            step.proveSuccess();
        if (list && pushed)
        {
            *list << step.name << ":";
            for (std::size_t place = before; place < traffic.CountPushes(); ++place)
                *list << ' ' << place + 1;
            *list << '\n';
        }
        else if (list)
        {
            const std::vector<standin::Request> requests = traffic.Requests();
            *list << step.name << ":";
            for (std::size_t place = before; place < requests.size(); ++place)
                *list << ' ' << place + 1 << '=' << requests[place].id;
            *list << '\n';
        }
    }
    const std::size_t exchanges = Position(traffic, pushed);
    watchdog.Run("the clean-up", [&] { return session.CleanUp(), 0; });
    return exchanges;
}

/// Whether the very request at `place` was sent again before `end`.
bool IsRepeated(const standin::CTraffic& traffic, std::size_t place, std::size_t end)
{
    const std::vector<standin::Request> requests = traffic.Requests();
    const standin::Request& failed = requests.at(place);
    return std::any_of(requests.begin() + place + 1, requests.begin() + end, [&](const standin::Request& request) {
        return request.port == failed.port && request.bytes == failed.bytes;
    });
}

/// Runs the session with the case's fault, and checks each call by where it stands to the fault. A call must fail when
/// one of its own exchanges fails; a lost pushed record need not fail the call that it belongs to, but no call may then
/// report what did not happen.
void RunBroken(IWalkedSession& session, CWatchdog& watchdog, const Case& broken)
{
    standin::CTraffic& traffic = session.Traffic();
    traffic.ClearRequests();
    if (broken.pushed)
        traffic.ScriptPushAt(broken.place, broken.Kind().make());
    else
        traffic.ScriptAt(broken.place, broken.Kind().make());
    for (const SessionStep& step : session.Steps())
    {
        const std::size_t before = Position(traffic, broken.pushed);
        const long result = watchdog.Run(step.name, step.call);
        const std::size_t after = Position(traffic, broken.pushed);

        if (after <= broken.place)
        {
            EXPECT_EQ(result, 0) << step.name << " fails before the fault";
        }
        else if (!broken.pushed && before <= broken.place && !IsRepeated(traffic, broken.place, after))
        {
            EXPECT_NE(result, 0) << step.name << " reports success, though one of its exchanges failed";
            continue;
        }
        if (result == 0)
            step.proveSuccess();
    }
    EXPECT_GT(Position(traffic, broken.pushed), broken.place) << "the fault never struck";
    watchdog.Run("the clean-up", [&] { return session.CleanUp(), 0; });
}

void RunCase(const SessionFactory& factory, const WalkLimits& limits, const Case& broken)
{
    SCOPED_TRACE(broken.Name());
    const std::unique_ptr<IWalkedSession> session = factory();
    CWatchdog watchdog(limits.call);
    const CResourceCheck resources;

    RunBroken(*session, watchdog, broken);
    session->DropAbandoned();
    EXPECT_TRUE(resources.NothingLeft()) << "after the broken session";

    session->Traffic().ClearScript();
    RunClean(*session, watchdog, "new session");
    session->DropAbandoned();
    EXPECT_TRUE(resources.NothingLeft()) << "after the new session";
}

std::string TestName()
{
    const testing::TestInfo* const test = testing::UnitTest::GetInstance()->current_test_info();
    return std::string(test->test_suite_name()) + "." + test->name();
}

/// The other processes, each under scripts/isolate, so that each has a device and a network of its own.
class CCaseProcesses
{
public:
    /// Without network namespaces the stand-in devices would share the ports, so they run one at a time.
    CCaseProcesses() : m_uiSideBySide(std::getenv("QORN_OWN_NETWORK") ? SideBySide : 1) {}

    /// Runs every case and reports each one that fails, with what its process wrote.
    void RunAll(const std::vector<Case>& cases)
    {
        std::deque<Case> waiting(cases.begin(), cases.end());
        while (!waiting.empty() || !m_running.empty())
        {
            while (!waiting.empty() && m_running.size() < m_uiSideBySide)
            {
                Start(waiting.front());
                waiting.pop_front();
            }
            Reap();
        }
    }

private:
    struct Running
    {
        Case broken;
        std::string output;
        std::unique_ptr<CTestProcess> process;
    };

    void Start(const Case& broken)
    {
        const std::string output = platform::DevicePath("/tmp/fault-case-" + std::to_string(m_uiStarted++));
        const std::string chosen = CaseVariable + ("=" + std::to_string(broken.kind)) + ":" +
                                   std::to_string(broken.place) + ":" + std::to_string(int{broken.pushed});
        m_running.push_back({broken, output, std::make_unique<CTestProcess>(TestName(), std::vector{chosen}, output)});
    }

    /// Waits for one process to end.
    void Reap()
    {
        for (;;)
        {
            for (auto running = m_running.begin(); running != m_running.end(); ++running)
            {
                if (!running->process->HasEnded(false))
                    continue;
                if (!running->process->Failure().empty())
                {
                    std::ifstream file(running->output);
                    std::ostringstream text;
                    text << file.rdbuf();
                    ADD_FAILURE() << running->broken.Name() << " fails (" << running->process->Failure() << "):\n"
                                  << text.str();
                }
                std::filesystem::remove(running->output);
                m_running.erase(running);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    const std::size_t m_uiSideBySide;
    std::size_t m_uiStarted = 0;
    std::list<Running> m_running;
};

void Walk(const SessionFactory& factory, const WalkLimits& limits, bool pushed)
{
    const std::size_t kinds = pushed ? std::size(PushKinds) : std::size(ExchangeKinds);
    if (const char* chosen = std::getenv(CaseVariable))
    {
        Case broken{};
        int chosenPushed = 0;
        ASSERT_EQ(std::sscanf(chosen, "%zu:%zu:%d", &broken.kind, &broken.place, &chosenPushed), 3) << chosen;
        ASSERT_EQ(chosenPushed != 0, pushed) << chosen;
        broken.pushed = pushed;
        ASSERT_LT(broken.kind, kinds);
        RunCase(factory, limits, broken);
        return;
    }

    std::size_t places = 0;
    {
        const std::unique_ptr<IWalkedSession> session = factory();
        CWatchdog watchdog(limits.call);
        const CResourceCheck resources;
        places = RunClean(*session, watchdog, "clean session", pushed, &std::cout);
        EXPECT_TRUE(resources.NothingLeft()) << "after the clean session";
        EXPECT_EQ(session->Traffic().Count(StrangerRequest), 0U) << "the stranger's record would be the right one";
    }
    ASSERT_GT(places, 0U);
    std::cout << "The session has " << places << (pushed ? " pushed records" : " exchanges") << ", and the walk "
              << places * kinds << " cases" << std::endl;

    std::size_t share = 0;
    std::size_t shares = 1;
    if (const char* chosen = std::getenv(ShareVariable))
    {
        ASSERT_EQ(std::sscanf(chosen, "%zu/%zu", &share, &shares), 2) << ShareVariable << '=' << chosen;
        ASSERT_LT(share, shares) << ShareVariable << '=' << chosen;
        std::cout << "This machine runs share " << share << " of " << shares << std::endl;
    }
    std::vector<Case> cases;
    for (std::size_t kind = 0; kind < kinds; ++kind)
        for (std::size_t place = 0; place < places; ++place)
            if ((kind * places + place) % shares == share)
                cases.push_back({kind, place, pushed});
    CCaseProcesses().RunAll(cases);
}

} // namespace

void WalkFaults(const SessionFactory& factory, const WalkLimits& limits)
{
    Walk(factory, limits, false);
}

void WalkPushFaults(const SessionFactory& factory, const WalkLimits& limits)
{
    Walk(factory, limits, true);
}

std::vector<SessionStep> CModuleWalkedSession::Steps()
{
    std::vector<SessionStep> steps = Calls();
    for (SessionStep& step : steps)
    {
        step.call = [this, first = &step == &steps.front(), call = std::move(step.call)] {
            if (first)
                m_bFailed = false;
            const long result = call();
            m_bFailed = m_bFailed || result != 0;
            return result;
        };
    }
    return steps;
}

void CModuleWalkedSession::CleanUp()
{
    Calls().back().call();
}

void CModuleWalkedSession::DropAbandoned()
{
    m_standIn.pdu.DropAbandonedSessions();
    m_standIn.session.DropAbandonedSessions();
}

void ExpectDeviceSessions(standin::CStandIn& device, std::size_t count)
{
    EXPECT_EQ(device.session.Sessions().size(), count) << "the device's sessions";
    EXPECT_EQ(device.pdu.Sessions().size(), count) << "the device's protocol sessions";
}

void ExpectNoSessionHeld(standin::CStandIn& device, bool sessionFailed)
{
    if (!sessionFailed)
    {
        ExpectDeviceSessions(device, 0);
        return;
    }
    for (const UNUM32 session : device.session.Sessions())
    {
        const std::shared_ptr<standin::CPushConnection> upstream = device.session.Upstream(session);
        EXPECT_FALSE(upstream && upstream->IsOpen()) << "the upstream connection of the device's session";
    }
    for (const standin::CPduApplication::SessionPtr& session : device.pdu.Sessions())
        EXPECT_FALSE(session->Events().IsOpen()) << "the event connection of the device's protocol session";
}
