/*
 * Creates, writes and reads files by their device paths, each translated by platform::DevicePath.
 * The readers of the action record and the file log build on ReadDeviceFile, so a log not yet
 * written reads as empty.
 */
#include "tests/support/DeviceRoot.h"

#include "common/core/ServiceUtilities.h"
#include "platform/Platform.h"

#include <boost/filesystem/operations.hpp>

#include <fstream>
#include <sstream>

#include <sys/stat.h>

void MakeDeviceDirectory(const std::string& path)
{
    boost::filesystem::create_directories(platform::DevicePath(path));
}

std::string WriteDeviceFile(const std::string& path, const std::string& contents)
{
    // The path must contain a slash: "/etc/a" gives the directory "/etc", but a bare name would be
    // taken whole as the directory.
    MakeDeviceDirectory(path.substr(0, path.rfind('/')));
    const std::string realPath = platform::DevicePath(path);
    std::ofstream file;
    // Set before the open, so that a failed open throws too. The flush below brings a write error
    // out here, since the stream's destructor would swallow it.
    file.exceptions(std::ios::failbit | std::ios::badbit);
    file.open(realPath, std::ios::binary);
    file << contents << std::flush;
    return realPath;
}

std::string WriteDeviceScript(const std::string& path, const std::string& body)
{
    const std::string realPath = WriteDeviceFile(path, "#!/bin/sh\n" + body + '\n');
    chmod(realPath.c_str(), 0755);
    return realPath;
}

std::string ReadDeviceFile(const std::string& path)
{
    std::ostringstream contents;
    // A file that did not open inserts nothing and only sets the fail bit of `contents`, so the
    // result is empty.
    contents << std::ifstream(platform::DevicePath(path), std::ios::binary).rdbuf();
    return contents.str();
}

bool DeviceFileExists(const std::string& path)
{
    return boost::filesystem::exists(platform::DevicePath(path));
}

std::vector<std::string> RecordedActions()
{
    std::vector<std::string> actions;
    std::istringstream log(ReadDeviceFile("/platform.log"));
    for (std::string line; std::getline(log, line);)
        actions.push_back(line);
    return actions;
}

void StartFileLog()
{
    WriteDeviceFile("/etc/vci/config/client_runtime_log_enable");
    CServiceUtilities::GetServiceUtilities()->InitLogging("QUV-PDU-Client-shared");
}

std::string ReadFileLog()
{
    return ReadDeviceFile("/tmp/host-info/QUV-PDU-Client-shared.log");
}
