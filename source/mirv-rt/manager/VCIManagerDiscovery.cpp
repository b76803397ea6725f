// The lists that describe the VCIs and their versions, each laid out in one buffer of the caller's.
#include "mirv-rt/manager/VCIManager.h"

#include "common/core/Log.h"
#include "common/core/Utilities.h"
#include "common/services/IdentClient.h"
#include "common/transport/TextField.h"
#include "mirv-rt/device/DeviceMgr.h"
#include "mirv-rt/device/ListBuffer.h"
#include "mirv-rt/manager/Request.h"

#include <algorithm>
#include <cstring>

namespace
{

/// `item` is zeroed.
void FillItem(QUV_RT_VCI_ITEM& item, const CVCIStatus& status)
{
    item.uiState = ToRuntimeState(status.m_eModuleState, QUV_RT_STATE_READY);
    item.uiSerialNumber = status.m_uiSerialNumber;
    item.uiInterfaces = status.m_uiDetectedIFs;
    item.uiModuleType = status.m_uiModuleType;
    std::string brand;
    if (CUtilities::GetBrand(status.m_uiModuleType, brand))
        SetTextField(item.szBrand, brand);
}

/// Writes nothing unless the whole session can be read.
bool FillSession(QUV_RT_SESSION_ITEM& item, const CSessionList& sessions, UNUM32 key)
{
    const char* name = nullptr;
    const char* connectTime = nullptr;
    const char* ifName = nullptr;
    bool isOwner = false;
    VCI_IF_TYPE ifType = VCI_IF_NONE;
    if (sessions.GetName(key, name) != 0 || sessions.GetConnectTime(key, connectTime) != 0 ||
        sessions.GetIsOwner(key, isOwner) != 0 || sessions.GetConnectIF(key, ifName, ifType) != 0)
        return false;

    item.ucOwner = isOwner ? 1 : 0;
    item.uiIfType = ifType;
    SetTextField(item.szName, name);
    SetTextField(item.szConnectTime, connectTime);
    return true;
}

/// `info` and the room for the sessions behind it are zeroed.
void FillInfo(QUV_RT_VCI_INFO* info, const CVCIStatus& status)
{
    SetTextField(info->szEthernetAddress, status.GetAddr(VCI_IF_ETHERNET));
    SetTextField(info->szWirelessAddress, status.GetAddr(VCI_IF_WIRELESS));
    SetTextField(info->szBluetoothAddress, status.GetAddr(VCI_IF_BLUETOOTH));
    SetTextField(info->szUsbAddress, status.GetAddr(VCI_IF_USB));

    info->uiSessionCount = status.m_sessionList.GetNumberOfSessions();
    if (info->uiSessionCount != 0)
        info->pSessions = reinterpret_cast<QUV_RT_SESSION_ITEM*>(info + 1);
    for (UNUM32 key = 0; key < info->uiSessionCount; ++key)
        if (!FillSession(info->pSessions[key], status.m_sessionList, key))
            break;
}

QUV_RT_VERSION_ITEM MakeVersionItem(const std::string& name, UNUM32 version, UNUM32 date)
{
    QUV_RT_VERSION_ITEM item{{}, version, date};
    SetTextField(item.szName, name);
    return item;
}

/// Returns the place behind the list's items.
QUV_RT_VERSION_ITEM_LIST* FillVersionList(QUV_RT_VERSION_ITEM_LIST* list, const std::list<QUV_RT_VERSION_ITEM>& items)
{
    list->uiCount = static_cast<UNUM32>(items.size());
    list->pItems = items.empty() ? nullptr : ItemsBehind(list);
    return reinterpret_cast<QUV_RT_VERSION_ITEM_LIST*>(std::copy(items.begin(), items.end(), ItemsBehind(list)));
}

static_assert(sizeof(QUV_RT_VERSION_ITEM) % alignof(QUV_RT_VERSION_ITEM_LIST) == 0);

} // namespace

std::string CVCIManager::strPC_PRODUCT_NAME;
UNUM32 CVCIManager::uiPC_VERSION = 0;
UNUM32 CVCIManager::uiPC_DATE = 0;
std::string CVCIManager::strRUNTIME_API_NAME;
UNUM32 CVCIManager::uiAPI_VERSION = 0;
UNUM32 CVCIManager::uiAPI_DATE = 0;

UNUM32 CVCIManager::GetModuleIds(UNUM32& size, QUV_RT_VCI_ITEM_LIST* list)
{
    CRequest request(*this, "GetModuleIds");
    if (const UNUM32 failure = request.GetFailure())
        return failure;

    CIdentClient* const ident = CIdentClient::GetIdentClient();
    if (const UNUM32 error = ident->GetUsbError())
    {
        LogError("CVCIManager::GetModuleIds Leaving GetUsbError iRet = %d", error);
        return error;
    }
    CVCIStatusMap statuses;
    if (const UNUM32 error = ident->GetModuleIds(statuses, 0, true))
    {
        LogError("CVCIManager::GetModuleIds Leaving GetModuleIds iRet = %d", error);
        return error;
    }

    const auto required = static_cast<UNUM32>(ListSize<QUV_RT_VCI_ITEM_LIST>(statuses.GetNumberOfVCIs()));
    if (size < required)
    {
        size = required;
        return QUV_RT_ERR_INSUFFICIENT_BUFFER_SIZE;
    }
    if (const UNUM32 failure = request.Require(list != nullptr).GetFailure())
        return failure;

    size = required;
    std::memset(list, 0, required);
    if (statuses.GetNumberOfVCIs() != 0)
        list->pItems = ItemsBehind(list);
    for (const auto& entry : statuses.m_statuses)
        FillItem(list->pItems[list->uiCount++], entry.second);
    LogInfo("CVCIManager::GetModuleIds Leaving iRet = %d", 0);
    return 0;
}

UNUM32 CVCIManager::GetModuleInfo(UNUM32 serialNumber, UNUM32& size, QUV_RT_VCI_INFO* info)
{
    CRequest request(*this, "GetModuleInfo");
    CVCIStatus status;
    if (request.GetFailure() == 0)
        request.Require(CIdentClient::GetIdentClient()->GetModuleInfo(serialNumber, status) == 0);
    if (const UNUM32 failure = request.GetFailure())
        return failure;

    const auto required = static_cast<UNUM32>(sizeof(QUV_RT_VCI_INFO) +
                                              sizeof(QUV_RT_SESSION_ITEM) * status.m_sessionList.GetNumberOfSessions());
    if (size < required)
    {
        size = required;
        LogError("CVCIManager::GetModuleInfo Leaving QUV_RT_ERR_INSUFFICIENT_BUFFER_SIZE required = %d", required);
        return QUV_RT_ERR_INSUFFICIENT_BUFFER_SIZE;
    }
    return request.Require(info != nullptr).Run([&] {
        size = required;
        std::memset(info, 0, required);
        FillInfo(info, status);
        return 0;
    });
}

UNUM32 CVCIManager::GetVersionInformation(UNUM32 hVCI, UNUM32 serialNumber, UNUM32& size, QUV_RT_VERSION_INFO* info)
{
    CRequest request(*this, "GetVersionInformation", Trace::QuietUnconstructed | Trace::OwnSuccess);
    if (const UNUM32 failure = request.GetFailure())
        return failure;

    VersionItems vciItems;
    if (hVCI != QUV_RT_SYSTEM_HANDLE)
    {
        if (const UNUM32 failure = request.Find(hVCI).Forward(&CVCIModule::GetVersion, vciItems))
            return failure;
    }
    else if (serialNumber != 0)
        CDeviceMgr::GetVersion(serialNumber, vciItems); // an unknown VCI merely has no items

    const VersionItems hostItems = GetHostVersions();
    const auto required =
        static_cast<UNUM32>(sizeof(QUV_RT_VERSION_INFO) + ListSize<QUV_RT_VERSION_ITEM_LIST>(hostItems.size()) +
                            ListSize<QUV_RT_VERSION_ITEM_LIST>(vciItems.size()));
    if (size < required)
    {
        size = required;
        return QUV_RT_ERR_INSUFFICIENT_BUFFER_SIZE;
    }
    if (!info)
    {
        // Not the code of the other lists, but callers know it.
        LogError("CVCIManager::GetVersionInformation Leaving QUV_RT_ERR_INVALID_HANDLE");
        return QUV_RT_ERR_INVALID_HANDLE;
    }

    std::memset(info, 0, required);
    info->pHostList = reinterpret_cast<QUV_RT_VERSION_ITEM_LIST*>(info + 1);
    info->pVciList = FillVersionList(info->pHostList, hostItems);
    FillVersionList(info->pVciList, vciItems);
    LogInfo("CVCIManager::GetVersionInformation Leaving iRet = %d", 0);
    return 0;
}

CVCIManager::VersionItems CVCIManager::GetHostVersions()
{
    VersionItems items;
    GetClientVersionInfo(2, "RT Support", "FunctionLibrary", items, false);
    GetClientVersionInfo(2, "PDU API Support", "FunctionLibrary", items, false);
    GetClientVersionInfo(2, "QRDManager", items);
    GetClientVersionInfo(4, "FunctionLibrary", items);
    GetClientVersionInfo(2, "IdentServiceLocation", "IdentServiceName", items, true);

    items.push_back(MakeVersionItem(strPC_PRODUCT_NAME, uiPC_VERSION, uiPC_DATE));
    items.push_back(MakeVersionItem(strRUNTIME_API_NAME, uiAPI_VERSION, uiAPI_DATE));
    return items;
}

UNUM32 CVCIManager::GetClientVersionInfo(UNUM32, const char*, const char*, VersionItems&, bool)
{
    return 0;
}

UNUM32 CVCIManager::GetClientVersionInfo(UNUM32, const char*, VersionItems&)
{
    return 0;
}
