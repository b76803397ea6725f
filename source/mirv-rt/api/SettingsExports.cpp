// The exports for configuration, logging, self test, applications and Wi-Fi.
#include "qorn/RuntimeApi.h"

#include "common/core/Log.h"
#include "mirv-rt/api/Export.h"

UNUM32 QuvRtGetConfigItems(UNUM32 hVCI, QUV_RT_CONFIG_ITEM_LIST* pList)
{
    return CExport(__func__, hVCI).Forward(&CVCIManager::GetConfigItems, hVCI, pList);
}

UNUM32 QuvRtSetConfigItems(UNUM32 hVCI, QUV_RT_CONFIG_ITEM_LIST* pList)
{
    return CExport(__func__, hVCI).Forward(&CVCIManager::SetConfigItems, hVCI, pList);
}

UNUM32 QuvRtGetLogging(UNUM32 hVCI, UNUM32* pSetting)
{
    return CExport(__func__).WithoutTrace().Forward(&CVCIManager::GetLogging, hVCI, pSetting);
}

UNUM32 QuvRtSetLogging(UNUM32 hVCI, UNUM32 setting)
{
    return CExport(__func__).WithoutTrace().Forward(&CVCIManager::SetLogging, hVCI, setting);
}

UNUM32 QuvRtGetLogFiles(UNUM32 hVCI)
{
    return CExport(__func__).WithoutTrace().Forward(&CVCIManager::GetLogFiles, hVCI);
}

UNUM32 QuvRtRunSelfTest(UNUM32 hVCI, UNUM32* pSize, UNUM8* pResults)
{
    return CExport(__func__).WithoutTrace().Forward(&CVCIManager::RunSelfTest, hVCI, pSize, pResults);
}

UNUM32 QuvRtGetAppsPC(UNUM32* pSize, QUV_RT_APP_PC_ITEM_LIST* pList)
{
    return CExport(__func__).Needs(pSize).Forward(
        [&](CVCIManager& manager) { return manager.GetAppsPC(*pSize, pList); });
}

UNUM32 QuvRtGetAppsVCI(UNUM32 hVCI, UNUM32 serialNumber, UNUM32 selector, UNUM32* pSize,
                       QUV_RT_APP_VCI_ITEM_LIST* pList)
{
    return CExport(__func__, hVCI).Shows("uiSN = %d", serialNumber).Needs(pSize).Forward([&](CVCIManager& manager) {
        return manager.GetAppsVCI(hVCI, serialNumber, selector, *pSize, pList);
    });
}

UNUM32 QuvRtInstallVCIApp(UNUM32 hVCI, const char* pszPath, QUV_RT_APP_STATUS* pStatus, UNUM32* phInstall)
{
    return CExport(__func__, hVCI).Needs(pStatus, phInstall).Forward([&](CVCIManager& manager) {
        return manager.InstallVCIApp(hVCI, pszPath, *pStatus, *phInstall);
    });
}

UNUM32 QuvRtUninstallVCIApp(UNUM32 hVCI, const char* pszName, QUV_RT_APP_STATUS* pStatus, UNUM32* phInstall)
{
    return CExport(__func__, hVCI).Needs(pStatus, phInstall).Forward([&](CVCIManager& manager) {
        return manager.UninstallVCIApp(hVCI, pszName, *pStatus, *phInstall);
    });
}

UNUM32 QuvRtInstallGetStatus(UNUM32 hVCI, UNUM32 hInstall, QUV_RT_APP_STATUS* pStatus)
{
    CExport call(__func__, hVCI);
    return call.Needs(pStatus).Forward([&](CVCIManager& manager) {
        const UNUM32 result = manager.InstallGetStatus(hVCI, hInstall, *pStatus);
        call.Reports(
            "hVCI = 0x%08X, hInstall = 0x%08X, uiStatus = %d, iErrorNo = %d, uiCompNumber = %d, uiCompTimeout = %d",
            hVCI, hInstall, pStatus->uiStatus, pStatus->iErrorNo, pStatus->uiCompNumber, pStatus->uiCompTimeout);
        return result;
    });
}

UNUM32 QuvRtUpdateSystemFirmware(UNUM32 hVCI, QUV_RT_APP_STATUS* pStatus, UNUM32* phInstall)
{
    return CExport(__func__, hVCI).Needs(pStatus, phInstall).Forward([&](CVCIManager& manager) {
        return manager.UpdateSystemFirmware(hVCI, *pStatus, *phInstall);
    });
}

UNUM32 QuvRtGetCfgApp(UNUM32 hVCI, UNUM32 application, UNUM32* pAppCfg)
{
    return CExport(__func__, hVCI).Needs(pAppCfg).Forward([&](CVCIManager& manager) {
        const UNUM32 result = manager.GetCfgApp(hVCI, application, *pAppCfg);
        if (result == 0)
            LogInfo("QuvRtGetCfgApp uiAppCfg = %d", *pAppCfg);
        return result;
    });
}

UNUM32 QuvRtSetCfgApp(UNUM32 hVCI, UNUM32 application, UNUM32 appCfg)
{
    return CExport(__func__, hVCI)
        .Shows("uiAppCfg = %d", appCfg)
        .Forward(&CVCIManager::SetCfgApp, hVCI, application, appCfg);
}

UNUM32 QuvRtCtlApp(UNUM32 hVCI, UNUM32 application, UNUM32 appControl)
{
    return CExport(__func__, hVCI)
        .Shows("uiAppControl = %d", appControl)
        .Forward(&CVCIManager::CtlApp, hVCI, application, appControl);
}

UNUM32 QuvRtGetAutoWifoInfo(UNUM32* pCount, QUV_RT_ADAPT_INFO_LIST* pList, bool* pFlag1, bool* pFlag2, bool* pFlag3)
{
    return CExport(__func__).Needs(pCount).Forward(&CVCIManager::GetAutoWifoInfo, pCount, pList, pFlag1, pFlag2,
                                                   pFlag3);
}

UNUM32 QuvRtGetPassphrase(UNUM32 serialNumber, char (*pPassphrase)[256])
{
    return CExport(__func__)
        .Shows("uiSN = %d", serialNumber)
        .Forward(&CVCIManager::GetPassphrase, serialNumber, pPassphrase);
}

UNUM32 QuvRtEnableManualScan(bool enable)
{
    return CExport(__func__).Shows("bEnable = %d", enable).Forward(&CVCIManager::EnableManualScan, enable);
}

UNUM32 QuvRtEnableAutoWifi(bool enable)
{
    return CExport(__func__).Shows("bEnable = %d", enable).Forward(&CVCIManager::EnableAutoWifi, enable);
}

UNUM32 QuvRtGetAccessPointState(UNUM32 hVCI, UNUM32 serialNumber, QUV_RT_AP_STATE_ITEM* pState)
{
    return CExport(__func__, hVCI).Shows("uiSN = %d", serialNumber).Needs(pState).Forward([&](CVCIManager& manager) {
        return manager.GetAccessPointState(hVCI, serialNumber, *pState);
    });
}

UNUM32 QuvRtGetAccessPointList(UNUM32 hVCI, UNUM32* pSize, QUV_RT_AP_ITEM_LIST* pList)
{
    return CExport(__func__, hVCI).Needs(pSize).Forward([&](CVCIManager& manager) {
        return manager.GetAccessPointList(hVCI, *pSize, pList);
    });
}
