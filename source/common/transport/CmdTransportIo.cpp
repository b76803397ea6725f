// The VCI commands on the configuration service's I/O groups: LEDs, speakers and the wireless interface.
#include "common/transport/CmdTransport.h"

#include "common/records/Io.h"
#include "common/status/ArgValues.h"
#include "common/transport/TextField.h"

#include <cstdint>
#include <limits>

namespace
{

constexpr UNUM32 LedGroup = 0x02;
constexpr UNUM32 SpeakerGroup = 0x04;
constexpr UNUM32 AccessPointGroup = 0x08;
constexpr UNUM32 WirelessConnectionGroup = 0x10;

constexpr const char* LedOff = "led-off";
constexpr const char* LedOn = "led-on";
constexpr const char* SpeakerOff = "speaker-off";
constexpr const char* SpeakerOn = "speaker-on";
constexpr const char* SpeakerFrequency = "speaker-freq";

/// Null for an LED that the device does not have.
const char* GetLedKey(VCI_LED_IDS led)
{
    constexpr const char* Keys[] = {"led-1", "led-2", "led-3", "led-4", "led-5"};
    return led >= VCI_LED_1 && led <= VCI_LED_5 ? Keys[led - VCI_LED_1] : nullptr;
}

const char* GetSpeakerKey(VCI_AUDIO_ITEM speaker)
{
    if (speaker == VCI_SPEAKER_INTERNAL)
        return "speaker-internal";
    return speaker == VCI_SPEAKER_EXTERNAL ? "speaker-external" : nullptr;
}

template <typename TStructure, std::size_t Size>
struct TextKey
{
    const char* key;
    char (TStructure::*field)[Size];
};

/// Each key is followed by a hyphen and the number of the access point.
constexpr TextKey<VCI_WIRELESS_INFO_ITEM, 32> AccessPointKeys[] = {
    {"ap-address", &VCI_WIRELESS_INFO_ITEM::szAddress},
    {"ap-essid", &VCI_WIRELESS_INFO_ITEM::szEssid},
    {"ap-mode", &VCI_WIRELESS_INFO_ITEM::szMode},
    {"ap-frequency", &VCI_WIRELESS_INFO_ITEM::szFrequency},
    {"ap-channel", &VCI_WIRELESS_INFO_ITEM::szChannel},
    {"ap-signal-level", &VCI_WIRELESS_INFO_ITEM::szSignalLevel},
    {"ap-noise-level", &VCI_WIRELESS_INFO_ITEM::szNoiseLevel},
    {"ap-encryption-key", &VCI_WIRELESS_INFO_ITEM::szEncryptionKey},
    {"ap-bit-rate", &VCI_WIRELESS_INFO_ITEM::szBitRate},
};

constexpr TextKey<VCI_ACCESS_POINT_RESULTS, 128> ConnectionKeys[] = {
    {"ssid", &VCI_ACCESS_POINT_RESULTS::szSsid},
    {"mode", &VCI_ACCESS_POINT_RESULTS::szMode},
    {"bit-rate", &VCI_ACCESS_POINT_RESULTS::szBitRate},
    {"hw-id", &VCI_ACCESS_POINT_RESULTS::szHardwareId},
    {"enc-key", &VCI_ACCESS_POINT_RESULTS::szEncryptionKey},
    {"signal-level", &VCI_ACCESS_POINT_RESULTS::szSignalLevel},
    {"noise-level", &VCI_ACCESS_POINT_RESULTS::szNoiseLevel},
};

/// Any text may be missing but the last, which marks the entry as complete.
bool FillAccessPoint(const CArgList& values, UNUM32 index, VCI_WIRELESS_INFO_ITEM& item)
{
    std::optional<std::string_view> text;
    for (const auto& [key, field] : AccessPointKeys)
    {
        text = FindText(values, (key + ("-" + std::to_string(index))).c_str());
        if (text)
            SetTextField(item.*field, *text);
    }
    return text.has_value();
}

int LayOutAccessPoints(const CArgList& values, unsigned int& size, VCI_WIRELESS_INFO_LIST* list)
{
    const SNUM32 count = FindNumber(values, "ap-number").value_or(-1);
    if (count < 0)
        return TransportError::Failed;
    const std::uint64_t needed = sizeof *list + static_cast<std::uint64_t>(count) * sizeof(VCI_WIRELESS_INFO_ITEM);
    if (needed > std::numeric_limits<UNUM32>::max())
        return TransportError::Failed;
    if (size < needed)
    {
        size = static_cast<UNUM32>(needed);
        return VCI_INSUFFICIENT_BUFFER_SIZE;
    }
    if (!list)
        return TransportError::WirelessInfoNoList;

    std::memset(list, 0, static_cast<std::size_t>(needed));
    list->uiCount = static_cast<UNUM32>(count);
    if (count > 0)
        list->pItems = reinterpret_cast<VCI_WIRELESS_INFO_ITEM*>(list + 1);
    for (UNUM32 index = 0; index < list->uiCount; ++index)
    {
        if (!FillAccessPoint(values, index, list->pItems[index]))
            return TransportError::Failed;
    }
    return 0;
}

} // namespace

int CCmdTransport::ReadIo(UNUM32 group, CArgList& values)
{
    CIo io;
    io.AddIo(group);
    const int result = m_VCIServiceClient.GetIo(io);
    if (result == 0)
        values = io.GetIo(group);
    return result;
}

int CCmdTransport::WriteIo(UNUM32 group, const CArgList& values)
{
    CIo io;
    io.AddIo(group, values);
    return m_VCIServiceClient.SetIo(m_uiSessionId, io, CPlatformServiceClient::ComputedTimeout);
}

int CCmdTransport::SetLED(VCI_LED_IDS led, VCI_LED_CONTROL control)
{
    return WithConfigService(TransportError::SetLEDNotReady, [&] {
        const char* const key = GetLedKey(led);
        if (!key || (control != VCI_LED_OFF && control != VCI_LED_ON))
            return TransportError::Failed;

        CArgList values;
        values.SetNameValue(key, control == VCI_LED_ON ? LedOn : LedOff);
        return WriteIo(LedGroup, values);
    });
}

int CCmdTransport::GetLED(VCI_LED_IDS led, VCI_LED_CONTROL& control, bool& /*flag*/)
{
    return WithConfigService(TransportError::GetLEDNotReady, [&] {
        const char* const key = GetLedKey(led);
        if (!key)
            return TransportError::Failed;
        CArgList values;
        if (const int result = ReadIo(LedGroup, values))
            return result;

        const std::optional<std::string_view> state = FindText(values, key);
        if (state == LedOff)
            control = VCI_LED_OFF;
        else if (state == LedOn)
            control = VCI_LED_ON;
        return state ? 0 : TransportError::Failed;
    });
}

int CCmdTransport::SetAudio(VCI_AUDIO_ITEM speaker, unsigned int frequency, unsigned int on)
{
    return WithConfigService(TransportError::SetAudioNotReady, [&] {
        const char* const key = GetSpeakerKey(speaker);
        if (!key)
            return TransportError::Failed;

        const bool sounds = frequency != 0 && on != 0;
        CArgList values;
        if (sounds)
            values.SetNameValue(SpeakerFrequency, std::to_string(frequency).c_str());
        values.SetNameValue(key, sounds ? SpeakerOn : SpeakerOff);
        return WriteIo(SpeakerGroup, values);
    });
}

int CCmdTransport::GetAudio(VCI_AUDIO_ITEM speaker, VCI_AUDIO_STATUS& status)
{
    return WithConfigService(TransportError::GetAudioNotReady, [&] {
        const char* const key = GetSpeakerKey(speaker);
        if (!key)
            return TransportError::Failed;
        CArgList values;
        if (const int result = ReadIo(SpeakerGroup, values))
            return result;
        const std::optional<std::string_view> state = FindText(values, key);
        if (!state)
            return TransportError::Failed;

        const std::optional<SNUM32> frequency = state == SpeakerOff ? 0 : FindNumber(values, SpeakerFrequency);
        status = {frequency ? static_cast<UNUM32>(*frequency) : status.uiFrequency, {}};
        return frequency ? 0 : TransportError::Failed;
    });
}

int CCmdTransport::VCIGetWirelessInfo(unsigned int& size, VCI_WIRELESS_INFO_LIST* list)
{
    return WithConfigService(TransportError::WirelessInfoNotReady, [&] {
        CArgList values;
        const int result = ReadIo(AccessPointGroup, values);
        return result != 0 ? result : LayOutAccessPoints(values, size, list);
    });
}

int CCmdTransport::VCIGetWirelessConnection(VCI_ACCESS_POINT_RESULTS* results)
{
    return WithSession(TransportError::WirelessConnectionNotReady, [&] {
        if (!results)
            return TransportError::WirelessConnectionNoResults;
        *results = {};

        CArgList values;
        if (const int result = CheckRoute())
            return result;
        if (const int result = ReadIo(WirelessConnectionGroup, values))
            return result;
        for (const auto& [key, field] : ConnectionKeys)
        {
            const std::optional<std::string_view> text = FindText(values, key);
            if (!text)
                return TransportError::Failed;
            SetTextField(results->*field, *text);
        }
        return 0;
    });
}
