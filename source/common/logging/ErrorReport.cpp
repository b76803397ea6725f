#include "common/logging/ErrorReport.h"

#include "platform/Platform.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include <syslog.h>

int debug = 0;

namespace
{

constexpr int ErrorExitStatus = 1;
constexpr int LogExitStatus = 2;
constexpr std::size_t MaxLineLength = 4096;

/// In place of a system-log priority.
constexpr int ToStandardError = -1;

enum ELine
{
    Plain,
    WithErrno
};

void Report(int priority, ELine kind, const char* format, va_list arguments)
{
    const int error = errno;
    char text[MaxLineLength] = "";
    std::vsnprintf(text, sizeof text, format, arguments);

    std::string line = text;
    if (kind == WithErrno)
        line += ": " + std::generic_category().message(error);
    line = line.substr(0, MaxLineLength - 1) + '\n';

    if (priority != ToStandardError && debug == 0)
        return platform::WriteSystemLog(priority, line);
    std::fflush(stdout);
    std::fputs(line.c_str(), stderr);
    std::fflush(priority == ToStandardError ? nullptr : stderr);
}

} // namespace

// A variable argument list can only be opened in the function that receives it.
#define QORN_REPORT(priority, kind, format)                                                                            \
    va_list arguments;                                                                                                 \
    va_start(arguments, format);                                                                                       \
    Report(priority, kind, format, arguments);                                                                         \
    va_end(arguments)

void err_msg(const char* format, ...)
{
    QORN_REPORT(ToStandardError, Plain, format);
}

void err_ret(const char* format, ...)
{
    QORN_REPORT(ToStandardError, WithErrno, format);
}

void err_quit(const char* format, ...)
{
    QORN_REPORT(ToStandardError, Plain, format);
    std::exit(ErrorExitStatus);
}

void err_sys(const char* format, ...)
{
    QORN_REPORT(ToStandardError, WithErrno, format);
    std::exit(ErrorExitStatus);
}

void err_dump(const char* format, ...)
{
    QORN_REPORT(ToStandardError, WithErrno, format);
    std::abort();
}

void log_msg(const char* format, ...)
{
    QORN_REPORT(LOG_INFO, Plain, format);
}

void log_ret(const char* format, ...)
{
    QORN_REPORT(LOG_ERR, WithErrno, format);
}

void log_quit(const char* format, ...)
{
    QORN_REPORT(LOG_ERR, Plain, format);
    std::exit(LogExitStatus);
}

void log_sys(const char* format, ...)
{
    QORN_REPORT(LOG_ERR, WithErrno, format);
    std::exit(LogExitStatus);
}

void log_open(const char* identity, int options, int facility)
{
    if (debug == 0)
        platform::OpenSystemLog(identity, options, facility);
}

int daemon_init()
{
    // Both processes would otherwise write what is still buffered.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child > 0)
        std::_Exit(EXIT_SUCCESS);
    return child < 0 ? -1 : 0;
}
