// The life of a session and of its module.

#include "api-layer/VCI.h"

#include "api-layer/LogServer.h"
#include "api-layer/VersionItems.h"
#include "common/core/Utilities.h"
#include "common/transport/CmdTransport.h"

namespace
{

constexpr char SessionLogName[] = "session";

// Shared by all sessions, so that each gets a logger name of its own: session_0, session_1 and so
// on.
std::atomic<UNUM32> g_uiLoggerCount{0};

UNUM32 TranslateInUse(UNUM32 result)
{
    return result == VCI_DEVICE_IN_USE ? UNUM32{PDU_ERR_DEVICE_IN_USE} : result;
}

} // namespace

CVCI::CVCI(UNUM32 moduleId, VCI_IF_TYPE ifType, UNUM32 hVCI, UNUM32 supportedVersion)
    : m_hVCI(hVCI), m_uiSupportedVersion(supportedVersion), m_uiModuleId(moduleId), m_eIfType(ifType)
{
    CUtilities::GetModuleType(m_uiModuleType);
}

// Module id 0 and USB are only fillers here; the address is what tells SessionConnect which device
// is meant.
CVCI::CVCI(const std::string& address, UNUM32 hVCI, UNUM32 supportedVersion)
    : CVCI(0, VCI_IF_USB, hVCI, supportedVersion)
{
    m_strAddress = address;
}

CVCI::~CVCI()
{
    m_pTransport.reset(); // first, since its threads use everything else
    m_pModule.reset();
    CVCILogger::DeleteLogger(m_strLoggerName);
}

// The sinks and the logger are in place before SessionConnect, which hands this object to the
// transport as the receiver of its reports. After a failure the destructor clears up whatever was
// created.
UNUM32 CVCI::Initialize(IVCIEventCallback& vciSink, IPDUEventCallback& pduSink, const std::string& logServer,
                        UNUM32 logPort, UNUM32& sessionId)
{
    m_pVCIEventSink = &vciSink;
    m_pPDUEventSink = &pduSink;
    if (const UNUM32 result = StartLogging(logServer, logPort))
        return result;

    m_pTransport = std::make_unique<CCmdTransport>();
    if (const UNUM32 result =
            m_pTransport->SessionConnect(&m_context, this, m_uiModuleId, m_eIfType, m_strAddress, m_uiSessionId))
        return TranslateInUse(result);
    // False means that OnVCIEvent has recorded a loss since the transport connected; the loss must
    // not be overwritten.
    if (!SetConnectionStatus(VCI_CONNECTION_STATUS::Connected))
        return PDU_ERR_DEVICE_NOT_CONNECTED;
    sessionId = m_uiSessionId;

    // A firmware mismatch still gives 0. Only a failed version query ends the session here, and by
    // then sessionId has been written.
    const UNUM32 result = CheckFirmwareVersion();
    if (result != 0)
        InitiateShutdown(false);
    return result;
}

// The name is stored before the logger is created, since the destructor deletes the logger by it.
// Without a log server, the session logs locally only.
UNUM32 CVCI::StartLogging(const std::string& logServer, UNUM32 logPort)
{
    m_strLoggerName = SessionLogName + ("_" + std::to_string(g_uiLoggerCount++));
    if (!CVCILogger::CreateLogger(m_strLoggerName, CVCILogger::VCILOG_ERROR, -1, true))
        return VCI_ERROR_INTERNAL;
    CVCILogger* logger = CVCILogger::GetLogger(m_strLoggerName);
    if (!logger)
        return VCI_ERROR_INTERNAL;

    if (const int result = m_context.Initialize(false))
        return result;
    m_context.SetSessionLogger(logger);
    return logServer.empty() ? 0 : AttachLogServer(m_context, SessionLogName, logServer.c_str(), logPort, true);
}

// Only an exact match leaves the state at VCI_MODULE_STATE_READY. With 5 supported, firmware 4 or
// none found gives FW_OUT_OF_DATE, and 6 gives DLL_OUT_OF_DATE.
UNUM32 CVCI::CheckFirmwareVersion()
{
    _VCI_VERSION_INFO versions;
    if (const int result = m_pTransport->GetVersion(versions))
        return result;

    const VCI_VERSION_ITEM* firmware = FindFirmwareVersion(versions);
    const CLock lock(m_mutexState);
    if (!firmware || firmware->uiVersion < m_uiSupportedVersion)
        m_eModuleState = VCI_MODULE_STATE_FW_OUT_OF_DATE;
    else if (firmware->uiVersion > m_uiSupportedVersion)
        m_eModuleState = VCI_MODULE_STATE_DLL_OUT_OF_DATE;
    return 0;
}

// Works in two steps: the device is asked within a counted call, then the flag is set exclusively.
// The own count is released in between, since the exclusive lock would otherwise wait for this
// very call. m_mutexDisconnect spans both steps, so no other thread can end the module or session
// in the gap.
UNUM32 CVCI::InitiateShutdown(bool flag)
{
    const CLock disconnect(m_mutexDisconnect);
    CScopedCallLock call(m_mutexAPI, m_CallCounter);
    // Firmware::Any lets a session with unsupported firmware be closed too. A repeated shutdown
    // fails the check, skips the device and returns 0.
    const bool connected = CheckSession(Firmware::Any) == 0;
    const UNUM32 result = connected ? m_pTransport->SessionDisconnect(flag) : 0;
    call.Release();

    const CScopedExclusiveLock exclusive(m_mutexAPI, m_CallCounter);
    const CLock lock(m_mutexState);
    m_bShutDown = true;
    return result;
}

UNUM32 CVCI::PDUModuleConnect()
{
    const CScopedExclusiveLock exclusive(m_mutexAPI, m_CallCounter);
    // Needs the transport, so Initialize must have succeeded before.
    IVehicleCommand& command = *m_pTransport->GetIVehicleCommand();
    {
        const CLock lock(m_mutexState);
        if (m_pModule)
            return PDU_ERR_DEVICE_IN_USE;
        // With no module yet, PDU_ERR_MODULE_NOT_CONNECTED is the answer hoped for: it says that
        // the shutdown and firmware tests passed. The connection status has not been looked at by
        // then.
        if (const UNUM32 result = CanCommunicate(true, Firmware::Supported); result != PDU_ERR_MODULE_NOT_CONNECTED)
            return result;
        m_pModule = std::make_unique<CPDUModule>(m_hVCI);
        m_pModule->Initialize(*this, command);
    }

    // The module is already stored, so reports that arrive while the device starts can find it.
    // The state lock is free again because Deliver takes it for each report.
    UNUM32 result = command.Initialize(&m_context, this);
    if (result == 0)
        result = TranslateInUse(command.StartPDU());
    if (result != 0)
    {
        DeleteModule();
        return result;
    }
    CLock lock(m_mutexState);
    // Set under the same lock as the status is read, so a loss is told to the module exactly once:
    // an earlier one below, a later one by OnVCIEvent.
    m_bModuleConnected = true;
    const bool lost = m_eConnectionStatus == VCI_CONNECTION_STATUS::Lost;
    lock.unlock();
    // The loss came while the module was still being connected, and so it has not heard of it.
    if (lost)
        m_pModule->SetConnectionLost();
    return 0;
}

// Follows the two steps of InitiateShutdown. The device's answer is kept and returned after the
// module has been deleted.
UNUM32 CVCI::PDUModuleDisconnect()
{
    const CLock disconnect(m_mutexDisconnect);
    CScopedCallLock call(m_mutexAPI, m_CallCounter);
    CPDUModule* module = nullptr;
    if (const UNUM32 result = CheckModule(Firmware::Supported, module))
        return result;
    const UNUM32 result = module->PDUModuleDisconnect();
    call.Release();

    const CScopedExclusiveLock exclusive(m_mutexAPI, m_CallCounter);
    DeleteModule();
    return result;
}

// Once the pointer is moved out, new events find no module; those already counted finish during
// the wait, and the module is destroyed on return. The state lock must be released first, since a
// counted event may still need it in CheckModule.
void CVCI::DeleteModule()
{
    CLock lock(m_mutexState);
    const std::unique_ptr<CPDUModule> module = std::move(m_pModule);
    m_bModuleConnected = false;
    lock.unlock();
    m_CallCounter.Wait(); // for an event that has found the module just before
}

// The order of the tests decides the result: a session that is shut down reports that even if its
// firmware is also out of date. PDUModuleConnect relies on a missing module being reported before
// the connection status.
UNUM32 CVCI::CanCommunicate(bool needModule, Firmware firmware) const
{
    if (m_bShutDown)
        return PDU_ERR_DEVICE_NOT_CONNECTED;
    if (firmware == Firmware::Supported && m_eModuleState == VCI_MODULE_STATE_FW_OUT_OF_DATE)
        return PDU_ERR_MODULE_FW_OUT_OF_DATE;
    if (firmware == Firmware::Supported && m_eModuleState == VCI_MODULE_STATE_DLL_OUT_OF_DATE)
        return PDU_ERR_API_SW_OUT_OF_DATE;
    if (needModule && !m_pModule)
        return PDU_ERR_MODULE_NOT_CONNECTED;

    const bool reachable = m_eConnectionStatus == VCI_CONNECTION_STATUS::Connected ||
                           (needModule && m_eConnectionStatus == VCI_CONNECTION_STATUS::Lost);
    return reachable ? PDU_STATUS_NOERROR : PDU_ERR_DEVICE_NOT_CONNECTED;
}

UNUM32 CVCI::CheckSession(Firmware firmware) const
{
    const CLock lock(m_mutexState);
    return CanCommunicate(false, firmware);
}

// The pointer is written even when the check fails, so use it only after a result of 0.
UNUM32 CVCI::CheckModule(Firmware firmware, CPDUModule*& module) const
{
    const CLock lock(m_mutexState);
    module = m_pModule.get();
    return CanCommunicate(true, firmware);
}

VCI_MODULE_STATE CVCI::GetModuleState() const
{
    const CLock lock(m_mutexState);
    return m_eModuleState;
}

CVCI::VCI_CONNECTION_STATUS CVCI::GetConnectionStatus() const
{
    const CLock lock(m_mutexState);
    return m_eConnectionStatus;
}

bool CVCI::SetConnectionStatus(VCI_CONNECTION_STATUS status)
{
    const CLock lock(m_mutexState);
    if (m_eConnectionStatus == VCI_CONNECTION_STATUS::Lost)
        return false;
    m_eConnectionStatus = status;
    return true;
}
