/* Binds the runtime management library libqorn-vci-rt-p at run time. Exported by libqorn4j32. C++ only. */
#ifndef QORN_QUV_RT_LOADER_H
#define QORN_QUV_RT_LOADER_H

#include "qorn/RuntimeApi.h"
#include "qorn/Types.h"

/* The table of functions is one for the whole process and has no lock. QuvRtGetErrorInfo and QuvRtTempSetThresholds
 * are not in it. */
class QORN_EXPORT CQuvRtLoader
{
public:
    virtual ~CQuvRtLoader();

    static CQuvRtLoader* GetQuvRtLoader();

    /* True when all functions were found. A library that lacks one stays open. */
    static bool LoadAPI(const char* path);
    /* Returns the result of dlclose, or 0 when nothing is open. The functions keep their values, but must no longer be
     * called. */
    static int UnloadAPI();

    static void* m_hQuvRt;

    static decltype(&::QuvRtConstruct) m_fnQuvRtConstruct;
    static decltype(&::QuvRtConfigureUsbInterface) m_fnQuvRtConfigureUsbInterface;
    static decltype(&::QuvRtConfigureWifiInterface) m_fnQuvRtConfigureWifiInterface;
    static decltype(&::QuvRtDestruct) m_fnQuvRtDestruct;
    static decltype(&::QuvRtGetModuleIds) m_fnQuvRtGetModuleIds;
    static decltype(&::QuvRtGetModuleInfo) m_fnQuvRtGetModuleInfo;
    static decltype(&::QuvRtSetEventCallback) m_fnQuvRtSetEventCallback;
    static decltype(&::QuvRtGetEventCallback) m_fnQuvRtGetEventCallback;
    static decltype(&::QuvRtConnect) m_fnQuvRtConnect;
    static decltype(&::QuvRtDisconnect) m_fnQuvRtDisconnect;
    static decltype(&::QuvRtGetVersionInformation) m_fnQuvRtGetVersion;
    static decltype(&::QuvRtSetLED) m_fnQuvRtSetLed;
    static decltype(&::QuvRtGetLED) m_fnQuvRtGetLed;
    static decltype(&::QuvRtSetAudio) m_fnQuvRtSetAudio;
    static decltype(&::QuvRtGetAudio) m_fnQuvRtGetAudio;
    static decltype(&::QuvRtPwrSuspend) m_fnQuvRtPwrSuspend;
    static decltype(&::QuvRtPwrShutdown) m_fnQuvRtPwrShutdown;
    static decltype(&::QuvRtGetA2D) m_fnQuvRtGetA2D;
    static decltype(&::QuvRtGetDlcPinVoltages) m_fnQuvRtGetDlcPinVoltages;
    static decltype(&::QuvRtConfigureA2DStreaming) m_fnQuvRtConfigureA2DStreaming;
    static decltype(&::QuvRtGetA2DStream) m_fnQuvRtGetA2DStream;
    static decltype(&::QuvRtSetVpp) m_fnQuvRtSetVpp;
    static decltype(&::QuvRtGetVpp) m_fnQuvRtGetVpp;
    static decltype(&::QuvRtGetConfigItems) m_fnQuvRtGetConfigItems;
    static decltype(&::QuvRtSetConfigItems) m_fnQuvRtSetConfigItems;
    static decltype(&::QuvRtStoreClientInfoFile) m_fnQuvRtStoreClientInfoFile;
    static decltype(&::QuvRtStoreClientInfo) m_fnQuvRtStoreClientInfo;
    static decltype(&::QuvRtGetClientInfoList) m_fnQuvRtGetClientInfoList;
    static decltype(&::QuvRtDeleteClientInfo) m_fnQuvRtDeleteClientInfo;
    static decltype(&::QuvRtGetClientInfo) m_fnQuvRtGetClientInfo;
    static decltype(&::QuvRtGetAvailableClientSpace) m_fnQuvRtGetAvailableClientSpace;
    static decltype(&::QuvRtGetClientAccessStatus) m_fnQuvRtGetClientAccessStatus;
    static decltype(&::QuvRtCancelClientInfoItem) m_fnQuvRtCancelClientInfoItem;
    static decltype(&::QuvRtGetClientInfoFile) m_fnQuvRtGetClientInfoFile;
    static decltype(&::QuvRtGetAppsPC) m_fnQuvRtGetAppsPC;
    static decltype(&::QuvRtGetAppsVCI) m_fnQuvRtGetAppsVCI;
    static decltype(&::QuvRtGetCfgApp) m_fnQuvRtGetCfgApp;
    static decltype(&::QuvRtSetCfgApp) m_fnQuvRtSetCfgApp;
    static decltype(&::QuvRtCtlApp) m_fnQuvRtCtlApp;
    static decltype(&::QuvRtUpdateSystemFirmware) m_fnQuvRtUpdateSystemFirmware;
    static decltype(&::QuvRtInstallGetStatus) m_fnQuvRtInstallGetStatus;
    static decltype(&::QuvRtInstallVCIApp) m_fnQuvRtInstallVCIApp;
    static decltype(&::QuvRtUninstallVCIApp) m_fnQuvRtUninstallVCIApp;
    static decltype(&::QuvRtGetAccessPointList) m_fnQuvRtGetAccessPointList;
    static decltype(&::QuvRtGetAccessPointState) m_fnQuvRtGetAccessPointState;
    static decltype(&::QuvRtGetConStatus) m_fnMirvGetConStatus;
    static decltype(&::QuvRtGetTimestamp) m_fnQuvRtGetTimestamp;
    static decltype(&::QuvRtPendantSetLeds) m_fnQuvRtPendantSetLeds;
    static decltype(&::QuvRtPendantGetLeds) m_fnQuvRtPendantGetLeds;
    static decltype(&::QuvRtPendantSetSegDisp) m_fnQuvRtPendantSetSegDisp;
    static decltype(&::QuvRtPendantGetSegDisp) m_fnQuvRtPendantGetSegDisp;
    static decltype(&::QuvRtPendantSetAudio) m_fnQuvRtPendantSetAudio;
    static decltype(&::QuvRtPendantGetAudio) m_fnQuvRtPendantGetAudio;
    static decltype(&::QuvRtPendantReprogram) m_fnQuvRtPendantRepro;
    static decltype(&::QuvRtTempGetThresholds) m_fnQuvRtTempGetThreshold;
    static decltype(&::QuvRtSetLogging) m_fnQuvRtSetLogging;
    static decltype(&::QuvRtGetLogging) m_fnQuvRtGetLogging;
    static decltype(&::QuvRtGetLogFiles) m_fnQuvRtGetLogFile;
    static decltype(&::QuvRtEnableAutoWifi) m_fnQuvRtEnableAutoWifi;
    static decltype(&::QuvRtEnableManualScan) m_fnQuvRtEnableManualScan;
    static decltype(&::QuvRtGetPassphrase) m_fnQuvRtGetPassphrase;
    static decltype(&::QuvRtGetAutoWifoInfo) m_fnQuvRtGetAutoWifoInfo;
    static decltype(&::QuvRtRunSelfTest) m_fnQuvRtRunSelfTest;
    static decltype(&::QuvRtLog) m_fnQuvRtLog;
};

#endif
