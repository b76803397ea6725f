#pragma once

#include "common/core/Locks.h"

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/thread.hpp>

#include <deque>
#include <optional>
#include <utility>

/// Notifications for the application, and the thread that delivers them in order. An operation that takes a lock
/// expects the one that `Lock` gave; the owner may guard data of its own with it.
template <typename Record>
class CCallbackQueue
{
public:
    CLock Lock() const { return CLock(m_mutexQueue); }

    /// `body` delivers what `Take` gives it until that gives nothing.
    template <typename Body>
    void Start(const Body& body)
    {
        const CLock lock = Lock();
        m_thread = boost::thread(body);
        m_threadId = m_thread.get_id();
    }

    /// Waits for a running callback, so the caller must hold nothing that a callback may need.
    void Shutdown()
    {
        CLock lock = Lock();
        boost::thread thread = std::move(m_thread);
        if (!thread.joinable())
            return;
        m_bStop = true;
        lock.unlock();
        m_cndWakeUp.notify_one();
        thread.join();
    }

    /// Whether a record that is added now will be seen by the thread.
    bool IsRunning(const CLock&) const { return m_threadId != boost::thread::id(); }
    bool IsOwnThread(const CLock&) const { return m_threadId == boost::this_thread::get_id(); }

    std::deque<Record>& Records(const CLock&) { return m_records; }

    /// Releases the lock before it wakes the thread, which would only have to wait for it.
    void Add(CLock lock, Record record)
    {
        m_records.push_back(std::move(record));
        const bool first = m_records.size() == 1;
        lock.unlock();
        if (first)
            m_cndWakeUp.notify_one();
    }

    /// Waits for the next record; nothing when the thread is to end.
    std::optional<Record> Take(CLock& lock)
    {
        m_cndWakeUp.wait(lock, [this] { return m_bStop || !m_records.empty(); });
        if (std::exchange(m_bStop, false))
        {
            m_threadId = {};
            return std::nullopt;
        }
        Record record = std::move(m_records.front());
        m_records.pop_front();
        return record;
    }

private:
    mutable boost::mutex m_mutexQueue;
    boost::condition_variable m_cndWakeUp;
    std::deque<Record> m_records;
    boost::thread m_thread;
    boost::thread::id m_threadId;
    bool m_bStop = false;
};
