#pragma once

#include <string>
#include <vector>

// The files of the test's own device, named by their absolute paths on the device. The root starts with an empty
// "/tmp" and nothing else.

void MakeDeviceDirectory(const std::string& path);
/// Creates the file's directory too. Returns where the file really lies.
std::string WriteDeviceFile(const std::string& path, const std::string& contents = {});
/// An executable shell script with this body.
std::string WriteDeviceScript(const std::string& path, const std::string& body);
/// Empty when there is no such file.
std::string ReadDeviceFile(const std::string& path);
bool DeviceFileExists(const std::string& path);

/// The lines that the host platform recorded in place of acting; see platform/Platform.h.
std::vector<std::string> RecordedActions();

/// Switches every level of the test program's own file log on.
void StartFileLog();
/// What was logged since `StartFileLog`.
std::string ReadFileLog();
