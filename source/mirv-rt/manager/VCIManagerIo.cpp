// LEDs, speaker, pendant, power, temperature, programming voltage and analogue inputs.
#include "mirv-rt/manager/VCIManager.h"

#include "common/core/Log.h"
#include "mirv-rt/manager/Request.h"

#include <algorithm>

namespace
{

struct CRange
{
    constexpr bool Has(UNUM32 value) const { return InRange(value, uiLowest, uiHighest); }

    UNUM32 uiLowest;
    UNUM32 uiHighest;
};

constexpr CRange Leds{1, 11};
constexpr CRange BlinkFrequencies{1, 10};
constexpr CRange ToneFrequencies{10, 3000};
constexpr CRange RepeatFrequencies{1, 10};
constexpr CRange OneShotDurations{100, 2000};
constexpr CRange Thresholds{50, 85};
constexpr CRange AnalogueInputs{1, 20};
constexpr CRange StreamRates{10, 1000};
constexpr CRange StreamCounts{10, 100};

constexpr UNUM32 ShutdownModeBits = QUV_RT_POWER_OFF | QUV_RT_REBOOT;
constexpr UNUM32 WakeupBits = 0x7F;

/// The checks for the VCI's speaker and the pendant's.
template <typename TRequest>
TRequest& RequireTone(TRequest& request, UNUM32 control, UNUM32 frequency, UNUM32 duration, UNUM32 repeatFrequency)
{
    return request.Require(InRange(control, QUV_RT_SPEAKER_OFF, QUV_RT_SPEAKER_REPEAT))
        .Require(control == QUV_RT_SPEAKER_OFF || ToneFrequencies.Has(frequency), 2)
        .Require(control != QUV_RT_SPEAKER_REPEAT || RepeatFrequencies.Has(repeatFrequency), 3)
        .Require(control != QUV_RT_SPEAKER_ONE_SHOT || OneShotDurations.Has(duration), 4);
}

bool IsStreamCommand(UNUM32 pin, UNUM32 rate, UNUM32 count, UNUM32 command)
{
    if (command == QUV_RT_STREAM_START)
        return AnalogueInputs.Has(pin) && StreamRates.Has(rate) && StreamCounts.Has(count);
    return command == QUV_RT_STREAM_STOP && (pin == 0 || rate == 0 || count == 0);
}

bool IsPinList(const QUV_RT_PIN_VOLTAGE_LIST* list)
{
    return list && (list->uiCount == 0 || list->pItems) &&
           std::all_of(list->pItems, list->pItems + list->uiCount,
                       [](const QUV_RT_PIN_VOLTAGE_ITEM& item) { return AnalogueInputs.Has(item.uiPin); });
}

} // namespace

UNUM32 CVCIManager::SetLED(UNUM32 hVCI, UNUM32 led, UNUM32 control, UNUM32 blinkFrequency)
{
    LogInfo("CVCIManager::SetLED Entering hVCI = 0x%08X, uiLed = 0x%08X, uiLED_Control = 0x%08X, uiBlinkFreq = %d",
            hVCI, led, control, blinkFrequency);
    return CRequest(*this, "SetLED", Trace::OwnEntering)
        .Find(hVCI)
        .Require(Leds.Has(led))
        .Require(InRange(control, QUV_RT_LED_OFF, QUV_RT_LED_BLINK), 2)
        .Require(control != QUV_RT_LED_BLINK || BlinkFrequencies.Has(blinkFrequency), 3)
        .Forward(&CVCIModule::SetLED, led, control, blinkFrequency);
}

UNUM32 CVCIManager::GetLED(UNUM32 hVCI, UNUM32 led, UNUM32& control, UNUM32& blinkFrequency)
{
    return CRequest(*this, "GetLED").Find(hVCI).Forward(&CVCIModule::GetLED, led, control, blinkFrequency);
}

UNUM32 CVCIManager::SetAudio(UNUM32 hVCI, UNUM32 control, UNUM32 frequency, UNUM32 oneShotDuration,
                             UNUM32 repeatFrequency)
{
    LogInfo(
        "CVCIManager::SetAudio() Entering hVCI = 0x%08X, uiSpeakerControl = %d, uiFrequency = %d, uiOneShotDuration = %d, uiRepeatFrequency = %d",
        hVCI, control, frequency, oneShotDuration, repeatFrequency);
    CRequest request(*this, "SetAudio", Trace::OwnEntering | Trace::Parentheses);
    return RequireTone(request.Find(hVCI), control, frequency, oneShotDuration, repeatFrequency)
        .Forward(&CVCIModule::SetAudio, control, frequency, oneShotDuration, repeatFrequency);
}

UNUM32 CVCIManager::GetAudio(UNUM32 hVCI, UNUM32& control, UNUM32& frequency, UNUM32& repeatFrequency)
{
    return CRequest(*this, "GetAudio", Trace::Parentheses)
        .Find(hVCI)
        .Forward(&CVCIModule::GetAudio, control, frequency, repeatFrequency);
}

UNUM32 CVCIManager::PendantSetAudio(UNUM32 hVCI, UNUM32 control, UNUM32 frequency, UNUM32 oneShotDuration,
                                    UNUM32 repeatFrequency)
{
    CRequest request(*this, "PendantSetAudio");
    return RequireTone(request.Find(hVCI), control, frequency, oneShotDuration, repeatFrequency)
        .Forward(&CVCIModule::PendantSetAudio, control, frequency, oneShotDuration, repeatFrequency);
}

UNUM32 CVCIManager::PendantGetAudio(UNUM32 hVCI, UNUM32& control, UNUM32& frequency)
{
    return CRequest(*this, "PendantGetAudio").Find(hVCI).Forward(&CVCIModule::PendantGetAudio, control, frequency);
}

UNUM32 CVCIManager::PendantSetSegDisp(UNUM32 hVCI, QUV_RT_PENDANT_DISP& display, UNUM32 blinkControl,
                                      UNUM32 blinkFrequency)
{
    // The decimal point is left to the device manager.
    return CRequest(*this, "PendantSetSegDisp", Trace::QuietUnconstructed)
        .Find(hVCI)
        .Require(display.uiSegA <= 1)
        .Require(display.uiSegB <= 1, 2)
        .Require(display.uiSegC <= 1, 3)
        .Require(display.uiSegD <= 1, 4)
        .Require(display.uiSegE <= 1, 5)
        .Require(display.uiSegF <= 1, 6)
        .Require(display.uiSegG <= 1, 7)
        .Require(InRange(blinkControl, QUV_RT_PEND_BLINK_OFF, QUV_RT_PEND_BLINK_ON), 8)
        .Require(blinkControl != QUV_RT_PEND_BLINK_ON || BlinkFrequencies.Has(blinkFrequency), 9)
        .Forward(&CVCIModule::PendantSetSegDisp, display, blinkControl, blinkFrequency);
}

UNUM32 CVCIManager::PendantGetSegDisp(UNUM32 hVCI, QUV_RT_PENDANT_DISP& display, UNUM32& blinkControl,
                                      UNUM32& blinkFrequency)
{
    return CRequest(*this, "PendantGetSegDisp").Find(hVCI).Forward([&](CVCIModule& module) {
        blinkControl = QUV_RT_PEND_BLINK_OFF;
        blinkFrequency = 0;
        QUV_RT_PENDANT_DISP segments{};
        const UNUM32 result = module.PendantGetSegDisp(segments, blinkControl, blinkFrequency);
        if (result == 0)
            display = segments;
        return result;
    });
}

UNUM32 CVCIManager::PendantSetLeds(UNUM32 hVCI, QUV_RT_PENDANT_LED (&leds)[QUV_RT_PEND_LED_COUNT])
{
    CRequest request(*this, "PendantSetLed");
    request.Find(hVCI);
    for (const QUV_RT_PENDANT_LED& led : leds)
    {
        if (led.uiLedValid == 0)
            continue;
        request.Require(led.uiLedValid == 1)
            .Require(led.uiLedCtrl <= QUV_RT_PEND_LED_BLINK, 2)
            .Require(led.uiLedCtrl != QUV_RT_PEND_LED_BLINK || BlinkFrequencies.Has(led.uiLedBlinkFreq), 3);
    }
    return request.Forward(&CVCIModule::PendantSetLeds, leds);
}

UNUM32 CVCIManager::PendantGetLeds(UNUM32 hVCI, QUV_RT_PENDANT_LED (&leds)[QUV_RT_PEND_LED_COUNT])
{
    return CRequest(*this, "PendantGetLed").Find(hVCI).Forward(&CVCIModule::PendantGetLeds, leds);
}

UNUM32 CVCIManager::PendantReprogram(UNUM32 hVCI)
{
    return CRequest(*this, "PendantReprogram").Find(hVCI).Forward(&CVCIModule::PendantReprogram);
}

UNUM32 CVCIManager::PwrShutdown(UNUM32 hVCI, UNUM32 mode)
{
    return CRequest(*this, "PwrShutdown")
        .Require((mode & ~ShutdownModeBits) == 0)
        .Require(mode != 0, 2)
        .Find(hVCI)
        .Forward(&CVCIModule::PwrShutdown, mode);
}

UNUM32 CVCIManager::PwrSuspend(UNUM32 hVCI, UNUM32 wakeMask, UNUM32& wakeSource)
{
    return CRequest(*this, "PwrSuspend")
        .RequireMask((wakeMask & ~WakeupBits) == 0, 0, wakeMask)
        .RequireMask(wakeMask != 0, 2, wakeMask)
        .Find(hVCI)
        .Forward(&CVCIModule::PwrSuspend, wakeMask, wakeSource);
}

UNUM32 CVCIManager::TempGetThresholds(UNUM32 hVCI, UNUM32& temperature, UNUM32& high, UNUM32& low)
{
    const UNUM32 result = CRequest(*this, "TempGetThresholds", Trace::OwnSuccess)
                              .Find(hVCI)
                              .Forward(&CVCIModule::TempGetThresholds, temperature, high, low);
    if (result == 0)
        LogInfo("CVCIManager::TempGetThresholds Leaving uiVCITemperature = %d", temperature);
    return result;
}

UNUM32 CVCIManager::TempSetThresholds(UNUM32 hVCI, UNUM32 high, UNUM32 low)
{
    return CRequest(*this, "TempSetThresholds", Trace::QuietUnconstructed)
        .RequireQuietly(Thresholds.Has(high) && Thresholds.Has(low) && low < high)
        .Find(hVCI)
        .Forward(&CVCIModule::TempSetThresholds, high, low);
}

UNUM32 CVCIManager::GetVpp(UNUM32 hVCI, UNUM32& pin, UNUM32& control, UNUM32& value)
{
    const UNUM32 result = CRequest(*this, "GetVpp", Trace::OwnSuccess | Trace::FailureAsInfo)
                              .Find(hVCI)
                              .Forward(&CVCIModule::GetVpp, pin, control, value);
    if (result == 0)
        LogInfo("CVCIManager::GetVpp Leaving uiPin = %d, uiVppValue = %d", pin, value);
    return result;
}

UNUM32 CVCIManager::SetVpp(UNUM32 hVCI, UNUM32 pin, UNUM32 control, UNUM32 value)
{
    LogInfo("CVCIManager::SetVpp Entering hVCI = 0x%08X, uiPin = %d, uiVppControl = %d, uiVppValue = %d", hVCI, pin,
            control, value);
    return CRequest(*this, "SetVpp", Trace::OwnEntering).Find(hVCI).Forward(&CVCIModule::SetVpp, pin, control, value);
}

UNUM32 CVCIManager::GetA2D(UNUM32 hVCI, UNUM32 input, UNUM32& value)
{
    const UNUM32 result = CRequest(*this, "GetA2D", Trace::OwnSuccess)
                              .Require(AnalogueInputs.Has(input))
                              .Find(hVCI)
                              .Forward(&CVCIModule::GetA2D, input, value);
    if (result == 0)
        LogInfo("CVCIManager::GetA2D() Leaving uiInput = %d, uiValue = %d", input, value);
    return result;
}

UNUM32 CVCIManager::ConfigureA2DStreaming(UNUM32 hVCI, UNUM32 pin, UNUM32 rate, UNUM32 count, UNUM32 command)
{
    return CRequest(*this, "ConfigureA2DStreaming")
        .Require(IsStreamCommand(pin, rate, count, command))
        .Find(hVCI)
        .Forward(&CVCIModule::ConfigureA2DStreaming, pin, rate, count, command);
}

UNUM32 CVCIManager::GetA2DStream(UNUM32 hVCI, QUV_RT_AD_STREAM_ITEM_LIST* list)
{
    return CRequest(*this, "GetA2DStream")
        .Require(list && list->uiCount != 0 && list->pItems)
        .Find(hVCI)
        .Forward(&CVCIModule::GetA2DStream, list);
}

UNUM32 CVCIManager::GetDlcPinVoltages(UNUM32 hVCI, QUV_RT_PIN_VOLTAGE_LIST* list)
{
    return CRequest(*this, "GetDlcPinVoltages")
        .Require(IsPinList(list))
        .Find(hVCI)
        .Forward(&CVCIModule::GetDlcPinVoltages, list);
}
