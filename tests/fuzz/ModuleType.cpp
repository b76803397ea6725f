// The module type would be asked of the device's configuration service over loopback. The targets that reach that
// question link with --wrap for it, and stay within their process.
#include "tests/fuzz/FuzzInput.h"

extern "C" bool __wrap__ZN10CUtilities13GetModuleTypeERj(UNUM32& moduleType)
{
    moduleType = FuzzModuleType;
    return true;
}
