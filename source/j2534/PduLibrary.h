#pragma once

#include "qorn/Types.h"

// The D-PDU library is loaded from the first open until no device is open any more.

/// Loads and binds it and constructs its API, unless that is done already. True once it is bound, constructed or not.
bool LoadPduApi(const char* vciName);
bool UnloadPduApi();

/// The handle of the first module on the local interface, or 0 if there is none.
UNUM32 ConnectToLocalDevice(UNUM32& deviceNumber);
