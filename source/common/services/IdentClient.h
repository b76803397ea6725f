#pragma once

#include "common/core/DataQueue.h"
#include "common/core/Locks.h"
#include "common/net/ClientSocket.h"
#include "common/net/ServerSocket.h"
#include "common/records/IFList.h"
#include "common/services/Event.h"
#include "common/services/MirvRtEventCallback.h"
#include "common/services/VCIEventCallback.h"
#include "common/status/BindMap.h"
#include "common/status/VCIStatusMap.h"

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/thread.hpp>

#include <atomic>
#include <list>
#include <memory>
#include <optional>
#include <string>

/// The VCIs that this library knows, by serial number: the one device it runs on, reached at "127.0.0.1".
///
/// It is also the client's end of the identification service, but nothing opens that connection or starts the notify
/// thread. So every request to the service gives QUV_RT_ERR_GENERAL, and no event reaches a callback.
///
/// Any thread may call it, though only one at a time `Initialize` and `Uninitialize`. Results are 0, a runtime code, or
/// the code of a socket or service. Neither the callbacks nor the interface monitor are called under its lock.
class CIdentClient : public IServerEvent, public IEvent
{
public:
    /// The result for a serial number that is not known.
    static constexpr UNUM32 UnknownSerialNumber = QUV_RT_ERR_INVALID_ARGUMENT;

    static CIdentClient* GetIdentClient();

    /// Reads the local VCI from the configuration service, which blocks for some 5 s when that does not listen. After a
    /// failure the client is not initialised, and can be tried again. QUV_RT_ERR_INTERAL when it is initialised
    /// already.
    UNUM32 Initialize(IVCIEventCallback* callback, unsigned int supportedVersion, unsigned int mode);
    UNUM32 Initialize(IMirvRtEventCallback* callback, unsigned int supportedVersion, unsigned int mode);
    UNUM32 InitializeCommon(unsigned int supportedVersion, unsigned int mode);
    /// Also stops the interface monitor. The known VCIs and the callbacks stay.
    UNUM32 Uninitialize();

    // These give QUV_RT_ERR_GENERAL while the client is not initialised.

    /// The VCIs of this module type; with `showAll` also the others, if the product configuration allows it.
    UNUM32 GetModuleIds(CVCIStatusMap& statuses, unsigned int /*unused*/, bool showAll);
    /// Serial number 12345678 always gives a made-up test VCI.
    UNUM32 GetModuleInfo(unsigned int serialNumber, CVCIStatus& status);
    UNUM32 GetModuleInfo(const std::string& address, CVCIStatus& status);
    /// `address` is empty, and the result still 0, when the VCI has no such interface. `port` is the PDU application's.
    UNUM32 GetConnectInfo(unsigned int serialNumber, VCI_IF_TYPE type, std::string& address, unsigned int& port,
                          unsigned int& secondPort);
    /// Appends the item of `GetVersionInfo`.
    UNUM32 GetIdentServerVersion(std::list<VCI_VERSION_ITEM>& versions);

    // These work at any time.

    UNUM32 GetVCIStatus(unsigned int serialNumber, CVCIStatus& status);
    /// QUV_RT_ERR_GENERAL when no VCI has that address.
    UNUM32 GetVCIStatus(const std::string& address, CVCIStatus& status);
    UNUM32 GetVCIStatusMap(CVCIStatusMap& statuses);
    UNUM32 GetVersionInfo(VCI_VERSION_ITEM& version);
    UNUM32 GetUsbError() const { return m_uiUsbError; }
    UNUM32 GetUniqueId(unsigned int& uniqueId) const;

    /// The local address from which to reach a VCI at `address`, by the interface monitor. `bindAddress` is valid until
    /// the calling thread makes the same call again.
    UNUM32 GetBindAddr(const char* address, const char*& bindAddress);
    /// The same, but an address that the identification service has named comes first.
    UNUM32 CheckBindAddr(const char* address, const char*& bindAddress);
    /// Forgets the local address that the service has named for `address`, for every VCI.
    UNUM32 UpdateBindMap(const std::string& address);

    /// Sets `changedItems` to the `CVCIStatusDiff` bits in which the two differ.
    UNUM32 CompareDeviceList(CVCIStatusMap& current, CVCIStatusMap& previous, unsigned int& changedItems);
    /// Marks the VCIs of a pushed map that this library cannot serve, and completes their wireless addresses.
    UNUM32 ProcessVCIStatusMap(CVCIStatusMap& statuses);

    // Requests to the identification service.
    UNUM32 Connect();
    /// Waits up to 10 s for the service to close its connection, then closes the sockets and forgets the VCIs.
    UNUM32 Disconnect();
    UNUM32 EnableLogging(bool enable);
    UNUM32 WifiConnect(unsigned int argument, std::string& connection);
    UNUM32 WifiDisconnect(unsigned int argument);
    UNUM32 SetWifiCredentials(unsigned int first, unsigned int second, const std::string& text1,
                              const std::string& text2, const std::string& text3, const std::string& text4);
    UNUM32 EnableAutoWifi(bool enable);
    UNUM32 EnableManualScan(bool enable);
    UNUM32 GetAutoWifoInfo(std::list<QUV_RT_ADAPT_INFO_ITEM>& adapters, bool& flag1, bool& flag2, bool& flag3);
    UNUM32 GetWifiIf(CIFList::CIF& wifiInterface);

    /// Handles a record that the service pushes. A pushed status map replaces the known VCIs.
    int OnDataReceived(CArchiveBuffer& in, CArchiveBuffer& out, const char* remote, const char* local) override;
    int OnErrorDetected(int error) override;
    void OnConnect(const char* /*remote*/) override {}

    /// These two queue a notice for the notify thread, or drop it when there is no queue.
    int OnEvent(unsigned int event, unsigned int subEvent) override;
    int OnError(unsigned int error);
    int OnData(CSerialize* /*record*/) override { return 0; }

    /// The body of the notify thread: delivers the queued notices until the queue is shut down.
    void NotifyUpper();

protected:
    // What a client that talks to the service needs, all created before the first request or pushed record. The server
    // socket has this object as its sink. `Disconnect` frees the sockets, `Uninitialize` the queue and the thread.
    std::unique_ptr<CClientSocket> m_pClientSocket;
    std::unique_ptr<CServerSocket> m_pServerSocket;
    std::unique_ptr<CDataQueue> m_pEventQueue;
    std::unique_ptr<boost::thread> m_pNotifyThread;
    std::atomic<UNUM32> m_uiClientId{0};
    std::atomic<UNUM32> m_uiUniqueId{0};
    std::string m_strServiceName;
    UNUM32 m_uiServiceVersion = 0;
    UNUM32 m_uiServiceDate = 0;

private:
    UNUM32 AddLocalVCI();
    bool IsOffered(const CVCIStatus& status, bool showAll) const;
    /// Takes the wireless interface out of a status when it is in use but cannot be reached, and tells whether it did.
    bool DropUnreachableWireless(CVCIStatus& status);

    /// The socket's error or the reply's result; nothing without a connection or when a record cannot be transferred.
    std::optional<UNUM32> TryExchange(CSerialize& request, CResponse& reply, unsigned int timeoutMs);
    UNUM32 Exchange(CSerialize& request, CResponse& reply, unsigned int timeoutMs = 0);
    void CloseSockets(bool abort);

    void CompleteWirelessAddress(CVCIStatus& status);
    void Classify(CVCIStatus& status, UNUM32 supportedVersion) const;
    void HandleEvent(CArchiveBuffer& in, CArchiveBuffer& out);
    void HandleError(CArchiveBuffer& in, CArchiveBuffer& out);
    UNUM32 TakeStatusMap(CVCIStatusMap& statuses, unsigned int& changedItems);

    class CIdentBase;
    class CIdentEvent;
    class CIdentError;
    void Queue(std::unique_ptr<CIdentBase> notice);
    std::unique_ptr<CIdentBase> TakeNotice();
    void Deliver(const CIdentBase& notice);
    void DeliverEvent(const CIdentEvent& notice);
    void DeliverError(const CIdentError& notice);
    void NotifyPduManager(VCI_EVENT_TYPE type);
    void NotifyRuntime(UNUM32 event, UNUM32 subEvent);
    void StopNotifying();

    /// Guards the two maps, the event queue's existence and the disconnect.
    boost::recursive_mutex m_mutexIdent;
    CVCIStatusMap m_statusMap;
    CBindMap m_bindMap;
    boost::condition_variable_any m_cndDisconnect;
    bool m_bDisconnectPending = false;
    bool m_bServiceClosed = false;

    std::atomic<bool> m_bInitialized{false};
    std::atomic<IVCIEventCallback*> m_pVCICallback{nullptr};
    std::atomic<IMirvRtEventCallback*> m_pRuntimeCallback{nullptr};
    std::atomic<UNUM32> m_uiUsbError{0};
    std::atomic<UNUM32> m_uiModuleType{0};
    UNUM32 m_uiSupportedVersion = 0; ///< only kept
    UNUM32 m_uiMode = 0;             ///< only kept
};

/// The function object of the notify thread.
class CIdentServiceThreadAdapter
{
public:
    void operator()() const { CIdentClient::GetIdentClient()->NotifyUpper(); }
};
