#pragma once

#include <cstdio>
#include <string>

#include <sys/types.h>

namespace bench
{

/// bench-peer, started as a child process and driven through its standard input and output.
class CPeer
{
public:
    /// Throws `std::runtime_error` when the program cannot be started or does not report that it is ready.
    explicit CPeer(const std::string& program);
    /// Closes its input, which ends it, and waits for it.
    ~CPeer();

    CPeer(const CPeer&) = delete;
    CPeer& operator=(const CPeer&) = delete;

    /// The port of its echo service.
    unsigned EchoPort() const { return m_uiEchoPort; }

    /// Starts a command without waiting for it.
    void Start(const std::string& command);
    /// Waits for the answer to the command started last; throws unless it is "done". Gives what follows that word.
    std::string Finish();
    std::string Run(const std::string& command)
    {
        Start(command);
        return Finish();
    }

private:
    std::string ReadLine();

    pid_t m_pid = -1;
    std::FILE* m_pToPeer = nullptr;
    std::FILE* m_pFromPeer = nullptr;
    unsigned m_uiEchoPort = 0;
};

} // namespace bench
