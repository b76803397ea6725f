#pragma once

#include "common/core/Locks.h"

#include <boost/thread/condition_variable.hpp>

#include <deque>

/// A blocking first-in first-out queue of pointers for one consumer thread. It never frees an item.
class CDataQueue
{
public:
    void Push(void* item);
    /// Waits for the oldest item, which the caller then owns. Null after `Shutdown`, even when items are queued.
    void* Pop(unsigned long& remaining);
    /// Ends one `Pop`, the current or the next.
    void Shutdown();
    unsigned long GetNumRemaining();

private:
    std::deque<void*> m_items;
    boost::mutex m_mutexQueue;
    boost::condition_variable m_cndQueue;
    bool m_bShutdown = false;
};
