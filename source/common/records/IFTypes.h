#pragma once

#include "qorn/VCITypes.h"

/// The kinds of socket and the names of the interface types.
class CIFTypes
{
public:
    static constexpr int UNDEF_SOCKET = -1;
    static constexpr int TCP_SOCKET = 1;
    static constexpr int UDP_SOCKET = 2;
    static constexpr int RAW_SOCKET = 3;
    static constexpr int MULTICAST_SOCKET = 4;

    static constexpr const char* pszETHERNET = "Ethernet";
    static constexpr const char* pszWIRELESS = "Wireless";
    static constexpr const char* pszUSB = "USB";
    static constexpr const char* pszLOCAL = "Local";
    static constexpr const char* pszBLUETOOTH = "Bluetooth";

    /// Null unless `type` is exactly one of the five interface types.
    static constexpr const char* GetName(VCI_IF_TYPE type)
    {
        switch (type)
        {
        case VCI_IF_ETHERNET:
            return pszETHERNET;
        case VCI_IF_USB:
            return pszUSB;
        case VCI_IF_WIRELESS:
            return pszWIRELESS;
        case VCI_IF_LOCAL:
            return pszLOCAL;
        case VCI_IF_BLUETOOTH:
            return pszBLUETOOTH;
        default:
            return nullptr;
        }
    }

    /// The same for look-ups that give 0 or -1. A type without a name leaves `name` as it is.
    static constexpr int GetName(VCI_IF_TYPE type, const char*& name)
    {
        if (GetName(type) == nullptr)
            return -1;
        name = GetName(type);
        return 0;
    }
};
