#include "mirv-rt/device/Device.h"

namespace
{

QUV_RT_VCI_STATE ToRuntimeState(UNUM32 moduleState)
{
    switch (moduleState)
    {
    case VCI_MODULE_STATE_READY:
        return QUV_RT_STATE_READY;
    case ModuleStateNotReady:
        return QUV_RT_STATE_NOT_READY;
    case VCI_MODULE_STATE_DLL_OUT_OF_DATE:
        return QUV_RT_STATE_DLL_OUT_OF_DATE;
    case VCI_MODULE_STATE_UNDETERMINED:
        return QUV_RT_STATE_UNDETERMINED;
    default:
        return QUV_RT_STATE_FW_OUT_OF_DATE;
    }
}

} // namespace

int CDevice::Initialize(UNUM32 serialNumber, UNUM32 sessionId, const std::string& addr, const std::string& bindAddr,
                        UNUM32 ifType, bool legacy, UNUM32 moduleState, bool simulated)
{
    m_bSimulated = simulated;
    m_bLegacy = legacy;
    m_bLocating = false;
    m_bDisconnecting = false;
    m_uiSessionId = sessionId;
    m_uiState = ToRuntimeState(moduleState);
    m_strAddr = addr;
    m_strBindAddr = bindAddr;
    m_uiIfType = ifType;
    // Last, since it opens the gate.
    m_uiSerialNumber = serialNumber;
    return 0;
}

int CDevice::UnInitialize()
{
    m_uiSerialNumber = 0;
    m_uiSessionId = 0;
    m_uiState = QUV_RT_STATE_READY;
    m_uiIfType = 0;
    m_bSimulated = false;
    m_bLegacy = false;
    m_bLocating = false;
    m_bDisconnecting = false;
    return 0;
}
