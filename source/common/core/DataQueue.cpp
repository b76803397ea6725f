#include "common/core/DataQueue.h"

#include "common/core/Log.h"

#include <utility>

void CDataQueue::Push(void* item)
{
    const CLock lock(m_mutexQueue);
    m_items.push_back(item);
    m_cndQueue.notify_all();
}

void* CDataQueue::Pop(unsigned long& remaining)
{
    remaining = 0;
    LogInfo("CDataQueue::Pop Entering");

    CLock lock(m_mutexQueue);
    if (std::exchange(m_bShutdown, false))
    {
        LogInfo("CDataQueue::Pop Leaving");
        return nullptr;
    }
    while (m_items.empty())
    {
        LogInfo("CDataQueue::Pop Before Wait");
        m_cndQueue.wait(lock);
        LogInfo("CDataQueue::Pop After Wait m_bShutdown = %d", m_bShutdown);
        if (std::exchange(m_bShutdown, false))
        {
            LogInfo("CDataQueue::Pop Leaving 2");
            return nullptr;
        }
    }

    void* const item = m_items.front();
    m_items.pop_front();
    remaining = m_items.size();
    return item;
}

void CDataQueue::Shutdown()
{
    {
        const CLock lock(m_mutexQueue);
        m_bShutdown = true;
        LogInfo("CDataQueue::Shutdown Entering");
        m_cndQueue.notify_all();
    }
    LogInfo("CDataQueue::Shutdown Leaving");
}

unsigned long CDataQueue::GetNumRemaining()
{
    const CLock lock(m_mutexQueue);
    return m_items.size();
}
