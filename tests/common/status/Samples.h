/*
 * Builds argument lists, versions and a filled status as test data, together with the bytes
 * expected for that status. SampleStatus and SampleStatusBytes have to change together, because
 * the values set in the first stand as literal text in the second.
 */
#pragma once

#include "common/status/VCIIdentMsg.h"
#include "common/status/VCIStatus.h"

#include <string>
#include <utility>
#include <vector>

using Pairs = std::vector<std::pair<const char*, const char*>>;

inline CArgList MakeArgs(const Pairs& pairs)
{
    CArgList list;
    for (const auto& [name, value] : pairs)
        list.SetNameValue(name, value);
    return list;
}

inline CAppVersion MakeVersion(const std::string& name)
{
    return CAppVersion("", name, "1.0", "");
}

// Only the default serial number matches SampleStatusBytes, which has 4711 written into it.
inline CVCIStatus SampleStatus(UNUM32 serialNumber = 4711)
{
    CVCIStatus status(serialNumber, VCI_MODULE_STATE_READY, {}, {}, {}, MakeArgs({{"i", "1"}}), {},
                      MakeArgs({{"w", "2"}}), 17, 9);
    status.m_uiDetectedIFs = VCI_IF_ETHERNET | VCI_IF_USB;
    status.m_bLegacy = true;
    status.m_bWifiValid = true;
    // USB is added first, yet the expected bytes list Ethernet (#1) before USB (#2).
    status.AddAddr(VCI_IF_USB, "u");
    status.AddAddr(VCI_IF_ETHERNET, "eth");
    return status;
}

/// The bytes of `SampleStatus` in one of its formats.
inline std::string SampleStatusBytes(unsigned int format)
{
    // Commas, not lines, separate the entries: the first seven literals join into one string. That
    // leaves five entries, so the format must not exceed 5; format 2 takes everything through the
    // addresses plus the Wi-Fi list.
    const char* const additions[] = {
        " #4711 #1"                                      // serial number, module state
        " #2114 #0 #1 [0]"                               // applications
        " #2118 #0 01 00"                                // sessions
        " #2154 #0 #1 [0] #2154 #0 #1 [0]"               // application components, system components
        " #2123 #0 #1 [0] [1] #2122 #1 [1] 'i' [1] '1'"  // product information
        " #3 01 00"                                      // detected interfaces, legacy, Bluetooth
        " [2] #1 [3] 'eth' #2 [1] 'u'",                  // addresses
        " #2123 #0 #1 [0] [1] #2122 #1 [1] 'w' [1] '2'", // Wi-Fi
        " #17",                                          // module type
        " 01",                                           // Wi-Fi valid
        " #9",                                           // diagnostic activity
    };
    std::string bytes = " #2108 #" + std::to_string(format);
    for (unsigned int index = 0; index < format; ++index)
        bytes += additions[index];
    return bytes + " ";
}
