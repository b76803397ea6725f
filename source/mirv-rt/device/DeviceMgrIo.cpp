// The VCI's own inputs and outputs: LEDs, speaker, programming voltage, temperature and power.
#include "mirv-rt/device/DeviceMgr.h"

#include "common/records/Io.h"
#include "mirv-rt/device/Groups.h"

namespace
{

constexpr UNUM32 LedCount = 11;
constexpr SettingWord LedControls[] = {
    {QUV_RT_LED_OFF, "led-off"}, {QUV_RT_LED_ON, "led-on"}, {QUV_RT_LED_BLINK, "led-blink"}};

constexpr SpeakerVocabulary Speaker{"speaker-internal",
                                    {{QUV_RT_SPEAKER_OFF, "speaker-off"},
                                     {QUV_RT_SPEAKER_ON, "speaker-on"},
                                     {QUV_RT_SPEAKER_ONE_SHOT, "speaker-one-shot"},
                                     {QUV_RT_SPEAKER_REPEAT, "speaker-cycle"}},
                                    "speaker-freq",
                                    "speaker-one-shot-duration",
                                    "speaker-cycle-freq"};

constexpr char VppControl[] = "io-vpp-control";
constexpr char VppPin[] = "io-vpp-pin";
constexpr char VppValue[] = "io-vpp-value";
constexpr SettingWord VppControls[] = {
    {QUV_RT_VPP_OFF, "io-vpp-off"}, {QUV_RT_VPP_ON, "io-vpp-on"}, {QUV_RT_VPP_GROUND, "io-vpp-gnd"}};

constexpr char TempHigh[] = "temp-thres-high";
constexpr char TempLow[] = "temp-thres-low";
constexpr char TempCurrent[] = "temp-current";

constexpr char SuspendControl[] = "suspend";
constexpr char WakeupSource[] = "wakeup-source";
constexpr SettingWord WakeupSources[] = {
    {QUV_RT_WAKEUP_PENDANT, "wakeup-pendant"},
    {QUV_RT_WAKEUP_NETWORK, "wakeup-network"},
    {QUV_RT_WAKEUP_TEMPERATURE, "wakeup-temperature"},
    {QUV_RT_WAKEUP_NET_FT, "wakeup-net-ft"},
    {QUV_RT_WAKEUP_NET_CAN_PRI_UBP, "wakeup-net-can-pri-ubp"},
    {QUV_RT_WAKEUP_NET_CAN_SEC, "wakeup-net_can-sec"}, // the device spells this one with an underscore
    {QUV_RT_WAKEUP_NET_J1850_PWM, "wakeup-net-j1850-pwm"}};

bool IsLed(UNUM32 led)
{
    return led >= 1 && led <= LedCount;
}

std::string LedName(UNUM32 led)
{
    return Numbered("led", led);
}

std::string LedBlinkName(UNUM32 led)
{
    return LedName(led) + "-blink-freq";
}

/// The separator follows the last name too.
std::string NameWakeupSources(UNUM32 mask)
{
    std::string names;
    for (const auto& [bit, name] : WakeupSources)
    {
        if ((mask & bit) != 0)
            names.append(name).append(" | ");
    }
    return names;
}

} // namespace

int CDeviceMgr::SetIO(CIo& io)
{
    return Configuration().SetIo(m_Device.m_uiSessionId, io, CPlatformServiceClient::ComputedTimeout);
}

int CDeviceMgr::WriteIo(UNUM32 group, const CArgList& values, UNUM32 timeoutMs)
{
    CIo io;
    io.AddIo(group, values);
    return Configuration().SetIo(m_Device.m_uiSessionId, io, timeoutMs);
}

int CDeviceMgr::ReadIo(UNUM32 group, CArgList& values)
{
    CIo io;
    io.AddIo(group, values);
    const int result = Configuration().GetIo(io);
    if (result == 0)
        values = io.GetIo(group);
    return result;
}

int CDeviceMgr::SetLed(UNUM32 led, UNUM32 control, UNUM32 blinkFrequency)
{
    if (const int result = AwaitDevice())
        return result;

    CArgList values;
    if (!IsLed(led) || !SetWord(values, LedName(led).c_str(), LedControls, control))
        return Failed;
    if (control == QUV_RT_LED_BLINK)
        SetNumber(values, LedBlinkName(led).c_str(), blinkFrequency);
    return WriteIo(DeviceIo::Leds, values);
}

int CDeviceMgr::GetLed(UNUM32 led, UNUM32& control, UNUM32& blinkFrequency)
{
    return WithDevice([&]() -> int {
        control = QUV_RT_LED_OFF;
        blinkFrequency = 0;
        CArgList values;
        if (const int result = ReadIo(DeviceIo::Leds, values))
            return result;
        if (values.GetNumberOfArgs() == 0)
            return Failed;
        if (!IsLed(led))
            return QUV_RT_ERR_INTERAL;

        const std::string name = LedName(led);
        if (!FindText(values, name.c_str()))
            return Failed;
        // An unknown word counts as off.
        ReadWord(values, name.c_str(), LedControls, control);
        if (control == QUV_RT_LED_BLINK && !ReadNumber(values, LedBlinkName(led).c_str(), blinkFrequency))
            return Failed;
        return 0;
    });
}

int CDeviceMgr::SetSpeaker(UNUM32 frequency, UNUM32 control, UNUM32 duration, UNUM32 cycleFrequency)
{
    if (const int result = AwaitDevice())
        return result;

    // For an unknown control the group is sent empty.
    CArgList values;
    Speaker.Set(values, control, frequency, duration, cycleFrequency);
    return WriteIo(DeviceIo::Speaker, values);
}

int CDeviceMgr::GetSpeaker(UNUM32& frequency, UNUM32& control, UNUM32& cycleFrequency)
{
    return WithDevice([&] {
        frequency = control = cycleFrequency = 0;
        CArgList values;
        if (const int result = ReadIo(DeviceIo::Speaker, values))
            return result;
        if (!FindText(values, Speaker.controlName))
            return Failed;

        if (!ReadWord(values, Speaker.controlName, Speaker.controls, control) || control == QUV_RT_SPEAKER_OFF)
            return 0;
        if (!ReadNumber(values, Speaker.frequencyName, frequency))
            return Failed;
        return control != QUV_RT_SPEAKER_REPEAT || ReadNumber(values, Speaker.repeatName, cycleFrequency) ? 0 : Failed;
    });
}

int CDeviceMgr::SetVpp(UNUM32 pin, UNUM32 control, UNUM32 value)
{
    return WithDevice([&]() -> int {
        CArgList values;
        if (!SetWord(values, VppControl, VppControls, control))
            return QUV_RT_ERR_INTERAL;
        if (control != QUV_RT_VPP_OFF)
            SetNumber(values, VppPin, pin);
        if (control == QUV_RT_VPP_ON)
            SetNumber(values, VppValue, value);
        return WriteIo(DeviceIo::Vpp, values);
    });
}

int CDeviceMgr::GetVpp(UNUM32& pin, UNUM32& control, UNUM32& value)
{
    return WithDevice([&]() -> int {
        pin = control = value = 0;
        CArgList values;
        values.SetNameValue(VppControl, "");
        if (const int result = ReadIo(DeviceIo::Vpp, values))
            return result;
        if (!FindText(values, VppControl))
            return Failed;
        if (!ReadWord(values, VppControl, VppControls, control))
            return QUV_RT_ERR_INTERAL;

        if (control != QUV_RT_VPP_OFF && !ReadNumber(values, VppPin, pin))
            return Failed;
        return control != QUV_RT_VPP_ON || ReadNumber(values, VppValue, value) ? 0 : Failed;
    });
}

int CDeviceMgr::TempSetThresholds(UNUM32 high, UNUM32 low)
{
    return WithDevice([&] {
        CArgList values;
        SetNumber(values, TempHigh, high);
        SetNumber(values, TempLow, low);
        return WriteIo(DeviceIo::Temperature, values);
    });
}

int CDeviceMgr::TempGetThresholds(UNUM32& current, UNUM32& high, UNUM32& low)
{
    return WithDevice([&] {
        CArgList values;
        if (const int result = ReadIo(DeviceIo::Temperature, values))
            return result;
        const bool complete = ReadNumber(values, TempHigh, high) && ReadNumber(values, TempLow, low) &&
                              ReadNumber(values, TempCurrent, current);
        return complete ? 0 : Failed;
    });
}

int CDeviceMgr::SetPwr(const char* control, UNUM32 wakeMask)
{
    if (const int result = AwaitDevice())
        return result;

    CArgList values;
    if (values.SetNameValue("power-ctrl", control) != 0)
        return Failed;
    if (std::string_view(control) == SuspendControl)
        values.SetNameValue("wakeup-control", NameWakeupSources(wakeMask).c_str());
    return WriteIo(DeviceIo::Power, values);
}

int CDeviceMgr::Suspend(UNUM32 wakeMask, UNUM32& wakeSource)
{
    return WithDevice([&] {
        wakeSource = 0;
        if (m_Device.m_bLegacy)
            return 0;
        if (const int result = SetPwr(SuspendControl, wakeMask))
            return result;

        CArgList values;
        values.SetNameValue(WakeupSource, "");
        if (const int result = ReadIo(DeviceIo::Power, values))
            return result;
        const auto names = FindText(values, WakeupSource);
        if (!names)
            return Failed;

        for (const auto& [bit, name] : WakeupSources)
        {
            if (names->find(name) != std::string_view::npos)
                wakeSource |= bit;
        }
        return 0;
    });
}

int CDeviceMgr::Shutdown(UNUM32 mode)
{
    return WithDevice([&]() -> int {
        if (m_Device.m_bLegacy)
            return QUV_RT_ERR_GENERAL;
        if (mode != QUV_RT_POWER_OFF && mode != QUV_RT_REBOOT)
            return QUV_RT_ERR_INVALID_ARGUMENT;
        return SetPwr(mode == QUV_RT_POWER_OFF ? "power-off" : "reboot", 0);
    });
}

int CDeviceMgr::GetFpgaInfo(std::map<std::string, std::string>& info)
{
    return WithDevice([&] {
        CArgList values;
        if (const int result = ReadIo(DeviceIo::Fpga, values))
            return result;

        const char* name = nullptr;
        const char* value = nullptr;
        for (UNUM32 index = 0; values.GetNameValue(index, name, value) == 0; ++index)
            info[name] = value;
        return 0;
    });
}
