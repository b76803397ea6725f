// Running programs is the same on both back ends: the paths in a command keep it inside the device root.
#include "platform/Platform.h"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

namespace
{

/// The `argv` of a program; it points into `arguments`.
std::vector<char*> MakeArgumentVector(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

/// The output of a tool, or no descriptor when none is named. False when the file cannot be created.
bool CreateOutput(const std::string& outputFile, CFileDescriptor& output)
{
    if (!outputFile.empty())
        output = platform::CreateFileAnew(outputFile);
    return outputFile.empty() || output.IsOpen();
}

/// The wait status of `child`, or -1.
int WaitFor(pid_t child)
{
    int status = 0;
    return TEMP_FAILURE_RETRY(waitpid(child, &status, 0)) < 0 ? -1 : status;
}

/// Runs in the child between `fork` and `fexecve`, so it calls async-signal-safe functions alone. Returns only on
/// failure, with the error number.
int ExecuteOpenProgram(int program, int output, char* const* argv)
{
    if (output >= 0 && dup2(output, STDOUT_FILENO) < 0)
        return errno;
    // An interpreter opens a script again through the descriptor, which must therefore stay open across the exec.
    const int flags = fcntl(program, F_GETFD);
    if (flags < 0 || fcntl(program, F_SETFD, flags & ~FD_CLOEXEC) < 0)
        return errno;
    fexecve(program, argv, environ);
    return errno;
}

} // namespace

namespace platform
{

int RunShell(const std::string& command)
{
    return std::system(command.c_str());
}

int RunTool(const std::vector<std::string>& arguments, const std::string& outputFile)
{
    if (arguments.empty())
    {
        errno = EINVAL;
        return -1;
    }

    std::vector<char*> argv = MakeArgumentVector(arguments);
    CFileDescriptor output;
    if (!CreateOutput(outputFile, output))
        return -1;

    posix_spawn_file_actions_t actions;
    int error = posix_spawn_file_actions_init(&actions);
    if (error != 0)
        return -1;
    if (output.IsOpen())
        error = posix_spawn_file_actions_adddup2(&actions, output.Get(), STDOUT_FILENO);
    pid_t child = 0;
    if (error == 0)
        error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
    {
        errno = error;
        return -1;
    }
    return WaitFor(child);
}

int RunOpenTool(const CFileDescriptor& program, const std::vector<std::string>& arguments,
                const std::string& outputFile)
{
    if (!program.IsOpen() || arguments.empty())
    {
        errno = program.IsOpen() ? EINVAL : EBADF;
        return -1;
    }

    std::vector<char*> argv = MakeArgumentVector(arguments);
    CFileDescriptor output;
    if (!CreateOutput(outputFile, output))
        return -1;

    // The child reports a failed start through the pipe, which the exec closes when it succeeds.
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return -1;
    CFileDescriptor failureReader(ends[0]);
    CFileDescriptor failureWriter(ends[1]);

    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0)
    {
        const int error = ExecuteOpenProgram(program.Get(), output.Get(), argv.data());
        TEMP_FAILURE_RETRY(write(failureWriter.Get(), &error, sizeof error));
        _exit(127);
    }

    failureWriter.Close();
    int error = 0;
    const ssize_t length = TEMP_FAILURE_RETRY(read(failureReader.Get(), &error, sizeof error));
    if (length < 0)
        error = errno;
    const int status = WaitFor(child);
    if (length == 0)
        return status;
    // Nothing on the way out changes errno: the descriptors close cleanly and `free` keeps it.
    errno = error;
    return -1;
}

CFileDescriptor OpenDeviceNode(const char* node, int flags)
{
    return CFileDescriptor(open(DevicePath(node).c_str(), flags | O_CLOEXEC));
}

} // namespace platform
