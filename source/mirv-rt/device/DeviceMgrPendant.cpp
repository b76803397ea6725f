// The pendant's speaker, display and LEDs. Their state is the device's alone.
#include "mirv-rt/device/DeviceMgr.h"

#include "mirv-rt/device/Groups.h"

namespace
{

constexpr char ListName[] = "io-pendant";
constexpr UNUM32 ReprogramTimeoutMs = 60000;

constexpr SpeakerVocabulary PendantSpeaker{"pendant-speaker-ctrl",
                                           {{QUV_RT_SPEAKER_OFF, "pendant-speaker-off"},
                                            {QUV_RT_SPEAKER_ON, "pendant-speaker-on"},
                                            {QUV_RT_SPEAKER_ONE_SHOT, "pendant-speaker-one-shot"},
                                            {QUV_RT_SPEAKER_REPEAT, "pendant-speaker-repeat"}},
                                           "pendant-speaker-freq",
                                           "pendant-speaker-one-shot-duration",
                                           "pendant-speaker-repeat-freq"};

constexpr struct
{
    const char* name;
    UNUM32 QUV_RT_PENDANT_DISP::*field;
} Segments[] = {
    {"pendant-seg-disp-a", &QUV_RT_PENDANT_DISP::uiSegA}, {"pendant-seg-disp-b", &QUV_RT_PENDANT_DISP::uiSegB},
    {"pendant-seg-disp-c", &QUV_RT_PENDANT_DISP::uiSegC}, {"pendant-seg-disp-d", &QUV_RT_PENDANT_DISP::uiSegD},
    {"pendant-seg-disp-e", &QUV_RT_PENDANT_DISP::uiSegE}, {"pendant-seg-disp-f", &QUV_RT_PENDANT_DISP::uiSegF},
    {"pendant-seg-disp-g", &QUV_RT_PENDANT_DISP::uiSegG}, {"pendant-seg-disp-dp", &QUV_RT_PENDANT_DISP::uiSegDecPoint}};
constexpr SettingWord SegmentStates[] = {{0, "pendant-seg-disp-off"}, {1, "pendant-seg-disp-on"}};

constexpr char BlinkControl[] = "pendant-seg-disp-blink-ctrl";
constexpr char BlinkFrequency[] = "pendant-seg-disp-blink-freq";
constexpr SettingWord BlinkControls[] = {{QUV_RT_PEND_BLINK_OFF, "pendant-seg-disp-blink-off"},
                                         {QUV_RT_PEND_BLINK_ON, "pendant-seg-disp-blink-on"}};

constexpr UNUM32 LedValid = 1;
constexpr SettingWord PendantLedControls[] = {{QUV_RT_PEND_LED_OFF, "pendant-led-off"},
                                              {QUV_RT_PEND_LED_ON, "pendant-led-on"},
                                              {QUV_RT_PEND_LED_BLINK, "pendant-led-blink"}};

// The device numbers the LEDs from 1.
std::string PendantLedName(UNUM32 index)
{
    return Numbered("pendant-led", index + 1);
}

std::string PendantLedBlinkName(UNUM32 index)
{
    return Numbered("pendant-blink-freq", index + 1);
}

bool ReadLed(const CArgList& values, UNUM32 index, QUV_RT_PENDANT_LED& led)
{
    const std::string name = PendantLedName(index);
    if (!FindText(values, name.c_str()))
        return false;
    led.uiLedValid = LedValid;
    return ReadWord(values, name.c_str(), PendantLedControls, led.uiLedCtrl) &&
           (led.uiLedCtrl != QUV_RT_PEND_LED_BLINK ||
            ReadNumber(values, PendantLedBlinkName(index).c_str(), led.uiLedBlinkFreq));
}

} // namespace

int CDeviceMgr::PendantSetAudio(UNUM32 uiSpeakerControl, UNUM32 uiFrequency, UNUM32 uiOneShotDuration,
                                UNUM32 uiRepeatFrequency)
{
    return WithDevice([&] {
        CArgList values(ListName);
        if (!PendantSpeaker.Set(values, uiSpeakerControl, uiFrequency, uiOneShotDuration, uiRepeatFrequency))
            return Failed;
        return WriteIo(DeviceIo::Pendant, values);
    });
}

int CDeviceMgr::PendantGetAudio(UNUM32& uiSpeakerControl, UNUM32& uiFrequency)
{
    return WithDevice([&] {
        CArgList values(ListName);
        if (const int result = ReadIo(DeviceIo::Pendant, values))
            return result;
        if (!ReadWord(values, PendantSpeaker.controlName, PendantSpeaker.controls, uiSpeakerControl))
            return Failed;
        return uiSpeakerControl == QUV_RT_SPEAKER_OFF || ReadNumber(values, PendantSpeaker.frequencyName, uiFrequency)
                   ? 0
                   : Failed;
    });
}

int CDeviceMgr::PendantSetSegDisp(QUV_RT_PENDANT_DISP& display, UNUM32 uiBlinkCtrl, UNUM32 uiBlinkFreq)
{
    return WithDevice([&]() -> int {
        CArgList values(ListName);
        if (!SetWord(values, BlinkControl, BlinkControls, uiBlinkCtrl))
            return Failed;
        for (const auto& [name, field] : Segments)
        {
            if (!SetWord(values, name, SegmentStates, display.*field))
                return QUV_RT_ERR_INVALID_ARGUMENT;
        }
        if (uiBlinkCtrl == QUV_RT_PEND_BLINK_ON)
            SetNumber(values, BlinkFrequency, uiBlinkFreq);
        return WriteIo(DeviceIo::Pendant, values);
    });
}

int CDeviceMgr::PendantGetSegDisp(QUV_RT_PENDANT_DISP& display, UNUM32& uiBlinkCtrl, UNUM32& uiBlinkFreq)
{
    return WithDevice([&] {
        CArgList values(ListName);
        if (const int result = ReadIo(DeviceIo::Pendant, values))
            return result;
        for (const auto& [name, field] : Segments)
        {
            if (!ReadWord(values, name, SegmentStates, display.*field))
                return Failed;
        }
        if (!ReadWord(values, BlinkControl, BlinkControls, uiBlinkCtrl))
            return Failed;
        return uiBlinkCtrl == QUV_RT_PEND_BLINK_OFF || ReadNumber(values, BlinkFrequency, uiBlinkFreq) ? 0 : Failed;
    });
}

int CDeviceMgr::PendantSetLeds(QUV_RT_PENDANT_LED (&leds)[QUV_RT_PEND_LED_COUNT])
{
    return WithDevice([&] {
        CArgList values(ListName);
        for (UNUM32 index = 0; index < QUV_RT_PEND_LED_COUNT; ++index)
        {
            const QUV_RT_PENDANT_LED& led = leds[index];
            if (led.uiLedValid != LedValid)
                continue;
            if (!SetWord(values, PendantLedName(index).c_str(), PendantLedControls, led.uiLedCtrl))
                return Failed;
            if (led.uiLedCtrl == QUV_RT_PEND_LED_BLINK)
                SetNumber(values, PendantLedBlinkName(index).c_str(), led.uiLedBlinkFreq);
        }
        return WriteIo(DeviceIo::Pendant, values);
    });
}

int CDeviceMgr::PendantGetLeds(QUV_RT_PENDANT_LED (&leds)[QUV_RT_PEND_LED_COUNT])
{
    return WithDevice([&] {
        CArgList values(ListName);
        if (const int result = ReadIo(DeviceIo::Pendant, values))
            return result;
        for (UNUM32 index = 0; index < QUV_RT_PEND_LED_COUNT; ++index)
        {
            if (!ReadLed(values, index, leds[index]))
                return Failed;
        }
        return 0;
    });
}

int CDeviceMgr::PendantReprogram()
{
    return WithDevice([&] {
        CArgList values;
        values.SetNameValue("pendant-repro", "");
        return WriteIo(DeviceIo::Pendant, values, ReprogramTimeoutMs);
    });
}
