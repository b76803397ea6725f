#include "platform/Platform.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <fstream>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>

namespace
{

/// Up to the end of the highest register block.
constexpr off_t PhysicalMemorySize = 0x10001000;

/// One append for each line, so that the lines of several threads, libraries and processes stay whole.
void Record(const std::string& action)
{
    const std::string line = action + '\n';
    const CFileDescriptor log(
        open(platform::DevicePath("/platform.log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666));
    if (!log.IsOpen() || write(log.Get(), line.data(), line.size()) < 0)
        std::fprintf(stderr, "Cannot record: %s", line.c_str());
}

std::string Hex(unsigned long value, int digits)
{
    char text[20];
    std::snprintf(text, sizeof text, "%0*lX", digits, value);
    return text;
}

/// The file that stands for an open device node; empty when the descriptor is not open.
std::string GetNodeFile(const CFileDescriptor& node)
{
    char path[PATH_MAX];
    const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(node.Get())).c_str(), path, sizeof path);
    return length < 0 ? std::string() : std::string(path, length);
}

int RecordRequest(const std::string& nodeFile, unsigned long request, const std::string& argument)
{
    if (nodeFile.empty())
    {
        errno = EBADF;
        return -1;
    }
    Record("ioctl /dev" + nodeFile.substr(nodeFile.rfind('/')) + " 0x" + Hex(request, 8) + ' ' + argument);
    int result = 0;
    std::ifstream(nodeFile + '.' + Hex(request, 8) + ".result") >> result;
    if (result < 0)
        errno = EIO;
    return result;
}

std::uint32_t GetMonotonicMicroseconds()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

} // namespace

namespace platform
{

int ConfigureInterface(const std::vector<std::string>& arguments)
{
    std::string command = "ifconfig";
    for (const std::string& argument : arguments)
        command += ' ' + argument;
    Record(command);
    return 0;
}

int DeviceRequest(const CFileDescriptor& node, unsigned long request, unsigned long value)
{
    return RecordRequest(GetNodeFile(node), request, std::to_string(value));
}

int DeviceRequest(const CFileDescriptor& node, unsigned long request, void* data, std::size_t size)
{
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i)
        bytes += Hex(static_cast<const unsigned char*>(data)[i], 2);

    const std::string nodeFile = GetNodeFile(node);
    const int result = RecordRequest(nodeFile, request, '[' + bytes + ']');
    if (result < 0)
        return result;
    const CFileDescriptor answer(open((nodeFile + '.' + Hex(request, 8)).c_str(), O_RDONLY | O_CLOEXEC));
    return answer.IsOpen() && read(answer.Get(), data, size) < 0 ? -1 : result;
}

CFileDescriptor OpenPhysicalMemory()
{
    mkdir(DevicePath("/dev").c_str(), 0777);
    CFileDescriptor memory(open(DevicePath("/dev/mem").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    if (memory.IsOpen() && ftruncate(memory.Get(), PhysicalMemorySize) != 0)
        memory.Close();
    return memory;
}

std::uint32_t ReadTimeCounter(const volatile std::uint32_t* counter)
{
    return GetMonotonicMicroseconds() + __atomic_load_n(counter, __ATOMIC_RELAXED);
}

void WriteTimeCounter(volatile std::uint32_t* counter, std::uint32_t value)
{
    __atomic_store_n(counter, value - GetMonotonicMicroseconds(), __ATOMIC_RELAXED);
}

int SetThreadScheduling(int policy, int priority)
{
    Record("schedule " + std::to_string(policy) + ' ' + std::to_string(priority));
    const int lowest = sched_get_priority_min(policy);
    return lowest >= 0 && priority >= lowest && priority <= sched_get_priority_max(policy) ? 0 : EINVAL;
}

int SignalParent(int signal)
{
    Record("signal-parent " + std::to_string(signal));
    return 0;
}

void OpenSystemLog(const char* identity, int options, int facility)
{
    Record(std::string("openlog ") + (identity ? identity : "") + ' ' + std::to_string(options) + ' ' +
           std::to_string(facility));
}

void WriteSystemLog(int priority, const std::string& text)
{
    Record("syslog " + std::to_string(priority) + ' ' + text.substr(0, text.find_last_not_of('\n') + 1));
}

void CloseSystemLog()
{
    Record("closelog");
}

} // namespace platform
