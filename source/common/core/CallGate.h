#pragma once

#include "common/core/ExportGuard.h"
#include "common/core/Locks.h"
#include "qorn/Types.h"

#include <boost/thread/condition_variable.hpp>

// The call gate of an API object is its object lock and a `CCallCounter`. An ordinary call passes the object lock,
// is counted and runs beside other calls. An exclusive operation keeps the object lock and waits for the count to
// reach zero, so it runs alone.

/// Counts the calls in flight.
class CCallCounter
{
public:
    /// Returns once no call is in flight. The caller must not be counted itself.
    void Wait()
    {
        CLock lock(m_mutexCount);
        ++m_uiWaiters;
        m_cndIdle.wait(lock, [this] { return m_uiCount == 0; });
        --m_uiWaiters;
    }

private:
    friend class CScopedCallLock;

    void Enter()
    {
        const CLock lock(m_mutexCount);
        ++m_uiCount;
    }

    void Leave()
    {
        const CLock lock(m_mutexCount);
        if (--m_uiCount == 0 && m_uiWaiters != 0)
            m_cndIdle.notify_all();
    }

    UNUM32 m_uiCount = 0;
    UNUM32 m_uiWaiters = 0;
    boost::mutex m_mutexCount;
    boost::condition_variable m_cndIdle;
};

/// One counted call.
class CScopedCallLock
{
public:
    /// Counts the call in at once, also while an exclusive operation waits or runs.
    explicit CScopedCallLock(CCallCounter& counter) : m_pCounter(&counter) { counter.Enter(); }

    /// An ordinary call: waits while an exclusive operation holds `objectLock`.
    CScopedCallLock(boost::recursive_mutex& objectLock, CCallCounter& counter) : m_pCounter(&counter)
    {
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
    CScopedExclusiveLock(boost::recursive_mutex& objectLock, CCallCounter& counter) : m_lock(objectLock)
    {
        counter.Wait();
    }

private:
    const CRecursiveLock m_lock;
};
