#include "qorn/QuvRtLoader.h"

#include "common/core/ProcessObject.h"
#include "j2534/loaders/Binding.h"

void* CQuvRtLoader::m_hQuvRt = nullptr;

decltype(&::QuvRtConstruct) CQuvRtLoader::m_fnQuvRtConstruct = nullptr;
decltype(&::QuvRtConfigureUsbInterface) CQuvRtLoader::m_fnQuvRtConfigureUsbInterface = nullptr;
decltype(&::QuvRtConfigureWifiInterface) CQuvRtLoader::m_fnQuvRtConfigureWifiInterface = nullptr;
decltype(&::QuvRtDestruct) CQuvRtLoader::m_fnQuvRtDestruct = nullptr;
decltype(&::QuvRtGetModuleIds) CQuvRtLoader::m_fnQuvRtGetModuleIds = nullptr;
decltype(&::QuvRtGetModuleInfo) CQuvRtLoader::m_fnQuvRtGetModuleInfo = nullptr;
decltype(&::QuvRtSetEventCallback) CQuvRtLoader::m_fnQuvRtSetEventCallback = nullptr;
decltype(&::QuvRtGetEventCallback) CQuvRtLoader::m_fnQuvRtGetEventCallback = nullptr;
decltype(&::QuvRtConnect) CQuvRtLoader::m_fnQuvRtConnect = nullptr;
decltype(&::QuvRtDisconnect) CQuvRtLoader::m_fnQuvRtDisconnect = nullptr;
decltype(&::QuvRtGetVersionInformation) CQuvRtLoader::m_fnQuvRtGetVersion = nullptr;
decltype(&::QuvRtSetLED) CQuvRtLoader::m_fnQuvRtSetLed = nullptr;
decltype(&::QuvRtGetLED) CQuvRtLoader::m_fnQuvRtGetLed = nullptr;
decltype(&::QuvRtSetAudio) CQuvRtLoader::m_fnQuvRtSetAudio = nullptr;
decltype(&::QuvRtGetAudio) CQuvRtLoader::m_fnQuvRtGetAudio = nullptr;
decltype(&::QuvRtPwrSuspend) CQuvRtLoader::m_fnQuvRtPwrSuspend = nullptr;
decltype(&::QuvRtPwrShutdown) CQuvRtLoader::m_fnQuvRtPwrShutdown = nullptr;
decltype(&::QuvRtGetA2D) CQuvRtLoader::m_fnQuvRtGetA2D = nullptr;
decltype(&::QuvRtGetDlcPinVoltages) CQuvRtLoader::m_fnQuvRtGetDlcPinVoltages = nullptr;
decltype(&::QuvRtConfigureA2DStreaming) CQuvRtLoader::m_fnQuvRtConfigureA2DStreaming = nullptr;
decltype(&::QuvRtGetA2DStream) CQuvRtLoader::m_fnQuvRtGetA2DStream = nullptr;
decltype(&::QuvRtSetVpp) CQuvRtLoader::m_fnQuvRtSetVpp = nullptr;
decltype(&::QuvRtGetVpp) CQuvRtLoader::m_fnQuvRtGetVpp = nullptr;
decltype(&::QuvRtGetConfigItems) CQuvRtLoader::m_fnQuvRtGetConfigItems = nullptr;
decltype(&::QuvRtSetConfigItems) CQuvRtLoader::m_fnQuvRtSetConfigItems = nullptr;
decltype(&::QuvRtStoreClientInfoFile) CQuvRtLoader::m_fnQuvRtStoreClientInfoFile = nullptr;
decltype(&::QuvRtStoreClientInfo) CQuvRtLoader::m_fnQuvRtStoreClientInfo = nullptr;
decltype(&::QuvRtGetClientInfoList) CQuvRtLoader::m_fnQuvRtGetClientInfoList = nullptr;
decltype(&::QuvRtDeleteClientInfo) CQuvRtLoader::m_fnQuvRtDeleteClientInfo = nullptr;
decltype(&::QuvRtGetClientInfo) CQuvRtLoader::m_fnQuvRtGetClientInfo = nullptr;
decltype(&::QuvRtGetAvailableClientSpace) CQuvRtLoader::m_fnQuvRtGetAvailableClientSpace = nullptr;
decltype(&::QuvRtGetClientAccessStatus) CQuvRtLoader::m_fnQuvRtGetClientAccessStatus = nullptr;
decltype(&::QuvRtCancelClientInfoItem) CQuvRtLoader::m_fnQuvRtCancelClientInfoItem = nullptr;
decltype(&::QuvRtGetClientInfoFile) CQuvRtLoader::m_fnQuvRtGetClientInfoFile = nullptr;
decltype(&::QuvRtGetAppsPC) CQuvRtLoader::m_fnQuvRtGetAppsPC = nullptr;
decltype(&::QuvRtGetAppsVCI) CQuvRtLoader::m_fnQuvRtGetAppsVCI = nullptr;
decltype(&::QuvRtGetCfgApp) CQuvRtLoader::m_fnQuvRtGetCfgApp = nullptr;
decltype(&::QuvRtSetCfgApp) CQuvRtLoader::m_fnQuvRtSetCfgApp = nullptr;
decltype(&::QuvRtCtlApp) CQuvRtLoader::m_fnQuvRtCtlApp = nullptr;
decltype(&::QuvRtUpdateSystemFirmware) CQuvRtLoader::m_fnQuvRtUpdateSystemFirmware = nullptr;
decltype(&::QuvRtInstallGetStatus) CQuvRtLoader::m_fnQuvRtInstallGetStatus = nullptr;
decltype(&::QuvRtInstallVCIApp) CQuvRtLoader::m_fnQuvRtInstallVCIApp = nullptr;
decltype(&::QuvRtUninstallVCIApp) CQuvRtLoader::m_fnQuvRtUninstallVCIApp = nullptr;
decltype(&::QuvRtGetAccessPointList) CQuvRtLoader::m_fnQuvRtGetAccessPointList = nullptr;
decltype(&::QuvRtGetAccessPointState) CQuvRtLoader::m_fnQuvRtGetAccessPointState = nullptr;
decltype(&::QuvRtGetConStatus) CQuvRtLoader::m_fnMirvGetConStatus = nullptr;
decltype(&::QuvRtGetTimestamp) CQuvRtLoader::m_fnQuvRtGetTimestamp = nullptr;
decltype(&::QuvRtPendantSetLeds) CQuvRtLoader::m_fnQuvRtPendantSetLeds = nullptr;
decltype(&::QuvRtPendantGetLeds) CQuvRtLoader::m_fnQuvRtPendantGetLeds = nullptr;
decltype(&::QuvRtPendantSetSegDisp) CQuvRtLoader::m_fnQuvRtPendantSetSegDisp = nullptr;
decltype(&::QuvRtPendantGetSegDisp) CQuvRtLoader::m_fnQuvRtPendantGetSegDisp = nullptr;
decltype(&::QuvRtPendantSetAudio) CQuvRtLoader::m_fnQuvRtPendantSetAudio = nullptr;
decltype(&::QuvRtPendantGetAudio) CQuvRtLoader::m_fnQuvRtPendantGetAudio = nullptr;
decltype(&::QuvRtPendantReprogram) CQuvRtLoader::m_fnQuvRtPendantRepro = nullptr;
decltype(&::QuvRtTempGetThresholds) CQuvRtLoader::m_fnQuvRtTempGetThreshold = nullptr;
decltype(&::QuvRtSetLogging) CQuvRtLoader::m_fnQuvRtSetLogging = nullptr;
decltype(&::QuvRtGetLogging) CQuvRtLoader::m_fnQuvRtGetLogging = nullptr;
decltype(&::QuvRtGetLogFiles) CQuvRtLoader::m_fnQuvRtGetLogFile = nullptr;
decltype(&::QuvRtEnableAutoWifi) CQuvRtLoader::m_fnQuvRtEnableAutoWifi = nullptr;
decltype(&::QuvRtEnableManualScan) CQuvRtLoader::m_fnQuvRtEnableManualScan = nullptr;
decltype(&::QuvRtGetPassphrase) CQuvRtLoader::m_fnQuvRtGetPassphrase = nullptr;
decltype(&::QuvRtGetAutoWifoInfo) CQuvRtLoader::m_fnQuvRtGetAutoWifoInfo = nullptr;
decltype(&::QuvRtRunSelfTest) CQuvRtLoader::m_fnQuvRtRunSelfTest = nullptr;
decltype(&::QuvRtLog) CQuvRtLoader::m_fnQuvRtLog = nullptr;

CQuvRtLoader::~CQuvRtLoader() = default;

CQuvRtLoader* CQuvRtLoader::GetQuvRtLoader()
{
    static CProcessObject<CQuvRtLoader> loader;
    return loader.Get();
}

bool CQuvRtLoader::LoadAPI(const char* path)
{
    m_hQuvRt = dlopen(path, RTLD_LAZY);
    if (m_hQuvRt == nullptr)
        return false;

    bool complete = true;
    complete &= Bind(m_hQuvRt, "QuvRtConstruct", m_fnQuvRtConstruct);
    complete &= Bind(m_hQuvRt, "QuvRtConfigureUsbInterface", m_fnQuvRtConfigureUsbInterface);
    complete &= Bind(m_hQuvRt, "QuvRtConfigureWifiInterface", m_fnQuvRtConfigureWifiInterface);
    complete &= Bind(m_hQuvRt, "QuvRtDestruct", m_fnQuvRtDestruct);
    complete &= Bind(m_hQuvRt, "QuvRtGetModuleIds", m_fnQuvRtGetModuleIds);
    complete &= Bind(m_hQuvRt, "QuvRtGetModuleInfo", m_fnQuvRtGetModuleInfo);
    complete &= Bind(m_hQuvRt, "QuvRtSetEventCallback", m_fnQuvRtSetEventCallback);
    complete &= Bind(m_hQuvRt, "QuvRtGetEventCallback", m_fnQuvRtGetEventCallback);
    complete &= Bind(m_hQuvRt, "QuvRtConnect", m_fnQuvRtConnect);
    complete &= Bind(m_hQuvRt, "QuvRtDisconnect", m_fnQuvRtDisconnect);
    complete &= Bind(m_hQuvRt, "QuvRtGetVersionInformation", m_fnQuvRtGetVersion);
    complete &= Bind(m_hQuvRt, "QuvRtSetLED", m_fnQuvRtSetLed);
    complete &= Bind(m_hQuvRt, "QuvRtGetLED", m_fnQuvRtGetLed);
    complete &= Bind(m_hQuvRt, "QuvRtSetAudio", m_fnQuvRtSetAudio);
    complete &= Bind(m_hQuvRt, "QuvRtGetAudio", m_fnQuvRtGetAudio);
    complete &= Bind(m_hQuvRt, "QuvRtPwrSuspend", m_fnQuvRtPwrSuspend);
    complete &= Bind(m_hQuvRt, "QuvRtPwrShutdown", m_fnQuvRtPwrShutdown);
    complete &= Bind(m_hQuvRt, "QuvRtGetA2D", m_fnQuvRtGetA2D);
    complete &= Bind(m_hQuvRt, "QuvRtGetDlcPinVoltages", m_fnQuvRtGetDlcPinVoltages);
    complete &= Bind(m_hQuvRt, "QuvRtConfigureA2DStreaming", m_fnQuvRtConfigureA2DStreaming);
    complete &= Bind(m_hQuvRt, "QuvRtGetA2DStream", m_fnQuvRtGetA2DStream);
    complete &= Bind(m_hQuvRt, "QuvRtSetVpp", m_fnQuvRtSetVpp);
    complete &= Bind(m_hQuvRt, "QuvRtGetVpp", m_fnQuvRtGetVpp);
    complete &= Bind(m_hQuvRt, "QuvRtGetConfigItems", m_fnQuvRtGetConfigItems);
    complete &= Bind(m_hQuvRt, "QuvRtSetConfigItems", m_fnQuvRtSetConfigItems);
    complete &= Bind(m_hQuvRt, "QuvRtStoreClientInfoFile", m_fnQuvRtStoreClientInfoFile);
    complete &= Bind(m_hQuvRt, "QuvRtStoreClientInfo", m_fnQuvRtStoreClientInfo);
    complete &= Bind(m_hQuvRt, "QuvRtGetClientInfoList", m_fnQuvRtGetClientInfoList);
    complete &= Bind(m_hQuvRt, "QuvRtDeleteClientInfo", m_fnQuvRtDeleteClientInfo);
    complete &= Bind(m_hQuvRt, "QuvRtGetClientInfo", m_fnQuvRtGetClientInfo);
    complete &= Bind(m_hQuvRt, "QuvRtGetAvailableClientSpace", m_fnQuvRtGetAvailableClientSpace);
    complete &= Bind(m_hQuvRt, "QuvRtGetClientAccessStatus", m_fnQuvRtGetClientAccessStatus);
    complete &= Bind(m_hQuvRt, "QuvRtCancelClientInfoItem", m_fnQuvRtCancelClientInfoItem);
    complete &= Bind(m_hQuvRt, "QuvRtGetClientInfoFile", m_fnQuvRtGetClientInfoFile);
    complete &= Bind(m_hQuvRt, "QuvRtGetAppsPC", m_fnQuvRtGetAppsPC);
    complete &= Bind(m_hQuvRt, "QuvRtGetAppsVCI", m_fnQuvRtGetAppsVCI);
    complete &= Bind(m_hQuvRt, "QuvRtGetCfgApp", m_fnQuvRtGetCfgApp);
    complete &= Bind(m_hQuvRt, "QuvRtSetCfgApp", m_fnQuvRtSetCfgApp);
    complete &= Bind(m_hQuvRt, "QuvRtCtlApp", m_fnQuvRtCtlApp);
    complete &= Bind(m_hQuvRt, "QuvRtUpdateSystemFirmware", m_fnQuvRtUpdateSystemFirmware);
    complete &= Bind(m_hQuvRt, "QuvRtInstallGetStatus", m_fnQuvRtInstallGetStatus);
    complete &= Bind(m_hQuvRt, "QuvRtInstallVCIApp", m_fnQuvRtInstallVCIApp);
    complete &= Bind(m_hQuvRt, "QuvRtUninstallVCIApp", m_fnQuvRtUninstallVCIApp);
    complete &= Bind(m_hQuvRt, "QuvRtGetAccessPointList", m_fnQuvRtGetAccessPointList);
    complete &= Bind(m_hQuvRt, "QuvRtGetAccessPointState", m_fnQuvRtGetAccessPointState);
    complete &= Bind(m_hQuvRt, "QuvRtGetConStatus", m_fnMirvGetConStatus);
    complete &= Bind(m_hQuvRt, "QuvRtGetTimestamp", m_fnQuvRtGetTimestamp);
    complete &= Bind(m_hQuvRt, "QuvRtPendantSetLeds", m_fnQuvRtPendantSetLeds);
    complete &= Bind(m_hQuvRt, "QuvRtPendantGetLeds", m_fnQuvRtPendantGetLeds);
    complete &= Bind(m_hQuvRt, "QuvRtPendantSetSegDisp", m_fnQuvRtPendantSetSegDisp);
    complete &= Bind(m_hQuvRt, "QuvRtPendantGetSegDisp", m_fnQuvRtPendantGetSegDisp);
    complete &= Bind(m_hQuvRt, "QuvRtPendantSetAudio", m_fnQuvRtPendantSetAudio);
    complete &= Bind(m_hQuvRt, "QuvRtPendantGetAudio", m_fnQuvRtPendantGetAudio);
    complete &= Bind(m_hQuvRt, "QuvRtPendantReprogram", m_fnQuvRtPendantRepro);
    complete &= Bind(m_hQuvRt, "QuvRtTempGetThresholds", m_fnQuvRtTempGetThreshold);
    complete &= Bind(m_hQuvRt, "QuvRtSetLogging", m_fnQuvRtSetLogging);
    complete &= Bind(m_hQuvRt, "QuvRtGetLogging", m_fnQuvRtGetLogging);
    complete &= Bind(m_hQuvRt, "QuvRtGetLogFiles", m_fnQuvRtGetLogFile);
    complete &= Bind(m_hQuvRt, "QuvRtEnableAutoWifi", m_fnQuvRtEnableAutoWifi);
    complete &= Bind(m_hQuvRt, "QuvRtEnableManualScan", m_fnQuvRtEnableManualScan);
    complete &= Bind(m_hQuvRt, "QuvRtGetPassphrase", m_fnQuvRtGetPassphrase);
    complete &= Bind(m_hQuvRt, "QuvRtGetAutoWifoInfo", m_fnQuvRtGetAutoWifoInfo);
    complete &= Bind(m_hQuvRt, "QuvRtRunSelfTest", m_fnQuvRtRunSelfTest);
    complete &= Bind(m_hQuvRt, "QuvRtLog", m_fnQuvRtLog);
    return complete;
}

int CQuvRtLoader::UnloadAPI()
{
    return CloseLibrary(m_hQuvRt);
}
