// The exports for LEDs, speaker, pendant, power and analogue inputs.
#include "qorn/RuntimeApi.h"

#include "common/core/Log.h"
#include "mirv-rt/api/Export.h"

namespace
{

using PendantLeds = QUV_RT_PENDANT_LED[QUV_RT_PEND_LED_COUNT];

PendantLeds& AsPair(QUV_RT_PENDANT_LED* leds)
{
    return *reinterpret_cast<PendantLeds*>(leds);
}

void LogLed(const char* name, UNUM32 led, UNUM32 control, UNUM32 blinkFrequency)
{
    LogInfo("%s uiLED = %d, uiLED_Control = %d, uiBlinkFreq = %d", name, led, control, blinkFrequency);
}

void LogTone(const char* name, UNUM32 control, UNUM32 frequency, UNUM32 oneShotDuration, UNUM32 repeatFrequency)
{
    LogInfo("%s uiSpeakerControl = %d, uiFrequency = %d, uiOneShotDuration = %d, uiRepeatFrequency = %d", name, control,
            frequency, oneShotDuration, repeatFrequency);
}

void LogDisplay(const char* name, const QUV_RT_PENDANT_DISP& display, UNUM32 blinkControl, UNUM32 blinkFrequency)
{
    LogInfo("%s Segments = %d %d %d %d %d %d %d, DecPoint = %d, uiBlinkCtrl = %d, uiBlinkFreq = %d", name,
            display.uiSegA, display.uiSegB, display.uiSegC, display.uiSegD, display.uiSegE, display.uiSegF,
            display.uiSegG, display.uiSegDecPoint, blinkControl, blinkFrequency);
}

void LogPendantLeds(const char* name, const QUV_RT_PENDANT_LED* leds)
{
    constexpr const char* Names[] = {"QUV_RT_PEND_LED_ORANGE", "QUV_RT_PEND_LED_GREEN"};
    for (UNUM32 index = 0; index < QUV_RT_PEND_LED_COUNT; ++index)
        LogInfo("%s %s uiLedValid = %d, uiLedCtrl = %d, uiLedBlinkFreq = %d", name, Names[index],
                leds[index].uiLedValid, leds[index].uiLedCtrl, leds[index].uiLedBlinkFreq);
}

} // namespace

UNUM32 QuvRtGetLED(UNUM32 hVCI, UNUM32 led, UNUM32* pControl, UNUM32* pBlinkFrequency)
{
    return CExport(__func__, hVCI).Needs(pControl, pBlinkFrequency).Forward([&](CVCIManager& manager) {
        const UNUM32 result = manager.GetLED(hVCI, led, *pControl, *pBlinkFrequency);
        if (result == 0)
            LogLed("QuvRtGetLED", led, *pControl, *pBlinkFrequency);
        return result;
    });
}

UNUM32 QuvRtSetLED(UNUM32 hVCI, UNUM32 led, UNUM32 control, UNUM32 blinkFrequency)
{
    return CExport(__func__, hVCI).Forward([&](CVCIManager& manager) {
        LogLed("QuvRtSetLED", led, control, blinkFrequency);
        return manager.SetLED(hVCI, led, control, blinkFrequency);
    });
}

UNUM32 QuvRtGetAudio(UNUM32 hVCI, UNUM32* pControl, UNUM32* pFrequency, UNUM32* pRepeatFrequency)
{
    return CExport(__func__, hVCI).Needs(pControl, pFrequency, pRepeatFrequency).Forward([&](CVCIManager& manager) {
        const UNUM32 result = manager.GetAudio(hVCI, *pControl, *pFrequency, *pRepeatFrequency);
        if (result == 0)
            LogInfo("QuvRtGetAudio uiSpeakerControl = %d, uiFrequency = %d, uiRepeatFrequency = %d", *pControl,
                    *pFrequency, *pRepeatFrequency);
        return result;
    });
}

UNUM32 QuvRtSetAudio(UNUM32 hVCI, UNUM32 control, UNUM32 frequency, UNUM32 oneShotDuration, UNUM32 repeatFrequency)
{
    return CExport(__func__, hVCI).Forward([&](CVCIManager& manager) {
        LogTone("QuvRtSetAudio", control, frequency, oneShotDuration, repeatFrequency);
        return manager.SetAudio(hVCI, control, frequency, oneShotDuration, repeatFrequency);
    });
}

UNUM32 QuvRtPendantGetAudio(UNUM32 hVCI, UNUM32* pControl, UNUM32* pFrequency)
{
    return CExport(__func__, hVCI).Needs(pControl, pFrequency).Forward([&](CVCIManager& manager) {
        const UNUM32 result = manager.PendantGetAudio(hVCI, *pControl, *pFrequency);
        if (result == 0)
            LogInfo("QuvRtPendantGetAudio uiSpeakerControl = %d, uiFrequency = %d", *pControl, *pFrequency);
        return result;
    });
}

UNUM32 QuvRtPendantSetAudio(UNUM32 hVCI, UNUM32 control, UNUM32 frequency, UNUM32 oneShotDuration,
                            UNUM32 repeatFrequency)
{
    return CExport(__func__, hVCI).Forward([&](CVCIManager& manager) {
        LogTone("QuvRtPendantSetAudio", control, frequency, oneShotDuration, repeatFrequency);
        return manager.PendantSetAudio(hVCI, control, frequency, oneShotDuration, repeatFrequency);
    });
}

UNUM32 QuvRtPendantGetSegDisp(UNUM32 hVCI, QUV_RT_PENDANT_DISP* pDisplay, UNUM32* pBlinkControl,
                              UNUM32* pBlinkFrequency)
{
    return CExport(__func__, hVCI).Needs(pDisplay, pBlinkControl, pBlinkFrequency).Forward([&](CVCIManager& manager) {
        const UNUM32 result = manager.PendantGetSegDisp(hVCI, *pDisplay, *pBlinkControl, *pBlinkFrequency);
        if (result == 0)
            LogDisplay("QuvRtPendantGetSegDisp", *pDisplay, *pBlinkControl, *pBlinkFrequency);
        return result;
    });
}

UNUM32 QuvRtPendantSetSegDisp(UNUM32 hVCI, QUV_RT_PENDANT_DISP* pDisplay, UNUM32 blinkControl, UNUM32 blinkFrequency)
{
    return CExport(__func__, hVCI).Needs(pDisplay).Forward([&](CVCIManager& manager) {
        LogDisplay("QuvRtPendantSetSegDisp", *pDisplay, blinkControl, blinkFrequency);
        return manager.PendantSetSegDisp(hVCI, *pDisplay, blinkControl, blinkFrequency);
    });
}

UNUM32 QuvRtPendantGetLeds(UNUM32 hVCI, QUV_RT_PENDANT_LED leds[QUV_RT_PEND_LED_COUNT])
{
    return CExport(__func__, hVCI).Needs(leds).Forward([&](CVCIManager& manager) {
        const UNUM32 result = manager.PendantGetLeds(hVCI, AsPair(leds));
        if (result == 0)
            LogPendantLeds("QuvRtPendantGetLeds", leds);
        return result;
    });
}

UNUM32 QuvRtPendantSetLeds(UNUM32 hVCI, QUV_RT_PENDANT_LED leds[QUV_RT_PEND_LED_COUNT])
{
    return CExport(__func__, hVCI).Needs(leds).Forward([&](CVCIManager& manager) {
        LogPendantLeds("QuvRtPendantSetLeds", leds);
        return manager.PendantSetLeds(hVCI, AsPair(leds));
    });
}

UNUM32 QuvRtPendantReprogram(UNUM32 hVCI)
{
    return CExport(__func__, hVCI).Forward(&CVCIManager::PendantReprogram, hVCI);
}

UNUM32 QuvRtTempGetThresholds(UNUM32 hVCI, UNUM32* pTemperature, UNUM32* pHigh, UNUM32* pLow)
{
    CExport call(__func__, hVCI);
    return call.Needs(pTemperature, pHigh, pLow).Forward([&](CVCIManager& manager) {
        const UNUM32 result = manager.TempGetThresholds(hVCI, *pTemperature, *pHigh, *pLow);
        if (result == 0)
            call.Reports("Temp = %d", *pTemperature);
        return result;
    });
}

UNUM32 QuvRtTempSetThresholds(UNUM32 hVCI, UNUM32 high, UNUM32 low)
{
    return CExport(__func__).WithoutTrace().Forward(&CVCIManager::TempSetThresholds, hVCI, high, low);
}

UNUM32 QuvRtGetVpp(UNUM32 hVCI, UNUM32* pPin, UNUM32* pControl, UNUM32* pValue)
{
    return CExport(__func__, hVCI).Needs(pPin, pControl, pValue).Forward([&](CVCIManager& manager) {
        const UNUM32 result = manager.GetVpp(hVCI, *pPin, *pControl, *pValue);
        if (result == 0)
            LogInfo("QuvRtGetVpp uiPin = %d, uiVppControl = %d, uiVppValue = %d", *pPin, *pControl, *pValue);
        return result;
    });
}

UNUM32 QuvRtSetVpp(UNUM32 hVCI, UNUM32 pin, UNUM32 control, UNUM32 value)
{
    return CExport(__func__, hVCI)
        .Shows("uiPin = %d, uiVppControl = %d, uiVppValue = %d", pin, control, value)
        .Forward(&CVCIManager::SetVpp, hVCI, pin, control, value);
}

UNUM32 QuvRtGetA2D(UNUM32 hVCI, UNUM32 input, UNUM32* pValue)
{
    return CExport(__func__, hVCI).Shows("uiInput = %d", input).Needs(pValue).Forward([&](CVCIManager& manager) {
        const UNUM32 result = manager.GetA2D(hVCI, input, *pValue);
        if (result == 0)
            LogInfo("QuvRtGetA2D uiValue = %d", *pValue);
        return result;
    });
}

UNUM32 QuvRtGetA2DStream(UNUM32 hVCI, QUV_RT_AD_STREAM_ITEM_LIST* pList)
{
    return CExport(__func__, hVCI).Needs(pList).Forward(&CVCIManager::GetA2DStream, hVCI, pList);
}

UNUM32 QuvRtConfigureA2DStreaming(UNUM32 hVCI, UNUM32 pin, UNUM32 rate, UNUM32 count, UNUM32 command)
{
    return CExport(__func__, hVCI)
        .Shows("uiPin = %d, uiRate = %d, uiCount = %d, uiCommand = %d", pin, rate, count, command)
        .Forward(&CVCIManager::ConfigureA2DStreaming, hVCI, pin, rate, count, command);
}

UNUM32 QuvRtGetDlcPinVoltages(UNUM32 hVCI, QUV_RT_PIN_VOLTAGE_LIST* pList)
{
    return CExport(__func__, hVCI).Needs(pList).Forward(&CVCIManager::GetDlcPinVoltages, hVCI, pList);
}

UNUM32 QuvRtPwrShutdown(UNUM32 hVCI, UNUM32 mode)
{
    return CExport(__func__).WithoutTrace().Forward(&CVCIManager::PwrShutdown, hVCI, mode);
}

UNUM32 QuvRtPwrSuspend(UNUM32 hVCI, UNUM32 wakeupMask, UNUM32* pWakeupSource)
{
    return CExport(__func__, hVCI).Needs(pWakeupSource).Forward([&](CVCIManager& manager) {
        return manager.PwrSuspend(hVCI, wakeupMask, *pWakeupSource);
    });
}
