#pragma once

#include "common/core/InterfaceConfig.h"
#include "common/records/ArgList.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

/// What the validators of the interface configuration groups have in common.
namespace InterfaceGroup
{
/// The fixed addresses of the device's own links, which no other interface may take.
constexpr const char* UsbAddress = "192.168.171.2";
constexpr const char* PointToPointAddress = "192.168.174.2";
constexpr const char* FixedLinkMask = "255.255.255.0";

/// Null when the entry is missing.
inline const char* Find(const CArgList& group, const char* entry)
{
    const char* value = nullptr;
    return group.FindNameValue(entry, value) == 0 ? value : nullptr;
}

/// False for a null text.
inline bool IsOneOf(const char* text, std::initializer_list<std::string_view> choices)
{
    return text && std::find(choices.begin(), choices.end(), text) != choices.end();
}

inline bool Holds(const CArgList& group, const char* entry, std::string_view value)
{
    return IsOneOf(Find(group, entry), {value});
}

/// Passes `result` on, and marks the group as validated if that is 0.
inline int MarkIfValid(CArgList& group, int result)
{
    if (result == 0)
        group.SetNameValue(InterfaceEntry::Validated, "True");
    return result;
}

/// Removes everything but the enable entry, which must be there.
inline void KeepOnlyEnable(CArgList& group)
{
    const std::string enable = Find(group, InterfaceEntry::Enable);
    group.Clear();
    group.SetNameValue(InterfaceEntry::Enable, enable.c_str());
}
} // namespace InterfaceGroup
