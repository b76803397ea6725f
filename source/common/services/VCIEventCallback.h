#pragma once

#include "qorn/VCITypes.h"

/// How the VCI sessions and the identification client report to the PDU manager.
class IVCIEventCallback
{
public:
    virtual ~IVCIEventCallback() = default;

    /// `callback` is the application's callback for `hVCI` and `tag` was registered with it; an event with a null
    /// callback is for the system callback.
    virtual void OnVCIEvent(VCI_EVENT_CALLBACK callback, VCI_EVENT_TYPE type, UNUM32 hVCI, void* tag) = 0;
};
