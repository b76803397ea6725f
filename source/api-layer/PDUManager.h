#pragma once

#include "api-layer/CallbackQueue.h"
#include "api-layer/RetrievedItemQueue.h"
#include "api-layer/VCI.h"
#include "common/core/ProcessObject.h"
#include "common/core/SingleThreadSync.h"
#include "common/status/VCIInfo.h"
#include "qorn/VCIApi.h"

#include <atomic>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CVCIStatus;

/// The one object behind the D-PDU API and the VCI management API. Each export calls the method of its name, which
/// behaves as qorn/PDUApi.h and qorn/VCIApi.h say.
///
///     manager -> sessions (CVCI) -> module (CPDUModule) -> links (CComLogicalLinkProxy) -> ComPrimitives
///                         `-> command transport
///
/// The manager, each session and each module have a call gate (common/core/CallGate.h). Three rules keep them free of
/// deadlock:
///  1. A call from below (an event, a loss, a notification) is counted but never waits for an API lock: its thread
///     may be counted already, or be the one that an exclusive operation is waiting for.
///  2. So an object is freed in three steps: it is taken out of its table, the count is awaited, it is deleted.
///  3. Nobody waits for a callback thread while counted or holding a lock, since a callback may call the API.
///
/// Lock order, outer to inner:
///  1. the manager's API lock
///  2. a session's disconnect lock, then its API lock
///  3. a module's API lock, or the transport's session lock
///  4. a link's lock; the one thread that reports a module's loss may hold two
///  5. one of: the transport's command lock, a module's callback lock, the VCI-information lock
///  6. the PDU callback lock, the identification client's lock
///  7. the leaves: call counters, a session's state, a module's link maps, `CPDUBase`, `CVCIInfo`, event queues, the
///     item registry, the last error, the VCI callback lock
class CPDUManager : public IVCIEventCallback, public IPDUEventCallback
{
public:
    /// The firmware version that the library supports: the device's when the library was loaded, or 0.
    static inline UNUM32 DLL_SUPPORTED_QRD_VERSION = 0;
    static constexpr UNUM32 PDU_API_SWVERSION = 0;
    static constexpr UNUM32 PDU_API_SWDATE = 0;

    static CPDUManager* GetPDUManager();

    /// Splits an option string into key, value, key, value and so on. Quotes protect nothing, and are dropped from the
    /// values. False, without tokens, for a key without a value or a string or value that is too long.
    static bool ParsePDUString(const char* optionString, std::vector<std::string>& tokens);

    // The D-PDU API.
    T_PDU_ERROR PDUConstruct(const char* optionString, void* apiTag);
    T_PDU_ERROR PDUDestruct();
    T_PDU_ERROR PDUGetModuleIds(PDU_MODULE_ITEM** moduleList);
    T_PDU_ERROR PDUModuleConnect(UNUM32 hMod);
    /// `forceShutdown` also ends a session that the VCI management API has opened.
    T_PDU_ERROR PDUModuleDisconnect(UNUM32 hMod, bool forceShutdown);
    T_PDU_ERROR PDUGetVersion(UNUM32 hMod, PDU_VERSION_DATA* versionData);
    T_PDU_ERROR PDUGetTimestamp(UNUM32 hMod, UNUM32* timestamp);
    T_PDU_ERROR PDUGetStatus(UNUM32 hMod, UNUM32 hCLL, UNUM32 hCoP, UNUM32* status, UNUM32* timestamp, UNUM32* extra);
    T_PDU_ERROR PDUGetLastError(UNUM32 hMod, UNUM32 hCLL, UNUM32* code, UNUM32* phCoP, UNUM32* timestamp,
                                UNUM32* extra);
    T_PDU_ERROR PDUIoCtl(UNUM32 hMod, UNUM32 hCLL, UNUM32 ioctlId, const PDU_DATA_ITEM* inputData,
                         PDU_DATA_ITEM** outputData);
    T_PDU_ERROR PDUGetObjectId(T_PDU_OBJT objectType, const char* shortName, UNUM32* id);
    T_PDU_ERROR PDUGetObjectIds(T_PDU_OBJT objectType, UNUM32 count, char** shortNames, UNUM32** ids);
    T_PDU_ERROR PDUGetResourceIds(UNUM32 hMod, const PDU_RSC_DATA* resourceData, PDU_RSC_ID_ITEM** idList);
    T_PDU_ERROR PDUGetConflictingResources(UNUM32 resourceId, const PDU_MODULE_ITEM* moduleList,
                                           PDU_RSC_CONFLICT_ITEM** conflictList);
    T_PDU_ERROR PDUGetResourceStatus(PDU_RSC_STATUS_ITEM* item);
    T_PDU_ERROR PDULockResource(UNUM32 hMod, UNUM32 hCLL, UNUM32 lockMask);
    T_PDU_ERROR PDUUnlockResource(UNUM32 hMod, UNUM32 hCLL, UNUM32 lockMask);
    T_PDU_ERROR PDUCreateComLogicalLink(UNUM32 hMod, const PDU_RSC_DATA* resourceData, UNUM32 resourceId, void* cllTag,
                                        UNUM32* phCLL, const PDU_FLAG_DATA* flagData);
    T_PDU_ERROR PDUDestroyComLogicalLink(UNUM32 hMod, UNUM32 hCLL);
    T_PDU_ERROR PDUConnect(UNUM32 hMod, UNUM32 hCLL);
    T_PDU_ERROR PDUDisconnect(UNUM32 hMod, UNUM32 hCLL);
    T_PDU_ERROR PDUGetComParam(UNUM32 hMod, UNUM32 hCLL, UNUM32 paramId, PDU_PARAM_ITEM** paramItem);
    T_PDU_ERROR PDUSetComParam(UNUM32 hMod, UNUM32 hCLL, const PDU_PARAM_ITEM* paramItem);
    T_PDU_ERROR PDUGetUniqueRespIdTable(UNUM32 hMod, UNUM32 hCLL, PDU_UNIQUE_RESP_ID_TABLE_ITEM** tableItem);
    T_PDU_ERROR PDUSetUniqueRespIdTable(UNUM32 hMod, UNUM32 hCLL, const PDU_UNIQUE_RESP_ID_TABLE_ITEM* tableItem);
    T_PDU_ERROR PDUStartComPrimitive(UNUM32 hMod, UNUM32 hCLL, T_PDU_COPT type, UNUM32 size, const UNUM8* data,
                                     const PDU_COP_CTRL_DATA* controlData, void* copTag, UNUM32* phCoP);
    T_PDU_ERROR PDUCancelComPrimitive(UNUM32 hMod, UNUM32 hCLL, UNUM32 hCoP);
    T_PDU_ERROR PDURegisterEventCallback(UNUM32 hMod, UNUM32 hCLL, CALLBACKFNC callback);
    T_PDU_ERROR PDUGetEventItem(UNUM32 hMod, UNUM32 hCLL, PDU_EVENT_ITEM** eventItem);
    T_PDU_ERROR PDUGetEventItems(UNUM32 hMod, UNUM32 hCLL, UNUM32* count, PDU_EVENT_ITEM** eventItems);
    T_PDU_ERROR PDUDestroyItem(PDU_ITEM* item);
    T_PDU_ERROR PDUDestroyItems(UNUM32 count, PDU_ITEM** items);

    // The VCI management API, without the arguments that nothing reads or writes.
    UNUM32 VCIAPIConstruct();
    UNUM32 VCIAPIDestruct();
    UNUM32 VCIRegisterEventCallback(UNUM32 hVCI, VCI_EVENT_CALLBACK callback, void* tag);
    UNUM32 VCIGetModuleIds(UNUM32* size, VCI_ITEM_LIST* list);
    UNUM32 VCIGetModuleInfo(UNUM32 serialNumber, UNUM32* size, VCI_INFO* info);
    UNUM32 VCIGetVersionInformation(UNUM32 hVCI, UNUM32* size, VCI_VERSION_INFO* info);
    UNUM32 VCIConnect(UNUM32 serialNumber, VCI_IF_TYPE ifType, UNUM32* phVCI, UNUM32* sessionId);
    UNUM32 VCIConnectIP(const char* address, UNUM32* phVCI, UNUM32* sessionId, UNUM32* serialNumber);
    UNUM32 VCIDisconnect(UNUM32 hVCI);
    UNUM32 VCIShutdown(UNUM32 hVCI);
    UNUM32 VCISetLED(UNUM32 hVCI, VCI_LED_IDS led, VCI_LED_CONTROL control);
    UNUM32 VCIGetLED(UNUM32 hVCI, VCI_LED_IDS led, VCI_LED_CONTROL* control);
    UNUM32 VCISetAudio(UNUM32 hVCI, VCI_AUDIO_ITEM speaker, UNUM32 frequency, UNUM32 on);
    UNUM32 VCIGetAudio(UNUM32 hVCI, VCI_AUDIO_ITEM speaker, VCI_AUDIO_STATUS* status);
    UNUM32 VCISetVpp(UNUM32 hVCI, VCI_VPP_ID vpp);
    UNUM32 VCIGetVpp(UNUM32 hVCI, VCI_VPP_ID* vpp);
    UNUM32 VCIGetA2D(UNUM32 hVCI, VCI_A2D_ID channel, UNUM32* value);
    UNUM32 VCISetConfigItems(UNUM32 hVCI, const VCI_CONFIG_LIST* list);
    UNUM32 VCIGetConfigItems(UNUM32 hVCI, UNUM32* size, VCI_CONFIG_LIST* list);
    UNUM32 VCIGetWirelessInfo(UNUM32 hVCI, UNUM32* size, VCI_WIRELESS_INFO_LIST* list);
    UNUM32 VCIGetWirelessConnection(UNUM32 hVCI, VCI_ACCESS_POINT_RESULTS* results);
    UNUM32 VCIBeginFirmwareUpdate(UNUM32 hVCI);
    UNUM32 VCIFirmwareUpdate(UNUM32 hVCI, const char* name, const UNUM8* data, UNUM32 size, UNUM32 timeoutMs);
    UNUM32 VCIEndFirmwareUpdate(UNUM32 hVCI);
    UNUM32 VCIStoreHostInfo(UNUM32 hVCI, const char* name, VCI_HOST_INFO_LOCATION location, UNUM32* size,
                            const UNUM8* data);
    UNUM32 VCIRetrieveHostInfo(UNUM32 hVCI, const char* name, VCI_HOST_INFO_LOCATION location, UNUM32* size,
                               UNUM8* data);
    UNUM32 VCIDeleteHostInfo(UNUM32 hVCI, const char* name, VCI_HOST_INFO_LOCATION location);
    UNUM32 VCIRetrieveHostInfoList(UNUM32 hVCI, UNUM32* size, VCI_HOST_INFO_LIST* list);
    UNUM32 VCIGetValidApps(UNUM32 hVCI, UNUM32* size, VCI_APP_LIST* list);
    UNUM32 VCIControlApp(UNUM32 hVCI, UNUM32 application, UNUM32 control);
    UNUM32 VCIStartSelfTest(UNUM32 hVCI);
    UNUM32 VCIGetSelfTestResults(UNUM32 hVCI, UNUM8* data);
    UNUM32 VCISetLogServer(const char* host, UNUM32 port);
    UNUM32 VCIGetLogger(CVCILogger** logger);
    UNUM32 VCIGetLogFile(UNUM32 hVCI, UNUM32 requestSize, const UNUM8* request, UNUM32* size, UNUM8* data);

    // The library has no logging of this kind, and knows no remote identification server.
    UNUM32 VCIStartLogging() { return PDU_ERR_FCT_FAILED; }
    UNUM32 VCIStopLogging() { return PDU_ERR_FCT_FAILED; }
    UNUM32 VCIAddRemoteIdentServer() { return CheckVCIConstructed(); }
    UNUM32 VCIRemoveRemoteIdentServer() { return CheckVCIConstructed(); }
    UNUM32 VCIConnectRemoteIdentServer() { return CheckVCIConstructed(); }
    UNUM32 VCIDisconnectRemoteIdentServer() { return CheckVCIConstructed(); }
    UNUM32 VCIGetRemoteIdentServerList() { return CheckVCIConstructed(); }
    UNUM32 VCIGetRemoteIdentLastError() { return CheckVCIConstructed(); }

    // Calls from below.
    void OnVCIEvent(VCI_EVENT_CALLBACK callback, VCI_EVENT_TYPE type, UNUM32 hVCI, void* tag) override;
    void OnPDUEvent(CALLBACKFNC callback, T_PDU_EVT_DATA eventType, UNUM32 hMod, UNUM32 hCLL, void* cllTag) override;

private:
    friend class CProcessObject<CPDUManager>;
    CPDUManager() = default;

    /// The codes that an operation may return besides PDU_ERR_FCT_FAILED and PDU_ERR_PDUAPI_NOT_CONSTRUCTED.
    using Allowed = std::initializer_list<T_PDU_ERROR>;

    /// A queued D-PDU notification, or the marker that a flush waits for.
    struct CPDUCallback
    {
        CALLBACKFNC pfnCallback; ///< null for the system callback at the time of delivery
        T_PDU_EVT_DATA uiEventType;
        UNUM32 hMod;
        UNUM32 hCLL;
        void* pCllTag;
        std::shared_ptr<CSingleThreadSync> pFlushed;
    };

    struct CVCICallback
    {
        VCI_EVENT_CALLBACK pfnCallback; ///< null for the system callback and tag at the time of delivery
        VCI_EVENT_TYPE eType;
        UNUM32 hVCI;
        void* pTag;
    };

    /// What a callback thread runs. Its pin keeps the manager alive when the process exits with an API constructed.
    struct CPDUManagerThreadAdapter
    {
        void operator()() const { std::invoke(pfnLoop, pManager); }

        void (CPDUManager::*pfnLoop)();
        CPDUManager* pManager;
        CProcessPin pin{};
    };

    // The frames of the operations.

    /// Runs `body` as a counted call, if the API is constructed.
    template <typename Body>
    T_PDU_ERROR PDUCall(Body&& body);
    template <typename Body>
    UNUM32 VCICall(Body&& body);
    /// Invokes `operation` on a module's session and filters the result. The caller is counted.
    template <typename Operation, typename... Args>
    T_PDU_ERROR ToSession(UNUM32 hMod, Allowed allowed, Operation operation, Args&&... args);
    /// A `VCICall` of `operation` on a session.
    template <typename Operation>
    UNUM32 SessionCall(UNUM32 hVCI, Operation operation);
    UNUM32 CheckVCIConstructed();

    /// Makes `code` the system's last error, and returns the D-PDU code for it.
    T_PDU_ERROR SetPDUErrorInfo(UNUM32 code);
    /// Records a failure, and turns it into PDU_ERR_FCT_FAILED unless it is allowed.
    T_PDU_ERROR Filter(UNUM32 result, Allowed allowed);
    static bool IsSystem(UNUM32 hMod, UNUM32 hCLL) { return hMod == PDU_HANDLE_UNDEF && hCLL == PDU_HANDLE_UNDEF; }
    std::string GetApiName() const { return m_strBrand + " PDU-API"; }

    // What the two APIs share exists from the first construction to the last destruction.

    UNUM32 Initialize();
    UNUM32 InitializeServices();
    UNUM32 StartLogger();
    void ShutdownLogger();
    /// The rest of a destruction, for the caller that has set `m_bPDUDestructing`; it is not counted.
    void EndPDUApi();
    /// True when no API is left and the teardown is the caller's, who is not counted and goes on to `UnInitializeEnd`.
    bool UnInitializeStart();
    void UnInitializeEnd();
    void DestroyVCIs();
    void DestroyVCIInfos();

    // The known VCIs. A record may be used only under the VCI-information lock, since any refresh replaces it.

    UNUM32 UpdateVCIInfos();
    void EnterReportedVCI(const CVCIStatus& status, const CVCIInfo* previous);
    void EnterSession(const CVCI& session, bool apiDetected);
    CVCIInfo* GetVCIInfo(UNUM32 handle);
    UNUM32 GetHandleIfExists(const char* address);

    // The sessions. One stays valid while the caller is counted; they are opened and deleted exclusively.

    CVCI* GetVCI(UNUM32 handle);
    std::vector<CVCI*> GetVCIs();
    /// Takes a session out of the table; null when another call has done so.
    std::unique_ptr<CVCI> TakeVCI(UNUM32 handle);
    void DeleteVCI(std::unique_ptr<CVCI> session);
    template <typename... Identity>
    UNUM32 OpenSession(UNUM32& handle, UNUM32& sessionId, const Identity&... identity);
    /// These two draw a new handle when `handle` is undefined.
    UNUM32 _VCIConnect(UNUM32 serialNumber, VCI_IF_TYPE ifType, UNUM32& handle, UNUM32& sessionId);
    UNUM32 _VCIConnectIP(const std::string& address, UNUM32& handle, UNUM32& sessionId);
    UNUM32 _ConnectIP(const char* address, UNUM32& handle, UNUM32& sessionId, UNUM32& serialNumber);
    UNUM32 AdoptKnownHandle(UNUM32& handle);
    UNUM32 PDUConnectToVCIs(const char* optionString);

    // The callbacks.

    void AddPDUCallbackEvent(CALLBACKFNC callback, T_PDU_EVT_DATA eventType, UNUM32 hMod, UNUM32 hCLL, void* cllTag);
    void AddVCICallbackEvent(VCI_EVENT_CALLBACK callback, VCI_EVENT_TYPE type, UNUM32 hVCI, void* tag);
    void ExecutePDUCallback();
    void ExecuteVCICallback();
    /// A flush: drops the notifications of exactly these handles and waits until those before them have been
    /// delivered. On the callback thread itself it only drops. The caller is not counted.
    void ClearPDUCallbacks(UNUM32 hMod, UNUM32 hCLL);
    /// The same for a module together with its links.
    void ClearModuleCallbacks(UNUM32 hMod);
    void Flush(const std::function<bool(const CPDUCallback&)>& isDropped);
    void ClearPDUCallbacks();
    void ClearVCICallbacks();
    void ShutdownPDUCallbackThread() { m_PDUCallbacks.Shutdown(); }
    void ShutdownVCICallbackThread() { m_VCICallbacks.Shutdown(); }
    bool IsCallbackThread() const;
    UNUM32 ForgetLostInterface(UNUM32 hVCI);
    void ReportModuleListChange();

    boost::recursive_mutex m_mutexAPI;
    CCallCounter m_CallCounter;

    std::atomic<bool> m_bPDUConstructed{false};
    std::atomic<bool> m_bPDUDestructing{false};
    std::atomic<bool> m_bVCIConstructed{false};
    bool m_bUninitializing = false; ///< under the API lock

    // Written in exclusive operations.
    std::unique_ptr<CContext> m_pContext; ///< exists as long as the shared state does
    CVCILogger* m_pSystemLogger = nullptr;
    std::string m_strLogServer;
    UNUM32 m_uiLogPort = 0;
    std::atomic<UNUM32> m_uiModuleType{0};
    std::string m_strBrand;

    boost::recursive_mutex m_mutexVCIInfo;                     ///< guards the two tables
    std::map<UNUM32, std::unique_ptr<CVCI>> m_mapVCIs;         ///< by handle
    std::map<UNUM32, std::unique_ptr<CVCIInfo>> m_mapVCIInfos; ///< by serial number

    CCallbackQueue<CPDUCallback> m_PDUCallbacks; ///< its lock also guards the next two
    CALLBACKFNC m_pfnSystemPDUCallback = nullptr;
    void* m_pAPITag = nullptr;

    CCallbackQueue<CVCICallback> m_VCICallbacks; ///< its lock also guards the next two
    VCI_EVENT_CALLBACK m_pfnSystemVCICallback = nullptr;
    void* m_pSystemVCITag = nullptr;

    CRetrievedItemQueue m_RetrievedItems;
    CEventQueue m_EventQueue; ///< the events of no module

    boost::mutex m_mutexLastError;
    T_PDU_ERROR m_uiLastError = 0;
    UNUM32 m_uiLastExtraErrorInfo = 0;
};

template <typename Body>
T_PDU_ERROR CPDUManager::PDUCall(Body&& body)
{
    const CScopedCallLock call(m_mutexAPI, m_CallCounter);
    if (!m_bPDUConstructed)
        return PDU_ERR_PDUAPI_NOT_CONSTRUCTED;
    return body();
}

template <typename Body>
UNUM32 CPDUManager::VCICall(Body&& body)
{
    const CScopedCallLock call(m_mutexAPI, m_CallCounter);
    if (!m_bVCIConstructed)
        return VCI_VCIAPI_NOT_CONSTRUCTED;
    return body();
}

template <typename Operation, typename... Args>
T_PDU_ERROR CPDUManager::ToSession(UNUM32 hMod, Allowed allowed, Operation operation, Args&&... args)
{
    CVCI* session = GetVCI(hMod);
    if (!session)
        return PDU_ERR_INVALID_HANDLE;
    return Filter(std::invoke(operation, *session, args...), allowed);
}

template <typename Operation>
UNUM32 CPDUManager::SessionCall(UNUM32 hVCI, Operation operation)
{
    return VCICall([&]() -> UNUM32 {
        CVCI* session = GetVCI(hVCI);
        if (!session)
            return VCI_INVALID_VCI_HANDLE;
        return std::invoke(operation, *session);
    });
}
