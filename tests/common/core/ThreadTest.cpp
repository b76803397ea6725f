#include "common/core/Thread.h"
#include "common/core/CallGate.h"
#include "common/core/DataQueue.h"
#include "common/core/SingleThreadSync.h"
#include "tests/support/Waiting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace
{

template <typename Result>
bool IsBlocked(const std::future<Result>& call)
{
    return call.wait_for(30ms) == std::future_status::timeout;
}

/// Does one pass of work for each wake-up; its period is longer than any test.
class CWorker : public IThread
{
public:
    int Run(int, char**) override
    {
        m_mayStart.Wait();
        CRecursiveLock lock(m_mutexThread);
        ThreadStartupSync();
        while (!GetShutdownFlag())
        {
            WaitForSomeTime(0xFFFFFFFF, lock);
            ++m_iPasses;
        }
        return 0;
    }

    CSingleThreadSync m_mayStart;
    std::atomic<int> m_iPasses{0};
};

TEST(Thread, StartsWakesStopsAndStartsAgain)
{
    CWorker worker;
    worker.ThreadShutdown();
    for (int round = 0; round < 2; ++round)
    {
        auto startup = std::async(std::launch::async, [&] { return worker.ThreadStartup(); });
        EXPECT_TRUE(IsBlocked(startup));
        worker.m_mayStart.Signal();
        EXPECT_EQ(startup.get(), 0);

        worker.m_iPasses = 0;
        worker.ThreadWakeup();
        EXPECT_TRUE(WaitUntil([&] { return worker.m_iPasses > 0; }));
        EXPECT_TRUE(CProcessPin::IsAnyHeld());

        auto otherStop = std::async(std::launch::async, [&] { worker.ThreadShutdown(); });
        worker.ThreadShutdown();
        otherStop.get();
        EXPECT_FALSE(worker.GetShutdownFlag());
        EXPECT_FALSE(CProcessPin::IsAnyHeld());
    }
}

TEST(Thread, OneThatEndedByItselfIsReapedByTheNextStart)
{
    struct : IThread
    {
        int Run(int argc, char**) override
        {
            ThreadStartupSync();
            const CRecursiveLock lock(m_mutexThread);
            return iSum += argc;
        }
        int iSum = 0;
    } once;

    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(once.ThreadStartup(2, nullptr), 0);
    once.ThreadShutdown();
    EXPECT_EQ(once.iSum, 100);
}

TEST(DataQueue, OneShutdownEndsOnePopAndKeepsTheItems)
{
    CDataQueue queue;
    int items[2];
    unsigned long remaining = 9;
    const auto pop = [&] { return queue.Pop(remaining); };

    queue.Push(&items[0]);
    queue.Push(&items[1]);
    queue.Shutdown();
    EXPECT_EQ(pop(), nullptr);
    EXPECT_EQ(remaining, 0UL);
    EXPECT_EQ(pop(), &items[0]);
    EXPECT_EQ(remaining, 1UL);
    EXPECT_EQ(pop(), &items[1]);

    auto waiting = std::async(std::launch::async, pop);
    EXPECT_TRUE(IsBlocked(waiting));
    queue.Push(&items[0]);
    EXPECT_EQ(waiting.get(), &items[0]);

    waiting = std::async(std::launch::async, pop);
    EXPECT_TRUE(IsBlocked(waiting));
    queue.Shutdown();
    EXPECT_EQ(waiting.get(), nullptr);
}

TEST(SingleThreadSync, RemembersOneSignal)
{
    CSingleThreadSync event;
    event.Signal();
    event.Signal();
    EXPECT_TRUE(event.TimedWait(0));

    const CStopwatch stopwatch;
    EXPECT_FALSE(event.TimedWait(20));
    EXPECT_GE(stopwatch.Elapsed(), 20ms);

    event.Signal();
    event.Clear();
    EXPECT_FALSE(event.TimedWait(0));
}

TEST(CallGate, ExclusiveOperationWaitsForCallsAndHoldsNewOnesBack)
{
    boost::recursive_mutex objectLock;
    CCallCounter counter;
    CScopedCallLock first(objectLock, counter);
    CScopedCallLock second(objectLock, counter);

    std::promise<void> entered;
    std::promise<void> mayEnd;
    auto exclusive = std::async(std::launch::async, [&] {
        const CScopedExclusiveLock lock(objectLock, counter);
        entered.set_value();
        // Its own thread passes the gate.
        const CScopedCallLock own(objectLock, counter);
        mayEnd.get_future().wait();
    });

    first.Release();
    first.Release();
    EXPECT_TRUE(IsBlocked(exclusive));
    second.Release();
    EXPECT_EQ(entered.get_future().wait_for(5s), std::future_status::ready);

    auto newCall = std::async(std::launch::async, [&] { const CScopedCallLock call(objectLock, counter); });
    EXPECT_TRUE(IsBlocked(newCall));
    mayEnd.set_value();
    exclusive.get();
    EXPECT_EQ(newCall.wait_for(5s), std::future_status::ready);

    // A nested exclusive operation leaves the gate held until the outer one ends.
    std::future<void> held;
    {
        const CScopedExclusiveLock outer(objectLock, counter);
        {
            const CScopedExclusiveLock inner(objectLock, counter);
        }
        held = std::async(std::launch::async, [&] { const CScopedCallLock call(objectLock, counter); });
        EXPECT_TRUE(IsBlocked(held));
    }
    EXPECT_EQ(held.wait_for(5s), std::future_status::ready);
}

/// Calls come and go on several threads while exclusive operations, one after another, wait for them: each wait ends
/// with no call in flight, and none comes in while the operation runs.
TEST(CallGate, EachWaitEndsWithNoCallInFlight)
{
    boost::recursive_mutex objectLock;
    CCallCounter counter;
    std::atomic<int> inFlight{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> callers;
    for (int i = 0; i < 4; ++i)
    {
        callers.emplace_back([&] {
            while (!stop)
            {
                const CScopedCallLock call(objectLock, counter);
                ++inFlight;
                std::this_thread::yield();
                --inFlight;
            }
        });
    }
    for (int round = 0; round < 2000; ++round)
    {
        const CScopedExclusiveLock exclusive(objectLock, counter);
        const int atStart = inFlight;
        std::this_thread::yield();
        if (atStart != 0 || inFlight != 0)
        {
            ADD_FAILURE() << "a call in flight in round " << round;
            break;
        }
    }
    stop = true;
    for (std::thread& caller : callers)
        caller.join();
}

/// Two operations that wait for the same call both go on once it has left.
TEST(CallGate, EveryWaiterGoesOn)
{
    CCallCounter counter;
    CScopedCallLock call(counter);
    auto first = std::async(std::launch::async, [&] { counter.Wait(); });
    auto second = std::async(std::launch::async, [&] { counter.Wait(); });
    EXPECT_TRUE(IsBlocked(first));
    EXPECT_TRUE(IsBlocked(second));
    call.Release();
    EXPECT_EQ(first.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(second.wait_for(5s), std::future_status::ready);

    // The gate counts on as before, for a later wait too.
    CScopedCallLock next(counter);
    auto third = std::async(std::launch::async, [&] { counter.Wait(); });
    EXPECT_TRUE(IsBlocked(third));
    next.Release();
    EXPECT_EQ(third.wait_for(5s), std::future_status::ready);
}

/// The owner of a gate may destroy it as soon as the wait for the last call has ended.
TEST(CallGate, GateMayGoOnceTheWaitHasEnded)
{
    for (int round = 0; round < 2000; ++round)
    {
        auto counter = std::make_unique<CCallCounter>();
        CScopedCallLock call(*counter);
        std::thread leaver([&] { call.Release(); });
        counter->Wait();
        counter.reset();
        leaver.join();
    }
}

} // namespace
