// Client information: the operations that run on the caller's thread.
#include "mirv-rt/device/DeviceMgr.h"

#include "common/records/HostInfo.h"
#include "common/transport/TextField.h"
#include "mirv-rt/device/ListBuffer.h"
#include "platform/Platform.h"

#include <algorithm>
#include <limits>

#include <sys/stat.h>

std::atomic<UNUM32> CDeviceMgr::m_hClientInfo{1};

namespace
{

UNUM32 TakeTransferHandle()
{
    UNUM32 handle = CDeviceMgr::m_hClientInfo;
    while (!CDeviceMgr::m_hClientInfo.compare_exchange_weak(handle, std::max(handle + 1, 1U)))
    {
    }
    return handle;
}

/// An item's name may come from the device, and must not lead out of the directory that it is joined to.
bool LeavesDirectory(const std::string& name)
{
    return ('/' + name + '/').find("/../") != std::string::npos;
}

bool Exists(const char* path)
{
    struct stat status;
    return stat(path, &status) == 0;
}

/// Nothing unless it is a file that the transfer will take, as `platform::OpenCallerFile` does, and that an item can
/// hold. Nothing is opened here: one that cannot be read fails its transfer, which opens it again.
std::optional<UNUM32> SizeToStore(const std::string& path)
{
    struct stat status;
    if (stat(path.c_str(), &status) != 0 || !platform::FindReplaceDistrust(status, geteuid()).empty() ||
        status.st_size > std::numeric_limits<UNUM32>::max())
        return std::nullopt;
    return static_cast<UNUM32>(status.st_size);
}

/// The size comes first, so that a call without a buffer can ask for it.
int CheckReadBuffer(UNUM32 listedSize, UNUM32& size, const UNUM8* buffer)
{
    if (listedSize > size)
    {
        size = listedSize;
        return QUV_RT_ERR_INSUFFICIENT_BUFFER_SIZE;
    }
    return buffer != nullptr ? QUV_RT_NO_ERROR : QUV_RT_ERR_INVALID_ARGUMENT;
}

} // namespace

/// `prepare` completes and checks the request under the device lock. Only a request that passes gets a handle.
template <typename TPrepare>
int CDeviceMgr::StartTransfer(CSdId& request, QUV_RT_CLIENT_ACCESS_ITEM& item, TPrepare prepare)
{
    const int result = WithDevice([&] {
        if (const int refused = prepare())
            return refused;
        request.m_uiHandle = TakeTransferHandle();
        request.m_uiConnection = m_uiConnectionCount;
        return 0;
    });
    if (result == 0)
        item = QueueTransfer(request);
    return result;
}

int CDeviceMgr::CheckSpace(const CSdId& request)
{
    QUV_RT_CLIENT_SPACE space{};
    if (const int result = GetAvailableClientSpace(space))
        return result;
    const bool fits = request.m_uiLocation != QUV_RT_LOCATION_PRIMARY ||
                      request.m_uiSize <= std::min(space.uiValues[0], space.uiValues[2]);
    return fits ? QUV_RT_NO_ERROR : QUV_RT_ERR_INSUFFICIENT_SPACE;
}

int CDeviceMgr::FindListedSize(const char* name, std::optional<VCI_HOST_INFO_LOCATION> location, UNUM32& size)
{
    CHostInfoList list(location ? "" : name);
    if (const int result = Configuration().GetHostInfoList(list))
        return result;

    for (const stHostInfoItem& entry : list.m_entries)
    {
        if (entry.strName == name && (!location || static_cast<UNUM32>(entry.iLocation) == *location))
        {
            size = entry.uiSize;
            return 0;
        }
    }
    return QUV_RT_ERR_INVALID_ARGUMENT;
}

int CDeviceMgr::StoreClientInfo(const char* name, UNUM32 location, UNUM32 size, UNUM8* data, UNUM32 mode,
                                QUV_RT_CLIENT_ACCESS_ITEM& item)
{
    CSdId request(CSdId::Kind::StoreFromBuffer, name, location);
    request.m_uiSize = size;
    request.m_pData = data;
    request.m_uiMode = mode;
    return StartTransfer(request, item, [&] { return CheckSpace(request); });
}

int CDeviceMgr::StoreClientInfoFile(const char* name, UNUM32 location, const char* directory, UNUM32 mode,
                                    QUV_RT_CLIENT_ACCESS_ITEM& item)
{
    if (!IsConnected())
        return QUV_RT_ERR_INTERAL;

    CSdId request(CSdId::Kind::StoreFromFile, name, location);
    request.m_strDirectory = directory;
    request.m_uiMode = mode;
    const std::optional<UNUM32> size = LeavesDirectory(name) ? std::nullopt : SizeToStore(request.GetFilePath());
    if (!size)
        return QUV_RT_ERR_INVALID_ARGUMENT;
    request.m_uiSize = *size;
    return StartTransfer(request, item, [&] { return CheckSpace(request); });
}

int CDeviceMgr::GetClientInfo(const char* name, UNUM32 location, UNUM32& size, UNUM8* buffer,
                              QUV_RT_CLIENT_ACCESS_ITEM& item)
{
    CSdId request(CSdId::Kind::ReadIntoBuffer, name, location);
    request.m_uiSize = size;
    request.m_pData = buffer;
    return StartTransfer(request, item, [&] {
        const int result = FindListedSize(name, request.GetWireLocation(), request.m_uiListedSize);
        return result != 0 ? result : CheckReadBuffer(request.m_uiListedSize, size, buffer);
    });
}

int CDeviceMgr::GetClientInfo(const char* name, UNUM32 location, const char* directory, QUV_RT_CLIENT_ACCESS_ITEM& item)
{
    if (!IsConnected())
        return QUV_RT_ERR_INTERAL;
    if (LeavesDirectory(name) || !Exists(directory))
        return QUV_RT_ERR_INVALID_ARGUMENT;

    CSdId request(CSdId::Kind::ReadIntoFile, name, location);
    request.m_strDirectory = directory;
    return StartTransfer(request, item, [&] {
        const int result = FindListedSize(name, request.GetWireLocation(), request.m_uiListedSize);
        request.m_uiSize = request.m_uiListedSize;
        return result;
    });
}

int CDeviceMgr::CancelClientInfoItem(UNUM32)
{
    return IsConnected() ? QUV_RT_ERR_API_NOT_AVAILABLE : QUV_RT_ERR_INTERAL;
}

int CDeviceMgr::GetClientInfoList(UNUM32& size, QUV_RT_CLIENT_INFO_LIST* list)
{
    return WithDevice([&] {
        CHostInfoList stored;
        if (const int result = Configuration().GetHostInfoList(stored))
            return result;
        const auto count = static_cast<UNUM32>(stored.m_entries.size());
        if (const int result = CheckListBuffer(size, list, count))
            return result;

        size = static_cast<UNUM32>(ListSize<QUV_RT_CLIENT_INFO_LIST>(count));
        list->uiCount = count;
        list->pItems = count != 0 ? ItemsBehind(list) : nullptr;
        QUV_RT_CLIENT_INFO_ITEM* item = list->pItems;
        for (const stHostInfoItem& entry : stored.m_entries)
        {
            const bool primary = static_cast<UNUM32>(entry.iLocation) == VCI_HOST_INFO_PRIMARY;
            item->uiLocation = primary ? QUV_RT_LOCATION_PRIMARY : QUV_RT_LOCATION_SECONDARY;
            SetTextField(item->szName, entry.strName);
            item->uiSize = entry.uiSize;
            ++item;
        }
        return 0;
    });
}

int CDeviceMgr::DeleteClientInfo(const char* name, UNUM32 location)
{
    return WithDevice([&] {
        CHostInfoItem item(CSdId::ToWireLocation(location), name, 0, nullptr);
        return Configuration().DeleteHostInfoItem(item);
    });
}

int CDeviceMgr::GetAvailableClientSpace(QUV_RT_CLIENT_SPACE& space)
{
    return WithDevice([&] {
        CHostInfoStats stats;
        const int result = Configuration().GetAvailableClientSpace(stats);
        if (result == 0)
            std::copy(stats.m_values.begin(), stats.m_values.end(), space.uiValues);
        return result;
    });
}

int CDeviceMgr::FetchItem(CHostInfoItem& item, UNUM32& count)
{
    const UNUM32 asked = item.GetSize();
    if (const int result = Configuration().GetHostInfoItem(item))
        return result;
    if (item.GetSize() != 0 && item.GetData() == nullptr)
        return QUV_RT_ERR_GENERAL;
    count = std::min(item.GetSize(), asked);
    return 0;
}

int CDeviceMgr::GetClientInfo(const char* name, UNUM32& size, UNUM8* buffer)
{
    return WithDevice([&]() -> int {
        UNUM32 listedSize = 0;
        if (const int result = FindListedSize(name, std::nullopt, listedSize))
            return result;
        if (const int result = CheckReadBuffer(listedSize, size, buffer))
            return result;

        CHostInfoItem item(name, size, nullptr);
        UNUM32 count = 0;
        if (const int result = FetchItem(item, count))
            return result;
        if (count < listedSize)
            return QUV_RT_ERR_GENERAL;
        std::copy_n(item.GetData(), count, buffer);
        return 0;
    });
}

int CDeviceMgr::GetClientInfo(const char* name, const char* path)
{
    return WithDevice([&]() -> int {
        if (!Exists(path))
            return QUV_RT_ERR_INVALID_ARGUMENT;
        UNUM32 listedSize = 0;
        if (const int result = FindListedSize(name, std::nullopt, listedSize))
            return result;

        CHostInfoItem item(name, listedSize, nullptr);
        UNUM32 count = 0;
        if (const int result = FetchItem(item, count))
            return result;
        if (count < listedSize)
            return QUV_RT_ERR_GENERAL;

        platform::CWholeFile file(path);
        return file.Write(item.GetData(), count) && file.Commit() ? QUV_RT_NO_ERROR : QUV_RT_ERR_INVALID_ARGUMENT;
    });
}
