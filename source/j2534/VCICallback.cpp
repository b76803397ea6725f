#include "j2534/VCICallback.h"

#include "common/core/ProcessObject.h"
#include "j2534/Channel.h"

CVCICallbackState& CVCICallbackState::Get()
{
    static CProcessObject<CVCICallbackState> state;
    return *state;
}

void CallbackFunction(T_PDU_EVT_DATA, UNUM32, UNUM32, void* pCllTag, void*)
{
    if (g_bDisconnectedFromDevice)
        return;

    const CRecursiveLock lock = LockVCICallback();
    if (CVCICallbackState::Get().m_setListeners.count(pCllTag) != 0)
        static_cast<CJ2534Channel*>(pCllTag)->SignalEventProcessor();
}
