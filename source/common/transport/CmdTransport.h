#pragma once

#include "common/core/Locks.h"
#include "common/core/Thread.h"
#include "common/net/ClientSocket.h"
#include "common/net/RuntimeNotify.h"
#include "common/net/ServerSocket.h"
#include "common/services/Event.h"
#include "common/services/VCIServiceClient.h"
#include "common/transport/TransportError.h"
#include "common/transport/VCICommand.h"
#include "common/transport/VCIResponse.h"
#include "common/transport/VehicleCommand.h"
#include "common/transport/VehicleResponse.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

class CVCILogger;
class CVCIStatus;

/// Everything that one VCI session says to one VCI, and hears from it.
///
/// Beside its session with the device's services it has three connections to the PDU application:
/// - the control socket, which connects for each request that opens or ends a protocol session;
/// - the command socket, which stays open and carries the commands and, when it is idle, the keep-alive;
/// - the event socket, to which the device connects and pushes events without waiting for answers.
///
/// The owner calls `SessionConnect`, `Initialize`, `StartPDU`, the commands, `ModuleDisconnect`, `SessionDisconnect`.
/// Once the device is lost it stays lost: the transport reports that once and never reconnects.
///
/// Lock order, from the outside in:
/// 1. `m_mutexSession`, held by the operations that open or close something. It is the only lock held while one of the
///    threads that call the sinks is awaited, so the sinks must not call those operations.
/// 2. The locks that the sinks take. Their holders may send commands.
/// 3. `m_mutexCommand`, held for each exchange. No sink is called and no thread awaited under it.
/// 4. The locks of the client sockets and service clients, `m_mutexDisconnect` and `m_mutexActivity`.
class CCmdTransport : public IVCICommand,
                      public IVehicleCommand,
                      public IServerEvent,
                      public IThread,
                      public IRuntimeNotify,
                      public IEvent
{
public:
    /// Connects nothing and starts no thread, but may have to ask the device for its module type.
    CCmdTransport();
    /// Closes whatever is still open, and reports no loss meanwhile. Waits for the sinks.
    ~CCmdTransport() override;

    // IVCICommand
    int SessionConnect(CContext* context, IVCIResponse* vciResponse, unsigned int& moduleId, VCI_IF_TYPE& ifType,
                       std::string& address, unsigned int& sessionId) override;
    IVehicleCommand* GetIVehicleCommand() override { return this; }
    void ReportFailedRequest() override;
    int GetVersion(_VCI_VERSION_INFO& info) override;
    int SetLED(VCI_LED_IDS led, VCI_LED_CONTROL control) override;
    int GetLED(VCI_LED_IDS led, VCI_LED_CONTROL& control, bool& flag) override;
    int SetAudio(VCI_AUDIO_ITEM speaker, unsigned int frequency, unsigned int on) override;
    int GetAudio(VCI_AUDIO_ITEM speaker, VCI_AUDIO_STATUS& status) override;
    int SetConfigItems(const std::list<VCI_CONFIG_ITEM>& items) override;
    int GetConfigItems(std::list<VCI_CONFIG_ITEM>& items) override;
    int FirmwareUpdate(const std::string& name, const unsigned char* data, unsigned int size,
                       unsigned int timeoutMs) override;
    int BeginFirmwareUpdate() override;
    int EndFirmwareUpdate() override;
    int VCIGetA2D(VCI_A2D_ID channel, unsigned int& value) override;
    int VCISetVpp(VCI_VPP_ID vpp) override;
    int VCIGetVpp(VCI_VPP_ID& vpp) override;
    int GetTimestamp(unsigned int& timestamp) override;
    int VCIShutdown(unsigned int reserved, bool flag) override;
    int SessionDisconnect(unsigned int shutdownOpts) override;
    int VCIGetWirelessInfo(unsigned int& size, VCI_WIRELESS_INFO_LIST* list) override;
    int VCIGetWirelessConnection(VCI_ACCESS_POINT_RESULTS* results) override;
    int VCIStoreHostInfo(const std::string& name, VCI_HOST_INFO_LOCATION location, unsigned int& size,
                         const unsigned char* data) override;
    int VCIRetrieveHostInfo(const std::string& name, VCI_HOST_INFO_LOCATION location, unsigned int& size,
                            unsigned char* data) override;
    int VCIRetrieveHostInfoList(unsigned int& size, VCI_HOST_INFO_LIST* list) override;
    int VCIDeleteHostInfo(const std::string& name, VCI_HOST_INFO_LOCATION location) override;
    int VCIGetLogFile(unsigned int nameLength, const unsigned char* name, unsigned int& size,
                      unsigned char* data) override;
    int VCIGetValidApps(unsigned int& size, VCI_APP_LIST* list) override;
    int VCIControlApp(unsigned int first, unsigned int second) override;
    int VCIStartSelfTest() override;
    int VCIGetSelfTestResults(unsigned int& size, unsigned char* data) override;

    // IVehicleCommand
    UNUM32 Initialize(CContext* context, IVehicleResponse* vehicleResponse) override;
    UNUM32 ModuleDisconnect() override;
    UNUM32 StartPDU() override;
    UNUM32 CreateComLogicalLink(const CPDUResourceData* resourceData, unsigned int resourceId,
                                const CPDUFlagData* flagData, unsigned int& hCLL) override;
    UNUM32 DestroyComLogicalLink(unsigned int hCLL) override;
    UNUM32 LockRsc(unsigned int hCLL, unsigned int lockMask) override;
    UNUM32 UnlockRsc(unsigned int hCLL, unsigned int lockMask) override;
    UNUM32 GetComParam(unsigned int hCLL, unsigned int comParamId, std::unique_ptr<CPDUComParam>& comParam) override;
    UNUM32 SetComParam(unsigned int hCLL, const CPDUComParam& comParam) override;
    UNUM32 GetUniqueRespIdTable(unsigned int hCLL, std::unique_ptr<CPDUUniqueRespIdTable>& table) override;
    UNUM32 SetUniqueRespIdTable(unsigned int hCLL, const CPDUUniqueRespIdTable& table) override;
    UNUM32 Connect(unsigned int hCLL, unsigned int& timestamp) override;
    UNUM32 Disconnect(unsigned int hCLL, unsigned int& timestamp) override;
    UNUM32 StartComPrimitive(unsigned int hCLL, unsigned int type, unsigned int dataSize, const unsigned char* data,
                             const CPDUCoPCtrlData* ctrlData, unsigned int& hCoP) override;
    UNUM32 CancelComPrimitive(unsigned int hCLL, unsigned int hCoP) override;
    UNUM32 IOCtl(unsigned int hTarget, unsigned int ioctlId, const CPDUDataItem* input,
                 std::unique_ptr<CPDUDataItem>& output, unsigned int& timestamp) override;
    UNUM32 GetResourceStatus(CPDURscStatusItem& item) override;

    // IServerEvent, on the event socket's thread
    int OnDataReceived(CArchiveBuffer& in, CArchiveBuffer& out, const char* remote, const char* local) override;
    int OnErrorDetected(int error) override;
    void OnConnect(const char* /*remote*/) override {}

    // IRuntimeNotify and IEvent, on the threads of the interface monitor and of the device session
    int OnEvent(unsigned int event, unsigned int subEvent) override;
    int OnError(unsigned int /*code*/, unsigned int /*detail*/) override { return 0; }
    int OnData(CSerialize* /*record*/) override { return 0; }

private:
    /// How the VCI is reached.
    struct Route
    {
        std::string m_strVCIAddress;
        std::string m_strBindAddress;
    };

    /// The silence after which the device may give a protocol session up.
    static constexpr UNUM32 DeviceTimeoutMs = 10000;

    // CmdTransport.cpp: the sockets
    static int FindBindAddress(Route& route);
    static int FindUsbRoute(const CVCIStatus& status, Route& route);
    static int InitializeSocket(CClientSocket& socket, const Route& route, unsigned int port);
    static std::unique_ptr<CClientSocket> CreateClientSocket(bool persistent);
    static int CloseSocket(std::unique_ptr<CClientSocket> socket, bool atOnce);
    int CreateEventSocket(const Route& route);
    int CreateCommandSocket();
    std::unique_ptr<CClientSocket> TakeCommandSocket();
    int CloseEventSocket();
    void CloseLeftoverSockets();
    bool WaitForEventSocketClose(unsigned int seconds);

    // CmdTransportSession.cpp
    int SessionConnect_Ver2(CContext* context, unsigned int& moduleId, VCI_IF_TYPE& ifType, std::string& address,
                            unsigned int& sessionId);
    int TakeLogger(const CContext* context);
    int FindAddress(unsigned int moduleId, VCI_IF_TYPE ifType, CVCIStatus& status, std::string& address);
    int CreateSession(const Route& route, unsigned int moduleId, VCI_IF_TYPE ifType, unsigned int& sessionId);
    int IdentifyVCI(unsigned int sessionId, unsigned int& moduleId, VCI_IF_TYPE& ifType, CVCIStatus& status);
    int SessionDisconnect_Ver2(unsigned int shutdownOpts);
    int FinishPendingDisconnect();
    int EndSession(UNUM32 sessionId, unsigned int shutdownOpts, bool connectFailed);

    // CmdTransportModule.cpp
    int StartApplication(unsigned int& appHandle);
    int ControlApplication(unsigned int appHandle, const char* command);
    int ControlApplicationWhenFree(unsigned int appHandle, const char* command);
    int OpenControlSocket(unsigned int appHandle);
    int OpenProtocolSession(unsigned int appHandle);
    int SendModuleDisconnect();

    // CmdTransportVehicle.cpp
    UNUM32 SendCommand(const CommandCodes& codes, CSerialize& request, CResponse& reply, unsigned int* output = nullptr,
                       const UNUM32* replyValue = nullptr);
    template <typename TReply, typename TObject>
    UNUM32 FetchObject(const CommandCodes& codes, CSerialize& request, std::unique_ptr<TObject>& object);

    // CmdTransportDevice.cpp and CmdTransportConfig.cpp: the frames of the VCI commands
    bool IsSessionReady() const { return m_bSessionConnected && !m_bFirmwareUpdate; }
    bool IsPduSessionReady() const { return m_bSessionActive && !m_bFirmwareUpdate; }
    template <typename TBody>
    int WithSession(int notReady, TBody body);
    template <typename TBody>
    int WithPduSession(int notReady, TBody body);
    template <typename TBody>
    int WithConfigService(int notReady, TBody body);
    int CheckRoute() const;
    int SendRecvArchiveBuffer(CSerialize& request, CResponse& reply, unsigned int timeoutMs);
    template <typename TReply, typename TValue>
    int FetchValue(CSerialize& request, TValue TReply::*field, TValue& value);
    int ReadIo(UNUM32 group, CArgList& values);
    int WriteIo(UNUM32 group, const CArgList& values);
    int GetConfigItems_Ver2(std::list<VCI_CONFIG_ITEM>& items);

    // CmdTransportEvents.cpp
    template <typename TAnswer, typename TRecord, typename TItem>
    int DispatchLinkEvent(CArchiveBuffer& in, CArchiveBuffer& out, const EventCodes& codes, TItem* TRecord::*item,
                          int (IVehicleResponse::*deliver)(unsigned int, std::unique_ptr<TItem>));
    int DispatchBulk(CArchiveBuffer& in, CArchiveBuffer& out);
    int DispatchVCIEvent(CArchiveBuffer& in, CArchiveBuffer& out);

    // CmdTransportKeepAlive.cpp: the transport thread and the loss of the device
    int Run(int argc, char** argv) override;
    const char* RunKeepAlive();
    bool WaitForTick();
    void NoteActivity();
    bool IsIdleFor(std::chrono::milliseconds time) const;
    void MarkLost();
    void ReportLoss();

    // CmdTransportLegacy.cpp: the older session protocol
    int SessionConnectLegacy(const CContext& context, const CVCIStatus& status, unsigned int moduleId,
                             std::string& address, unsigned int& sessionId);
    int OpenLegacySession(const CContext& context, const Route& route);
    int SessionDisconnectLegacy();
    void RunLegacy();
    int SendLegacyRound(CArchiveBuffer& keepAlive, CArchiveBuffer& statusRequest);

    // CmdTransportFirmware.cpp
    int PollFirmwareStatus(CArchiveBuffer& request);
    void FinishScript(int status);
    int AwaitScript(CRecursiveLock& lock, unsigned int timeoutMs);

    // The members from here to `m_mutexCommand` are under this lock.
    boost::recursive_mutex m_mutexSession;
    std::unique_ptr<CServerSocket> m_pServerSocketSession; ///< the event socket
    CVCILogger* m_pLogger = nullptr;
    UNUM32 m_uiUniqueId = 0;
    UNUM32 m_uiModuleType = 0;
    UNUM32 m_uiModuleId = 0;
    UNUM32 m_uiProtocolSessionId = 0;
    VCI_IF_TYPE m_eIfType = VCI_IF_NONE;
    bool m_bRadioLink = false; ///< the VCI is reached by a radio link that is released with the session

    boost::recursive_mutex m_mutexCommand;
    _VCI_VERSION_INFO m_VersionInfo;
    boost::condition_variable_any m_condFirmware;
    bool m_bFirmwareStatusPending = false;
    int m_iFirmwareStatus = 0;

    // These change under both locks above, so either allows reading them. A socket is used under `m_mutexCommand`.
    std::unique_ptr<CClientSocket> m_pClientSocket;        ///< the control socket
    std::unique_ptr<CClientSocket> m_pClientSocketSession; ///< the command socket; also changes under `m_mutexActivity`
    std::unique_ptr<CClientSocket> m_pReproClientSocket;   ///< takes a firmware update
    UNUM32 m_uiSessionId = 0;
    Route m_route;                    ///< empty with the older protocol
    bool m_bNoCommandSession = false; ///< a VCI with the older protocol has granted no command socket

    boost::mutex m_mutexDisconnect;
    boost::condition_variable m_condDisconnect;
    bool m_bEventSocketClosed = false;

    /// Lets a thread that finds the device lost abort the exchange which holds `m_mutexCommand`.
    mutable boost::mutex m_mutexActivity;
    std::optional<std::chrono::steady_clock::time_point> m_xtLastActivity; ///< on the command socket

    std::atomic<IVehicleResponse*> m_pVehicleResponse{nullptr};
    std::atomic<IVCIResponse*> m_pVCIResponse{nullptr};
    std::atomic<UNUM32> m_uiStatus{0}; ///< 0, or `CommunicationLost` for good
    std::atomic<bool> m_bLossReported{false};
    std::atomic<bool> m_bSessionConnected{false};
    std::atomic<bool> m_bSessionActive{false};     ///< the PDU session is up
    std::atomic<bool> m_bStartFailed{false};       ///< set while a failed `StartPDU` ends its session
    std::atomic<bool> m_bDisconnectPending{false}; ///< the device is expected to close the event connection
    std::atomic<bool> m_bFirmwareUpdate{false};
    std::atomic<bool> m_bLegacy{false};
    std::atomic<bool> m_bMonitoring{false}; ///< registered with the interface monitor

    CVCIServiceClient m_VCIServiceClient;
};

template <typename TBody>
int CCmdTransport::WithSession(int notReady, TBody body)
{
    const CRecursiveLock lock(m_mutexCommand);
    return IsSessionReady() ? body() : notReady;
}

template <typename TBody>
int CCmdTransport::WithPduSession(int notReady, TBody body)
{
    const CRecursiveLock lock(m_mutexCommand);
    return IsPduSessionReady() ? body() : notReady;
}

template <typename TBody>
int CCmdTransport::WithConfigService(int notReady, TBody body)
{
    return WithSession(notReady, [&]() -> int {
        const int result = CheckRoute();
        return result != 0 ? result : body();
    });
}
