#include "common/core/SingleThreadSync.h"

#include <utility>

void CSingleThreadSync::Signal()
{
    {
        const CLock lock(m_mutexSignal);
        if (std::exchange(m_bSignalled, true))
            return; // the waiter has yet to see the earlier signal, or nobody waits
    }
    // Woken under the lock, the waiter would only block on it again.
    m_cndSignal.notify_one();
}

void CSingleThreadSync::Wait()
{
    CLock lock(m_mutexSignal);
    PassOnIfThrown([&] { m_cndSignal.wait(lock, [this] { return m_bSignalled; }); });
    m_bSignalled = false;
}

bool CSingleThreadSync::TimedWait(unsigned int milliseconds)
{
    CLock lock(m_mutexSignal);
    PassOnIfThrown([&] {
        m_cndSignal.wait_for(lock, boost::chrono::milliseconds(milliseconds), [this] { return m_bSignalled; });
    });
    return std::exchange(m_bSignalled, false);
}

/// A wait that ends in an exception, such as the interruption of its thread, may have been the one woken for a signal
/// that it leaves unconsumed. Another waiter would not hear of it before its own time ran out.
template <typename TWait>
void CSingleThreadSync::PassOnIfThrown(TWait wait)
{
    try
    {
        wait();
    }
    catch (...)
    {
        if (m_bSignalled)
            m_cndSignal.notify_one();
        throw;
    }
}

void CSingleThreadSync::Clear()
{
    const CLock lock(m_mutexSignal);
    m_bSignalled = false;
}
