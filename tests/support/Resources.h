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

/// The process's resident memory, once the allocator has given the system back what it holds free.
std::size_t ResidentBytes();

constexpr std::size_t MiB = 1024 * 1024;
