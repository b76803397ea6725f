// Running programs is the same on both back ends: the paths in a command keep it inside the device root.
#include "platform/Platform.h"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

namespace platform
{

int RunShell(const std::string& command)
{
    return std::system(command.c_str());
}

int RunTool(const std::vector<std::string>& arguments, const std::string& outputFile)
{
    if (arguments.empty())
        return -1;

    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    CFileDescriptor output;
    if (!outputFile.empty())
    {
        output = CreateFileAnew(outputFile);
        if (!output.IsOpen())
            return -1;
    }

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
        return -1;

    int status = 0;
    return TEMP_FAILURE_RETRY(waitpid(child, &status, 0)) < 0 ? -1 : status;
}

CFileDescriptor OpenDeviceNode(const char* node, int flags)
{
    return CFileDescriptor(open(DevicePath(node).c_str(), flags | O_CLOEXEC));
}

} // namespace platform
