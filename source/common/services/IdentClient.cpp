// The identification client's life cycle and what it answers from its own maps.

#include "common/services/IdentClient.h"

#include "common/core/Log.h"
#include "common/core/ProcessObject.h"
#include "common/core/ProductConfig.h"
#include "common/core/Utilities.h"
#include "common/net/IFMonitor.h"
#include "common/services/LocalDevice.h"

#include <cstdio>
#include <cstdlib>

namespace
{

constexpr unsigned int PduApplicationPort = 10123;
constexpr unsigned int SecondPort = 8098;
constexpr unsigned int TestSerialNumber = 12345678;

/// Room for any textual IP address. A plain array, since a thread-local object must have no destructor.
using AddressText = char[64];

CVCIStatus MakeTestStatus()
{
    CVCIStatus status;
    status.m_uiSerialNumber = 1234;
    status.m_eModuleState = static_cast<VCI_MODULE_STATE>(3);
    status.m_uiModuleType = 13;
    status.m_bTest = true;
    status.m_uiDetectedIFs = VCI_IF_USB;
    return status;
}

bool HasWirelessSession(const CSessionList& sessions)
{
    for (UNUM32 key = 0; key < sessions.GetNumberOfSessions(); ++key)
    {
        const char* name = nullptr;
        VCI_IF_TYPE type = VCI_IF_NONE;
        if (sessions.GetConnectIF(key, name, type) == 0 && type == VCI_IF_WIRELESS)
            return true;
    }
    return false;
}

UNUM32 HandOut(const std::string& address, AddressText& storage, const char*& text)
{
    if (address.size() >= sizeof storage)
        return QUV_RT_ERR_GENERAL;
    storage[address.copy(storage, address.size())] = '\0';
    text = storage;
    return 0;
}

UNUM32 AskInterfaceMonitor(const char* address, AddressText& storage, const char*& bindAddress)
{
    VCI_IF_TYPE type = VCI_IF_NONE;
    std::string local;
    if (!address || !CIFMonitor::GetIFMonitor()->IsAddressOnSubnet(address, type, local))
        return QUV_RT_ERR_GENERAL;
    return HandOut(local, storage, bindAddress);
}

} // namespace

CIdentClient* CIdentClient::GetIdentClient()
{
    static CProcessObject<CIdentClient> client;
    return client.Get();
}

UNUM32 CIdentClient::Initialize(IVCIEventCallback* callback, unsigned int supportedVersion, unsigned int mode)
{
    return Traced("CIdentClient::Initialize", [&] {
        const UNUM32 result = InitializeCommon(supportedVersion, mode);
        if (result == 0)
            m_pVCICallback = callback;
        return result;
    });
}

UNUM32 CIdentClient::Initialize(IMirvRtEventCallback* callback, unsigned int supportedVersion, unsigned int mode)
{
    return Traced("CIdentClient::Initialize", [&] {
        const UNUM32 result = InitializeCommon(supportedVersion, mode);
        if (result == 0)
            m_pRuntimeCallback = callback;
        return result;
    });
}

UNUM32 CIdentClient::InitializeCommon(unsigned int supportedVersion, unsigned int mode)
{
    if (m_bInitialized)
    {
        LogInfo("CIdentClient::InitializeCommon Leaving QUV_RT_ERR_INTERAL");
        return QUV_RT_ERR_INTERAL;
    }

    UNUM32 moduleType = 0;
    if (!CUtilities::GetModuleType(moduleType))
    {
        LogInfo("CIdentClient::InitializeCommon Leaving 2 QUV_RT_ERR_INTERAL");
        return QUV_RT_ERR_INTERAL;
    }
    m_uiModuleType = moduleType;
    m_uiSupportedVersion = supportedVersion;
    m_uiMode = mode;

    const UNUM32 result = AddLocalVCI();
    m_bInitialized = result == 0;
    LogInfo("CIdentClient::InitializeCommon Leaving iRet = %d", result);
    return result;
}

UNUM32 CIdentClient::AddLocalVCI()
{
    CArgList properties;
    const char* text = nullptr;
    if (const int result = ReadLocalDeviceProperties(properties))
        return result;
    if (const int result = properties.FindNameValue("SerialNumber", text))
        return result;

    CVCIStatus status;
    status.m_uiSerialNumber = static_cast<UNUM32>(std::strtoull(text, nullptr, 10));
    for (const char* name : {"ProductVersion", "ProductDate"})
    {
        if (const int result = properties.FindNameValue(name, text))
            return result;
        status.m_infoList.SetNameValue(name, text);
    }
    status.m_eModuleState = VCI_MODULE_STATE_READY;
    status.m_uiModuleType = m_uiModuleType;
    status.m_uiDetectedIFs = VCI_IF_LOCAL;
    status.AddAddr(VCI_IF_LOCAL, LocalAddress);

    const CRecursiveLock lock(m_mutexIdent);
    m_statusMap[status.m_uiSerialNumber] = status;
    return 0;
}

UNUM32 CIdentClient::Uninitialize()
{
    LogInfo("CIdentService::Uninitialize Entering");
    if (!m_bInitialized)
    {
        LogInfo("CIdentService::Uninitialize Leaving QUV_RT_ERR_GENERAL");
        return QUV_RT_ERR_GENERAL;
    }

    LogInfo("CIdentService::Uninitialize Uninitializing IF Monitor");
    CIFMonitor::GetIFMonitor()->Uninitialize();
    m_bInitialized = false;
    StopNotifying();
    LogInfo("CIdentService::Uninitialize Leaving iRet = %d", 0);
    return 0;
}

UNUM32 CIdentClient::GetModuleIds(CVCIStatusMap& statuses, unsigned int /*unused*/, bool showAll)
{
    if (!m_bInitialized)
    {
        LogInfo("CIdentService::GetModuleIds Leaving QUV_RT_ERR_GENERAL");
        return QUV_RT_ERR_GENERAL;
    }

    statuses.Clear();
    CVCIStatusMap known;
    GetVCIStatusMap(known);
    for (auto& entry : known.m_statuses)
    {
        CVCIStatus& status = entry.second;
        const UNUM32 serialNumber = status.m_uiSerialNumber;
        if (serialNumber == 0)
            continue;

        LogInfo("CIdentService::GetModuleIds Checking SN = %d", serialNumber);
        if (!IsOffered(status, showAll))
            continue;

        if (DropUnreachableWireless(status) && status.m_uiDetectedIFs == 0)
            LogInfo("CIdentService::GetModuleIds Removing SN %d from list", serialNumber);
        else if (statuses.m_statuses.emplace(serialNumber, status).second)
            LogInfo("CIdentService::GetModuleIds Adding VCI to Map %d", serialNumber);
        else
            LogInfo("CIdentService::GetModuleIds VCI %d already present in list", serialNumber);
    }
    LogInfo("CIdentService::GetModuleIds Leaving iRet = %d", 0);
    return 0;
}

bool CIdentClient::IsOffered(const CVCIStatus& status, bool showAll) const
{
    if (status.m_uiModuleType == m_uiModuleType)
    {
        LogInfo("CIdentService::GetModuleIds Module Types match %d. Adding device", status.m_uiModuleType);
        return true;
    }
    if (!showAll || !CProductConfig::GetProductConfig()->m_bDisplayAllModuleTypes)
        return false;
    LogInfo("CIdentService::GetModuleIds Configured to display all module types. Adding device");
    return true;
}

bool CIdentClient::DropUnreachableWireless(CVCIStatus& status)
{
    if (!status.m_bWifiValid || !HasWirelessSession(status.m_sessionList))
        return false;

    LogInfo("CIdentService::GetModuleIds Validating P2P Address is still valid on PC");
    const char* bindAddress = nullptr;
    if (CheckBindAddr(status.GetAddr(VCI_IF_WIRELESS).c_str(), bindAddress) == 0)
        return false;

    status.ClearAddr(VCI_IF_WIRELESS);
    status.m_uiDetectedIFs &= ~UNUM32{VCI_IF_WIRELESS};
    LogInfo("CIdentService::GetModuleIds VCI Addressing not valid");
    return true;
}

UNUM32 CIdentClient::GetModuleInfo(unsigned int serialNumber, CVCIStatus& status)
{
    if (!m_bInitialized)
        return QUV_RT_ERR_GENERAL;
    if (serialNumber != TestSerialNumber)
        return GetVCIStatus(serialNumber, status);
    status = MakeTestStatus();
    return 0;
}

UNUM32 CIdentClient::GetModuleInfo(const std::string& address, CVCIStatus& status)
{
    return m_bInitialized ? GetVCIStatus(address, status) : QUV_RT_ERR_GENERAL;
}

UNUM32 CIdentClient::GetConnectInfo(unsigned int serialNumber, VCI_IF_TYPE type, std::string& address,
                                    unsigned int& port, unsigned int& secondPort)
{
    if (!m_bInitialized)
        return QUV_RT_ERR_GENERAL;

    CVCIStatus status;
    if (const UNUM32 result = GetVCIStatus(serialNumber, status))
        return result;
    address = status.GetAddr(type);
    port = PduApplicationPort;
    secondPort = SecondPort;
    return 0;
}

UNUM32 CIdentClient::GetIdentServerVersion(std::list<VCI_VERSION_ITEM>& versions)
{
    return m_bInitialized ? GetVersionInfo(versions.emplace_back()) : QUV_RT_ERR_GENERAL;
}

UNUM32 CIdentClient::GetVCIStatus(unsigned int serialNumber, CVCIStatus& status)
{
    const CRecursiveLock lock(m_mutexIdent);
    status = m_statusMap.GetVCIStatus(serialNumber);
    return status.m_uiSerialNumber != 0 ? 0 : UnknownSerialNumber;
}

UNUM32 CIdentClient::GetVCIStatus(const std::string& address, CVCIStatus& status)
{
    const CRecursiveLock lock(m_mutexIdent);
    status = m_statusMap.GetVCIStatus(address);
    if (status.m_uiSerialNumber == 0)
        return QUV_RT_ERR_GENERAL;
    return 0;
}

UNUM32 CIdentClient::GetVCIStatusMap(CVCIStatusMap& statuses)
{
    const CRecursiveLock lock(m_mutexIdent);
    statuses = m_statusMap;
    return 0;
}

UNUM32 CIdentClient::GetVersionInfo(VCI_VERSION_ITEM& version)
{
    std::snprintf(version.szName, sizeof version.szName, "%s", m_strServiceName.c_str());
    version.uiVersion = m_uiServiceVersion;
    version.uiDate = m_uiServiceDate;
    return 0;
}

UNUM32 CIdentClient::GetUniqueId(unsigned int& uniqueId) const
{
    uniqueId = m_uiUniqueId;
    return 0;
}

UNUM32 CIdentClient::GetBindAddr(const char* address, const char*& bindAddress)
{
    thread_local AddressText storage;
    return AskInterfaceMonitor(address, storage, bindAddress);
}

UNUM32 CIdentClient::CheckBindAddr(const char* address, const char*& bindAddress)
{
    thread_local AddressText storage;
    LogInfo("CIdentClient::CheckBindAddr Entering %s", address ? address : "");

    std::string named;
    if (address)
    {
        const CRecursiveLock lock(m_mutexIdent);
        named = m_bindMap.GetBindAddr(address);
    }
    if (!named.empty())
        LogInfo("CIdentClient::CheckBindAddr BindAddr = %s", named.c_str());

    bindAddress = nullptr;
    const UNUM32 result =
        named.empty() ? AskInterfaceMonitor(address, storage, bindAddress) : HandOut(named, storage, bindAddress);
    LogInfo("CIdentClient::CheckBindAddr Leaving iRet = %d", result);
    return result;
}

UNUM32 CIdentClient::UpdateBindMap(const std::string& address)
{
    LogInfo("CIdentClient::UpdateBindMap Entering %s", address.c_str());
    const CRecursiveLock lock(m_mutexIdent);
    const std::string bindAddress = m_bindMap.GetBindAddr(address);
    if (!bindAddress.empty())
    {
        LogInfo("CIdentClient::UpdateBindMap BindAddr %s", bindAddress.c_str());
        m_bindMap.ClearAddr(bindAddress);
    }
    LogInfo("CIdentClient::UpdateBindMap Leaving iRet = %d", 0);
    return 0;
}
