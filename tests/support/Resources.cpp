#include "tests/support/Resources.h"

#include "tests/support/Waiting.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <malloc.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Also empties the quarantine, where freed blocks would otherwise stay resident.
extern "C" void __sanitizer_purge_allocator();
#endif

namespace
{

long CountEntries(const char* directory)
{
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

std::size_t ResidentBytes()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    __sanitizer_purge_allocator();
#else
    malloc_trim(0);
#endif
    std::size_t pages = 0;
    std::size_t resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}
