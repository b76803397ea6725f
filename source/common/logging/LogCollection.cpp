#include "common/core/ServiceUtilities.h"
#include "common/records/LogFileRecords.h"
#include "platform/Platform.h"

#include <boost/filesystem/directory.hpp>
#include <boost/filesystem/operations.hpp>

#include <cstdio>
#include <ctime>

#include <fcntl.h>

namespace fs = boost::filesystem;

namespace
{
/// Takes only what `platform::OpenTrustedFile` takes, so that a link or a file that another user planted hands out
/// nothing. What cannot be read is left out too, and a folder that is not open holds nothing.
void Collect(const CFileDescriptor& folder, const std::string& name, CLogFiles_Recv& reply)
{
    if (!folder.IsOpen())
        return;
    std::string refusal;
    CFileDescriptor file = platform::OpenTrustedFile(folder, name, refusal);
    CLogFile_Recv record;
    if (file.IsOpen() && record.Load(std::move(file), name) == 0)
        reply.Store(record);
}

/// Closed when it is missing or another user could change it.
CFileDescriptor OpenFolder(const std::string& path)
{
    std::string refusal;
    return platform::OpenTrustedDirectory(path, false, refusal);
}

void CollectSystemLogs(const CLogFile_Send& request, CLogFiles_Recv& reply)
{
    // The system's own directory, which may well be a link into a place of the system's choice.
    const std::string directory = platform::DevicePath("/var/log");
    const CFileDescriptor folder(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (const fs::directory_entry& entry : fs::directory_iterator(directory))
    {
        const std::string name = entry.path().filename().string();
        if (name.find("messages") != std::string::npos && !request.CheckFileName(name))
            Collect(folder, name, reply);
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
        Collect(m_logFolder, m_strLogFileName, reply);
        const CFileDescriptor hostInfo = OpenFolder(platform::DevicePath(DeviceDirectory::HostInfo));
        for (const char* name : {"j2534.log", "pdu.log"})
            Collect(hostInfo, name, reply);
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
