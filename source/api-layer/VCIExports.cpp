// The exported functions of the VCI management API.

#include "qorn/VCIApi.h"

#include "api-layer/PDUManager.h"
#include "common/core/ExportGuard.h"

namespace
{

// Shared body of the exports. Arguments are passed on by value and unchecked, so null pointers and
// unknown handles reach CPDUManager as the application gave them. VCI_GENERAL_FAILURE is the
// failure result handed to GuardExport.
template <typename Method, typename... Args>
UNUM32 ForwardVCI(const char* name, Method method, Args... args)
{
    // The manager is fetched inside the lambda, so that this step runs under the guard as well as
    // the call itself.
    return GuardExport(name, UNUM32{VCI_GENERAL_FAILURE},
                       [&] { return std::invoke(method, CPDUManager::GetPDUManager(), args...); });
}

} // namespace

// The string is accepted but not passed on, so it has no effect.
UNUM32 VCIAPIConstruct(const char*)
{
    return ForwardVCI(__func__, &CPDUManager::VCIAPIConstruct);
}

UNUM32 VCIAPIDestruct()
{
    return ForwardVCI(__func__, &CPDUManager::VCIAPIDestruct);
}

// The callback goes before its tag here, while CVCI::VCIRegisterEventCallback takes the tag first.
UNUM32 VCIRegisterEventCallback(UNUM32 hVCI, VCI_EVENT_CALLBACK callback, void* pTag)
{
    return ForwardVCI(__func__, &CPDUManager::VCIRegisterEventCallback, hVCI, callback, pTag);
}

// The first number is ignored, so it does not narrow the list.
UNUM32 VCIGetModuleIds(UNUM32, UNUM32* pSize, VCI_ITEM_LIST* pList)
{
    return ForwardVCI(__func__, &CPDUManager::VCIGetModuleIds, pSize, pList);
}

// Takes a serial number instead of a session handle, so the caller needs no handle to ask.
UNUM32 VCIGetModuleInfo(UNUM32 serialNumber, UNUM32* pSize, VCI_INFO* pInfo)
{
    return ForwardVCI(__func__, &CPDUManager::VCIGetModuleInfo, serialNumber, pSize, pInfo);
}

UNUM32 VCIGetVersionInformation(UNUM32 hVCI, UNUM32* pSize, VCI_VERSION_INFO* pInfo)
{
    return ForwardVCI(__func__, &CPDUManager::VCIGetVersionInformation, hVCI, pSize, pInfo);
}

// Only the serial number and interface type choose the device. The unnamed arguments are dropped,
// so a VCI_ACCESS_RIGHTS passed in is left as it was. The handle and the session id are two
// separate outputs.
UNUM32 VCIConnect(UNUM32 serialNumber, VCI_IF_TYPE ifType, const char*, UNUM32, VCI_ACCESS_RIGHTS*, UNUM32* phVCI,
                  UNUM32* pSessionId)
{
    return ForwardVCI(__func__, &CPDUManager::VCIConnect, serialNumber, ifType, phVCI, pSessionId);
}

// The device is chosen by address alone, so its serial number is an output here, where VCIConnect
// takes it as input. The two numbers after the address are ignored.
UNUM32 VCIConnectIP(const char* pszAddress, UNUM32, UNUM32, const char*, UNUM32, VCI_ACCESS_RIGHTS*, UNUM32* phVCI,
                    UNUM32* pSessionId, UNUM32* pSerialNumber)
{
    return ForwardVCI(__func__, &CPDUManager::VCIConnectIP, pszAddress, phVCI, pSessionId, pSerialNumber);
}

UNUM32 VCIDisconnect(UNUM32 hVCI)
{
    return ForwardVCI(__func__, &CPDUManager::VCIDisconnect, hVCI);
}

UNUM32 VCIShutdown(UNUM32 hVCI)
{
    return ForwardVCI(__func__, &CPDUManager::VCIShutdown, hVCI);
}

UNUM32 VCISetLED(UNUM32 hVCI, VCI_LED_IDS led, VCI_LED_CONTROL control)
{
    return ForwardVCI(__func__, &CPDUManager::VCISetLED, hVCI, led, control);
}

// The bool is never written, so a caller must not read it as a result.
UNUM32 VCIGetLED(UNUM32 hVCI, VCI_LED_IDS led, VCI_LED_CONTROL* pControl, bool*)
{
    return ForwardVCI(__func__, &CPDUManager::VCIGetLED, hVCI, led, pControl);
}

// Frequency and on are both UNUM32, so the compiler would not notice if they were swapped.
UNUM32 VCISetAudio(UNUM32 hVCI, VCI_AUDIO_ITEM speaker, UNUM32 frequency, UNUM32 on)
{
    return ForwardVCI(__func__, &CPDUManager::VCISetAudio, hVCI, speaker, frequency, on);
}

UNUM32 VCIGetAudio(UNUM32 hVCI, VCI_AUDIO_ITEM speaker, VCI_AUDIO_STATUS* pStatus)
{
    return ForwardVCI(__func__, &CPDUManager::VCIGetAudio, hVCI, speaker, pStatus);
}

UNUM32 VCISetVpp(UNUM32 hVCI, VCI_VPP_ID vpp)
{
    return ForwardVCI(__func__, &CPDUManager::VCISetVpp, hVCI, vpp);
}

UNUM32 VCIGetVpp(UNUM32 hVCI, VCI_VPP_ID* pVpp)
{
    return ForwardVCI(__func__, &CPDUManager::VCIGetVpp, hVCI, pVpp);
}

UNUM32 VCIGetA2D(UNUM32 hVCI, VCI_A2D_ID channel, UNUM32* pValue)
{
    return ForwardVCI(__func__, &CPDUManager::VCIGetA2D, hVCI, channel, pValue);
}

// No size goes along with the list, unlike in VCIGetConfigItems.
UNUM32 VCISetConfigItems(UNUM32 hVCI, const VCI_CONFIG_LIST* pList)
{
    return ForwardVCI(__func__, &CPDUManager::VCISetConfigItems, hVCI, pList);
}

UNUM32 VCIGetConfigItems(UNUM32 hVCI, UNUM32* pSize, VCI_CONFIG_LIST* pList)
{
    return ForwardVCI(__func__, &CPDUManager::VCIGetConfigItems, hVCI, pSize, pList);
}

UNUM32 VCIGetWirelessInfo(UNUM32 hVCI, UNUM32* pSize, VCI_WIRELESS_INFO_LIST* pList)
{
    return ForwardVCI(__func__, &CPDUManager::VCIGetWirelessInfo, hVCI, pSize, pList);
}

UNUM32 VCIGetWirelessConnection(UNUM32 hVCI, VCI_ACCESS_POINT_RESULTS* pResults)
{
    return ForwardVCI(__func__, &CPDUManager::VCIGetWirelessConnection, hVCI, pResults);
}

// Begin, update and end are forwarded independently. Nothing here enforces their order or calls
// VCIEndFirmwareUpdate after a failed step; that is left to the caller and the layers below.
UNUM32 VCIBeginFirmwareUpdate(UNUM32 hVCI)
{
    return ForwardVCI(__func__, &CPDUManager::VCIBeginFirmwareUpdate, hVCI);
}

UNUM32 VCIFirmwareUpdate(UNUM32 hVCI, const char* pszName, UNUM8* pData, UNUM32 size, UNUM32 timeoutMs)
{
    return ForwardVCI(__func__, &CPDUManager::VCIFirmwareUpdate, hVCI, pszName, pData, size, timeoutMs);
}

UNUM32 VCIEndFirmwareUpdate(UNUM32 hVCI)
{
    return ForwardVCI(__func__, &CPDUManager::VCIEndFirmwareUpdate, hVCI);
}

// The size is a pointer even for a store, in line with the UNUM32 reference that
// CVCI::VCIStoreHostInfo takes, so it may be changed. The data is const there.
UNUM32 VCIStoreHostInfo(UNUM32 hVCI, const char* pszName, VCI_HOST_INFO_LOCATION location, UNUM32* pSize, UNUM8* pData)
{
    return ForwardVCI(__func__, &CPDUManager::VCIStoreHostInfo, hVCI, pszName, location, pSize, pData);
}

// The size pointer is the only argument that can describe the room in pData, since no separate
// capacity is passed.
UNUM32 VCIRetrieveHostInfo(UNUM32 hVCI, const char* pszName, VCI_HOST_INFO_LOCATION location, UNUM32* pSize,
                           UNUM8* pData)
{
    return ForwardVCI(__func__, &CPDUManager::VCIRetrieveHostInfo, hVCI, pszName, location, pSize, pData);
}

UNUM32 VCIDeleteHostInfo(UNUM32 hVCI, const char* pszName, VCI_HOST_INFO_LOCATION location)
{
    return ForwardVCI(__func__, &CPDUManager::VCIDeleteHostInfo, hVCI, pszName, location);
}

UNUM32 VCIRetrieveHostInfoList(UNUM32 hVCI, UNUM32* pSize, VCI_HOST_INFO_LIST* pList)
{
    return ForwardVCI(__func__, &CPDUManager::VCIRetrieveHostInfoList, hVCI, pSize, pList);
}

UNUM32 VCIGetValidApps(UNUM32 hVCI, UNUM32* pSize, VCI_APP_LIST* pList)
{
    return ForwardVCI(__func__, &CPDUManager::VCIGetValidApps, hVCI, pSize, pList);
}

// Both numbers are plain UNUM32, so keep the order of application and control the same through
// every layer.
UNUM32 VCIControlApp(UNUM32 hVCI, UNUM32 application, UNUM32 control)
{
    return ForwardVCI(__func__, &CPDUManager::VCIControlApp, hVCI, application, control);
}

UNUM32 VCIStartSelfTest(UNUM32 hVCI)
{
    return ForwardVCI(__func__, &CPDUManager::VCIStartSelfTest, hVCI);
}

// The size pointer is not passed on: its value is neither read nor updated, so the length of the
// results cannot be learned from it.
UNUM32 VCIGetSelfTestResults(UNUM32 hVCI, UNUM32*, UNUM8* pData)
{
    return ForwardVCI(__func__, &CPDUManager::VCIGetSelfTestResults, hVCI, pData);
}

// No handle is given, so the call does not single out a session.
UNUM32 VCISetLogServer(const char* pszHost, UNUM32 port)
{
    return ForwardVCI(__func__, &CPDUManager::VCISetLogServer, pszHost, port);
}

// Hands out a pointer to a C++ object, so the client must be built against a matching CVCILogger
// class.
UNUM32 VCIGetLogger(CVCILogger** ppLogger)
{
    return ForwardVCI(__func__, &CPDUManager::VCIGetLogger, ppLogger);
}

// None of the arguments is forwarded, so the result does not depend on the style, level or type
// asked for.
UNUM32 VCIStartLogging(UNUM32, const char*, VCI_LOG_STYLE, VCI_LOG_LEVEL, VCI_LOG_TYPE)
{
    return ForwardVCI(__func__, &CPDUManager::VCIStartLogging);
}

UNUM32 VCIStopLogging(UNUM32)
{
    return ForwardVCI(__func__, &CPDUManager::VCIStopLogging);
}

// The request is a second input buffer with its own size; pSize belongs to the answer in pData.
UNUM32 VCIGetLogFile(UNUM32 hVCI, UNUM32 requestSize, UNUM8* pRequest, UNUM32* pSize, UNUM8* pData)
{
    return ForwardVCI(__func__, &CPDUManager::VCIGetLogFile, hVCI, requestSize, pRequest, pSize, pData);
}

// This and the other remote ident exports drop their arguments. The number behind the last pointer
// is not written, so the caller gets no identifier from it.
UNUM32 VCIAddRemoteIdentServer(const char*, const char*, UNUM32, UNUM32*)
{
    return ForwardVCI(__func__, &CPDUManager::VCIAddRemoteIdentServer);
}

UNUM32 VCIRemoveRemoteIdentServer(UNUM32)
{
    return ForwardVCI(__func__, &CPDUManager::VCIRemoveRemoteIdentServer);
}

UNUM32 VCIConnectRemoteIdentServer(UNUM32)
{
    return ForwardVCI(__func__, &CPDUManager::VCIConnectRemoteIdentServer);
}

UNUM32 VCIDisconnectRemoteIdentServer(UNUM32)
{
    return ForwardVCI(__func__, &CPDUManager::VCIDisconnectRemoteIdentServer);
}

// Neither the size nor the list is touched, so both keep what the caller put there.
UNUM32 VCIGetRemoteIdentServerList(UNUM32*, VCI_REMOTE_IDENT_LIST*)
{
    return ForwardVCI(__func__, &CPDUManager::VCIGetRemoteIdentServerList);
}

// The SNUM32 keeps its earlier value; only the return value carries information.
UNUM32 VCIGetRemoteIdentLastError(UNUM32, SNUM32*)
{
    return ForwardVCI(__func__, &CPDUManager::VCIGetRemoteIdentLastError);
}
