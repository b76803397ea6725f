#pragma once

#include "qorn/PDUApi.h"

/// How a link reports to its module, a module to its session and a session to the PDU manager.
class IPDUEventCallback
{
public:
    virtual ~IPDUEventCallback() = default;

    /// `callback` is the application's, or null for that of the next level. May be called with a link's lock held.
    virtual void OnPDUEvent(CALLBACKFNC callback, T_PDU_EVT_DATA eventType, UNUM32 hMod, UNUM32 hCLL, void* cllTag) = 0;
};
