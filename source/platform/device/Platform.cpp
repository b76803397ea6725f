#include "platform/Platform.h"

#include <csignal>

#include <fcntl.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <syslog.h>

namespace platform
{

std::string DevicePath(std::string_view path)
{
    return std::string(path);
}

int ConfigureInterface(const std::vector<std::string>& arguments)
{
    std::vector<std::string> command{"ifconfig"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunTool(command);
}

int DeviceRequest(const CFileDescriptor& node, unsigned long request, unsigned long value)
{
    return ioctl(node.Get(), request, value);
}

int DeviceRequest(const CFileDescriptor& node, unsigned long request, void* data, std::size_t /*size*/)
{
    return ioctl(node.Get(), request, data);
}

CFileDescriptor OpenPhysicalMemory()
{
    return OpenDeviceNode("/dev/mem", O_RDWR | O_SYNC);
}

std::uint32_t ReadTimeCounter(const volatile std::uint32_t* counter)
{
    return *counter;
}

void WriteTimeCounter(volatile std::uint32_t* counter, std::uint32_t value)
{
    *counter = value;
}

int SetThreadScheduling(int policy, int priority)
{
    sched_param parameters{};
    parameters.sched_priority = priority;
    return pthread_setschedparam(pthread_self(), policy, &parameters);
}

int SignalParent(int signal)
{
    return kill(getppid(), signal);
}

void OpenSystemLog(const char* identity, int options, int facility)
{
    openlog(identity, options, facility);
}

void WriteSystemLog(int priority, const std::string& text)
{
    syslog(priority, "%s", text.c_str());
}

void CloseSystemLog()
{
    closelog();
}

} // namespace platform
