// What runs when the library is loaded and unloaded. Nothing that it uses has a static constructor to wait for.

#include "api-layer/PDUManager.h"
#include "common/services/LocalDevice.h"

namespace
{

/// Blocks the loading thread for one request to the configuration service.
__attribute__((constructor)) void my_init()
{
    CPDUManager::DLL_SUPPORTED_QRD_VERSION = StartUpLibrary("QUV-PDU-Client-shared");
}

/// The process-wide objects free themselves, and the application has stopped the threads by destructing the APIs.
__attribute__((destructor)) void my_fini() {}

} // namespace
