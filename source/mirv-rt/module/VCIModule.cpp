// The life cycle, the state and the events of a connection.
#include "mirv-rt/module/VCIModule.h"

#include "common/core/Log.h"
#include "common/logging/Context.h"
#include "common/services/IdentClient.h"
#include "mirv-rt/device/DeviceMgr.h"

#include <utility>

namespace
{

constexpr std::pair<UNUM32, QUV_RT_VCI_STATE> RuntimeStates[] = {
    {VCI_MODULE_STATE_READY, QUV_RT_STATE_READY},
    {ModuleStateNotReady, QUV_RT_STATE_NOT_READY},
    {VCI_MODULE_STATE_FW_OUT_OF_DATE, QUV_RT_STATE_FW_OUT_OF_DATE},
    {VCI_MODULE_STATE_DLL_OUT_OF_DATE, QUV_RT_STATE_DLL_OUT_OF_DATE},
    {VCI_MODULE_STATE_UNDETERMINED, QUV_RT_STATE_UNDETERMINED},
};

/// How the device refuses a session.
constexpr int SessionRefused = 0x10000008;

/// The client socket's codes for a connection that has failed. A refused one is not among them.
constexpr int FirstSocketFailure = 0x2400;
constexpr int LastSocketFailure = 0x2433;

} // namespace

QUV_RT_VCI_STATE ToRuntimeState(VCI_MODULE_STATE state, QUV_RT_VCI_STATE otherwise)
{
    for (const auto& [reported, runtime] : RuntimeStates)
        if (reported == state)
            return runtime;
    return otherwise;
}

std::atomic<UNUM32> CVCIModule::m_uiNextVCIHandle{1};

UNUM32 CVCIModule::GetNewVCIHandle()
{
    return m_uiNextVCIHandle++;
}

CVCIModule::CVCIModule(UNUM32 serialNumber, VCI_IF_TYPE ifType, UNUM32 handle, UNUM32 supportedVersion)
    : m_uiSerialNumber(serialNumber), m_eIfType(ifType), m_uiHandle(handle), m_uiSupportedVersion(supportedVersion)
{
}

CVCIModule::~CVCIModule()
{
    // First, since its threads call this object until they are joined.
    m_pDeviceMgr.reset();
}

UNUM32 CVCIModule::Initialize(IMirvRtEventCallback* sink)
{
    m_pContext = std::make_unique<CContext>();
    if (const int result = m_pContext->Initialize(false))
        return result;

    if (const int result = ConnectDevice())
        return MapInternalErrorToExternal(result == SessionRefused ? int{QUV_RT_ERR_DEVICE_IN_USE} : result);
    SetConnectionStatus(VCI_CONNECTION_STATUS::Connected);
    m_pEventSink = sink;

    CVCIStatus status;
    if (const UNUM32 result = CIdentClient::GetIdentClient()->GetModuleInfo(m_uiSerialNumber, status))
        return MapInternalErrorToExternal(static_cast<int>(result));

    const CLock lock(m_mutexState);
    m_eModuleState = ToRuntimeState(status.m_eModuleState, m_eModuleState);
    return 0;
}

int CVCIModule::ConnectDevice()
{
    m_pDeviceMgr = std::make_unique<CDeviceMgr>();
    if (const int result = m_pDeviceMgr->Initialize(this))
        return result;
    return m_pDeviceMgr->ConnectToDevice(m_uiSerialNumber, m_eIfType);
}

UNUM32 CVCIModule::InitiateShutdown()
{
    const CLock shutdownLock(m_mutexShutdown);
    {
        const CLock lock(m_mutexState);
        m_bShutDown = true;
    }
    m_callCounter.Wait();

    const std::unique_ptr<CDeviceMgr> device = std::move(m_pDeviceMgr);
    if (!device)
        return 0;
    const int result = GetConnectionStatus() == VCI_CONNECTION_STATUS::Connected ? device->DisconnectFromDevice(0) : 0;
    device->Uninitialize();
    return result;
}

bool CVCIModule::IsShutDown() const
{
    const CLock lock(m_mutexState);
    return m_bShutDown;
}

UNUM32 CVCIModule::CanCommunicate(bool checkState) const
{
    const CLock lock(m_mutexState);
    if (m_bShutDown)
        return QUV_RT_ERR_NOT_CONNECTED;
    if (checkState && m_eModuleState != QUV_RT_STATE_READY)
        return QUV_RT_ERR_API_NOT_AVAILABLE;
    if (m_eConnectionStatus != VCI_CONNECTION_STATUS::Connected)
        return QUV_RT_ERR_NOT_CONNECTED;
    return 0;
}

UNUM32 CVCIModule::MapInternalErrorToExternal(int code)
{
    UNUM32 external = code;
    if (code == ServiceError::Failed)
        external = QUV_RT_ERR_GENERAL;
    else if (code >= FirstSocketFailure && code <= LastSocketFailure)
        external = QUV_RT_ERR_COMMUNICATION_LOST;

    if (external == QUV_RT_ERR_COMMUNICATION_LOST)
        SetConnectionStatus(VCI_CONNECTION_STATUS::Broken);
    LogInfo("MapInternalErrorToExternal Leaving Internal = 0x%08X External = 0x%08X", code, external);
    return external;
}

void CVCIModule::SetModuleState(VCI_MODULE_STATE state)
{
    const CLock lock(m_mutexState);
    m_eModuleState = ToRuntimeState(state, QUV_RT_STATE_FW_OUT_OF_DATE);
}

QUV_RT_VCI_STATE CVCIModule::GetModuleState() const
{
    const CLock lock(m_mutexState);
    return m_eModuleState;
}

void CVCIModule::SetConnectionStatus(VCI_CONNECTION_STATUS status)
{
    const CLock lock(m_mutexState);
    m_eConnectionStatus = status;
}

CVCIModule::VCI_CONNECTION_STATUS CVCIModule::GetConnectionStatus() const
{
    const CLock lock(m_mutexState);
    return m_eConnectionStatus;
}

int CVCIModule::OnEvent(unsigned int type, unsigned int subType)
{
    LogInfo("CVCIModule::OnMirvRtEvent Entering uiEventType = 0x%08X, uiSubEventType = 0x%08X", type, subType);
    const CScopedCallLock call(m_callCounter);

    const CRegistration registration = GetRegistration();
    if ((type & registration.uiMask) == 0)
    {
        LogInfo("CVCIModule::OnMirvRtEvent Leaving No Event Mask Registered Current Mask = 0x%08X",
                registration.uiMask);
        return 0;
    }

    const auto passOn = [&](const char* line) {
        if (!m_pEventSink)
            return;
        LogInfo("%s", line);
        m_pEventSink->OnMirvRtEvent(registration.callback, type, subType, m_uiHandle, registration.pTag);
    };

    if (type == QUV_RT_CON_MGT_EVT && subType == QUV_RT_CON_MGT_EVT_BROKEN_CONNECTION)
    {
        SetConnectionStatus(VCI_CONNECTION_STATUS::Broken);
        passOn("CVCIModule::OnMirvRtEvent QUV_RT_CON_MGT_EVT_BROKEN_CONNECTION");
        LogInfo("CVCIModule::OnMirvRtEvent Leaving 1");
        return 0;
    }
    if (const UNUM32 refusal = CanCommunicate(false))
    {
        LogInfo("CVCIModule::OnMirvRtEvent Leaving 2");
        return static_cast<int>(refusal);
    }
    passOn("CVCIModule::OnMirvRtEvent Before Callback");
    LogInfo("CVCIModule::OnMirvRtEvent Leaving");
    return 0;
}

int CVCIModule::OnData(CSerialize* /*record*/)
{
    // The device manager keeps the pushed samples itself.
    return 0;
}

UNUM32 CVCIModule::SetEvent(UNUM32 type, UNUM32 subType)
{
    const CScopedCallLock call(m_callCounter);
    if (IsShutDown() || !m_pDeviceMgr)
        return QUV_RT_ERR_INTERAL;
    return MapResult(m_pDeviceMgr->SetEvent(type, subType));
}

UNUM32 CVCIModule::SetEventCallback(UNUM32 eventMask, QUV_RT_EVENT_CALLBACK callback, void* tag)
{
    const CScopedCallLock call(m_callCounter);
    const CLock lock(m_mutexEvent);
    m_registration = {eventMask, callback, tag};
    return 0;
}

UNUM32 CVCIModule::GetEventCallback(UNUM32& eventMask, QUV_RT_EVENT_CALLBACK& callback, void*& tag)
{
    const CScopedCallLock call(m_callCounter);
    const CRegistration registration = GetRegistration();
    eventMask = registration.uiMask;
    callback = registration.callback;
    tag = registration.pTag;
    return 0;
}

CVCIModule::CRegistration CVCIModule::GetRegistration() const
{
    const CLock lock(m_mutexEvent);
    return m_registration;
}
