#include "common/net/IFMonitor.h"

#include "common/core/Locks.h"
#include "common/core/Log.h"
#include "common/net/InterfaceInfo.h"
#include "common/net/SocketSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <arpa/inet.h>

namespace
{
constexpr const char* LoopbackAddress = "127.0.0.1";
constexpr const char* LoopbackMask = "255.0.0.0";

struct KnownInterface
{
    const char* name;
    VCI_IF_TYPE type;
};

constexpr KnownInterface KnownInterfaces[] = {
    {"usb0", VCI_IF_USB},       {"lo", VCI_IF_LOCAL},     {"eth0", VCI_IF_ETHERNET},
    {"wlan0", VCI_IF_WIRELESS}, {"bt", VCI_IF_BLUETOOTH},
};

int AddInterface(CIFList& list, const ifi_info& entry, VCI_IF_TYPE type)
{
    const bool loopback = type == VCI_IF_LOCAL;
    const in_addr_t address = loopback ? inet_addr(LoopbackAddress) : entry.address;
    const in_addr_t mask = loopback ? inet_addr(LoopbackMask) : entry.netmask.value_or(INADDR_NONE);
    const std::string addressText = DottedAddress(address);
    const std::string maskText = DottedAddress(mask);

    const auto& bytes = entry.hardwareAddress;
    char hardware[sizeof "00:00:00:00:00:00"];
    std::snprintf(hardware, sizeof hardware, "%02X:%02X:%02X:%02X:%02X:%02X", bytes[0], bytes[1], bytes[2], bytes[3],
                  bytes[4], bytes[5]);

    const int result =
        list.AddIF(addressText.c_str(), maskText.c_str(), DottedAddress(address | ~mask).c_str(), type, hardware, "");
    LogInfo("CIFMonitor::RefreshAddressList Addr = %s, Mask = %s", addressText.c_str(), maskText.c_str());
    return result;
}

UNUM32 ReadKernelInterfaces(CIFList& list)
{
    for (const ifi_info& entry : get_ifi_info2(AF_INET, 0))
    {
        const auto* known = std::find_if(std::begin(KnownInterfaces), std::end(KnownInterfaces),
                                         [&](const KnownInterface& candidate) { return entry.name == candidate.name; });
        if (known == std::end(KnownInterfaces))
            LogError("CIFMonitor::RefreshAddressList strIFName = %s", entry.name.c_str());
        else if (AddInterface(list, entry, known->type) != 0)
            return IFMonitorError::Failed;
    }
    return 0;
}

struct ListedInterface
{
    unsigned int index = 0;
    const char* address = nullptr;
    const char* mask = nullptr;
    unsigned int subnet = 0;
    VCI_IF_TYPE type{};
};

enum class Search
{
    Found,
    NotFound,
    Unreadable
};

/// Leaves the first interface that `matches` in `entry`.
template <typename Matches>
Search FindInterface(const CIFList& list, ListedInterface& entry, Matches matches)
{
    for (entry.index = 0; entry.index < list.GetNumberOfIFs(); ++entry.index)
    {
        const char* typeName = nullptr;
        if (list.GetAddr(entry.index, entry.address) != 0 || list.GetMask(entry.index, entry.mask) != 0 ||
            list.GetSubnet(entry.index, entry.subnet) != 0 || list.GetType(entry.index, typeName, entry.type) != 0)
            return Search::Unreadable;
        if (matches())
            return Search::Found;
    }
    return Search::NotFound;
}
} // namespace

UNUM32 CIFMonitor::RefreshAddressList(CIFList& list)
{
    CRecursiveLock lock(m_mutexInterfaces);
    return Traced("CIFMonitor::RefreshAddressList", [&] {
        list.Clear();
        return m_source ? m_source(list) : ReadKernelInterfaces(list);
    });
}

void CIFMonitor::GetAddressList(CIFList& list)
{
    LogInfo("CIFMonitor::GetAddressList Entering");
    CRecursiveLock lock(m_mutexInterfaces);
    EnsureInitialized();
    list = m_interfaces;
}

UNUM32 CIFMonitor::GetIFAddr(VCI_IF_TYPE type, const char*& address)
{
    return GetIFText("CIFMonitor::GetIFAddr", type, &CIFList::GetAddr, address);
}

UNUM32 CIFMonitor::GetIFMask(VCI_IF_TYPE type, const char*& mask)
{
    return GetIFText("CIFMonitor::GetIFMask", type, &CIFList::GetMask, mask);
}

UNUM32 CIFMonitor::GetIFText(const char* operation, VCI_IF_TYPE type,
                             int (CIFList::*get)(unsigned int, const char*&) const, const char*& text)
{
    return Traced(operation, [&] {
        CRecursiveLock lock(m_mutexInterfaces);
        EnsureInitialized();

        ListedInterface entry;
        if (FindInterface(m_interfaces, entry, [&] { return entry.type == type; }) != Search::Found)
            return IFMonitorError::Failed;
        return static_cast<UNUM32>((m_interfaces.*get)(entry.index, text));
    });
}

UNUM32 CIFMonitor::GetIFType(const char* address, VCI_IF_TYPE& type)
{
    return Traced("CIFMonitor::GetIFType", [&]() -> UNUM32 {
        CRecursiveLock lock(m_mutexInterfaces);
        if (const UNUM32 result = EnsureInitialized())
            return result;

        ListedInterface entry;
        const auto hasAddress = [&] { return inet_addr(entry.address) == inet_addr(address); };
        if (FindInterface(m_interfaces, entry, hasAddress) != Search::Found)
            return IFMonitorError::Failed;
        type = entry.type;
        return 0;
    });
}

bool CIFMonitor::IsSubnetActive(const char* subnetAddress)
{
    LogInfo("CIFMonitor::IsSubnetActive Entering");
    CRecursiveLock lock(m_mutexInterfaces);
    EnsureInitialized();

    ListedInterface entry;
    const Search search = FindInterface(m_interfaces, entry, [&] { return entry.subnet == inet_addr(subnetAddress); });
    if (search == Search::Unreadable)
        LogError("CIFMonitor::IsSubnetActive iRet = %d", IFMonitorError::Failed);
    else
        LogInfo("CIFMonitor::IsSubnetActive Leaving iRet = %s", search == Search::Found ? "true" : "false");
    return search == Search::Found;
}

bool CIFMonitor::IsAddressOnSubnet(const char* address, VCI_IF_TYPE& type, std::string& local)
{
    LogInfo("CIFMonitor::IsAddressOnSubnet Entering");
    CRecursiveLock lock(m_mutexInterfaces);
    EnsureInitialized();

    ListedInterface entry;
    const auto holdsAddress = [&] { return entry.subnet == (inet_addr(address) & inet_addr(entry.mask)); };
    switch (FindInterface(m_interfaces, entry, holdsAddress))
    {
    case Search::Found:
        type = entry.type;
        local = entry.address;
        return true;
    case Search::Unreadable:
        LogError("CIFMonitor::IsAddressOnSubnet iRet = %d", IFMonitorError::Failed);
        return false;
    case Search::NotFound:
        break;
    }

    if (std::strcmp(address, LoopbackAddress) != 0)
        return false;
    local = LoopbackAddress;
    return true;
}
