#include "common/net/SocketTime.h"

#include <atomic>

namespace
{
std::atomic<int> secondInMs{1000};
}

std::chrono::milliseconds GetSocketSecond()
{
    return std::chrono::milliseconds(secondInMs.load(std::memory_order_relaxed));
}

void SetSocketSecond(std::chrono::milliseconds length)
{
    secondInMs = static_cast<int>(length.count());
}
