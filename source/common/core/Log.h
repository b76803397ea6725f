#pragma once

// The everyday face of the library's file log, `CServiceUtilities::Log`. Any thread may log while it holds any lock.
// A line that is switched off costs one atomic load: no lock is taken and nothing is formatted.

namespace LogLevel
{
constexpr unsigned int Info = 0;
constexpr unsigned int Warn = 1;
constexpr unsigned int Error = 2;
} // namespace LogLevel

/// Whether a line of this level would be written. Ask before preparing an argument that is costly.
bool IsLogged(unsigned int level);

void LogInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogWarn(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogAt(unsigned int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

/// Runs `body` between the lines "<name> Entering" and `leaving`, a format that takes the name and the result.
template <typename Body>
auto Traced(const char* name, const char* leaving, Body&& body)
{
    LogInfo("%s Entering", name);
    const auto result = body();
    LogInfo(leaving, name, static_cast<int>(result));
    return result;
}

/// The same with the usual "<name> Leaving iRet = <result>".
template <typename Body>
auto Traced(const char* name, Body&& body)
{
    return Traced(name, "%s Leaving iRet = %d", body);
}
