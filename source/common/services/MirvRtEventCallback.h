#pragma once

#include "qorn/RuntimeTypes.h"

/// How the VCI modules and the identification client report to the runtime's VCI manager.
class IMirvRtEventCallback
{
public:
    virtual ~IMirvRtEventCallback() = default;

    /// `callback` is the application's callback for `hVCI` and `tag` was registered with it; an event with a null
    /// callback can reach only the system callback. QUV_RT_SYSTEM_HANDLE stands for the runtime as a whole.
    virtual void OnMirvRtEvent(QUV_RT_EVENT_CALLBACK callback, UNUM32 eventType, UNUM32 subEventType, UNUM32 hVCI,
                               void* tag) = 0;
};
