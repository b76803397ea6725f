// Opening and closing connections.
#include "mirv-rt/manager/VCIManager.h"

#include "common/core/ExportGuard.h"
#include "common/core/Log.h"
#include "common/core/ServiceUtilities.h"
#include "common/status/VCIInfo.h"
#include "mirv-rt/manager/Request.h"

UNUM32 CVCIManager::Connect(UNUM32 serialNumber, UNUM32 ifType, UNUM32& hVCI)
{
    LogInfo("CVCIManager::Connect Entering SN = %d, IF = %x", serialNumber, ifType);
    const CScopedExclusiveLock exclusive = EnterExclusive();
    if (!m_bIsMirvRtActive)
        return QUV_RT_ERR_NOT_CONSTRUCTED;

    CRecursiveLock lock(m_mutexTables);
    if (FindModule(serialNumber, ifType))
    {
        LogError("CVCIManager::Connect Leaving QUV_RT_ERR_ALREADY_CONNECTED_SAME_IF");
        return QUV_RT_ERR_ALREADY_CONNECTED_SAME_IF;
    }
    const auto known = m_mapVCIInfos.find(serialNumber);
    if (known == m_mapVCIInfos.end())
    {
        LogError("CVCIManager::Connect Leaving QUV_RT_ERR_VCI_SN_NOT_FOUND");
        return QUV_RT_ERR_VCI_SN_NOT_FOUND;
    }

    const auto type = static_cast<VCI_IF_TYPE>(ifType);
    hVCI = known->second->GetHandle(type);
    // An event may rebuild the VCI table while the session starts. If that drops the handle, the next rebuild takes it
    // from the module again.
    lock.unlock();

    if (hVCI == VCI_HANDLE_UNDEF)
    {
        LogError("CVCIManager::Connect Leaving QUV_RT_ERR_IF_NOT_FOUND");
        return QUV_RT_ERR_IF_NOT_FOUND;
    }
    if (const UNUM32 result = _VCIConnect(serialNumber, type, hVCI))
    {
        hVCI = VCI_HANDLE_UNDEF;
        LogError("CVCIManager::Connect Leaving iRet = %d", result);
        return result;
    }
    LogInfo("CVCIManager::Connect Leaving");
    return 0;
}

/// For an exclusive operation. A failure leaves no module behind.
UNUM32 CVCIManager::_VCIConnect(UNUM32 serialNumber, VCI_IF_TYPE ifType, UNUM32& hVCI)
{
    if (hVCI == VCI_HANDLE_UNDEF)
        hVCI = CVCIModule::GetNewVCIHandle();

    return GuardExport("CVCIManager::_VCIConnect", UNUM32{QUV_RT_ERR_INTERAL}, [&] {
        auto module = std::make_unique<CVCIModule>(serialNumber, ifType, hVCI, DLL_SUPPORTED_VCI_VERSION);
        if (const UNUM32 result = module->Initialize(this))
            return result;
        const CRecursiveLock lock(m_mutexTables);
        m_mapModules[hVCI] = std::move(module);
        return UNUM32{0};
    });
}

UNUM32 CVCIManager::Disconnect(UNUM32 hVCI)
{
    LogInfo("CVCIManager::Disconnect Entering");
    CScopedCallLock call(m_mutexApi, m_callCounter);
    if (!m_bIsMirvRtActive)
    {
        LogInfo("CVCIManager::Disconnect Leaving QUV_RT_ERR_NOT_CONSTRUCTED");
        return QUV_RT_ERR_NOT_CONSTRUCTED;
    }

    UNUM32 result = 0;
    std::unique_ptr<CVCIModule> removed;
    if (CVCIModule* const module = GetVCI(hVCI))
    {
        result = module->InitiateShutdown();
        removed = TakeModule(hVCI);
    }
    call.Release();

    // Calls that found the module before its removal may still be using it.
    const CScopedExclusiveLock exclusive = EnterExclusive();
    removed.reset();
    LogInfo("CVCIManager::Disconnect Leaving iRet = %d", result);
    return result;
}

/// Removes a handle from the handle table. Null when another disconnect was quicker.
std::unique_ptr<CVCIModule> CVCIManager::TakeModule(UNUM32 hVCI)
{
    const CRecursiveLock lock(m_mutexTables);
    const auto found = m_mapModules.find(hVCI);
    if (found == m_mapModules.end())
        return nullptr;

    // Before the module leaves the table: were this to throw afterwards, it would be destroyed while in use.
    if (m_mapModules.size() == 1)
        CServiceUtilities::GetServiceUtilities()->ResetLogging();
    return std::move(m_mapModules.extract(found).mapped());
}

UNUM32 CVCIManager::GetConStatus(UNUM32 hVCI, UNUM32& status)
{
    const UNUM32 result =
        CRequest(*this, "GetConStatus", Trace::OwnSuccess).Find(hVCI).Forward(&CVCIModule::GetConStatus, status);
    if (result == 0)
        LogInfo("CVCIManager::GetConStatus Leaving ConStatus = 0x%08X", status);
    return result;
}

UNUM32 CVCIManager::ConfigureWifiInterface()
{
    LogInfo("CVCIManager::ConfigureWifiInterface Entering");
    const CScopedExclusiveLock exclusive = EnterExclusive();
    if (!m_bIsMirvRtActive)
        return QUV_RT_ERR_NOT_CONSTRUCTED;
    LogInfo("CVCIManager::ConfigureWifiInterface() Leaving");
    return QUV_RT_ERR_API_NOT_AVAILABLE;
}

UNUM32 CVCIManager::ConfigureUsbInterface()
{
    LogInfo("CVCIManager::ConfigureUsbInterface() Entering");
    const CScopedExclusiveLock exclusive = EnterExclusive();
    if (!m_bIsMirvRtActive)
    {
        LogInfo("CVCIManager::ConfigureUsbInterface() Leaving QUV_RT_ERR_NOT_CONSTRUCTED");
        return QUV_RT_ERR_NOT_CONSTRUCTED;
    }

    const CRecursiveLock lock(m_mutexTables);
    if (!m_mapModules.empty())
    {
        LogInfo("CVCIManager::ConfigureUsbInterface() Leaving QUV_RT_ERR_INVALID_ARGUMENT");
        return QUV_RT_ERR_INVALID_ARGUMENT;
    }
    LogInfo("CVCIManager::ConfigureUsbInterface() Leaving iRet = %d", QUV_RT_ERR_API_NOT_AVAILABLE);
    return QUV_RT_ERR_API_NOT_AVAILABLE;
}
