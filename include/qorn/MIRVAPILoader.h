/* Binds the D-PDU and VCI functions of libqorn-vci-pdu at run time. Exported by libqorn4j32. C++ only. */
#ifndef QORN_MIRV_API_LOADER_H
#define QORN_MIRV_API_LOADER_H

#include "qorn/PDUAPILoader.h"
#include "qorn/VCIApi.h"

#include <map>
#include <string>

/* The D-PDU functions go into the table of CPDUAPILoader, which the pass-thru functions use too: do not load or unload
 * while a pass-thru device is open. */
class QORN_EXPORT CMIRVAPILoader : public CPDUAPILoader
{
public:
    CMIRVAPILoader();
    ~CMIRVAPILoader() override;

    static CMIRVAPILoader* GetMIRVAPILoader();

    /* True when all functions were found. A library that cannot be opened is reported on standard output; one that
     * lacks a function stays open. If a D-PDU function is missing, no VCI function is bound. */
    static bool LoadAPI(char* path);
    /* If a library is open, closes it and the one of CPDUAPILoader and returns the result of dlclose; otherwise 0.
     * The functions keep their values, but must no longer be called. */
    static int UnloadAPI();

    /* The name of a VCI status, such as "VCI_DEVICE_IN_USE", or an empty text. */
    std::string GetError(int code) const;

    static void* m_hMIRVAPI;

    static decltype(&::VCIAPIConstruct) m_fnVCIAPIConstruct;
    static decltype(&::VCIAPIDestruct) m_fnVCIAPIDestruct;
    static decltype(&::VCIConnect) m_fnVCIConnect;
    static decltype(&::VCIConnectIP) m_fnVCIConnectIP;
    static decltype(&::VCIRegisterEventCallback) m_fnVCIRegisterEventCallback;
    static decltype(&::VCIDisconnect) m_fnVCIDisconnect;
    static decltype(&::VCISetLogServer) m_fnVCISetLogServer;
    static decltype(&::VCIGetVersionInformation) m_fnVCIGetVersion;
    static decltype(&::VCISetLED) m_fnVCISetLED;
    static decltype(&::VCIGetLED) m_fnVCIGetLED;
    static decltype(&::VCISetAudio) m_fnVCISetAudio;
    static decltype(&::VCIGetAudio) m_fnVCIGetAudio;
    static decltype(&::VCIGetConfigItems) m_fnVCIGetConfig;
    static decltype(&::VCISetConfigItems) m_fnVCISetConfig;
    static decltype(&::VCIFirmwareUpdate) m_fnVCIFirmwareUpdate;
    static decltype(&::VCIGetA2D) m_fnVCIGetA2D;
    static decltype(&::VCIGetModuleIds) m_fnVCIGetModuleIds;
    static decltype(&::VCIGetModuleInfo) m_fnVCIGetModuleInfo;
    static decltype(&::VCISetVpp) m_fnVCISetVpp;
    static decltype(&::VCIGetVpp) m_fnVCIGetVpp;
    static decltype(&::VCIShutdown) m_fnVCIShutdown;
    static decltype(&::VCIAddRemoteIdentServer) m_fnVCIAddRemoteIdentServer;
    static decltype(&::VCIRemoveRemoteIdentServer) m_fnVCIRemoveRemoteIdentServer;
    static decltype(&::VCIConnectRemoteIdentServer) m_fnVCIConnectRemoteIdentServer;
    static decltype(&::VCIDisconnectRemoteIdentServer) m_fnVCIDisconnectRemoteIdentServer;
    static decltype(&::VCIGetRemoteIdentServerList) m_fnVCIGetRemoteIdentServerList;
    static decltype(&::VCIGetRemoteIdentLastError) m_fnVCIGetRemoteIdentLastError;
    static decltype(&::VCIBeginFirmwareUpdate) m_fnVCIBeginFirmwareUpdate;
    static decltype(&::VCIEndFirmwareUpdate) m_fnVCIEndFirmwareUpdate;
    static decltype(&::VCIGetWirelessInfo) m_fnVCIGetWirelessInfo;
    static decltype(&::VCIGetWirelessConnection) m_fnVCIGetWirelessConnection;
    static decltype(&::VCIStoreHostInfo) m_fnVCIStoreHostInfo;
    static decltype(&::VCIRetrieveHostInfo) m_fnVCIRetrieveHostInfo;
    static decltype(&::VCIDeleteHostInfo) m_fnVCIDeleteHostInfo;
    static decltype(&::VCIGetLogFile) m_fnVCIGetLogFile;
    static decltype(&::VCIGetValidApps) m_fnVCIGetValidApps;
    static decltype(&::VCIControlApp) m_fnVCIControlApp;
    static decltype(&::VCIRetrieveHostInfoList) m_fnVCIRetrieveHostInfoList;
    static decltype(&::VCIStartSelfTest) m_fnVCIStartSelfTest;
    static decltype(&::VCIGetSelfTestResults) m_fnVCIGetSelfTestResults;

private:
    std::map<int, std::string> m_mapVCIError;
};

#endif
