#pragma once

#include "platform/Platform.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include <sys/resource.h>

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

/// The names in the device's directory `path`, sorted: a file written whole leaves no other name behind.
inline std::vector<std::string> ListDeviceDirectory(const std::string& path)
{
    std::vector<std::string> names;
    for (const auto& entry : boost::filesystem::directory_iterator(platform::DevicePath(path)))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
