/*
 * Fills the low descriptor numbers with open files, then runs a thread that sends SIGUSR1 to the
 * other threads about once a millisecond. The destructor stops and joins that thread before the
 * ballast closes.
 */
#pragma once

#include "platform/FileDescriptor.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>

/// While it lives, every new descriptor is above 1023 and signals keep interrupting every thread of the process.
class CBusyHost
{
public:
    CBusyHost()
    {
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        // A new descriptor takes the lowest free number, so opening until 1100 is reached occupies
        // all those below. A failed open also ends the loop, and the expectation reports it.
        do
            m_ballast.emplace_back(open("/dev/null", O_RDONLY));
        while (m_ballast.back().IsOpen() && m_ballast.back().Get() < 1100);
        EXPECT_TRUE(m_ballast.back().IsOpen());

        struct sigaction action = {};
        // The empty handler keeps SIGUSR1 from ending the process. Without SA_RESTART in the
        // flags, an interrupted blocking call can fail with EINTR.
        action.sa_handler = [](int) {};
        sigaction(SIGUSR1, &action, nullptr);
        m_signaller = std::thread([this] { SignalEveryThread(); });
    }

    ~CBusyHost()
    {
        m_bStop = true;
        m_signaller.join();
    }

private:
    void SignalEveryThread() const
    {
        const long self = syscall(SYS_gettid);
        for (; !m_bStop; std::this_thread::sleep_for(std::chrono::milliseconds(1)))
        {
            for (const auto& task : boost::filesystem::directory_iterator("/proc/self/task"))
            {
                if (const long thread = std::stol(task.path().filename().string()); thread != self)
                    syscall(SYS_tgkill, getpid(), thread, SIGUSR1);
            }
        }
    }

    std::vector<CFileDescriptor> m_ballast;
    std::atomic<bool> m_bStop{false};
    std::thread m_signaller;
};
