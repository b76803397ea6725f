#pragma once

#include <gtest/gtest.h>

#include <cstddef>

/// Counts the process's threads and descriptors, to show that an operation leaves none behind.
class CResourceCheck
{
public:
    CResourceCheck();

    /// Waits for both counts to be back where they were: a joined thread stays listed for a moment.
    testing::AssertionResult NothingLeft() const;

private:
    long m_lThreads;
    long m_lDescriptors;
};

/// What the process has allocated and not yet freed. Its resident size would also count what the allocator keeps for
/// later: once a large block has been freed, glibc serves blocks up to that size from a thread's heap in place of their
/// own mappings, and `malloc_trim` cannot give back the top of such a heap.
std::size_t AllocatedBytes();

constexpr std::size_t MiB = 1024 * 1024;
