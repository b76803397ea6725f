#include "qorn/MIRVAPILoader.h"

#include "common/core/ProcessObject.h"
#include "j2534/loaders/Binding.h"

void* CMIRVAPILoader::m_hMIRVAPI = nullptr;

decltype(&::VCIAPIConstruct) CMIRVAPILoader::m_fnVCIAPIConstruct = nullptr;
decltype(&::VCIAPIDestruct) CMIRVAPILoader::m_fnVCIAPIDestruct = nullptr;
decltype(&::VCIConnect) CMIRVAPILoader::m_fnVCIConnect = nullptr;
decltype(&::VCIConnectIP) CMIRVAPILoader::m_fnVCIConnectIP = nullptr;
decltype(&::VCIRegisterEventCallback) CMIRVAPILoader::m_fnVCIRegisterEventCallback = nullptr;
decltype(&::VCIDisconnect) CMIRVAPILoader::m_fnVCIDisconnect = nullptr;
decltype(&::VCISetLogServer) CMIRVAPILoader::m_fnVCISetLogServer = nullptr;
decltype(&::VCIGetVersionInformation) CMIRVAPILoader::m_fnVCIGetVersion = nullptr;
decltype(&::VCISetLED) CMIRVAPILoader::m_fnVCISetLED = nullptr;
decltype(&::VCIGetLED) CMIRVAPILoader::m_fnVCIGetLED = nullptr;
decltype(&::VCISetAudio) CMIRVAPILoader::m_fnVCISetAudio = nullptr;
decltype(&::VCIGetAudio) CMIRVAPILoader::m_fnVCIGetAudio = nullptr;
decltype(&::VCIGetConfigItems) CMIRVAPILoader::m_fnVCIGetConfig = nullptr;
decltype(&::VCISetConfigItems) CMIRVAPILoader::m_fnVCISetConfig = nullptr;
decltype(&::VCIFirmwareUpdate) CMIRVAPILoader::m_fnVCIFirmwareUpdate = nullptr;
decltype(&::VCIGetA2D) CMIRVAPILoader::m_fnVCIGetA2D = nullptr;
decltype(&::VCIGetModuleIds) CMIRVAPILoader::m_fnVCIGetModuleIds = nullptr;
decltype(&::VCIGetModuleInfo) CMIRVAPILoader::m_fnVCIGetModuleInfo = nullptr;
decltype(&::VCISetVpp) CMIRVAPILoader::m_fnVCISetVpp = nullptr;
decltype(&::VCIGetVpp) CMIRVAPILoader::m_fnVCIGetVpp = nullptr;
decltype(&::VCIShutdown) CMIRVAPILoader::m_fnVCIShutdown = nullptr;
decltype(&::VCIAddRemoteIdentServer) CMIRVAPILoader::m_fnVCIAddRemoteIdentServer = nullptr;
decltype(&::VCIRemoveRemoteIdentServer) CMIRVAPILoader::m_fnVCIRemoveRemoteIdentServer = nullptr;
decltype(&::VCIConnectRemoteIdentServer) CMIRVAPILoader::m_fnVCIConnectRemoteIdentServer = nullptr;
decltype(&::VCIDisconnectRemoteIdentServer) CMIRVAPILoader::m_fnVCIDisconnectRemoteIdentServer = nullptr;
decltype(&::VCIGetRemoteIdentServerList) CMIRVAPILoader::m_fnVCIGetRemoteIdentServerList = nullptr;
decltype(&::VCIGetRemoteIdentLastError) CMIRVAPILoader::m_fnVCIGetRemoteIdentLastError = nullptr;
decltype(&::VCIBeginFirmwareUpdate) CMIRVAPILoader::m_fnVCIBeginFirmwareUpdate = nullptr;
decltype(&::VCIEndFirmwareUpdate) CMIRVAPILoader::m_fnVCIEndFirmwareUpdate = nullptr;
decltype(&::VCIGetWirelessInfo) CMIRVAPILoader::m_fnVCIGetWirelessInfo = nullptr;
decltype(&::VCIGetWirelessConnection) CMIRVAPILoader::m_fnVCIGetWirelessConnection = nullptr;
decltype(&::VCIStoreHostInfo) CMIRVAPILoader::m_fnVCIStoreHostInfo = nullptr;
decltype(&::VCIRetrieveHostInfo) CMIRVAPILoader::m_fnVCIRetrieveHostInfo = nullptr;
decltype(&::VCIDeleteHostInfo) CMIRVAPILoader::m_fnVCIDeleteHostInfo = nullptr;
decltype(&::VCIGetLogFile) CMIRVAPILoader::m_fnVCIGetLogFile = nullptr;
decltype(&::VCIGetValidApps) CMIRVAPILoader::m_fnVCIGetValidApps = nullptr;
decltype(&::VCIControlApp) CMIRVAPILoader::m_fnVCIControlApp = nullptr;
decltype(&::VCIRetrieveHostInfoList) CMIRVAPILoader::m_fnVCIRetrieveHostInfoList = nullptr;
decltype(&::VCIStartSelfTest) CMIRVAPILoader::m_fnVCIStartSelfTest = nullptr;
decltype(&::VCIGetSelfTestResults) CMIRVAPILoader::m_fnVCIGetSelfTestResults = nullptr;

CMIRVAPILoader::CMIRVAPILoader()
{
    m_mapVCIError = {
        QORN_NAMED(VCI_INVALID_VCI_HANDLE),     QORN_NAMED(VCI_INSUFFICIENT_ACCESS_RIGHTS),
        QORN_NAMED(VCI_INVALID_PARAMETER),      QORN_NAMED(VCI_ERROR_INTERNAL),
        QORN_NAMED(VCI_VCIAPI_NOT_CONSTRUCTED), QORN_NAMED(VCI_NO_RESPONSE_FROM_HOST),
        QORN_NAMED(VCI_DEVICE_IN_USE),          QORN_NAMED(VCI_INSUFFICIENT_BUFFER_SIZE),
        QORN_NAMED(VCI_INSUFFICIENT_MEMORY),
    };
}

CMIRVAPILoader::~CMIRVAPILoader() = default;

CMIRVAPILoader* CMIRVAPILoader::GetMIRVAPILoader()
{
    static CProcessObject<CMIRVAPILoader> loader;
    return loader.Get();
}

bool CMIRVAPILoader::LoadAPI(char* path)
{
    m_hMIRVAPI = OpenLibraryOrReport(path);
    if (!CPDUAPILoader::LoadAPI(m_hMIRVAPI))
        return false;

    bool complete = true;
    complete &= Bind(m_hMIRVAPI, "VCIAPIConstruct", m_fnVCIAPIConstruct);
    complete &= Bind(m_hMIRVAPI, "VCIAPIDestruct", m_fnVCIAPIDestruct);
    complete &= Bind(m_hMIRVAPI, "VCIConnect", m_fnVCIConnect);
    complete &= Bind(m_hMIRVAPI, "VCIConnectIP", m_fnVCIConnectIP);
    complete &= Bind(m_hMIRVAPI, "VCIRegisterEventCallback", m_fnVCIRegisterEventCallback);
    complete &= Bind(m_hMIRVAPI, "VCIDisconnect", m_fnVCIDisconnect);
    complete &= Bind(m_hMIRVAPI, "VCISetLogServer", m_fnVCISetLogServer);
    complete &= Bind(m_hMIRVAPI, "VCIGetVersionInformation", m_fnVCIGetVersion);
    complete &= Bind(m_hMIRVAPI, "VCISetLED", m_fnVCISetLED);
    complete &= Bind(m_hMIRVAPI, "VCIGetLED", m_fnVCIGetLED);
    complete &= Bind(m_hMIRVAPI, "VCISetAudio", m_fnVCISetAudio);
    complete &= Bind(m_hMIRVAPI, "VCIGetAudio", m_fnVCIGetAudio);
    complete &= Bind(m_hMIRVAPI, "VCIGetConfigItems", m_fnVCIGetConfig);
    complete &= Bind(m_hMIRVAPI, "VCISetConfigItems", m_fnVCISetConfig);
    complete &= Bind(m_hMIRVAPI, "VCIFirmwareUpdate", m_fnVCIFirmwareUpdate);
    complete &= Bind(m_hMIRVAPI, "VCIGetA2D", m_fnVCIGetA2D);
    complete &= Bind(m_hMIRVAPI, "VCIGetModuleIds", m_fnVCIGetModuleIds);
    complete &= Bind(m_hMIRVAPI, "VCIGetModuleInfo", m_fnVCIGetModuleInfo);
    complete &= Bind(m_hMIRVAPI, "VCISetVpp", m_fnVCISetVpp);
    complete &= Bind(m_hMIRVAPI, "VCIGetVpp", m_fnVCIGetVpp);
    complete &= Bind(m_hMIRVAPI, "VCIShutdown", m_fnVCIShutdown);
    complete &= Bind(m_hMIRVAPI, "VCIAddRemoteIdentServer", m_fnVCIAddRemoteIdentServer);
    complete &= Bind(m_hMIRVAPI, "VCIRemoveRemoteIdentServer", m_fnVCIRemoveRemoteIdentServer);
    complete &= Bind(m_hMIRVAPI, "VCIConnectRemoteIdentServer", m_fnVCIConnectRemoteIdentServer);
    complete &= Bind(m_hMIRVAPI, "VCIDisconnectRemoteIdentServer", m_fnVCIDisconnectRemoteIdentServer);
    complete &= Bind(m_hMIRVAPI, "VCIGetRemoteIdentServerList", m_fnVCIGetRemoteIdentServerList);
    complete &= Bind(m_hMIRVAPI, "VCIGetRemoteIdentLastError", m_fnVCIGetRemoteIdentLastError);
    complete &= Bind(m_hMIRVAPI, "VCIBeginFirmwareUpdate", m_fnVCIBeginFirmwareUpdate);
    complete &= Bind(m_hMIRVAPI, "VCIEndFirmwareUpdate", m_fnVCIEndFirmwareUpdate);
    complete &= Bind(m_hMIRVAPI, "VCIGetWirelessInfo", m_fnVCIGetWirelessInfo);
    complete &= Bind(m_hMIRVAPI, "VCIGetWirelessConnection", m_fnVCIGetWirelessConnection);
    complete &= Bind(m_hMIRVAPI, "VCIStoreHostInfo", m_fnVCIStoreHostInfo);
    complete &= Bind(m_hMIRVAPI, "VCIRetrieveHostInfo", m_fnVCIRetrieveHostInfo);
    complete &= Bind(m_hMIRVAPI, "VCIDeleteHostInfo", m_fnVCIDeleteHostInfo);
    complete &= Bind(m_hMIRVAPI, "VCIGetLogFile", m_fnVCIGetLogFile);
    complete &= Bind(m_hMIRVAPI, "VCIGetValidApps", m_fnVCIGetValidApps);
    complete &= Bind(m_hMIRVAPI, "VCIControlApp", m_fnVCIControlApp);
    complete &= Bind(m_hMIRVAPI, "VCIRetrieveHostInfoList", m_fnVCIRetrieveHostInfoList);
    complete &= Bind(m_hMIRVAPI, "VCIStartSelfTest", m_fnVCIStartSelfTest);
    complete &= Bind(m_hMIRVAPI, "VCIGetSelfTestResults", m_fnVCIGetSelfTestResults);
    return complete;
}

int CMIRVAPILoader::UnloadAPI()
{
    if (m_hMIRVAPI == nullptr)
        return 0;
    CPDUAPILoader::UnloadAPI();
    return CloseLibrary(m_hMIRVAPI);
}

std::string CMIRVAPILoader::GetError(int code) const
{
    return NameOf(m_mapVCIError, code);
}
