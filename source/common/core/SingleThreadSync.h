#pragma once

#include "common/core/Locks.h"

#include <boost/thread/condition_variable.hpp>

/// An auto-reset event. A signal that nobody waits for is remembered; two of them count as one.
/// `Signal` touches the object after a waiter may have returned, so the object must outlive every call to it.
class CSingleThreadSync
{
public:
    void Signal();
    void Wait();
    /// False when the time ran out without a signal.
    bool TimedWait(unsigned int milliseconds);
    /// Forgets a remembered signal.
    void Clear();

private:
    /// Runs `wait` with the lock held.
    template <typename TWait>
    void PassOnIfThrown(TWait wait);

    boost::condition_variable m_cndSignal;
    boost::mutex m_mutexSignal;
    bool m_bSignalled = false;
};
