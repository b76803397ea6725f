#include "common/core/ServiceUtilities.h"
#include "common/records/LogFileRecords.h"
#include "platform/Platform.h"

#include <boost/filesystem/directory.hpp>
#include <boost/filesystem/operations.hpp>

#include <cstdio>
#include <ctime>

namespace fs = boost::filesystem;

namespace
{
/// Leaves out whatever is no regular file or cannot be read.
void Collect(const std::string& directory, const std::string& name, CLogFiles_Recv& reply)
{
    const std::string path = directory + '/' + name;
    CLogFile_Recv file;
    if (fs::is_regular_file(path) && file.Load(path, name) == 0)
        reply.Store(file);
}

void CollectSystemLogs(const CLogFile_Send& request, CLogFiles_Recv& reply)
{
    const std::string directory = platform::DevicePath("/var/log");
    for (const fs::directory_entry& entry : fs::directory_iterator(directory))
    {
        const std::string name = entry.path().filename().string();
        if (name.find("messages") != std::string::npos && !request.CheckFileName(name))
            Collect(directory, name, reply);
    }
}

/// The name comes from a peer, and must not lead out of the directory.
bool IsPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

bool Archive(const std::string& directory, const CLogFile_Recv& file)
{
    return IsPlainFileName(file.m_strName) && (file.m_data.empty() || file.Save(directory + '/' + file.m_strName) == 0);
}

/// One name: the backslashes separate nothing here.
std::string FormatArchiveName(unsigned int deviceNumber)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);

    char name[96];
    std::snprintf(name, sizeof name, "%s\\%d\\%d-%d-%d %02d_%02d_%02d", "devices", static_cast<int>(deviceNumber),
                  local.tm_mon + 1, local.tm_mday, local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    return name;
}
} // namespace

int CServiceUtilities::GetLogFiles(CLogFile_Send& request, CLogFiles_Recv& reply)
{
    const CRecursiveLock lock(m_mutexUtilities);
    ResetLogging();
    try
    {
        if (!m_strLogDirectory.empty())
            Collect(m_strLogDirectory, m_strLogFileName, reply);
        for (const char* name : {"j2534.log", "pdu.log"})
            Collect(platform::DevicePath(DeviceDirectory::HostInfo), name, reply);
        CollectSystemLogs(request, reply);
        return 0;
    }
    catch (const fs::filesystem_error&)
    {
        return -1;
    }
}

int CServiceUtilities::ArchiveLogFile(std::string& directory, CLogFiles_Recv& files)
{
    const CRecursiveLock lock(m_mutexUtilities);
    boost::system::error_code error;
    fs::create_directories(directory, error);
    if (!fs::is_directory(directory, error))
        return -1;

    int result = 0;
    for (const auto& entry : files.m_files)
    {
        if (!Archive(directory, entry.second))
            result = -1;
    }
    return result;
}

int CServiceUtilities::ArchiveLogFile(unsigned int deviceNumber, CLogFiles_Recv& files)
{
    std::string directory;
    if (const int result = GetLogDirPerm(directory))
        return result;
    directory += '/' + FormatArchiveName(deviceNumber);
    return ArchiveLogFile(directory, files);
}
