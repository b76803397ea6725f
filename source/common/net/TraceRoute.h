#pragma once

#include "qorn/Types.h"

#include <list>
#include <string>

/// Appends the dotted address of every router that answers on the way to `host`, and of the host itself. 0 when the
/// trace ended, 1 on failure, with the reason on standard output. Needs a raw socket; one trace at a time.
UNUM32 TraceRoute_fn(const char* host, std::list<std::string>& hops);

/// Counts every address as local: always 1, with `local` unchanged. `CIFMonitor::IsAddressOnSubnet` really looks.
UNUM32 IsAddressOnSubnet(const char* address, std::string& local);
