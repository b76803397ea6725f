// The operations of a connection, which its device manager carries out.
#include "mirv-rt/module/VCIModule.h"

#include "common/core/Log.h"
#include "mirv-rt/device/DeviceMgr.h"

#include <functional>

namespace
{
/// The device manager judges the LED numbers below this.
constexpr UNUM32 LedLimit = 16;
} // namespace

/// Runs `body` as a counted call, provided that the connection allows it.
template <typename TBody>
UNUM32 CVCIModule::Gated(bool checkState, TBody body)
{
    const CScopedCallLock call(m_callCounter);
    if (const UNUM32 refusal = CanCommunicate(checkState))
        return refusal;
    return static_cast<UNUM32>(body());
}

/// The usual operation: the VCI must be ready, and the device manager's result is mapped.
template <typename TOperation, typename... TArguments>
UNUM32 CVCIModule::Request(TOperation operation, TArguments&... arguments)
{
    return Gated(true, [&] { return MapResult(std::invoke(operation, *m_pDeviceMgr, arguments...)); });
}

UNUM32 CVCIModule::GetConStatus(UNUM32& status)
{
    return Request(&CDeviceMgr::GetConStatus, status);
}

UNUM32 CVCIModule::GetVersion(std::list<QUV_RT_VERSION_ITEM>& versions)
{
    // A VCI whose firmware does not suit the library still tells its versions.
    return Gated(false, [&] { return MapResult(m_pDeviceMgr->GetVersion(versions)); });
}

UNUM32 CVCIModule::GetConfigItems(QUV_RT_CONFIG_ITEM_LIST* list)
{
    return Request(&CDeviceMgr::GetConfigItems, list);
}

UNUM32 CVCIModule::SetConfigItems(QUV_RT_CONFIG_ITEM_LIST* list)
{
    return Request(&CDeviceMgr::SetConfigItems, list);
}

UNUM32 CVCIModule::SetLED(UNUM32 led, UNUM32 control, UNUM32 blinkFrequency)
{
    return Request([&](CDeviceMgr& device) {
        return led < LedLimit ? device.SetLed(led, control, blinkFrequency) : int{QUV_RT_ERR_INVALID_ARGUMENT};
    });
}

UNUM32 CVCIModule::GetLED(UNUM32 led, UNUM32& control, UNUM32& blinkFrequency)
{
    return Request([&](CDeviceMgr& device) {
        return led < LedLimit ? device.GetLed(led, control, blinkFrequency) : int{QUV_RT_ERR_INVALID_ARGUMENT};
    });
}

UNUM32 CVCIModule::SetAudio(UNUM32 control, UNUM32 frequency, UNUM32 oneShotDuration, UNUM32 repeatFrequency)
{
    return Request(&CDeviceMgr::SetSpeaker, frequency, control, oneShotDuration, repeatFrequency);
}

UNUM32 CVCIModule::GetAudio(UNUM32& control, UNUM32& frequency, UNUM32& repeatFrequency)
{
    return Request(&CDeviceMgr::GetSpeaker, frequency, control, repeatFrequency);
}

UNUM32 CVCIModule::PendantSetAudio(UNUM32 control, UNUM32 frequency, UNUM32 oneShotDuration, UNUM32 repeatFrequency)
{
    return Request(&CDeviceMgr::PendantSetAudio, control, frequency, oneShotDuration, repeatFrequency);
}

UNUM32 CVCIModule::PendantGetAudio(UNUM32& control, UNUM32& frequency)
{
    return Request(&CDeviceMgr::PendantGetAudio, control, frequency);
}

UNUM32 CVCIModule::PendantSetSegDisp(QUV_RT_PENDANT_DISP& display, UNUM32 blinkControl, UNUM32 blinkFrequency)
{
    return Request(&CDeviceMgr::PendantSetSegDisp, display, blinkControl, blinkFrequency);
}

UNUM32 CVCIModule::PendantGetSegDisp(QUV_RT_PENDANT_DISP& display, UNUM32& blinkControl, UNUM32& blinkFrequency)
{
    return Request(&CDeviceMgr::PendantGetSegDisp, display, blinkControl, blinkFrequency);
}

UNUM32 CVCIModule::PendantSetLeds(QUV_RT_PENDANT_LED (&leds)[QUV_RT_PEND_LED_COUNT])
{
    return Request(&CDeviceMgr::PendantSetLeds, leds);
}

UNUM32 CVCIModule::PendantGetLeds(QUV_RT_PENDANT_LED (&leds)[QUV_RT_PEND_LED_COUNT])
{
    return Request(&CDeviceMgr::PendantGetLeds, leds);
}

UNUM32 CVCIModule::PendantReprogram()
{
    return Request(&CDeviceMgr::PendantReprogram);
}

UNUM32 CVCIModule::PwrShutdown(UNUM32 mode)
{
    return Gated(true, [&] { return m_pDeviceMgr->Shutdown(mode); });
}

UNUM32 CVCIModule::PwrSuspend(UNUM32 wakeMask, UNUM32& wakeSource)
{
    return Gated(true, [&] { return m_pDeviceMgr->Suspend(wakeMask, wakeSource); });
}

UNUM32 CVCIModule::TempGetThresholds(UNUM32& temperature, UNUM32& high, UNUM32& low)
{
    return Request(&CDeviceMgr::TempGetThresholds, temperature, high, low);
}

UNUM32 CVCIModule::TempSetThresholds(UNUM32 high, UNUM32 low)
{
    return Request(&CDeviceMgr::TempSetThresholds, high, low);
}

UNUM32 CVCIModule::GetVpp(UNUM32& pin, UNUM32& control, UNUM32& value)
{
    return Request(&CDeviceMgr::GetVpp, pin, control, value);
}

UNUM32 CVCIModule::SetVpp(UNUM32 pin, UNUM32 control, UNUM32 value)
{
    return Request(&CDeviceMgr::SetVpp, pin, control, value);
}

UNUM32 CVCIModule::GetA2D(UNUM32 input, UNUM32& value)
{
    return Request(&CDeviceMgr::GetA2D, input, value);
}

UNUM32 CVCIModule::ConfigureA2DStreaming(UNUM32 pin, UNUM32 rate, UNUM32 count, UNUM32 command)
{
    return Request(&CDeviceMgr::ConfigureA2DStreaming, pin, rate, count, command);
}

UNUM32 CVCIModule::GetA2DStream(QUV_RT_AD_STREAM_ITEM_LIST* list)
{
    return Request(&CDeviceMgr::GetA2DStream, list);
}

UNUM32 CVCIModule::GetDlcPinVoltages(QUV_RT_PIN_VOLTAGE_LIST* list)
{
    return Request(&CDeviceMgr::GetDlcPinVoltages, list);
}

UNUM32 CVCIModule::GetLogging(UNUM32* setting)
{
    return Request(&CDeviceMgr::GetLogging, setting);
}

UNUM32 CVCIModule::SetLogging(UNUM32 setting)
{
    return Request(&CDeviceMgr::SetLogging, setting);
}

UNUM32 CVCIModule::GetLogFiles()
{
    return Request(&CDeviceMgr::GetLogFiles);
}

UNUM32 CVCIModule::RunSelfTest(UNUM32* /*size*/, UNUM8* /*results*/)
{
    return Gated(true, [] { return QUV_RT_ERR_API_NOT_AVAILABLE; });
}

UNUM32 CVCIModule::GetAccessPointState(QUV_RT_AP_STATE_ITEM& state)
{
    return Request([&](CDeviceMgr& device) { return device.GetAccessPointState(state); });
}

UNUM32 CVCIModule::GetAccessPointList(UNUM32& size, QUV_RT_AP_ITEM_LIST* list)
{
    return Request(&CDeviceMgr::GetAccessPointList, size, list);
}

UNUM32 CVCIModule::GetAppsVCI(UNUM32 selector, UNUM32& size, QUV_RT_APP_VCI_ITEM_LIST* list)
{
    return Request([&](CDeviceMgr& device) { return device.GetAppsVCI(selector, size, list); });
}

UNUM32 CVCIModule::InstallVCIApp(const char* path, QUV_RT_APP_STATUS& status, UNUM32& hInstall)
{
    return Gated(false, [&] { return MapResult(m_pDeviceMgr->InstallVCIApp(path, status, hInstall)); });
}

UNUM32 CVCIModule::UninstallVCIApp(const char* name, QUV_RT_APP_STATUS& status, UNUM32& hInstall)
{
    return Request(&CDeviceMgr::UninstallVCIApp, name, status, hInstall);
}

UNUM32 CVCIModule::InstallGetStatus(UNUM32 hInstall, QUV_RT_APP_STATUS& status)
{
    LogInfo("CVCIModule::InstallGetStatus Entering");
    const CScopedCallLock call(m_callCounter);
    // An installation may break the connection, so only a shutdown refuses the question.
    const UNUM32 result = IsShutDown() || !m_pDeviceMgr ? UNUM32{QUV_RT_ERR_NOT_CONNECTED}
                                                        : MapResult(m_pDeviceMgr->InstallGetStatus(hInstall, status));
    LogInfo("CVCIModule::InstallGetStatus Leaving");
    return result;
}

UNUM32 CVCIModule::UpdateSystemFirmware(QUV_RT_APP_STATUS& status, UNUM32& hInstall)
{
    const CScopedCallLock call(m_callCounter);
    // Only a VCI whose state blocks the other operations is in need of an update.
    const UNUM32 refusal = CanCommunicate(true);
    if (refusal == 0)
        return QUV_RT_ERR_FIRMWARE_UP_TO_DATE;
    if (refusal != QUV_RT_ERR_API_NOT_AVAILABLE)
        return refusal;
    return MapResult(m_pDeviceMgr->UpdateSystemFirmware(status, hInstall));
}

UNUM32 CVCIModule::CtlApp(UNUM32 app, UNUM32 control)
{
    return Request(&CDeviceMgr::CtlApp, app, control);
}

UNUM32 CVCIModule::SetCfgApp(UNUM32 app, UNUM32 config)
{
    return Request(&CDeviceMgr::SetCfgApp, app, config);
}

UNUM32 CVCIModule::GetCfgApp(UNUM32 app, UNUM32& config)
{
    return Request(&CDeviceMgr::GetCfgApp, app, config);
}

UNUM32 CVCIModule::StoreClientInfo(const char* name, UNUM32 location, UNUM32 size, UNUM8* data, UNUM32 option,
                                   QUV_RT_CLIENT_ACCESS_ITEM& access)
{
    return Request(&CDeviceMgr::StoreClientInfo, name, location, size, data, option, access);
}

UNUM32 CVCIModule::StoreClientInfoFile(const char* name, UNUM32 location, const char* directory, UNUM32 option,
                                       QUV_RT_CLIENT_ACCESS_ITEM& access)
{
    return Request(&CDeviceMgr::StoreClientInfoFile, name, location, directory, option, access);
}

UNUM32 CVCIModule::GetClientInfo(const char* name, UNUM32 location, UNUM32& size, UNUM8* buffer,
                                 QUV_RT_CLIENT_ACCESS_ITEM& access)
{
    return Request([&](CDeviceMgr& device) { return device.GetClientInfo(name, location, size, buffer, access); });
}

UNUM32 CVCIModule::GetClientInfo(const char* name, UNUM32 location, const char* directory,
                                 QUV_RT_CLIENT_ACCESS_ITEM& access)
{
    return Request([&](CDeviceMgr& device) { return device.GetClientInfo(name, location, directory, access); });
}

UNUM32 CVCIModule::GetClientInfo(const char* name, UNUM32& size, UNUM8* buffer)
{
    return Request([&](CDeviceMgr& device) { return device.GetClientInfo(name, size, buffer); });
}

UNUM32 CVCIModule::GetClientInfo(const char* name, const char* path)
{
    return Request([&](CDeviceMgr& device) { return device.GetClientInfo(name, path); });
}

UNUM32 CVCIModule::GetClientInfoList(UNUM32& size, QUV_RT_CLIENT_INFO_LIST* list)
{
    return Request(&CDeviceMgr::GetClientInfoList, size, list);
}

UNUM32 CVCIModule::DeleteClientInfo(const char* name, UNUM32 location)
{
    return Request(&CDeviceMgr::DeleteClientInfo, name, location);
}

UNUM32 CVCIModule::GetClientAccessStatus(UNUM32 hTransfer, QUV_RT_CLIENT_ACCESS_ITEM& access)
{
    return Request(&CDeviceMgr::GetClientAccessStatus, hTransfer, access);
}

UNUM32 CVCIModule::CancelClientInfoItem(UNUM32 hTransfer)
{
    return Request(&CDeviceMgr::CancelClientInfoItem, hTransfer);
}

UNUM32 CVCIModule::GetAvailableClientSpace(QUV_RT_CLIENT_SPACE& space)
{
    return Request(&CDeviceMgr::GetAvailableClientSpace, space);
}
