#pragma once

#include "qorn/Types.h"

// Messages for programs built on the library. Each is one line of at most 4096 bytes, cut if need be. The forms
// ending in _ret, _sys and _dump add ": " and the text of `errno`.

#define QORN_REPORT QORN_EXPORT __attribute__((format(printf, 1, 2)))

// To standard error. Quit and sys then exit with status 1; dump aborts.
QORN_REPORT void err_msg(const char* format, ...);
QORN_REPORT void err_ret(const char* format, ...);
[[noreturn]] QORN_REPORT void err_quit(const char* format, ...);
[[noreturn]] QORN_REPORT void err_sys(const char* format, ...);
[[noreturn]] QORN_REPORT void err_dump(const char* format, ...);

// To the system log. Quit and sys then exit with status 2.
QORN_REPORT void log_msg(const char* format, ...);
QORN_REPORT void log_ret(const char* format, ...);
[[noreturn]] QORN_REPORT void log_quit(const char* format, ...);
[[noreturn]] QORN_REPORT void log_sys(const char* format, ...);

#undef QORN_REPORT

/// `identity` must stay valid for as long as the log is used.
QORN_EXPORT void log_open(const char* identity, int options, int facility);

/// Detaches from the caller's parent: the calling process exits, and a new one goes on with the result 0.
/// Returns -1 when there is no new process.
QORN_EXPORT int daemon_init();

/// Sends the log functions' lines to standard error. Not exported: so short a name would clash with a host's own.
extern int debug;
