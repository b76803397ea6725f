/*
 * Counts threads and descriptors by what /proc/self lists, and reads heap use from a sanitizer or
 * from glibc. A check takes its counts when constructed and later polls until neither is exceeded,
 * so a lower count passes too.
 */
#include "tests/support/Resources.h"

#include "tests/support/Waiting.h"

#include <filesystem>
#include <iterator>
#include <thread>

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace
{

long CountEntries(const char* directory)
{
    // Listing the descriptors opens one more, which is in both counts and so cancels out.
    return std::distance(std::filesystem::directory_iterator(directory), {});
}

long CountThreads()
{
    return CountEntries("/proc/self/task");
}

long CountDescriptors()
{
    return CountEntries("/proc/self/fd");
}

/// The thread sanitizer starts a thread of its own along with the program's first.
long CountThreadsOnceWarm()
{
    long count = 0;
    // The helper counts itself, so one is taken off: if it sees 3 threads, the count is 2.
    std::thread([&] { count = CountThreads() - 1; }).join();
    WaitUntil([&] { return CountThreads() <= count; });
    return count;
}

} // namespace

CResourceCheck::CResourceCheck() : m_lThreads(CountThreadsOnceWarm()), m_lDescriptors(CountDescriptors()) {}

testing::AssertionResult CResourceCheck::NothingLeft() const
{
    if (WaitUntil([this] { return CountThreads() <= m_lThreads && CountDescriptors() <= m_lDescriptors; }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << CountThreads() - m_lThreads << " threads and "
                                       << CountDescriptors() - m_lDescriptors << " descriptors are left";
}

std::size_t AllocatedBytes()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return __sanitizer_get_current_allocated_bytes();
#else
    // Blocks with mappings of their own are counted in hblkhd alone.
    const struct mallinfo2 usage = mallinfo2();
    return usage.uordblks + usage.hblkhd;
#endif
}
