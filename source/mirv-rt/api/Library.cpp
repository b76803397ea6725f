// What the library does when it is loaded and unloaded.
#include "common/core/ExportGuard.h"
#include "common/services/LocalDevice.h"
#include "mirv-rt/manager/VCIManager.h"
#include "platform/Platform.h"

#include <cerrno>
#include <cstdio>

#include <syslog.h>

namespace
{

/// The C library uses this text for as long as the system log is open.
char g_szSystemLogIdentity[128];

/// May run before the library's other initialisers, so it must use no object that has one.
__attribute__((constructor)) void my_init()
{
    CVCIManager::DLL_SUPPORTED_VCI_VERSION = StartUpLibrary("QUV-RT-Client-shared");

    std::snprintf(g_szSystemLogIdentity, sizeof g_szSystemLogIdentity, "%s[%s]", "Tavel VCI",
                  program_invocation_short_name);
    GuardExport("my_init", false, [] {
        platform::OpenSystemLog(g_szSystemLogIdentity, LOG_NDELAY, LOG_LOCAL0);
        platform::WriteSystemLog(LOG_INFO, "Logging Started");
        return true;
    });
}

__attribute__((destructor)) void my_fini()
{
    platform::CloseSystemLog();
}

} // namespace
