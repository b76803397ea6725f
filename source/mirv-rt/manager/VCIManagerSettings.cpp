// Configuration items, logging, self test, applications and Wi-Fi.
#include "mirv-rt/manager/VCIManager.h"

#include "common/core/Log.h"
#include "common/core/ProductConfig.h"
#include "common/core/ServiceUtilities.h"
#include "common/services/IdentClient.h"
#include "mirv-rt/device/DeviceMgr.h"
#include "mirv-rt/manager/Request.h"

namespace
{

constexpr UNUM32 LastConfigId = QUV_RT_CFG_SD_CARD;

/// 0 for a list without items. The ids of the further items are left to the device manager.
UNUM32 FirstConfigId(const QUV_RT_CONFIG_ITEM_LIST* list)
{
    return list && list->uiCount != 0 && list->pItems ? list->pItems[0].uiId : 0;
}

bool IsLibraryLogOn()
{
    return CServiceUtilities::GetServiceUtilities()->IsLoggingEnabled(LogCategory::ClientRuntime) == 1;
}

void SwitchLibraryLog(bool on)
{
    CServiceUtilities* const utilities = CServiceUtilities::GetServiceUtilities();
    utilities->EnableLogging(LogCategory::ClientRuntime, on, false);
    CIdentClient::GetIdentClient()->EnableLogging(on);
    if (!on)
        utilities->StopLogging();
}

/// An installation is always logged. The log stays on afterwards, as a one-shot.
void LogInstallation()
{
    if (!IsLibraryLogOn())
        CServiceUtilities::GetServiceUtilities()->EnableLogging(LogCategory::ClientRuntime, true, true);
}

constexpr bool IsAppSetting(UNUM32 value)
{
    return InRange(value, 1, 2);
}

/// Ends a request for the Wi-Fi adapters of a PC, which the device does not have. Only the log tells whether the
/// product has the feature behind it.
template <typename TRequest>
UNUM32 RefuseWifiRequest(TRequest&& request, bool hasFeature)
{
    if (hasFeature)
        return request.Run([] { return QUV_RT_ERR_API_NOT_AVAILABLE; });
    if (const UNUM32 failure = request.GetFailure())
        return failure;
    LogError("CVCIManager::%s Leaving QUV_RT_ERR_API_NOT_AVAILABLE", request.GetName());
    return QUV_RT_ERR_API_NOT_AVAILABLE;
}

bool HasPointToPointWifi()
{
    return CProductConfig::GetProductConfig()->m_bAdvPointToPointWifi;
}

} // namespace

UNUM32 CVCIManager::GetConfigItems(UNUM32 hVCI, QUV_RT_CONFIG_ITEM_LIST* list)
{
    return CRequest(*this, "GetConfigItems")
        .Require(list != nullptr)
        .Require(list && list->uiCount != 0, 4)
        .Require(list && list->pItems, 5)
        .Require(FirstConfigId(list) <= LastConfigId, 2)
        .Require(FirstConfigId(list) != QUV_RT_CFG_FACTORY_DEFAULTS, 3)
        .Find(hVCI)
        .Forward(&CVCIModule::GetConfigItems, list);
}

UNUM32 CVCIManager::SetConfigItems(UNUM32 hVCI, QUV_RT_CONFIG_ITEM_LIST* list)
{
    return CRequest(*this, "SetConfigItems")
        .Require(list != nullptr)
        .Require(list && list->uiCount != 0, 3)
        .Require(list && list->pItems, 4)
        .Require(FirstConfigId(list) <= LastConfigId, 2)
        .Find(hVCI)
        .Forward(&CVCIModule::SetConfigItems, list);
}

UNUM32 CVCIManager::GetLogging(UNUM32 hVCI, UNUM32* puiLogging)
{
    CRequest request(*this, "GetLogging");
    if (const UNUM32 failure = request.Require(puiLogging != nullptr).GetFailure())
        return failure;

    *puiLogging = 0;
    if (hVCI != QUV_RT_SYSTEM_HANDLE)
        return request.Find(hVCI).Forward(&CVCIModule::GetLogging, puiLogging);
    return request.Run([&] {
        if (IsLibraryLogOn())
            *puiLogging = LogCategory::ClientRuntime;
        return 0;
    });
}

UNUM32 CVCIManager::SetLogging(UNUM32 hVCI, UNUM32 uiLogging)
{
    CRequest request(*this, "SetLogging");
    if (hVCI != QUV_RT_SYSTEM_HANDLE)
        return request.Find(hVCI).Forward(&CVCIModule::SetLogging, uiLogging);
    return request.Require((uiLogging & ~LogCategory::ClientRuntime) == 0).Run([&] {
        SwitchLibraryLog(uiLogging != 0);
        return 0;
    });
}

UNUM32 CVCIManager::GetLogFiles(UNUM32 hVCI)
{
    CRequest request(*this, "GetLogFiles");
    if (hVCI == QUV_RT_SYSTEM_HANDLE)
        return request.Run([] { return 0; }); // the library's own files are already where the caller is
    return request.Find(hVCI).Forward(&CVCIModule::GetLogFiles);
}

UNUM32 CVCIManager::RunSelfTest(UNUM32 hVCI, UNUM32* size, UNUM8* results)
{
    return CRequest(*this, "RunSelfTest")
        .Require(size && results)
        .Find(hVCI)
        .Forward(&CVCIModule::RunSelfTest, size, results);
}

UNUM32 CVCIManager::GetAppsPC(UNUM32& size, QUV_RT_APP_PC_ITEM_LIST* list)
{
    CRequest request(*this, "GetAppsPC");
    return request.Require(list || size == 0).Run([&] { return CDeviceMgr::GetAppsPC(size, list); });
}

UNUM32 CVCIManager::GetAppsVCI(UNUM32 hVCI, UNUM32 serialNumber, UNUM32 selector, UNUM32& size,
                               QUV_RT_APP_VCI_ITEM_LIST* list)
{
    CRequest request(*this, "GetAppsVCI");
    request.Require(hVCI != QUV_RT_SYSTEM_HANDLE || serialNumber != 0).Require(list || size == 0, 2);
    if (hVCI == QUV_RT_SYSTEM_HANDLE)
        return request.Run([&] { return CDeviceMgr::GetAppsVCI(serialNumber, selector, size, list); });
    return request.Find(hVCI).Forward(&CVCIModule::GetAppsVCI, selector, size, list);
}

UNUM32 CVCIManager::InstallVCIApp(UNUM32 hVCI, const char* path, QUV_RT_APP_STATUS& status, UNUM32& hInstall)
{
    return CRequest(*this, "InstallVCIApp").Require(path != nullptr).Find(hVCI).Forward([&](CVCIModule& module) {
        LogInstallation();
        return module.InstallVCIApp(path, status, hInstall);
    });
}

UNUM32 CVCIManager::UninstallVCIApp(UNUM32 hVCI, const char* name, QUV_RT_APP_STATUS& status, UNUM32& hInstall)
{
    return CRequest(*this, "UninstallVCIApp").Find(hVCI).Forward([&](CVCIModule& module) {
        LogInstallation();
        return module.UninstallVCIApp(name, status, hInstall);
    });
}

UNUM32 CVCIManager::InstallGetStatus(UNUM32 hVCI, UNUM32 hInstall, QUV_RT_APP_STATUS& status)
{
    return CRequest(*this, "InstallGetStatus").Find(hVCI).Forward(&CVCIModule::InstallGetStatus, hInstall, status);
}

UNUM32 CVCIManager::UpdateSystemFirmware(UNUM32 hVCI, QUV_RT_APP_STATUS& status, UNUM32& hInstall)
{
    return CRequest(*this, "UpdateSystemFirmware").Find(hVCI).Forward([&](CVCIModule& module) {
        LogInstallation();
        return module.UpdateSystemFirmware(status, hInstall);
    });
}

UNUM32 CVCIManager::CtlApp(UNUM32 hVCI, UNUM32 app, UNUM32 uiAppControl)
{
    return CRequest(*this, "CtlApp")
        .Find(hVCI)
        .Require(IsAppSetting(uiAppControl))
        .Forward(&CVCIModule::CtlApp, app, uiAppControl);
}

UNUM32 CVCIManager::SetCfgApp(UNUM32 hVCI, UNUM32 app, UNUM32 uiAppCfg)
{
    return CRequest(*this, "SetCfgApp")
        .Find(hVCI)
        .Require(IsAppSetting(uiAppCfg))
        .Forward(&CVCIModule::SetCfgApp, app, uiAppCfg);
}

UNUM32 CVCIManager::GetCfgApp(UNUM32 hVCI, UNUM32 app, UNUM32& uiAppCfg)
{
    return CRequest(*this, "GetCfgApp").Find(hVCI).Forward(&CVCIModule::GetCfgApp, app, uiAppCfg);
}

UNUM32 CVCIManager::GetAutoWifoInfo(UNUM32* /*count*/, QUV_RT_ADAPT_INFO_LIST* /*list*/, bool* /*flag1*/,
                                    bool* /*flag2*/, bool* /*flag3*/)
{
    return RefuseWifiRequest(CRequest(*this, "GetAutoWifoInfo"), HasPointToPointWifi());
}

UNUM32 CVCIManager::GetPassphrase(UNUM32 /*serialNumber*/, char (* /*passphrase*/)[256])
{
    return RefuseWifiRequest(CRequest(*this, "GetPassphrase"), HasPointToPointWifi());
}

UNUM32 CVCIManager::EnableManualScan(bool /*enable*/)
{
    return RefuseWifiRequest(CRequest(*this, "EnableManualScan"), HasPointToPointWifi());
}

UNUM32 CVCIManager::EnableAutoWifi(bool /*enable*/)
{
    const bool hasFeature = HasPointToPointWifi() || CProductConfig::GetProductConfig()->m_bAdvPointToPointWifiAp;
    return RefuseWifiRequest(CRequest(*this, "EnableAutoWifi"), hasFeature);
}

UNUM32 CVCIManager::GetAccessPointState(UNUM32 hVCI, UNUM32 serialNumber, QUV_RT_AP_STATE_ITEM& state)
{
    CRequest request(*this, "GetAccessPointState");
    if (hVCI != QUV_RT_SYSTEM_HANDLE)
        return request.Find(hVCI).Forward(&CVCIModule::GetAccessPointState, state);
    return request.Require(serialNumber != 0).Run([&] { return CDeviceMgr::GetAccessPointState(serialNumber, state); });
}

UNUM32 CVCIManager::GetAccessPointList(UNUM32 hVCI, UNUM32& size, QUV_RT_AP_ITEM_LIST* list)
{
    return CRequest(*this, "GetAccessPointList").Find(hVCI).Forward(&CVCIModule::GetAccessPointList, size, list);
}
