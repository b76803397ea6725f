#pragma once

#include <chrono>
#include <thread>

/// Long enough for a loaded machine under a sanitizer. Only a failing test ever waits that long.
constexpr std::chrono::seconds TestDeadline{20};

/// Waits until `condition` holds; false when the deadline passes first.
template <typename Condition>
bool WaitUntil(Condition&& condition, std::chrono::milliseconds limit = TestDeadline)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class CStopwatch
{
public:
    std::chrono::milliseconds Elapsed() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start);
    }

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};
