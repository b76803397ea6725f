// The session with the device's session service.
#include "common/transport/CmdTransport.h"

#include "common/core/Log.h"
#include "common/core/ServiceUtilities.h"
#include "common/core/Utilities.h"
#include "common/logging/Context.h"
#include "common/services/IdentClient.h"
#include "common/status/ArgValues.h"
#include "common/transport/ConfigItems.h"
#include "common/transport/TextField.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace
{

constexpr UNUM32 HardwareVersion = 0x00010000;
constexpr UNUM32 HardwareDate = 0x26011000;

VCI_VERSION_ITEM MakeVersionItem(const char* name, UNUM32 version = 0, UNUM32 date = 0)
{
    VCI_VERSION_ITEM item{{}, version, date};
    SetTextField(item.szName, name);
    return item;
}

/// `VCI_IF_NONE` for a null or unknown name.
VCI_IF_TYPE FindInterfaceType(const char* name)
{
    for (const VCI_IF_TYPE type : {VCI_IF_ETHERNET, VCI_IF_WIRELESS, VCI_IF_USB, VCI_IF_LOCAL, VCI_IF_BLUETOOTH})
    {
        if (name && std::strcmp(name, CIFTypes::GetName(type)) == 0)
            return type;
    }
    return VCI_IF_NONE;
}

/// A status without a serial number is not the device's; this machine's own variables then name the firmware.
int ReadFirmwareVersion(const CVCIStatus& status, VCI_VERSION_ITEM& firmware)
{
    if (status.m_uiSerialNumber != 0)
    {
        firmware.uiVersion = status.GetProductVersion();
        firmware.uiDate = status.GetProductDate();
        return 0;
    }

    CServiceUtilities* const utilities = CServiceUtilities::GetServiceUtilities();
    std::string version;
    std::string date;
    if (const int result = utilities->ReadLinuxVars("FIRMWARE_VERSION", version))
        return result;
    if (const int result = utilities->ReadLinuxVars("FIRMWARE_DATE", date))
        return result;
    CUtilities::EncodeVersionBCD(version, firmware.uiVersion);
    CUtilities::EncodeDate(date, firmware.uiDate);
    return 0;
}

} // namespace

int CCmdTransport::SessionConnect(CContext* context, IVCIResponse* vciResponse, unsigned int& moduleId,
                                  VCI_IF_TYPE& ifType, std::string& address, unsigned int& sessionId)
{
    const CRecursiveLock sessionLock(m_mutexSession);
    m_eIfType = ifType;
    // Before anything is opened, since whatever is open can report its loss.
    m_pVCIResponse = vciResponse;

    if (address.empty())
    {
        CVCIStatus status;
        const int statusResult = static_cast<int>(CIdentClient::GetIdentClient()->GetModuleInfo(moduleId, status));
        m_bLegacy = statusResult != 0 || status.m_bLegacy;
        if (m_bLegacy)
        {
            if (const int result = TakeLogger(context))
                return result;
            return statusResult != 0 ? statusResult
                                     : SessionConnectLegacy(*context, status, moduleId, address, sessionId);
        }
    }

    LogInfo("CCmdTransport::SessionConnect_Ver2 Entering");
    const int result = SessionConnect_Ver2(context, moduleId, ifType, address, sessionId);
    LogInfo("CCmdTransport::SessionConnect_Ver2 Leaving");
    return result;
}

int CCmdTransport::SessionConnect_Ver2(CContext* context, unsigned int& moduleId, VCI_IF_TYPE& ifType,
                                       std::string& address, unsigned int& sessionId)
{
    // A request after the session's start that fails on the wire ends the session below, not with a report of its loss.
    const CSharedError::CClaim claim = m_VCIServiceClient.ClaimFailures();
    const bool byAddress = !address.empty();
    Route route{address, {}};
    CVCIStatus status;
    unsigned int newSessionId = 0;

    int result = TakeLogger(context);
    if (result == 0 && !byAddress)
        result = FindAddress(moduleId, ifType, status, route.m_strVCIAddress);
    if (result == 0)
        result = FindBindAddress(route);
    if (result == 0)
        result = CreateSession(route, moduleId, ifType, newSessionId);
    if (result != 0)
        return result;

    VCI_VERSION_ITEM firmware = MakeVersionItem("Firmware");
    if (byAddress)
        result = IdentifyVCI(newSessionId, moduleId, ifType, status);
    if (result == 0)
        result = ReadFirmwareVersion(status, firmware);
    if (result != 0)
    {
        EndSession(newSessionId, 0, true);
        return result;
    }

    const CRecursiveLock lock(m_mutexCommand);
    m_VersionInfo.lists[VCI_VERSION_LIST_FIRMWARE].push_back(firmware);
    m_VersionInfo.lists[VCI_VERSION_LIST_HARDWARE].push_back(
        MakeVersionItem("Hardware", HardwareVersion, HardwareDate));
    m_eIfType = ifType;
    m_uiModuleId = moduleId;
    sessionId = m_uiSessionId = newSessionId;
    address = route.m_strVCIAddress;
    m_route = std::move(route);
    m_bLegacy = false;
    m_bSessionConnected = true;
    return 0;
}

int CCmdTransport::TakeLogger(const CContext* context)
{
    if (!context)
        return TransportError::NoContext;
    m_pLogger = context->GetLogger();
    return m_pLogger ? 0 : TransportError::NoLogger;
}

int CCmdTransport::FindAddress(unsigned int moduleId, VCI_IF_TYPE ifType, CVCIStatus& status, std::string& address)
{
    const auto lookUp = [&] {
        if (const UNUM32 result = CIdentClient::GetIdentClient()->GetModuleInfo(moduleId, status))
            return static_cast<int>(result);
        address = status.GetAddr(ifType);
        return address.empty() ? TransportError::Failed : 0;
    };

    const int result = lookUp();
    if (result != 0 || !(status.GetBluetoothDetectOnly() || ifType == VCI_IF_BLUETOOTH))
        return result;
    m_bRadioLink = true;
    return lookUp();
}

/// The module id is the key index, so a session opened by address, whose id is still 0, stays in the clear.
int CCmdTransport::CreateSession(const Route& route, unsigned int moduleId, VCI_IF_TYPE ifType, unsigned int& sessionId)
{
    m_VCIServiceClient.SetTransferParms(route.m_strVCIAddress.c_str(), route.m_strBindAddress.c_str(), m_uiModuleType,
                                        moduleId);

    std::string texts[4];
    const int result = m_VCIServiceClient.CreateConnection(sessionId, this, texts[0], texts[1], texts[2], texts[3],
                                                           m_uiUniqueId, SessionClientType::CommandTransport,
                                                           CIFTypes::GetName(ifType) ? ifType : VCI_IF_NONE);
    LogInfo("CCmdTransport::SessionConnect_Ver2 CreateConnection iRet = %d", result);
    return result;
}

/// Asks a VCI that was reached by its address who it is. `status` stays empty when nothing is known of that VCI.
int CCmdTransport::IdentifyVCI(unsigned int sessionId, unsigned int& moduleId, VCI_IF_TYPE& ifType, CVCIStatus& status)
{
    CSessionList sessions;
    if (const int result = m_VCIServiceClient.GetActiveSessions(sessions))
        return result;
    const VCI_IF_TYPE type = FindInterfaceType(sessions.GetConnectIF(sessionId));
    if (type == VCI_IF_NONE)
        return TransportError::Failed;
    ifType = type;

    CArgList properties;
    if (const int result = m_VCIServiceClient.GetConfig(ConfigItems::VciGroup, properties))
        return result;
    const std::optional<std::string_view> serialNumber = FindText(properties, "SerialNumber");
    if (!serialNumber)
        return TransportError::Failed;
    // All 32 bits count, as they do for the identification client, which knows the VCI by this number.
    moduleId = static_cast<unsigned int>(std::strtoull(serialNumber->data(), nullptr, 10));

    if (CIdentClient::GetIdentClient()->GetModuleInfo(moduleId, status) != 0)
        status = CVCIStatus();
    return 0;
}

int CCmdTransport::GetVersion(_VCI_VERSION_INFO& info)
{
    return WithSession(TransportError::Failed, [&] {
        info = m_VersionInfo;
        return 0;
    });
}

int CCmdTransport::SessionDisconnect(unsigned int shutdownOpts)
{
    const CRecursiveLock sessionLock(m_mutexSession);
    return m_bLegacy ? SessionDisconnectLegacy() : SessionDisconnect_Ver2(shutdownOpts);
}

int CCmdTransport::SessionDisconnect_Ver2(unsigned int shutdownOpts)
{
    LogInfo("SessionDisconnect_Ver2 Entering uiShutdownOpts = %d", shutdownOpts);
    CRecursiveLock lock(m_mutexCommand);
    if (m_bDisconnectPending || !m_bSessionConnected)
    {
        const int result = m_bDisconnectPending ? FinishPendingDisconnect() : TransportError::NoSession;
        LogInfo(result == 0 ? "SessionDisconnect_Ver2 Leaving" : "SessionDisconnect_Ver2 Leaving 2");
        return result;
    }

    m_bSessionConnected = false;
    m_bSessionActive = false;
    const UNUM32 sessionId = std::exchange(m_uiSessionId, 0);
    m_route = {};
    // The session's threads are awaited next, and one of them may be reporting a loss.
    lock.unlock();

    const int result = EndSession(sessionId, shutdownOpts, m_bStartFailed.exchange(false));
    LogInfo("SessionDisconnect_Ver2 DeleteConnection iRet = %d", result);
    if (std::exchange(m_bRadioLink, false))
    {
        const UNUM32 released = CIdentClient::GetIdentClient()->WifiDisconnect(m_uiModuleId);
        LogInfo("SessionDisconnect_Ver2 WifiDisconnect iRet = %d", released);
    }
    m_uiModuleId = 0;
    m_eIfType = VCI_IF_NONE;
    LogInfo("SessionDisconnect_Ver2 Leaving 3 iRet = %d", result);
    return result;
}

/// A connect that has failed stops its session as a clean disconnect does. A transport failure of one of its requests
/// has set the service clients' shared error, which alone would keep the stop from the device: only the loss of the
/// device makes the end a local one. A loss marks the status before it aborts the service clients, so the status is
/// looked at again once the error has been taken back.
int CCmdTransport::EndSession(UNUM32 sessionId, unsigned int shutdownOpts, bool connectFailed)
{
    if (connectFailed && m_uiStatus == 0)
        return m_VCIServiceClient.StopConnection(sessionId, shutdownOpts, [this] { return m_uiStatus != 0; });
    return m_VCIServiceClient.DeleteConnection(sessionId, shutdownOpts, 0);
}

/// A session that is already being ended can be disconnected again only to leave a firmware update.
int CCmdTransport::FinishPendingDisconnect()
{
    if (!m_bFirmwareUpdate.exchange(false))
        return TransportError::NoSession;
    m_bSessionActive = false;
    return 0;
}
