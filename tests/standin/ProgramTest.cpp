/*
 * Starts the built vci-standin as a child process and checks it from outside: its ready line, a
 * local device query, the refusal of a second instance while the first runs, and exit status 0
 * after a signal. CProgram owns the child and the read end of its output pipe. ReadLine blocks on
 * that pipe, and End signals the child and reaps it.
 */
#include "common/records/ArgList.h"
#include "common/services/LocalDevice.h"
#include "platform/FileDescriptor.h"
#include "tests/support/Project.h"

#include <gmock/gmock.h>

#include <csignal>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

namespace
{

/// A running vci-standin whose standard output the test reads.
class CProgram
{
public:
    CProgram()
    {
        int ends[2] = {-1, -1};
        EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
        m_output.Reset(ends[0]);
        // The parent's copy closes when the constructor returns; while it stayed open, ReadLine
        // would never see the end of file after the child's exit.
        const CFileDescriptor writeEnd(ends[1]);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, writeEnd.Get(), STDOUT_FILENO);
        std::string path = BuildPath("bin/vci-standin");
        char* const arguments[] = {path.data(), nullptr};
        EXPECT_EQ(posix_spawn(&m_process, path.c_str(), &actions, nullptr, arguments, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
    }

    ~CProgram() { End(SIGKILL); }

    std::string ReadLine()
    {
        std::string line;
        // End of file stops the loop as a newline does, so a child that exits silently gives an
        // empty string.
        for (char next = 0; read(m_output.Get(), &next, 1) == 1 && next != '\n';)
            line += next;
        return line;
    }

    /// The exit status; -1 when the signal killed it. Signal 0 only waits.
    int End(int signal)
    {
        int status = 0;
        // Clearing the id first makes a second End, such as the destructor's, return -1 without a
        // signal. The check for 0 matters because kill(0, ...) would signal the whole process
        // group.
        const pid_t process = std::exchange(m_process, 0);
        const bool ended = process != 0 && kill(process, signal) == 0 && waitpid(process, &status, 0) == process;
        return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_process = 0;
    CFileDescriptor m_output;
};

TEST(StandInProgram, ServesOnceItSaysSoAndEndsCleanlyOnASignal)
{
    if (IsEmulated)
        GTEST_SKIP() << "the emulator does not start ARM programs";

    for (const int signal : {SIGTERM, SIGINT})
    {
        CProgram program;
        ASSERT_THAT(program.ReadLine(), testing::StartsWith("vci-standin ready"));
        CArgList properties;
        EXPECT_EQ(ReadLocalDeviceProperties(properties), 0);

        CProgram second;
        EXPECT_EQ(second.ReadLine(), "");
        EXPECT_EQ(second.End(0), 1) << "the ports are taken";

        EXPECT_EQ(program.End(signal), 0);
        EXPECT_EQ(program.ReadLine(), "");
    }
}

} // namespace
