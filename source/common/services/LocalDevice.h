#pragma once

#include "qorn/Types.h"

class CArgList;

/// Where the services of the device that runs the library listen.
constexpr char LocalAddress[] = "127.0.0.1";

/// Reads the properties of the device that this library runs on ("ModuleType", "SerialNumber", "ProductVersion",
/// "ProductDate", ...) from its configuration service, in the clear. Blocks for some 5 s when that does not listen.
/// Returns the service client's result.
int ReadLocalDeviceProperties(CArgList& properties);

/// What the D-PDU and the runtime library do when they are loaded: asks the device for its firmware version, starts the
/// file log under `logIdentity`, points the VCI time at the device's counter and logs "Starting".
/// Returns that version, which is the one the library supports, or 0 when the device did not name one. No failure
/// keeps the library from loading.
UNUM32 StartUpLibrary(const char* logIdentity);
