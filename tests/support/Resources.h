#pragma once

#include <gtest/gtest.h>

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
