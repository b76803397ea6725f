#pragma once

#include <string>
#include <vector>

/// A file of the source tree, such as a fixture.
std::string SourcePath(const std::string& relativePath);

/// A file of this build, such as "lib/libqorn4j32.so".
std::string BuildPath(const std::string& relativePath);

/// The command, in words, that runs a program of this build on this machine: empty unless it is emulated.
std::vector<std::string> EmulatorCommand();

/// Whether the tests run under the emulator. One that it cannot run is skipped by name, with the reason.
#ifdef __arm__
constexpr bool IsEmulated = true;
#else
constexpr bool IsEmulated = false;
#endif
