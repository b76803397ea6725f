#pragma once

#include "qorn/Types.h"

/// A listener of the interface monitor. Calls come on the monitor's thread and their results are ignored. A listener
/// may query the monitor and register from within a call, but must not unregister or uninitialise it.
class IRuntimeNotify
{
public:
    virtual ~IRuntimeNotify() = default;

    /// `CIFMonitor::ConfigEvent` with `CIFMonitor::InterfaceChange`.
    virtual int OnEvent(unsigned int event, unsigned int subEvent) = 0;

    /// A USB or Wi-Fi adapter error, and 0.
    virtual int OnError(unsigned int code, unsigned int detail) = 0;
};
