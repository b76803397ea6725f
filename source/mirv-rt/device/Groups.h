#pragma once

#include "common/records/ArgList.h"
#include "common/status/ArgValues.h"
#include "qorn/Types.h"

#include <cstddef>
#include <optional>
#include <string>

// The device's groups of name and value texts, and how numbers and settings are written in them.

namespace DeviceConfig
{
constexpr UNUM32 Ethernet = 0x01;
constexpr UNUM32 Wifi = 0x02;
constexpr UNUM32 Usb = 0x04;
constexpr UNUM32 System = 0x10;
constexpr UNUM32 AllSettings = 0x1F;
constexpr UNUM32 ConnectionStatus = 0x20;
} // namespace DeviceConfig

namespace DeviceIo
{
constexpr UNUM32 Leds = 0x002;
constexpr UNUM32 Speaker = 0x004;
constexpr UNUM32 AccessPoints = 0x008;
constexpr UNUM32 AccessPointState = 0x010;
constexpr UNUM32 Fpga = 0x080;
constexpr UNUM32 Power = 0x100;
constexpr UNUM32 Vpp = 0x200;
constexpr UNUM32 Pendant = 0x400;
constexpr UNUM32 Temperature = 0x800;
} // namespace DeviceIo

/// A setting of the API and the device's word for it.
struct SettingWord
{
    UNUM32 setting;
    const char* word;
};

/// False, with `list` unchanged, for a setting that has no word.
template <std::size_t Count>
bool SetWord(CArgList& list, const char* name, const SettingWord (&words)[Count], UNUM32 setting)
{
    for (const SettingWord& entry : words)
    {
        if (entry.setting == setting)
            return list.SetNameValue(name, entry.word) == 0;
    }
    return false;
}

/// False, with `setting` unchanged, when the name is missing or holds another word.
template <std::size_t Count>
bool ReadWord(const CArgList& list, const char* name, const SettingWord (&words)[Count], UNUM32& setting)
{
    const auto text = FindText(list, name);
    for (const SettingWord& entry : words)
    {
        if (text == entry.word)
        {
            setting = entry.setting;
            return true;
        }
    }
    return false;
}

/// The device reads and writes its numbers as signed.
inline void SetNumber(CArgList& list, const char* name, UNUM32 number)
{
    list.SetNameValue(name, std::to_string(static_cast<SNUM32>(number)).c_str());
}

/// False, with `number` unchanged, when the name is missing.
inline bool ReadNumber(const CArgList& list, const char* name, UNUM32& number)
{
    const std::optional<SNUM32> found = FindNumber(list, name);
    if (found)
        number = static_cast<UNUM32>(*found);
    return found.has_value();
}

/// The name of a value that several things have, such as "ap-essid-0".
inline std::string Numbered(const char* name, UNUM32 number)
{
    return name + ('-' + std::to_string(number));
}

/// How one of the two speakers, the VCI's and the pendant's, is driven.
struct SpeakerVocabulary
{
    /// False, with `list` unchanged, for an unknown control. A number that the control has no use for is left out.
    bool Set(CArgList& list, UNUM32 control, UNUM32 frequency, UNUM32 duration, UNUM32 repeatFrequency) const;

    const char* controlName;
    SettingWord controls[4];
    const char* frequencyName;
    const char* durationName;
    const char* repeatName;
};
