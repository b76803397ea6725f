#include "common/core/ServiceUtilities.h"

#include "platform/Platform.h"

#include <boost/algorithm/string/join.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>

#include <fcntl.h>
#include <sys/wait.h>

namespace
{
constexpr char SdApps[] = "/mnt/sd/apps";
constexpr char SdAppComponents[] = "/mnt/sd/app-components";
constexpr char SdSystem[] = "/mnt/sd/system";

constexpr std::size_t SerialFileLimit = 127;
constexpr std::size_t SerialNumberDigits = 8;

/// A file that is not trusted counts as absent; the log says why.
void LogRefusal(const std::string& path, const std::string& refusal)
{
    if (!refusal.empty())
        LogWarn("Utl___::%s is taken as absent: %s", path.c_str(), refusal.c_str());
}

int SetDirectory(std::string& directory, const std::string& path)
{
    directory = platform::DevicePath(path);
    return 0;
}

int SetConfigDirectory(std::string& directory, const char* name)
{
    return SetDirectory(directory, std::string(DeviceDirectory::Config) + '/' + name);
}

int SetDirectories(std::list<std::string>& directories, std::initializer_list<const char*> paths)
{
    directories.clear();
    for (const char* path : paths)
        directories.push_back(platform::DevicePath(path));
    return 0;
}

bool ReplaceFile(const std::string& source, const std::string& destination)
{
    // The copy of Boost 1.74 fails between two file systems, such as the SD card and the internal store.
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_regular_file(source, error) || access(source.c_str(), R_OK) != 0 ||
        fs::equivalent(source, destination, error))
        return false;

    fs::remove(destination, error);
    return fs::copy_file(source, destination, error);
}

/// Empty when the file has no digit.
std::string ReadSerialNumber(std::FILE* file)
{
    char text[SerialFileLimit];
    const std::size_t length = std::fread(text, 1, sizeof text, file);

    std::string digits;
    std::copy_if(text, text + length, std::back_inserter(digits), [](char c) { return c >= '0' && c <= '9'; });
    return digits.substr(digits.size() - std::min(digits.size(), SerialNumberDigits));
}
} // namespace

bool CServiceUtilities::m_bHULP = false;

int CServiceUtilities::GetAppInstSd(std::string& directory)
{
    return SetDirectory(directory, SdApps);
}

int CServiceUtilities::GetAppCompInstSd(std::string& directory)
{
    return SetDirectory(directory, SdAppComponents);
}

int CServiceUtilities::GetSystemInstSd(std::string& directory)
{
    return SetDirectory(directory, SdSystem);
}

int CServiceUtilities::GetAppInstDirs(std::list<std::string>& directories)
{
    return SetDirectories(directories, {"/usr/local/apps", SdApps, "/usr/local/bin"});
}

int CServiceUtilities::GetAppCompInstDirs(std::list<std::string>& directories)
{
    return SetDirectories(directories, {"/usr/local/app-components", SdAppComponents});
}

int CServiceUtilities::GetSystemInstDirs(std::list<std::string>& directories)
{
    return SetDirectories(directories, {"/usr/local/system", SdSystem});
}

int CServiceUtilities::GetAppConfigDir(std::string& directory)
{
    return SetConfigDirectory(directory, "apps");
}

int CServiceUtilities::GetAppCompConfigDir(std::string& directory)
{
    return SetConfigDirectory(directory, "app-components");
}

int CServiceUtilities::GetSysCompConfigDir(std::string& directory)
{
    return SetConfigDirectory(directory, "system");
}

int CServiceUtilities::GetLogDirPerm(std::string& directory)
{
    return SetDirectory(directory, "/usr/local/data");
}

int CServiceUtilities::GetLogDirTemp(std::string& directory)
{
    return SetDirectory(directory, "/tmp");
}

int CServiceUtilities::GetTopDirectory(std::string&)
{
    return -1;
}

int CServiceUtilities::GetLogFileNames(UNUM32, CLogFile_Send&)
{
    return 0;
}

int CServiceUtilities::SystemCall(const std::string& command)
{
    if (command.empty())
        return ReportExit(-1);
    LogInfo("Utl___::%s", command.c_str());
    return ReportExit(platform::RunShell(command));
}

int CServiceUtilities::RunDeviceTool(const CDeviceTool& tool, std::vector<std::string> arguments,
                                     const std::string& outputFile)
{
    arguments.insert(arguments.begin(), tool.path);
    const int status = tool.program.IsOpen() ? platform::RunOpenTool(tool.program, arguments, outputFile)
                                             : platform::RunTool(arguments, outputFile);
    if (status == -1)
        LogWarn("Utl___::%s could not be run: %s", tool.path.c_str(), std::strerror(errno));
    return status;
}

int CServiceUtilities::SystemCallInto(const CDeviceTool& tool, const std::vector<std::string>& arguments,
                                      const std::string& outputFile)
{
    LogInfo("Utl___::%s %s > %s", tool.path.c_str(), boost::algorithm::join(arguments, " ").c_str(),
            outputFile.c_str());
    const int status = RunDeviceTool(tool, arguments, outputFile);
    // What a failed run wrote must not be taken for the tool's answer later.
    if (status != 0)
        unlink(outputFile.c_str());
    return ReportExit(status);
}

int CServiceUtilities::ReportExit(int status)
{
    if (WIFEXITED(status))
        status = WEXITSTATUS(status);
    if (status == 0)
        return 0;
    LogWarn("Utl___::system call failed iRet = %d", status);
    return -1;
}

CFileDescriptor CServiceUtilities::OpenTrustedFile(const std::string& path)
{
    std::string refusal;
    CFileDescriptor file = platform::OpenTrustedFile(path, refusal);
    LogRefusal(path, refusal);
    return file;
}

bool CServiceUtilities::HasTrustedMarker(const std::string& path)
{
    std::string refusal;
    const bool present = platform::HasTrustedMarker(path, refusal);
    LogRefusal(path, refusal);
    return present;
}

int CServiceUtilities::CopyFile(const std::string& source, const std::string& destination)
{
    if (ReplaceFile(source, destination))
        return 0;
    std::puts("Unable to copy file");
    return -1;
}

int CServiceUtilities::GetSerialNumber(std::string& serialNumber)
{
    LogInfo("Utl___::GetSerialNumber Entering");

    // The tool's output stays for later calls and processes.
    const std::string path = platform::DevicePath("/tmp/serialnum");
    CFileDescriptor output = OpenTrustedFile(path);
    if (!output.IsOpen())
    {
        if (!platform::OpenDeviceNode("/dev/mtd7", O_RDWR).IsOpen())
        {
            LogInfo("Utl___::GetSerialNumber can't open /dev/mtd7 to read the Serial Number");
            LogInfo("Utl___::GetSerialNumber Leaving, iRet = %d", -1);
            return -1;
        }
        if (platform::RunTool({platform::DevicePath("/usr/local/bin/serialnum")}, path) != 0)
            unlink(path.c_str());
        output = OpenTrustedFile(path);
    }

    std::string digits;
    if (const CStdioFile file = OpenStdioFile(std::move(output), "r"))
        digits = ReadSerialNumber(file.get());
    else
        LogInfo("Utl___::GetSerialNumber Leaving Can't open /tmp/serialnum, iRet = %d", -1);

    const int result = digits.empty() ? -1 : 0;
    if (result == 0)
        serialNumber = digits;
    LogInfo("Utl___::GetSerialNumber Leaving strSN = %s, iRet = %d", serialNumber.c_str(), result);
    return result;
}

std::int64_t CServiceUtilities::ComputeDeltaMs(const boost::xtime& start, const boost::xtime& end)
{
    // Unsigned, because a time stamp from the wire may hold any value.
    const auto nanoseconds = [](const boost::xtime& time) {
        return static_cast<std::uint64_t>(time.sec) * 1'000'000'000 + static_cast<std::uint64_t>(time.nsec);
    };
    return static_cast<std::int64_t>(nanoseconds(end) - nanoseconds(start)) / 1'000'000;
}
