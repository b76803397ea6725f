#pragma once

#include "common/core/CallGate.h"
#include "common/core/Locks.h"
#include "common/core/ProcessObject.h"
#include "common/core/SingleThreadSync.h"
#include "common/services/MirvRtEventCallback.h"
#include "qorn/RuntimeTypes.h"

#include <boost/thread/thread.hpp>

#include <atomic>
#include <cstdarg>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <thread>

class CContext;
class CVCIInfo;
class CVCILogger;
class CVCIModule;
class CVCIStatus;

/// The process-wide object behind the runtime API; qorn/RuntimeApi.h describes its operations.
///
/// An ordinary call is counted and runs beside others; it waits for the API lock only while an exclusive operation
/// holds it. An exclusive operation keeps the API lock and waits for the count to reach zero. A module is destroyed
/// only by an exclusive operation, so one that a counted call has found stays valid for the rest of that call.
///
/// Lock order, outermost first:
///  1. the API lock;
///  2. a module's shutdown lock;
///  3. the locks of a device manager, of its service clients and sockets, and of the interface monitor, under some of
///     which events are raised;
///  4. the table lock;
///  5. the innermost locks, under which no other of this list is taken: the queue lock, a module's state lock and event
///     lock, the call counters, the identification client's lock and a VCI info's.
///
/// Three rules keep the waits from closing a cycle:
///  - An event never takes the API lock. Its holder may be waiting for a call that waits for the event's thread.
///  - A module is connected and shut down without the table lock, since both may wait for its events.
///  - Callbacks run without any lock, and their thread is joined without the API lock, since they may call the API.
class CVCIManager : public IMirvRtEventCallback
{
public:
    static CVCIManager* GetVCIManager();

    /// The firmware version that the device named when the library was loaded, or 0.
    static UNUM32 DLL_SUPPORTED_VCI_VERSION;

    // How the host program describes itself in the version information; see qorn/RuntimeHost.h.
    QORN_EXPORT static std::string strPC_PRODUCT_NAME;
    QORN_EXPORT static UNUM32 uiPC_VERSION;
    QORN_EXPORT static UNUM32 uiPC_DATE;
    QORN_EXPORT static std::string strRUNTIME_API_NAME;
    QORN_EXPORT static UNUM32 uiAPI_VERSION;
    QORN_EXPORT static UNUM32 uiAPI_DATE;

    // Starting, stopping and the system log: VCIManager.cpp

    UNUM32 Construct(const char* options);
    UNUM32 Destruct();
    UNUM32 GetErrorInfo(QUV_RT_ERROR_INFO* info);
    void Log(UNUM32 level, SNUM32 number1, const char* text, SNUM32 number2, UNUM32 number3, UNUM32 category,
             const char* format, va_list arguments);

    // Events: VCIManagerEvents.cpp

    /// Runs on the raiser's thread and never waits for the application.
    void OnMirvRtEvent(QUV_RT_EVENT_CALLBACK callback, UNUM32 eventType, UNUM32 subEventType, UNUM32 hVCI,
                       void* tag) override;
    UNUM32 SetEventCallback(UNUM32 hVCI, UNUM32 eventMask, QUV_RT_EVENT_CALLBACK callback, void* tag);
    UNUM32 GetEventCallback(UNUM32 hVCI, UNUM32& eventMask, QUV_RT_EVENT_CALLBACK& callback, void*& tag);

    // The VCI table and the handle table: VCIManagerTable.cpp

    /// Rebuilds the VCI table from the identification client, whose error leaves the table as it was.
    UNUM32 UpdateVCIInfos();
    /// The open module of a handle, or null.
    CVCIModule* GetVCI(UNUM32 hVCI);
    /// The entry that holds a handle, or null. It lasts only until the next rebuild.
    CVCIInfo* GetVCIInfo(UNUM32 hVCI);
    /// `VCI_HANDLE_UNDEF` when no interface but Bluetooth has that address.
    UNUM32 GetHandleIfExists(const char* address);

    // Discovery and versions: VCIManagerDiscovery.cpp

    UNUM32 GetModuleIds(UNUM32& size, QUV_RT_VCI_ITEM_LIST* list);
    UNUM32 GetModuleInfo(UNUM32 serialNumber, UNUM32& size, QUV_RT_VCI_INFO* info);
    UNUM32 GetVersionInformation(UNUM32 hVCI, UNUM32 serialNumber, UNUM32& size, QUV_RT_VERSION_INFO* info);

    // Connections: VCIManagerConnection.cpp

    UNUM32 Connect(UNUM32 serialNumber, UNUM32 ifType, UNUM32& hVCI);
    UNUM32 Disconnect(UNUM32 hVCI);
    UNUM32 GetConStatus(UNUM32 hVCI, UNUM32& status);
    UNUM32 ConfigureWifiInterface();
    UNUM32 ConfigureUsbInterface();

    // Configuration, logging, applications and Wi-Fi: VCIManagerSettings.cpp

    UNUM32 GetConfigItems(UNUM32 hVCI, QUV_RT_CONFIG_ITEM_LIST* list);
    UNUM32 SetConfigItems(UNUM32 hVCI, QUV_RT_CONFIG_ITEM_LIST* list);

    UNUM32 GetLogging(UNUM32 hVCI, UNUM32* puiLogging);
    UNUM32 SetLogging(UNUM32 hVCI, UNUM32 uiLogging);
    UNUM32 GetLogFiles(UNUM32 hVCI);
    UNUM32 RunSelfTest(UNUM32 hVCI, UNUM32* size, UNUM8* results);

    UNUM32 GetAppsPC(UNUM32& size, QUV_RT_APP_PC_ITEM_LIST* list);
    UNUM32 GetAppsVCI(UNUM32 hVCI, UNUM32 serialNumber, UNUM32 selector, UNUM32& size, QUV_RT_APP_VCI_ITEM_LIST* list);
    UNUM32 InstallVCIApp(UNUM32 hVCI, const char* path, QUV_RT_APP_STATUS& status, UNUM32& hInstall);
    UNUM32 UninstallVCIApp(UNUM32 hVCI, const char* name, QUV_RT_APP_STATUS& status, UNUM32& hInstall);
    UNUM32 InstallGetStatus(UNUM32 hVCI, UNUM32 hInstall, QUV_RT_APP_STATUS& status);
    UNUM32 UpdateSystemFirmware(UNUM32 hVCI, QUV_RT_APP_STATUS& status, UNUM32& hInstall);
    UNUM32 CtlApp(UNUM32 hVCI, UNUM32 app, UNUM32 uiAppControl);
    UNUM32 SetCfgApp(UNUM32 hVCI, UNUM32 app, UNUM32 uiAppCfg);
    UNUM32 GetCfgApp(UNUM32 hVCI, UNUM32 app, UNUM32& uiAppCfg);

    UNUM32 GetAutoWifoInfo(UNUM32* count, QUV_RT_ADAPT_INFO_LIST* list, bool* flag1, bool* flag2, bool* flag3);
    UNUM32 GetPassphrase(UNUM32 serialNumber, char (*passphrase)[256]);
    UNUM32 EnableManualScan(bool enable);
    UNUM32 EnableAutoWifi(bool enable);
    UNUM32 GetAccessPointState(UNUM32 hVCI, UNUM32 serialNumber, QUV_RT_AP_STATE_ITEM& state);
    UNUM32 GetAccessPointList(UNUM32 hVCI, UNUM32& size, QUV_RT_AP_ITEM_LIST* list);

    // LEDs, speaker, pendant, power and analogue inputs: VCIManagerIo.cpp

    UNUM32 SetLED(UNUM32 hVCI, UNUM32 led, UNUM32 control, UNUM32 blinkFrequency);
    UNUM32 GetLED(UNUM32 hVCI, UNUM32 led, UNUM32& control, UNUM32& blinkFrequency);
    UNUM32 SetAudio(UNUM32 hVCI, UNUM32 control, UNUM32 frequency, UNUM32 oneShotDuration, UNUM32 repeatFrequency);
    UNUM32 GetAudio(UNUM32 hVCI, UNUM32& control, UNUM32& frequency, UNUM32& repeatFrequency);
    UNUM32 PendantSetAudio(UNUM32 hVCI, UNUM32 control, UNUM32 frequency, UNUM32 oneShotDuration,
                           UNUM32 repeatFrequency);
    UNUM32 PendantGetAudio(UNUM32 hVCI, UNUM32& control, UNUM32& frequency);
    UNUM32 PendantSetSegDisp(UNUM32 hVCI, QUV_RT_PENDANT_DISP& display, UNUM32 blinkControl, UNUM32 blinkFrequency);
    UNUM32 PendantGetSegDisp(UNUM32 hVCI, QUV_RT_PENDANT_DISP& display, UNUM32& blinkControl, UNUM32& blinkFrequency);
    UNUM32 PendantSetLeds(UNUM32 hVCI, QUV_RT_PENDANT_LED (&leds)[QUV_RT_PEND_LED_COUNT]);
    UNUM32 PendantGetLeds(UNUM32 hVCI, QUV_RT_PENDANT_LED (&leds)[QUV_RT_PEND_LED_COUNT]);
    UNUM32 PendantReprogram(UNUM32 hVCI);

    UNUM32 PwrShutdown(UNUM32 hVCI, UNUM32 mode);
    UNUM32 PwrSuspend(UNUM32 hVCI, UNUM32 wakeMask, UNUM32& wakeSource);
    UNUM32 TempGetThresholds(UNUM32 hVCI, UNUM32& temperature, UNUM32& high, UNUM32& low);
    UNUM32 TempSetThresholds(UNUM32 hVCI, UNUM32 high, UNUM32 low);
    UNUM32 GetVpp(UNUM32 hVCI, UNUM32& pin, UNUM32& control, UNUM32& value);
    UNUM32 SetVpp(UNUM32 hVCI, UNUM32 pin, UNUM32 control, UNUM32 value);
    UNUM32 GetA2D(UNUM32 hVCI, UNUM32 input, UNUM32& value);
    UNUM32 ConfigureA2DStreaming(UNUM32 hVCI, UNUM32 pin, UNUM32 rate, UNUM32 count, UNUM32 command);
    UNUM32 GetA2DStream(UNUM32 hVCI, QUV_RT_AD_STREAM_ITEM_LIST* list);
    UNUM32 GetDlcPinVoltages(UNUM32 hVCI, QUV_RT_PIN_VOLTAGE_LIST* list);

    // Client information: VCIManagerClientInfo.cpp

    UNUM32 StoreClientInfo(UNUM32 hVCI, const char* name, UNUM32 location, UNUM32 size, UNUM8* data, UNUM32 option,
                           QUV_RT_CLIENT_ACCESS_ITEM& access);
    UNUM32 StoreClientInfoFile(UNUM32 hVCI, const char* name, UNUM32 location, const char* directory, UNUM32 option,
                               QUV_RT_CLIENT_ACCESS_ITEM& access);
    UNUM32 GetClientInfo(UNUM32 hVCI, const char* name, UNUM32 location, UNUM32& size, UNUM8* buffer,
                         QUV_RT_CLIENT_ACCESS_ITEM& access);
    UNUM32 GetClientInfo(UNUM32 hVCI, const char* name, UNUM32 location, const char* directory,
                         QUV_RT_CLIENT_ACCESS_ITEM& access);
    // These two have no export. They read a whole block, from either location, before they return.
    UNUM32 GetClientInfo(UNUM32 hVCI, const char* name, UNUM32& size, UNUM8* buffer);
    UNUM32 GetClientInfo(UNUM32 hVCI, const char* name, const char* path);

    UNUM32 GetClientInfoList(UNUM32 hVCI, UNUM32& size, QUV_RT_CLIENT_INFO_LIST* list);
    UNUM32 DeleteClientInfo(UNUM32 hVCI, const char* name, UNUM32 location);
    UNUM32 GetClientAccessStatus(UNUM32 hVCI, UNUM32 hTransfer, QUV_RT_CLIENT_ACCESS_ITEM& access);
    UNUM32 CancelClientInfoItem(UNUM32 hVCI, UNUM32 hTransfer);
    UNUM32 GetAvailableClientSpace(UNUM32 hVCI, QUV_RT_CLIENT_SPACE& space);

private:
    friend class CProcessObject<CVCIManager>;

    class CRequest;
    class CVCIManagerThreadAdapter;

    /// One event on its way to the application.
    struct CVCICallback
    {
        QUV_RT_EVENT_CALLBACK callback; ///< null: the event is for the system callback
        UNUM32 uiEventType;
        UNUM32 uiSubEventType;
        UNUM32 hVCI;
        void* pTag;
    };

    using VersionItems = std::list<QUV_RT_VERSION_ITEM>;

    CVCIManager();
    /// Stops no thread: `Destruct` must have run.
    ~CVCIManager() override;

    /// Makes the caller, which must not be counted, an exclusive operation for as long as it keeps the result.
    CScopedExclusiveLock EnterExclusive();

    UNUM32 Initialize();
    UNUM32 DiscoverVCIs();
    UNUM32 UnInitializeStart();
    UNUM32 UnInitializeEnd();
    void ShutDownModules();
    void DestroyVCIs();
    void DestroyVCIInfos();
    UNUM32 StartLogger();
    void ShutdownLogger();

    void HandleEvent(const CVCICallback& event);
    void OnDeviceState(const CVCICallback& event);
    void OnBrokenConnection(const CVCICallback& event);
    void AddVCICallbackEvent(const CVCICallback& event);
    bool StartVCICallbackThread();
    void ShutdownVCICallbackThread();
    void ExecuteVCICallback();
    bool WaitForVCICallback(CVCICallback& event);
    void DeliverVCICallback(CVCICallback event);
    void ClearVCICallbacks();

    std::unique_ptr<CVCIInfo> MakeVCIInfo(const CVCIStatus& status);
    void KeepHandleOf(const CVCIModule& module);
    CVCIModule* FindModule(UNUM32 serialNumber, UNUM32 ifType);

    UNUM32 _VCIConnect(UNUM32 serialNumber, VCI_IF_TYPE ifType, UNUM32& hVCI);
    std::unique_ptr<CVCIModule> TakeModule(UNUM32 hVCI);

    VersionItems GetHostVersions();
    // These two add the versions of a component that is installed beside the library. The device has none.
    UNUM32 GetClientVersionInfo(UNUM32 kind, const char* component, const char* entry, VersionItems& items, bool);
    UNUM32 GetClientVersionInfo(UNUM32 kind, const char* component, VersionItems& items);

    /// From a successful `Construct` until `Destruct` starts.
    std::atomic<bool> m_bIsMirvRtActive{false};
    /// From there until `Destruct` ends.
    std::atomic<bool> m_bShuttingDown{false};
    UNUM32 m_uiModuleType = 0;
    std::unique_ptr<CContext> m_pContext;
    CVCILogger* m_pSystemLogger = nullptr;

    boost::recursive_mutex m_mutexApi;
    CCallCounter m_callCounter;

    boost::recursive_mutex m_mutexTables;
    std::map<UNUM32, std::unique_ptr<CVCIModule>> m_mapModules; ///< the handle table
    std::map<UNUM32, std::unique_ptr<CVCIInfo>> m_mapVCIInfos;  ///< the VCI table, by serial number

    boost::mutex m_mutexQueue; ///< guards the next five
    std::deque<CVCICallback> m_queueEvents;
    bool m_bStopCallbacks = false;
    QUV_RT_EVENT_CALLBACK m_pfnSystemCallback = nullptr;
    void* m_pSystemTag = nullptr;
    UNUM32 m_uiSystemEventMask = 0;

    CSingleThreadSync m_wakeCallbacks;
    std::unique_ptr<boost::thread> m_pCallbackThread;
    std::atomic<std::thread::id> m_idCallbackThread{};
};
