#pragma once

#include "api-layer/HandleCounter.h"
#include "api-layer/PDUModule.h"
#include "common/logging/Context.h"
#include "common/services/VCIEventCallback.h"
#include "common/transport/VCICommand.h"
#include "common/transport/VCIResponse.h"
#include "common/transport/VehicleResponse.h"

#include <atomic>
#include <list>
#include <memory>
#include <string>

class CPDUVersionData;

/// One session with one VCI over one interface. Owns the command transport and, while that is connected, the D-PDU
/// module; checks the session's state before each call goes on to either, and passes their reports up to the manager.
///
/// A session that is lost or shut down never comes back. The gate and the lock order are described at `CPDUManager`.
class CVCI : public IVCIResponse, public IVehicleResponse, public IPDUEventCallback
{
public:
    enum class VCI_CONNECTION_STATUS
    {
        NotConnected,
        Connected,
        Lost,
    };

    /// `supportedVersion` is the one firmware version that the library works with.
    CVCI(UNUM32 moduleId, VCI_IF_TYPE ifType, UNUM32 hVCI, UNUM32 supportedVersion);
    CVCI(const std::string& address, UNUM32 hVCI, UNUM32 supportedVersion);
    /// Waits for the transport's threads. No call of the application may be in flight.
    ~CVCI() override;

    static UNUM32 GetNewVCIHandle() { return m_uiNextVCIHandle.Next(); }

    /// Opens the session. It stays open when the firmware is not the supported one; see `GetModuleState`.
    UNUM32 Initialize(IVCIEventCallback& vciSink, IPDUEventCallback& pduSink, const std::string& logServer,
                      UNUM32 logPort, UNUM32& sessionId);
    /// Ends the session on the device, if it is still connected, and refuses every call from then on.
    UNUM32 InitiateShutdown(bool flag);

    UNUM32 PDUModuleConnect();
    /// The module is gone afterwards, whatever the device answers.
    UNUM32 PDUModuleDisconnect();

    // These do not pass the gate, so they may be called under the manager's locks.
    UNUM32 GetVCIHandle() const { return m_hVCI; }
    void SetVCIHandle(UNUM32 hVCI) { m_hVCI = hVCI; }
    UNUM32 GetModuleId() const { return m_uiModuleId; }
    UNUM32 GetModuleType() const { return m_uiModuleType; }
    VCI_IF_TYPE GetIfType() const { return m_eIfType; }
    const std::string& GetAddress() const { return m_strAddress; }
    VCI_MODULE_STATE GetModuleState() const;
    VCI_CONNECTION_STATUS GetConnectionStatus() const;
    /// False, changing nothing, once the connection is lost.
    bool SetConnectionStatus(VCI_CONNECTION_STATUS status);
    /// Whether the session was opened for its module alone, and so ends with it.
    bool IsPDUAPIOnlySession() const { return m_bPDUAPIOnly; }
    void SetSessionType(bool pduApiOnly) { m_bPDUAPIOnly = pduApiOnly; }

    // D-PDU operations; see `CPDUModule`.
    UNUM32 PDUCreateComLogicalLink(const CPDUResourceData* resource, UNUM32 resourceId, void* cllTag, UNUM32* phCLL,
                                   const CPDUFlagData* flags);
    UNUM32 PDUDestroyComLogicalLink(UNUM32 hCLL);
    UNUM32 PDUConnect(UNUM32 hCLL);
    UNUM32 PDUDisconnect(UNUM32 hCLL);
    UNUM32 PDULockResource(UNUM32 hCLL, UNUM32 mask);
    UNUM32 PDUUnlockResource(UNUM32 hCLL, UNUM32 mask);
    UNUM32 PDUGetComParam(UNUM32 hCLL, UNUM32 id, std::unique_ptr<CPDUComParam>& comParam);
    UNUM32 PDUSetComParam(UNUM32 hCLL, const CPDUComParam& comParam);
    UNUM32 PDUGetUniqueRespIdTable(UNUM32 hCLL, std::unique_ptr<CPDUUniqueRespIdTable>& table);
    UNUM32 PDUSetUniqueRespIdTable(UNUM32 hCLL, const CPDUUniqueRespIdTable& table);
    UNUM32 PDUStartComPrimitive(UNUM32 hCLL, T_PDU_COPT type, UNUM32 size, const UNUM8* data,
                                const CPDUCoPCtrlData* control, void* copTag, UNUM32* phCoP);
    UNUM32 PDUCancelComPrimitive(UNUM32 hCLL, UNUM32 hCoP);
    UNUM32 PDUGetEventItem(UNUM32 hCLL, std::unique_ptr<CPDUEventItem>& item);
    UNUM32 PDUGetEventItems(UNUM32 hCLL, UNUM32& count, EventItems& items);
    UNUM32 PDURegisterEventCallback(UNUM32 hCLL, CALLBACKFNC callback);
    UNUM32 PDUIoCtl(UNUM32 hCLL, UNUM32 ioctlId, const CPDUDataItem* input, std::unique_ptr<CPDUDataItem>& output);
    UNUM32 PDUGetLastError(UNUM32 hCLL, UNUM32& code, UNUM32& hCoP, UNUM32& timestamp, UNUM32& extra);
    UNUM32 PDUGetResourceStatus(CPDURscStatusItem& item);
    UNUM32 PDUGetTimestamp(UNUM32* timestamp);
    /// The module's own status needs no connected module, and leaves `timestamp` as it is.
    UNUM32 PDUGetStatus(UNUM32 hCLL, UNUM32 hCoP, UNUM32& status, UNUM32& timestamp, UNUM32& extra);
    /// Fills in the hardware and firmware fields.
    UNUM32 PDUGetVersion(CPDUVersionData& version);

    // Management operations; see `IVCICommand`.
    UNUM32 VCIRegisterEventCallback(void* tag, VCI_EVENT_CALLBACK callback);
    UNUM32 VCIGetVersion(_VCI_VERSION_INFO& info);
    UNUM32 VCISetLED(VCI_LED_IDS led, VCI_LED_CONTROL control);
    UNUM32 VCIGetLED(VCI_LED_IDS led, VCI_LED_CONTROL& control);
    UNUM32 VCISetAudio(VCI_AUDIO_ITEM speaker, UNUM32 frequency, UNUM32 on);
    UNUM32 VCIGetAudio(VCI_AUDIO_ITEM speaker, VCI_AUDIO_STATUS& status);
    UNUM32 VCISetConfigItems(const std::list<VCI_CONFIG_ITEM>& items);
    UNUM32 VCIGetConfigItems(std::list<VCI_CONFIG_ITEM>& items);
    UNUM32 VCIBeginFirmwareUpdate();
    UNUM32 VCIFirmwareUpdate(const std::string& name, const UNUM8* data, UNUM32 size, UNUM32 timeoutMs);
    UNUM32 VCIEndFirmwareUpdate();
    UNUM32 VCIGetA2D(VCI_A2D_ID channel, UNUM32& value);
    UNUM32 VCISetVpp(VCI_VPP_ID vpp);
    UNUM32 VCIGetVpp(VCI_VPP_ID& vpp);
    UNUM32 VCIShutdown();
    UNUM32 VCIGetWirelessInfo(UNUM32& size, VCI_WIRELESS_INFO_LIST* list);
    UNUM32 VCIGetWirelessConnection(VCI_ACCESS_POINT_RESULTS* results);
    UNUM32 VCIStoreHostInfo(const std::string& name, VCI_HOST_INFO_LOCATION location, UNUM32& size, const UNUM8* data);
    UNUM32 VCIRetrieveHostInfo(const std::string& name, VCI_HOST_INFO_LOCATION location, UNUM32& size, UNUM8* data);
    UNUM32 VCIRetrieveHostInfoList(UNUM32& size, VCI_HOST_INFO_LIST* list);
    UNUM32 VCIDeleteHostInfo(const std::string& name, VCI_HOST_INFO_LOCATION location);
    UNUM32 VCIGetLogFile(UNUM32 requestSize, const UNUM8* request, UNUM32& size, UNUM8* data);
    UNUM32 VCIGetValidApps(UNUM32& size, VCI_APP_LIST* list);
    UNUM32 VCIControlApp(UNUM32 application, UNUM32 control);
    UNUM32 VCIStartSelfTest();
    UNUM32 VCIGetSelfTestResults(UNUM32& size, UNUM8* data);

    // Calls from below.
    int OnVCIEvent(unsigned int code) override;
    int OnStatus(unsigned int hCLL, std::unique_ptr<CPDUStatusItem> item) override;
    int OnError(unsigned int hCLL, std::unique_ptr<CPDUErrorItem> item) override;
    int OnResult(unsigned int hCLL, std::unique_ptr<CPDUResultItem> item) override;
    int OnBulk(COnBulk_Send& record) override;
    int OnInfo(unsigned int hCLL, std::unique_ptr<CPDUInfoItem> item) override;
    CClientSocket* GetClientSocket() override { return nullptr; }
    void OnPDUEvent(CALLBACKFNC callback, T_PDU_EVT_DATA eventType, UNUM32 hMod, UNUM32 hCLL, void* cllTag) override;

private:
    enum class Firmware
    {
        Any,
        Supported,
    };

    /// 0 when a call may go on, else its result. After a loss, calls that need the module still reach it, since it
    /// holds the events that tell of the loss. The caller holds the state lock.
    UNUM32 CanCommunicate(bool needModule, Firmware firmware) const;
    /// The check for a call that needs only the transport.
    UNUM32 CheckSession(Firmware firmware) const;
    /// The check for a call that needs the module, which stays valid while the caller is counted.
    UNUM32 CheckModule(Firmware firmware, CPDUModule*& module) const;

    /// A counted and checked call of the module, the transport, and one of the module's sinks.
    template <typename Operation, typename... Args>
    UNUM32 ModuleCall(Operation operation, Args&&... args);
    template <typename Operation>
    UNUM32 TransportCall(Firmware firmware, Operation operation);
    template <typename Sink, typename... Args>
    int Deliver(Sink sink, Args&&... args);

    UNUM32 StartLogging(const std::string& logServer, UNUM32 logPort);
    UNUM32 CheckFirmwareVersion();
    /// In an exclusive operation.
    void DeleteModule();
    void GetModuleStatus(UNUM32& status, UNUM32& extra) const;

    static inline CHandleCounter m_uiNextVCIHandle;

    std::atomic<UNUM32> m_hVCI;
    std::atomic<bool> m_bPDUAPIOnly{false};
    const UNUM32 m_uiSupportedVersion;

    // Fixed once `Initialize` has returned.
    UNUM32 m_uiModuleId = 0; ///< the serial number
    VCI_IF_TYPE m_eIfType = VCI_IF_USB;
    std::string m_strAddress;
    UNUM32 m_uiSessionId = 0;
    UNUM32 m_uiModuleType = 0;
    std::string m_strLoggerName;
    IVCIEventCallback* m_pVCIEventSink = nullptr;
    IPDUEventCallback* m_pPDUEventSink = nullptr;
    CContext m_context;
    std::unique_ptr<IVCICommand> m_pTransport;

    boost::mutex m_mutexDisconnect; ///< lets one thread at a time end the module or the session
    boost::recursive_mutex m_mutexAPI;
    CCallCounter m_CallCounter;

    mutable boost::mutex m_mutexState; ///< guards what follows
    std::unique_ptr<CPDUModule> m_pModule;
    bool m_bModuleConnected = false; ///< the module has been handed to the application
    bool m_bShutDown = false;
    VCI_CONNECTION_STATUS m_eConnectionStatus = VCI_CONNECTION_STATUS::NotConnected;
    VCI_MODULE_STATE m_eModuleState = VCI_MODULE_STATE_READY;
    VCI_EVENT_CALLBACK m_pfnVCICallback = nullptr;
    void* m_pVCICallbackTag = nullptr;
};
