#include "benchmarks/Peer.h"

#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench
{
namespace
{

constexpr char ReadyWord[] = "bench-peer ready ";
constexpr char DoneWord[] = "done";

} // namespace

CPeer::CPeer(const std::string& program)
{
    int toPeer[2];
    int fromPeer[2];
    if (pipe2(toPeer, O_CLOEXEC) != 0 || pipe2(fromPeer, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe for the peer");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toPeer[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromPeer[1], STDOUT_FILENO);
    char* const arguments[] = {const_cast<char*>(program.c_str()), nullptr};
    const int failed = posix_spawn(&m_pid, program.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(toPeer[0]);
    close(fromPeer[1]);
    m_pToPeer = fdopen(toPeer[1], "w");
    m_pFromPeer = fdopen(fromPeer[0], "r");
    if (failed != 0)
    {
        m_pid = -1;
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(failed));
    }

    const std::string ready = ReadLine();
    if (ready.compare(0, sizeof ReadyWord - 1, ReadyWord) != 0)
        throw std::runtime_error("the peer did not start: " + ready);
    m_uiEchoPort = static_cast<unsigned>(std::stoul(ready.substr(sizeof ReadyWord - 1)));
}

CPeer::~CPeer()
{
    if (m_pToPeer)
        std::fclose(m_pToPeer);
    if (m_pFromPeer)
        std::fclose(m_pFromPeer);
    if (m_pid > 0)
        waitpid(m_pid, nullptr, 0);
}

void CPeer::Start(const std::string& command)
{
    std::fprintf(m_pToPeer, "%s\n", command.c_str());
    std::fflush(m_pToPeer);
}

std::string CPeer::Finish()
{
    const std::string answer = ReadLine();
    constexpr std::size_t length = sizeof DoneWord - 1;
    if (answer.compare(0, length, DoneWord) != 0 || (answer.size() > length && answer[length] != ' '))
        throw std::runtime_error("the peer answered: " + answer);
    return answer.size() > length ? answer.substr(length + 1) : std::string();
}

std::string CPeer::ReadLine()
{
    char line[256];
    if (!m_pFromPeer || !std::fgets(line, sizeof line, m_pFromPeer))
        return "(nothing: it has ended)";
    line[std::strcspn(line, "\n")] = '\0';
    return line;
}

} // namespace bench
