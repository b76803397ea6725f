#pragma once

#include "common/core/Locks.h"
#include "qorn/PDUCodes.h"

#include <atomic>
#include <set>

/// Set from the loss of the device until the next close or open. The links' callbacks do nothing meanwhile.
inline std::atomic<bool> g_bDisconnectedFromDevice{false};

/// What all channels share with the D-PDU library's callback thread.
struct CVCICallbackState
{
    static CVCICallbackState& Get();

    /// Held from the start of a ComPrimitive until its handle is registered, around each fetch of an event item and
    /// in each link callback, so that the end of a ComPrimitive is never seen before its handle is known.
    /// Never hold it while removing a callback or destroying a link: those wait for the callback thread.
    boost::recursive_mutex m_mutexVCICallback;

    /// The link tags that a callback may follow. A link that could not be destroyed can outlive its channel.
    std::set<const void*> m_setListeners;
};

inline CRecursiveLock LockVCICallback()
{
    return CRecursiveLock(CVCICallbackState::Get().m_mutexVCICallback);
}

/// The D-PDU callback of every link, whose tag is its channel. It only wakes the channel's event thread.
void CallbackFunction(T_PDU_EVT_DATA eventType, UNUM32 hMod, UNUM32 hCLL, void* pCllTag, void* pAPITag);
