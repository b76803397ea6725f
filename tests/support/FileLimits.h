#pragma once

#include "platform/Platform.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

/// Lets no file grow beyond `size` bytes while it lives: a write beyond fails, and raises no signal. It holds for the
/// whole process, so it suits only a test that writes no other file meanwhile.
class CFileSizeLimit
{
public:
    explicit CFileSizeLimit(rlim_t size) : m_usualHandler(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &m_usual);
        const rlimit limit{size, m_usual.rlim_max};
        m_bSet = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~CFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_usual);
        std::signal(SIGXFSZ, m_usualHandler);
    }
    CFileSizeLimit(const CFileSizeLimit&) = delete;
    CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

    bool IsSet() const { return m_bSet; }

private:
    rlimit m_usual{};
    void (*m_usualHandler)(int);
    bool m_bSet = false;
};

/// Leaves the process `spare` free descriptors while it lives, under a limit low enough that few must be taken. The
/// limit holds for the whole process, so it suits only a test whose other threads open nothing meanwhile.
class CDescriptorsTaken
{
public:
    explicit CDescriptorsTaken(std::size_t spare)
    {
        getrlimit(RLIMIT_NOFILE, &m_usual);
        CFileDescriptor first(dup(STDERR_FILENO));
        if (!first.IsOpen())
            return;
        constexpr rlim_t Room = 32;
        const rlimit limit{static_cast<rlim_t>(first.Get()) + Room, m_usual.rlim_max};
        if (limit.rlim_cur > m_usual.rlim_cur || setrlimit(RLIMIT_NOFILE, &limit) != 0)
            return;
        m_taken.push_back(std::move(first));
        for (CFileDescriptor next(dup(STDERR_FILENO)); next.IsOpen(); next.Reset(dup(STDERR_FILENO)))
            m_taken.push_back(std::move(next));
        m_bSet = errno == EMFILE && m_taken.size() >= spare;
        for (std::size_t count = 0; count < spare && !m_taken.empty(); ++count)
            m_taken.pop_back();
    }
    ~CDescriptorsTaken()
    {
        m_taken.clear();
        setrlimit(RLIMIT_NOFILE, &m_usual);
    }
    CDescriptorsTaken(const CDescriptorsTaken&) = delete;
    CDescriptorsTaken& operator=(const CDescriptorsTaken&) = delete;

    bool IsSet() const { return m_bSet; }

private:
    rlimit m_usual{};
    std::vector<CFileDescriptor> m_taken;
    bool m_bSet = false;
};

/// The names in the device's directory `path`, sorted: a file written whole leaves no other name behind.
inline std::vector<std::string> ListDeviceDirectory(const std::string& path)
{
    std::vector<std::string> names;
    for (const auto& entry : boost::filesystem::directory_iterator(platform::DevicePath(path)))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
