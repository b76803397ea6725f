/*
 * Finds version items by exact, case-sensitive name within a single list, so an item called
 * "Firmware" in the hardware list is not seen by the firmware lookup; the result points at the
 * list's own item, not at a copy.
 */
#pragma once

#include "pdu-data/VCIVersionRecords.h"

#include <cstring>

/// The first item of that name in one of the version lists, or null.
inline const VCI_VERSION_ITEM* FindVersionItem(const _VCI_VERSION_INFO& info, VCI_VERSION_LIST_ID list,
                                               const char* name)
{
    for (const VCI_VERSION_ITEM& item : info.lists[list])
    {
        if (std::strcmp(item.szName, name) == 0)
            return &item;
    }
    return nullptr;
}

inline const VCI_VERSION_ITEM* FindFirmwareVersion(const _VCI_VERSION_INFO& info)
{
    return FindVersionItem(info, VCI_VERSION_LIST_FIRMWARE, "Firmware");
}

inline const VCI_VERSION_ITEM* FindHardwareVersion(const _VCI_VERSION_INFO& info)
{
    return FindVersionItem(info, VCI_VERSION_LIST_HARDWARE, "Hardware");
}
