#pragma once

#include "common/core/ExportGuard.h"
#include "common/core/Locks.h"
#include "qorn/Types.h"

#include <boost/thread/condition_variable.hpp>

#include <atomic>

// The call gate of an API object is its object lock and a `CCallCounter`. An ordinary call is counted and runs beside
// other calls. An exclusive operation keeps the object lock, marks the counter and waits for the count to reach zero,
// so it runs alone; an ordinary call that finds the mark waits for the object lock before it is counted.

/// Counts the calls in flight. Every API call passes one or two gates, several calls for each received frame, so a
/// call is counted in and out with one atomic word and no lock. The word holds the count, a bit that says that an
/// exclusive operation holds the gate and a bit that says that one waits. Only the call that would take the count to
/// zero while the waiting bit is set takes the lock, and counts itself out under it: a waiter, which looks under the
/// lock, can then not go on, and perhaps destroy the gate, while that call still uses it.
class CCallCounter
{
public:
    /// Returns once no call is in flight. The caller must not be counted itself.
    void Wait()
    {
        CLock lock(m_mutexWait);
        ++m_uiWaiters;
        m_uiWord |= WaiterBit;
        try
        {
            m_cndIdle.wait(lock, [this] { return (m_uiWord & CountMask) == 0; });
        }
        catch (...)
        {
            StopWaiting();
            throw;
        }
        StopWaiting();
    }

private:
    friend class CScopedCallLock;
    friend class CScopedExclusiveLock;

    static constexpr UNUM32 WaiterBit = 0x80000000;
    static constexpr UNUM32 ExclusiveBit = 0x40000000;
    static constexpr UNUM32 CountMask = ~(WaiterBit | ExclusiveBit);

    /// Under the lock.
    void StopWaiting()
    {
        if (--m_uiWaiters == 0)
            m_uiWord &= ~WaiterBit;
    }

    void Enter() { ++m_uiWord; }

    /// Counts the call in; false, and the call is counted all the same, while an exclusive operation holds the gate.
    bool TryEnter() { return (m_uiWord.fetch_add(1) & ExclusiveBit) == 0; }

    void Leave()
    {
        UNUM32 word = m_uiWord;
        while ((word & WaiterBit) == 0 || (word & CountMask) != 1)
        {
            if (m_uiWord.compare_exchange_weak(word, word - 1))
                return;
        }
        const CLock lock(m_mutexWait);
        --m_uiWord;
        m_cndIdle.notify_all();
    }

    /// Under the object lock, and so on one thread at a time; an exclusive operation may nest in another.
    void BeginExclusive()
    {
        if (m_uiExclusiveDepth++ == 0)
            m_uiWord |= ExclusiveBit;
    }

    void EndExclusive()
    {
        if (--m_uiExclusiveDepth == 0)
            m_uiWord &= ~ExclusiveBit;
    }

    std::atomic<UNUM32> m_uiWord{0};
    UNUM32 m_uiExclusiveDepth = 0; ///< under the object lock
    UNUM32 m_uiWaiters = 0;        ///< under the lock
    boost::mutex m_mutexWait;
    boost::condition_variable m_cndIdle;
};

/// One counted call.
class CScopedCallLock
{
public:
    /// Counts the call in at once, also while an exclusive operation waits or runs.
    explicit CScopedCallLock(CCallCounter& counter) : m_pCounter(&counter) { counter.Enter(); }

    /// An ordinary call: waits while an exclusive operation holds the gate, unless this thread runs it; `objectLock` is
    /// taken only then.
    CScopedCallLock(boost::recursive_mutex& objectLock, CCallCounter& counter) : m_pCounter(&counter)
    {
        if (counter.TryEnter())
            return;
        counter.Leave();
        const CRecursiveLock lock(objectLock);
        counter.Enter();
    }

    ~CScopedCallLock()
    {
        GuardDestructor("CScopedCallLock::~CScopedCallLock", [this] { Release(); });
    }

    CScopedCallLock(const CScopedCallLock&) = delete;
    CScopedCallLock& operator=(const CScopedCallLock&) = delete;

    /// Counts the call out before the end of the scope.
    void Release()
    {
        if (m_bArmed)
            m_pCounter->Leave();
        m_bArmed = false;
    }

private:
    CCallCounter* m_pCounter;
    bool m_bArmed = true;
};

/// One exclusive operation. The caller must not be counted itself.
class CScopedExclusiveLock
{
public:
    CScopedExclusiveLock(boost::recursive_mutex& objectLock, CCallCounter& counter)
        : m_lock(objectLock), m_pCounter(&counter)
    {
        counter.BeginExclusive();
        try
        {
            counter.Wait();
        }
        catch (...)
        {
            counter.EndExclusive();
            throw;
        }
    }

    ~CScopedExclusiveLock() { m_pCounter->EndExclusive(); }

    CScopedExclusiveLock(const CScopedExclusiveLock&) = delete;
    CScopedExclusiveLock& operator=(const CScopedExclusiveLock&) = delete;

private:
    const CRecursiveLock m_lock;
    CCallCounter* m_pCounter;
};
