#pragma once

#include "tests/support/Waiting.h"

#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

/// What the threads of the code under test report, in order, for the test's thread to wait for and take. Any thread
/// may add; the lock is held only to add, count or take.
template <typename T>
class CCollector
{
public:
    void Add(T value)
    {
        const std::lock_guard lock(m_mutex);
        m_items.push_back(std::move(value));
    }

    std::size_t Count() const
    {
        const std::lock_guard lock(m_mutex);
        return m_items.size();
    }

    /// Waits until there are `count` or the deadline has passed, and takes all there are then.
    std::vector<T> Take(std::size_t count)
    {
        WaitUntil([&] { return Count() >= count; });
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_items, {});
    }

private:
    mutable std::mutex m_mutex;
    std::vector<T> m_items;
};
