// The VCI operations whose lists the library itself lays out in, or reads from, the caller's buffer.

#include "api-layer/PDUManager.h"

#include "common/services/IdentClient.h"
#include "common/transport/TextField.h"

#include <algorithm>
#include <cstring>

namespace
{

/// The same on every machine, though the lists' heads take only half of it on the device.
constexpr std::size_t VersionInfoHeadSize = 112;
static_assert(sizeof(VCI_VERSION_INFO) <= VersionInfoHeadSize);

/// The lists in the order in which their items follow the heads.
constexpr UNUM32 VersionListOrder[VCI_VERSION_LIST_COUNT] = {0, 1, 3, 4, 5, 6, 2};

/// Sets `size` to `needed` and clears that much of `buffer`, if it has the room.
UNUM32 PrepareBuffer(UNUM32& size, void* buffer, std::size_t needed)
{
    const bool fits = needed <= size;
    if (fits && !buffer)
        return VCI_INVALID_PARAMETER;
    size = static_cast<UNUM32>(needed);
    if (!fits)
        return VCI_INSUFFICIENT_BUFFER_SIZE;
    std::memset(buffer, 0, needed);
    return VCI_NO_ERROR;
}

template <typename Item, typename Head>
Item* ItemsBehind(Head* head)
{
    return reinterpret_cast<Item*>(head + 1);
}

/// Prepares a list of `count` cleared items.
template <typename List>
UNUM32 PrepareList(UNUM32& size, List* list, std::size_t count)
{
    using Item = std::remove_pointer_t<decltype(List::pItems)>;
    if (const UNUM32 result = PrepareBuffer(size, list, sizeof(List) + count * sizeof(Item)))
        return result;
    list->uiCount = static_cast<UNUM32>(count);
    list->pItems = count != 0 ? ItemsBehind<Item>(list) : nullptr;
    return VCI_NO_ERROR;
}

UNUM32 ConvertVersionInfo(const _VCI_VERSION_INFO& versions, UNUM32& size, VCI_VERSION_INFO* info)
{
    std::size_t needed = VersionInfoHeadSize;
    for (const auto& items : versions.lists)
        needed += items.size() * sizeof(VCI_VERSION_ITEM);
    if (const UNUM32 result = PrepareBuffer(size, info, needed))
        return result;

    auto* next = ItemsBehind<VCI_VERSION_ITEM>(info);
    for (const UNUM32 list : VersionListOrder)
    {
        const auto& items = versions.lists[list];
        info->lists[list].uiCount = static_cast<UNUM32>(items.size());
        info->lists[list].pItems = items.empty() ? nullptr : next;
        next = std::copy(items.begin(), items.end(), next);
    }
    return VCI_NO_ERROR;
}

/// Leaves `item` alone when a part of the session cannot be read.
bool ConvertSession(const CSessionList& sessions, UNUM32 index, VCI_SESSION_ITEM& item)
{
    const char* name = nullptr;
    const char* connectTime = nullptr;
    const char* ifName = nullptr;
    bool isOwner = false;
    VCI_IF_TYPE ifType = VCI_IF_NONE;
    UNUM32 sessionId = 0;
    if (sessions.GetName(index, name) != 0 || sessions.GetConnectTime(index, connectTime) != 0 ||
        sessions.GetIsOwner(index, isOwner) != 0 || sessions.GetConnectIF(index, ifName, ifType) != 0 ||
        sessions.GetSessionID(index, sessionId) != 0)
        return false;

    item.ucOwner = isOwner;
    item.uiSessionId = sessionId;
    item.eIfType = ifType;
    SetTextField(item.szName, name);
    SetTextField(item.szConnectTime, connectTime);
    return true;
}

} // namespace

UNUM32 CPDUManager::VCIGetModuleIds(UNUM32* size, VCI_ITEM_LIST* list)
{
    return VCICall([&]() -> UNUM32 {
        if (!size)
            return VCI_INVALID_PARAMETER;
        CVCIStatusMap statuses;
        if (const UNUM32 result = CIdentClient::GetIdentClient()->GetModuleIds(statuses, VCI_HANDLE_UNDEF, false))
            return result;
        if (const UNUM32 result = PrepareList(*size, list, statuses.GetNumberOfVCIs()))
            return result;

        // A VCI without a serial number is counted but gets no item. With no VCI at all, pItems is null and nothing
        // is written.
        VCI_ITEM* next = ItemsBehind<VCI_ITEM>(list);
        for (const auto& [key, status] : statuses.m_statuses)
        {
            if (status.m_uiSerialNumber != 0)
                *next++ = {status.m_eModuleState, status.m_uiSerialNumber, status.m_uiDetectedIFs, m_uiModuleType};
        }
        return VCI_NO_ERROR;
    });
}

UNUM32 CPDUManager::VCIGetModuleInfo(UNUM32 serialNumber, UNUM32* size, VCI_INFO* info)
{
    return VCICall([&]() -> UNUM32 {
        CVCIStatus status;
        if (!size || CIdentClient::GetIdentClient()->GetModuleInfo(serialNumber, status) != 0)
            return VCI_INVALID_PARAMETER;
        const UNUM32 count = status.m_sessionList.GetNumberOfSessions();
        if (const UNUM32 result = PrepareBuffer(*size, info, sizeof(VCI_INFO) + count * sizeof(VCI_SESSION_ITEM)))
            return result;

        SetTextField(info->szEthernetAddress, status.GetAddr(VCI_IF_ETHERNET));
        SetTextField(info->szWirelessAddress, status.GetAddr(VCI_IF_WIRELESS));
        SetTextField(info->szUsbAddress, status.GetAddr(VCI_IF_USB));
        info->uiSessionCount = count;
        info->pSessions = count != 0 ? ItemsBehind<VCI_SESSION_ITEM>(info) : nullptr;
        for (UNUM32 index = 0; index < count; ++index)
        {
            if (!ConvertSession(status.m_sessionList, index, info->pSessions[index]))
                break;
        }
        return VCI_NO_ERROR;
    });
}

UNUM32 CPDUManager::VCIGetVersionInformation(UNUM32 hVCI, UNUM32* size, VCI_VERSION_INFO* info)
{
    return VCICall([&]() -> UNUM32 {
        _VCI_VERSION_INFO versions;
        if (hVCI != 0)
        {
            CVCI* session = GetVCI(hVCI);
            if (!session)
                return VCI_INVALID_VCI_HANDLE;
            if (const UNUM32 result = session->VCIGetVersion(versions))
                return result;
        }
        if (!size)
            return VCI_INVALID_PARAMETER;

        VCI_VERSION_ITEM library{"", PDU_API_SWVERSION, PDU_API_SWDATE};
        SetTextField(library.szName, GetApiName());
        std::list<VCI_VERSION_ITEM>& client = versions.lists[VCI_VERSION_LIST_CLIENT];
        client.push_back(library);
        CIdentClient::GetIdentClient()->GetIdentServerVersion(client);
        return ConvertVersionInfo(versions, *size, info);
    });
}

UNUM32 CPDUManager::VCIGetConfigItems(UNUM32 hVCI, UNUM32* size, VCI_CONFIG_LIST* list)
{
    return SessionCall(hVCI, [&](CVCI& session) -> UNUM32 {
        if (!size)
            return VCI_INVALID_PARAMETER;
        // The device gives all its items whichever are asked for, so the caller's are not read.
        if (list && *size >= sizeof *list && list->uiCount != 0 && !list->pItems)
            return VCI_INVALID_PARAMETER;

        std::list<VCI_CONFIG_ITEM> items;
        if (const UNUM32 result = session.VCIGetConfigItems(items))
            return result;
        if (const UNUM32 result = PrepareList(*size, list, items.size()))
            return result;
        std::copy(items.begin(), items.end(), list->pItems);
        return VCI_NO_ERROR;
    });
}

UNUM32 CPDUManager::VCISetConfigItems(UNUM32 hVCI, const VCI_CONFIG_LIST* list)
{
    return VCICall([&]() -> UNUM32 {
        if (!list || (list->uiCount != 0 && !list->pItems))
            return VCI_INVALID_PARAMETER;
        if (list->uiCount == 0)
            return VCI_NO_ERROR;
        CVCI* session = GetVCI(hVCI);
        if (!session)
            return VCI_INVALID_VCI_HANDLE;

        std::list<VCI_CONFIG_ITEM> items(list->pItems, list->pItems + list->uiCount);
        for (VCI_CONFIG_ITEM& item : items)
            item.szValue[sizeof item.szValue - 1] = '\0';
        return session->VCISetConfigItems(items);
    });
}
