#pragma once

#include "common/core/Locks.h"
#include "common/core/Thread.h"
#include "common/net/RuntimeNotify.h"
#include "common/records/ArgList.h"
#include "common/services/Event.h"
#include "common/services/VCIServiceClient.h"
#include "mirv-rt/device/Device.h"
#include "mirv-rt/device/MfgToolEvent.h"
#include "mirv-rt/device/ReproWrapper.h"
#include "mirv-rt/device/SdId.h"
#include "qorn/RuntimeTypes.h"

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/thread.hpp>

#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <vector>

class CAppList;
class CVCIStatus;

/// The runtime library's connection to one VCI.
///
/// Results are 0, -1 for a plain failure, a `QUV_RT_RESULT` or a service client's code. Unless it says otherwise, a
/// device operation gives `QUV_RT_ERR_INTERAL` while no VCI is connected, and blocks for its exchanges. Any thread may
/// call one. `Initialize`, `Uninitialize` and the destructor must not overlap any other call of the owner's.
///
/// Lock order: `m_mtxDevice`, then the service clients' locks. The other locks are never nested.
class CDeviceMgr : public IEvent, public IThread, public IRuntimeNotify, public IMfgToolEvent
{
public:
    using ReproItems = std::map<std::string, ReproItem_t>;

    CDeviceMgr();
    ~CDeviceMgr() override;

    // Life cycle and events: DeviceMgr.cpp

    /// `receiver` hears of events until `Uninitialize` returns, on the threads of the session, of the interface monitor
    /// and of the transfers. It must not call this object from there. Disconnecting and `Uninitialize` wait for those
    /// threads, so their caller must hold no lock that the receiver takes.
    int Initialize(IEvent* receiver);
    /// Disconnects if need be, waits for the chunk that is on its way and forgets every transfer.
    int Uninitialize();
    int ConnectToDevice(UNUM32 serialNumber, UNUM32 ifType);
    /// The VCI counts as disconnected afterwards, whatever the result.
    int DisconnectFromDevice(UNUM32 shutdownOptions);
    /// Switches a signal on or off by which a user can find the VCI.
    int LocateDevice(bool on);

    int OnEvent(unsigned int type, unsigned int subType) override;
    int OnData(CSerialize* record) override;
    int OnError(unsigned int code, unsigned int detail) override;
    int OnUiUpdateEvent(_tag_ui_info info) override;
    /// Takes the manager's system events, none of which concerns this device.
    int SetEvent(UNUM32 type, UNUM32 subType);

    /// The helper thread, which nothing starts: its commands belong to the updates that this device does not offer.
    int Run(int argc, char** argv) override;
    int PostMessage(UNUM32, UNUM32, UNUM32&, std::string&, UNUM32, UNUM32, int);

    // Configuration: DeviceMgrConfig.cpp

    /// Sends nothing unless every item and every changed group is valid.
    int SetConfigItems(QUV_RT_CONFIG_ITEM_LIST* items);
    /// Stops with -1 at a stored word that has no translation; the items before it are filled.
    int GetConfigItems(QUV_RT_CONFIG_ITEM_LIST* items);
    int SetConfiguration(CConfig& config);
    int GetConfiguration(UNUM32 groups, CConfig& config);

    // LEDs, speaker, programming voltage, temperature and power: DeviceMgrIo.cpp
    // A read gives -1 at the first value that the reply lacks, and keeps what it has written.

    /// Only the request: it neither tests the connection nor takes the device lock.
    int SetIO(CIo& io);
    int SetLed(UNUM32 led, UNUM32 control, UNUM32 blinkFrequency);
    int GetLed(UNUM32 led, UNUM32& control, UNUM32& blinkFrequency);
    int SetSpeaker(UNUM32 frequency, UNUM32 control, UNUM32 duration, UNUM32 cycleFrequency);
    int GetSpeaker(UNUM32& frequency, UNUM32& control, UNUM32& cycleFrequency);
    int SetVpp(UNUM32 pin, UNUM32 control, UNUM32 value);
    int GetVpp(UNUM32& pin, UNUM32& control, UNUM32& value);
    int TempSetThresholds(UNUM32 high, UNUM32 low);
    int TempGetThresholds(UNUM32& current, UNUM32& high, UNUM32& low);
    int SetPwr(const char* control, UNUM32 wakeMask);
    int Suspend(UNUM32 wakeMask, UNUM32& wakeSource);
    int Shutdown(UNUM32 mode);
    int GetFpgaInfo(std::map<std::string, std::string>& info);

    // Analogue inputs: DeviceMgrAnalogue.cpp

    int GetA2D(UNUM32 input, UNUM32& value);
    int ConfigureA2DStreaming(UNUM32 pin, UNUM32 rate, UNUM32 count, UNUM32 command);
    /// Does not block. Uses up the oldest pushed list, dropping the samples that `list` has no room for.
    int GetA2DStream(QUV_RT_AD_STREAM_ITEM_LIST* list);
    int GetDlcPinVoltages(QUV_RT_PIN_VOLTAGE_LIST* list);

    // Wi-Fi: DeviceMgrWifi.cpp

    int GetAccessPointState(QUV_RT_AP_STATE_ITEM& state);
    /// From the identification client, without a connection.
    static int GetAccessPointState(UNUM32 serialNumber, QUV_RT_AP_STATE_ITEM& state);
    /// Writes `size` only when it is too small.
    int GetAccessPointList(UNUM32& size, QUV_RT_AP_ITEM_LIST* list);
    int GetAPList(CArgList& list);
    /// The device has nothing to report here, so `list` stays as it is.
    int GetAPStatus(CArgList& list);

    // Status, versions, logging and tests: DeviceMgrQueries.cpp

    int GetConStatus(UNUM32& status);
    /// Both append. The static one asks the identification client, without a connection.
    int GetVersion(std::list<QUV_RT_VERSION_ITEM>& versions);
    static int GetVersion(UNUM32 serialNumber, std::list<QUV_RT_VERSION_ITEM>& versions);
    int GetLogging(UNUM32* mask);
    /// Also switches this library's own log, by `LogCategory::ClientRuntime`.
    int SetLogging(UNUM32 mask);
    int GetLogFiles();
    int RunSelfTest(CGetSelfTestResults_Recv& results);
    int GetTransportStats(CConnectionStats& stats);
    int TransportTestCtrl(UNUM32 mode, UNUM32 socketType, UNUM32 packetSize);

    // Pendant: DeviceMgrPendant.cpp

    int PendantSetAudio(UNUM32 uiSpeakerControl, UNUM32 uiFrequency, UNUM32 uiOneShotDuration,
                        UNUM32 uiRepeatFrequency);
    int PendantGetAudio(UNUM32& uiSpeakerControl, UNUM32& uiFrequency);
    int PendantSetSegDisp(QUV_RT_PENDANT_DISP& display, UNUM32 uiBlinkCtrl, UNUM32 uiBlinkFreq);
    int PendantGetSegDisp(QUV_RT_PENDANT_DISP& display, UNUM32& uiBlinkCtrl, UNUM32& uiBlinkFreq);
    int PendantSetLeds(QUV_RT_PENDANT_LED (&leds)[QUV_RT_PEND_LED_COUNT]);
    int PendantGetLeds(QUV_RT_PENDANT_LED (&leds)[QUV_RT_PEND_LED_COUNT]);
    /// Waits up to a minute.
    int PendantReprogram();

    // Client information: DeviceMgrClientInfo.cpp and DeviceMgrTransfers.cpp. No name or directory may be null.

    // These four queue a transfer and write its first status to `item`; after a failure nothing is queued. A buffer
    // stays the caller's and must last until the transfer has ended. The file is `directory`/`name`.
    int StoreClientInfo(const char* name, UNUM32 location, UNUM32 size, UNUM8* data, UNUM32 mode,
                        QUV_RT_CLIENT_ACCESS_ITEM& item);
    int StoreClientInfoFile(const char* name, UNUM32 location, const char* directory, UNUM32 mode,
                            QUV_RT_CLIENT_ACCESS_ITEM& item);
    /// Writes `size` only when it is too small.
    int GetClientInfo(const char* name, UNUM32 location, UNUM32& size, UNUM8* buffer, QUV_RT_CLIENT_ACCESS_ITEM& item);
    int GetClientInfo(const char* name, UNUM32 location, const char* directory, QUV_RT_CLIENT_ACCESS_ITEM& item);

    /// Takes the oldest unread status of a transfer. The final one ends the handle.
    int GetClientAccessStatus(UNUM32 handle, QUV_RT_CLIENT_ACCESS_ITEM& item);
    /// A transfer cannot be cancelled.
    int CancelClientInfoItem(UNUM32 handle);
    int GetClientInfoList(UNUM32& size, QUV_RT_CLIENT_INFO_LIST* list);
    int DeleteClientInfo(const char* name, UNUM32 location);
    int GetAvailableClientSpace(QUV_RT_CLIENT_SPACE& space);

    // These two read a whole item, from either location, in one exchange. The file at `path` must exist.
    int GetClientInfo(const char* name, UNUM32& size, UNUM8* buffer);
    int GetClientInfo(const char* name, const char* path);

    /// The body of the transfer thread.
    void ProcessSDRequest();

    /// The next transfer handle of the process; never 0.
    static std::atomic<UNUM32> m_hClientInfo;

    // Applications and updates: DeviceMgrApps.cpp
    // The device offers neither. Except for the last two, these need no connection and touch no argument.

    static int GetAppsPC(UNUM32& size, QUV_RT_APP_PC_ITEM_LIST* list);
    static int GetAppsVCI(UNUM32 serialNumber, UNUM32 flags, UNUM32& size, QUV_RT_APP_VCI_ITEM_LIST* list);
    int GetAppsVCI(UNUM32 flags, UNUM32& size, QUV_RT_APP_VCI_ITEM_LIST* list);
    int GetCfgApp(UNUM32 app, UNUM32& config);
    int SetCfgApp(UNUM32 app, UNUM32 config);
    int CtlApp(UNUM32 app, UNUM32 control);
    int InstallGetStatus(UNUM32 install, QUV_RT_APP_STATUS& status);
    int InstallVCIApp(const char* path, QUV_RT_APP_STATUS& status, UNUM32& install);
    int UninstallVCIApp(const char* name, QUV_RT_APP_STATUS& status, UNUM32& install);
    int UpdateSystemFirmware(QUV_RT_APP_STATUS& status, UNUM32& install);
    int RunAppUninstall(std::string&);
    int LoadAppUpdate(std::string&, ReproItems&, ReproItems&, UNUM32&, UNUM32&);
    int RunDeviceUpdate(ReproItems&, ReproItems&, ReproItems&, CRepro&, CRepro&, CRepro&, UNUM32, UNUM32&, UNUM32);
    int LoadSystemUpdate(ReproItems&, ReproItems&, ReproItems&, CRepro&, CRepro&, CRepro&, UNUM32&, UNUM32&);
    int LoadExternalFile(std::string&, UNUM32, bool, CRepro&, UNUM32&, UNUM32&);
    int ReproHelper(UNUM32, CRepro&, CReproMsg&, UNUM32&);
    /// Fills `list` from `apps`. The device's own applications are left out unless `flags` has 0x2 set.
    static int ProcessAppList(CAppList& apps, UNUM32 flags, UNUM32& size, QUV_RT_APP_VCI_ITEM_LIST* list);
    /// Hands the items of `wrapper` to `ReproHelper`. -1 without a VCI, and in a host that lacks the wrapper's
    /// functions.
    int ProgramReproList(UNUM32 install, UNUM32& progress, CReproWrapper& wrapper, UNUM32&, UNUM32);

private:
    static constexpr int Failed = -1;

    bool IsConnected() const { return m_bInitialized && m_Device.m_uiSerialNumber != 0; }

    /// The gate of the device operations: runs `body` under the device lock if a VCI is connected.
    template <typename TBody>
    int WithDevice(TBody body)
    {
        if (!IsConnected())
            return QUV_RT_ERR_INTERAL;
        const CRecursiveLock lock(m_mtxDevice);
        // The wait may have been for a disconnect.
        if (!IsConnected())
            return QUV_RT_ERR_INTERAL;
        return body();
    }

    /// The gate for an operation that takes its turn at the device lock but then does without it.
    int AwaitDevice()
    {
        return WithDevice([] { return 0; });
    }

    CCfgServiceClient& Configuration() { return m_VCIServiceClient; }
    CSessionServiceClient& Session() { return m_VCIServiceClient; }

    int Connect(UNUM32 serialNumber, UNUM32 ifType, const CVCIStatus& status);
    int OpenSession(UNUM32 serialNumber, UNUM32 ifType, const CVCIStatus& status, const std::string& addr,
                    const std::string& bindAddr, UNUM32& sessionId);
    /// The `QUV_RT_VCI_CON_MGT_EVT` sub-event, if a USB interface has come or gone since the last call.
    std::optional<UNUM32> TakeUsbChange();

    // One exchange for one I/O group, without gate or lock. `values` is the request, and on success the reply.
    int WriteIo(UNUM32 group, const CArgList& values, UNUM32 timeoutMs = CPlatformServiceClient::ComputedTimeout);
    int ReadIo(UNUM32 group, CArgList& values);

    int CheckSpace(const CSdId& request);
    /// Without a location, an item of either will do.
    int FindListedSize(const char* name, std::optional<VCI_HOST_INFO_LOCATION> location, UNUM32& size);
    /// Exchanges a read request. `count` is the number of bytes that `item` then holds, at most as many as it asked
    /// for.
    int FetchItem(CHostInfoItem& item, UNUM32& count);
    template <typename TPrepare>
    int StartTransfer(CSdId& request, QUV_RT_CLIENT_ACCESS_ITEM& item, TPrepare prepare);

    void StartTransferThread();
    void StopTransferThread();
    QUV_RT_CLIENT_ACCESS_ITEM QueueTransfer(const CSdId& request);
    std::optional<CSdId> WaitForTransfer();
    int RunTransfer(const CSdId& request);
    int ReadIntoFile(const CSdId& request);
    int StoreFromFile(const CSdId& request);
    bool IsCutOff(const CSdId& request) const;
    template <typename TSource>
    int StoreChunks(const CSdId& request, TSource source);
    template <typename TSink>
    int ReadChunks(const CSdId& request, TSink sink);
    void ReportTransfer(const CSdId& request, QUV_RT_TRANSFER_STATE state, int result);

    int ProgramComponent(UNUM32 install, UNUM32& progress, CReproWrapper& wrapper, UNUM32 component, UNUM32 count);

    /// The device lock: guards `m_Device` and lets the device operations run one at a time. Events never take it.
    boost::recursive_mutex m_mtxDevice;
    CDevice m_Device;
    CVCIServiceClient m_VCIServiceClient;

    std::atomic<IEvent*> m_pIEvent{nullptr};
    std::atomic<bool> m_bInitialized{false};
    std::atomic<bool> m_bUsbPresent{false};
    UNUM32 m_uiModuleType = 0;
    UNUM32 m_uiUniqueId = 0;

    boost::recursive_mutex m_mtxA2DStream;
    /// Has no bound: no sample may be dropped before the application has asked for its list.
    std::queue<std::vector<QUV_RT_AD_STREAM_ITEM>> m_A2DStreamQueue;

    std::unique_ptr<boost::thread> m_pSdAsyncThread;
    std::atomic<bool> m_bDeviceDisconnected{false};
    std::atomic<UNUM32> m_uiConnectionCount{0};

    /// Guards the two members below the condition.
    boost::recursive_mutex m_mtxSdRequest;
    boost::condition_variable_any m_cndSdRequest;
    std::queue<CSdId> m_SdRequestQueue;
    bool m_bSdThreadStop = false;

    /// Guards the two maps, which are by transfer handle. Held while a progress event is raised.
    boost::mutex m_mtxClientStatus;
    std::map<UNUM32, QUV_RT_CLIENT_ACCESS_ITEM> m_ClientStatusMap;                ///< the latest status
    std::map<UNUM32, std::queue<QUV_RT_CLIENT_ACCESS_ITEM>> m_ClientStatusQueues; ///< those not yet read
};

/// What the transfer thread runs.
class CDevMgrThreadAdapter
{
public:
    explicit CDevMgrThreadAdapter(CDeviceMgr* manager) : m_pManager(manager) {}
    virtual ~CDevMgrThreadAdapter() = default;

    void operator()() const { m_pManager->ProcessSDRequest(); }

private:
    CDeviceMgr* m_pManager;
    CProcessPin m_pin;
};
