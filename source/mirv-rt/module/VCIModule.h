#pragma once

#include "common/core/CallGate.h"
#include "common/core/Locks.h"
#include "common/services/Event.h"
#include "common/services/MirvRtEventCallback.h"
#include "qorn/RuntimeTypes.h"

#include <atomic>
#include <list>
#include <memory>
#include <string>

class CContext;
class CDeviceMgr;

/// The runtime state for a state that the device services report. They agree on five states only; what any other one
/// means differs from caller to caller, so each names its own `otherwise`.
QUV_RT_VCI_STATE ToRuntimeState(VCI_MODULE_STATE state, QUV_RT_VCI_STATE otherwise);

/// One open connection: one VCI, over one interface, under one handle. Any thread may call it once it is initialised.
///
/// Every call is counted. Only a counted call that has seen the shut-down flag clear may use the device manager, and
/// `InitiateShutdown` sets that flag and waits for the count. For the locks see `CVCIManager`.
class CVCIModule : public IEvent
{
public:
    enum class VCI_CONNECTION_STATUS : UNUM32
    {
        NotConnected = 0,
        Connected = 1,
        Broken = 2 ///< for good: there is no reconnection
    };

    /// A number that no other call in this process has given.
    static UNUM32 GetNewVCIHandle();

    CVCIModule(UNUM32 serialNumber, VCI_IF_TYPE ifType, UNUM32 handle, UNUM32 supportedVersion);
    ~CVCIModule() override;

    // Life cycle, state and events: VCIModule.cpp

    /// Connects to the VCI. After a failure the module can only be destroyed.
    UNUM32 Initialize(IMirvRtEventCallback* sink);
    /// Refuses further operations, waits for those in flight and ends the connection. Of several callers one does that
    /// and gets its result; the others wait for it and get 0. The caller must hold no lock that an event needs.
    UNUM32 InitiateShutdown();

    UNUM32 CanCommunicate(bool checkState) const;
    /// A result that tells of lost communication also marks the connection as broken.
    UNUM32 MapInternalErrorToExternal(int code);

    void SetModuleState(VCI_MODULE_STATE state);
    QUV_RT_VCI_STATE GetModuleState() const;
    void SetConnectionStatus(VCI_CONNECTION_STATUS status);
    VCI_CONNECTION_STATUS GetConnectionStatus() const;

    UNUM32 GetSerialNumber() const { return m_uiSerialNumber; }
    VCI_IF_TYPE GetIFType() const { return m_eIfType; }
    UNUM32 GetHandle() const { return m_uiHandle; }
    UNUM32 GetSupportedVersion() const { return m_uiSupportedVersion; }
    /// Only the device manager knows the address, so the module names none.
    std::string GetAddress() const { return {}; }

    /// The mask filters first: without `QUV_RT_CON_MGT_EVT` in it, a lost session does not mark the connection broken.
    int OnEvent(unsigned int type, unsigned int subType) override;
    int OnData(CSerialize* record) override;
    /// Passes a system event down to the device manager, also on a broken connection.
    UNUM32 SetEvent(UNUM32 type, UNUM32 subType);
    UNUM32 SetEventCallback(UNUM32 eventMask, QUV_RT_EVENT_CALLBACK callback, void* tag);
    UNUM32 GetEventCallback(UNUM32& eventMask, QUV_RT_EVENT_CALLBACK& callback, void*& tag);

    // The operations of the connection: VCIModuleRequests.cpp. The manager has checked their arguments.

    UNUM32 GetConStatus(UNUM32& status);
    UNUM32 GetVersion(std::list<QUV_RT_VERSION_ITEM>& versions);
    UNUM32 GetConfigItems(QUV_RT_CONFIG_ITEM_LIST* list);
    UNUM32 SetConfigItems(QUV_RT_CONFIG_ITEM_LIST* list);

    UNUM32 SetLED(UNUM32 led, UNUM32 control, UNUM32 blinkFrequency);
    UNUM32 GetLED(UNUM32 led, UNUM32& control, UNUM32& blinkFrequency);
    UNUM32 SetAudio(UNUM32 control, UNUM32 frequency, UNUM32 oneShotDuration, UNUM32 repeatFrequency);
    UNUM32 GetAudio(UNUM32& control, UNUM32& frequency, UNUM32& repeatFrequency);
    UNUM32 PendantSetAudio(UNUM32 control, UNUM32 frequency, UNUM32 oneShotDuration, UNUM32 repeatFrequency);
    UNUM32 PendantGetAudio(UNUM32& control, UNUM32& frequency);
    UNUM32 PendantSetSegDisp(QUV_RT_PENDANT_DISP& display, UNUM32 blinkControl, UNUM32 blinkFrequency);
    UNUM32 PendantGetSegDisp(QUV_RT_PENDANT_DISP& display, UNUM32& blinkControl, UNUM32& blinkFrequency);
    UNUM32 PendantSetLeds(QUV_RT_PENDANT_LED (&leds)[QUV_RT_PEND_LED_COUNT]);
    UNUM32 PendantGetLeds(QUV_RT_PENDANT_LED (&leds)[QUV_RT_PEND_LED_COUNT]);
    UNUM32 PendantReprogram();

    // These two return the device manager's result as it is, and so never mark the connection as broken.
    UNUM32 PwrShutdown(UNUM32 mode);
    UNUM32 PwrSuspend(UNUM32 wakeMask, UNUM32& wakeSource);

    UNUM32 TempGetThresholds(UNUM32& temperature, UNUM32& high, UNUM32& low);
    UNUM32 TempSetThresholds(UNUM32 high, UNUM32 low);
    UNUM32 GetVpp(UNUM32& pin, UNUM32& control, UNUM32& value);
    UNUM32 SetVpp(UNUM32 pin, UNUM32 control, UNUM32 value);
    UNUM32 GetA2D(UNUM32 input, UNUM32& value);
    UNUM32 ConfigureA2DStreaming(UNUM32 pin, UNUM32 rate, UNUM32 count, UNUM32 command);
    UNUM32 GetA2DStream(QUV_RT_AD_STREAM_ITEM_LIST* list);
    UNUM32 GetDlcPinVoltages(QUV_RT_PIN_VOLTAGE_LIST* list);

    UNUM32 GetLogging(UNUM32* setting);
    UNUM32 SetLogging(UNUM32 setting);
    UNUM32 GetLogFiles();
    UNUM32 RunSelfTest(UNUM32* size, UNUM8* results);
    UNUM32 GetAccessPointState(QUV_RT_AP_STATE_ITEM& state);
    UNUM32 GetAccessPointList(UNUM32& size, QUV_RT_AP_ITEM_LIST* list);

    UNUM32 GetAppsVCI(UNUM32 selector, UNUM32& size, QUV_RT_APP_VCI_ITEM_LIST* list);
    UNUM32 InstallVCIApp(const char* path, QUV_RT_APP_STATUS& status, UNUM32& hInstall);
    UNUM32 UninstallVCIApp(const char* name, QUV_RT_APP_STATUS& status, UNUM32& hInstall);
    UNUM32 InstallGetStatus(UNUM32 hInstall, QUV_RT_APP_STATUS& status);
    UNUM32 UpdateSystemFirmware(QUV_RT_APP_STATUS& status, UNUM32& hInstall);
    UNUM32 CtlApp(UNUM32 app, UNUM32 control);
    UNUM32 SetCfgApp(UNUM32 app, UNUM32 config);
    UNUM32 GetCfgApp(UNUM32 app, UNUM32& config);

    UNUM32 StoreClientInfo(const char* name, UNUM32 location, UNUM32 size, UNUM8* data, UNUM32 option,
                           QUV_RT_CLIENT_ACCESS_ITEM& access);
    UNUM32 StoreClientInfoFile(const char* name, UNUM32 location, const char* directory, UNUM32 option,
                               QUV_RT_CLIENT_ACCESS_ITEM& access);
    UNUM32 GetClientInfo(const char* name, UNUM32 location, UNUM32& size, UNUM8* buffer,
                         QUV_RT_CLIENT_ACCESS_ITEM& access);
    UNUM32 GetClientInfo(const char* name, UNUM32 location, const char* directory, QUV_RT_CLIENT_ACCESS_ITEM& access);
    UNUM32 GetClientInfo(const char* name, UNUM32& size, UNUM8* buffer);
    UNUM32 GetClientInfo(const char* name, const char* path);
    UNUM32 GetClientInfoList(UNUM32& size, QUV_RT_CLIENT_INFO_LIST* list);
    UNUM32 DeleteClientInfo(const char* name, UNUM32 location);
    UNUM32 GetClientAccessStatus(UNUM32 hTransfer, QUV_RT_CLIENT_ACCESS_ITEM& access);
    UNUM32 CancelClientInfoItem(UNUM32 hTransfer);
    UNUM32 GetAvailableClientSpace(QUV_RT_CLIENT_SPACE& space);

private:
    struct CRegistration
    {
        UNUM32 uiMask = 0;
        QUV_RT_EVENT_CALLBACK callback = nullptr;
        void* pTag = nullptr;
    };

    template <typename TBody>
    UNUM32 Gated(bool checkState, TBody body);
    template <typename TOperation, typename... TArguments>
    UNUM32 Request(TOperation operation, TArguments&... arguments);
    UNUM32 MapResult(int result) { return result == 0 ? 0 : MapInternalErrorToExternal(result); }

    int ConnectDevice();
    bool IsShutDown() const;
    CRegistration GetRegistration() const;

    static std::atomic<UNUM32> m_uiNextVCIHandle;

    const UNUM32 m_uiSerialNumber;
    const VCI_IF_TYPE m_eIfType;
    const UNUM32 m_uiHandle;
    const UNUM32 m_uiSupportedVersion;
    IMirvRtEventCallback* m_pEventSink = nullptr;

    CCallCounter m_callCounter;
    boost::mutex m_mutexShutdown;

    mutable boost::mutex m_mutexState; ///< guards the next three
    bool m_bShutDown = false;
    VCI_CONNECTION_STATUS m_eConnectionStatus = VCI_CONNECTION_STATUS::NotConnected;
    QUV_RT_VCI_STATE m_eModuleState = QUV_RT_STATE_READY;

    mutable boost::mutex m_mutexEvent;
    CRegistration m_registration;

    std::unique_ptr<CContext> m_pContext;
    std::unique_ptr<CDeviceMgr> m_pDeviceMgr;
};
