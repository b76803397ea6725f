// Client information: the thread that moves it in chunks, and the statuses that it publishes.
#include "mirv-rt/device/DeviceMgr.h"

#include "common/core/ExportGuard.h"
#include "common/core/VCITime.h"
#include "common/records/HostInfo.h"
#include "platform/Platform.h"
#include "platform/StdioFile.h"

#include <algorithm>

namespace
{

constexpr int Incomplete = QUV_RT_ERR_GENERAL;
constexpr int CutOff = QUV_RT_ERR_NOT_CONNECTED;

UNUM32 ChunkLength(const CSdId& request, UNUM32 offset)
{
    return std::min(request.m_uiSize - offset, CSdId::ChunkSize);
}

} // namespace

void CDeviceMgr::StartTransferThread()
{
    const CRecursiveLock lock(m_mtxSdRequest);
    m_bSdThreadStop = false;
    m_pSdAsyncThread = std::make_unique<boost::thread>(CDevMgrThreadAdapter(this));
}

void CDeviceMgr::StopTransferThread()
{
    {
        const CRecursiveLock lock(m_mtxSdRequest);
        m_bSdThreadStop = true;
        m_SdRequestQueue = {};
        m_cndSdRequest.notify_all();
    }
    m_pSdAsyncThread->join();
    m_pSdAsyncThread.reset();

    const CLock lock(m_mtxClientStatus);
    m_ClientStatusMap.clear();
    m_ClientStatusQueues.clear();
}

QUV_RT_CLIENT_ACCESS_ITEM CDeviceMgr::QueueTransfer(const CSdId& request)
{
    QUV_RT_CLIENT_ACCESS_ITEM status{};
    status.hTransfer = request.m_uiHandle;
    status.uiState = QUV_RT_TRANSFER_QUEUED;
    status.uiChunksTotal = request.GetChunkCount();
    status.uiTimestamp = IVCITime::GetVCITime()->GetTime();
    {
        const CLock lock(m_mtxClientStatus);
        m_ClientStatusMap[request.m_uiHandle] = status;
        m_ClientStatusQueues[request.m_uiHandle] = {};
    }

    const CRecursiveLock lock(m_mtxSdRequest);
    m_SdRequestQueue.push(request);
    m_cndSdRequest.notify_all();
    return status;
}

int CDeviceMgr::GetClientAccessStatus(UNUM32 handle, QUV_RT_CLIENT_ACCESS_ITEM& item)
{
    if (!IsConnected())
        return QUV_RT_ERR_INTERAL;

    const CLock lock(m_mtxClientStatus);
    const auto unread = m_ClientStatusQueues.find(handle);
    if (unread == m_ClientStatusQueues.end())
        return QUV_RT_ERR_INVALID_ARGUMENT;
    if (unread->second.empty())
        return QUV_RT_ERR_STATUS_QUEUE_EMPTY;

    item = unread->second.front();
    unread->second.pop();
    if (item.uiState != QUV_RT_TRANSFER_IN_PROGRESS)
    {
        m_ClientStatusQueues.erase(unread);
        m_ClientStatusMap.erase(handle);
    }
    return 0;
}

/// Counts one more chunk, also for the end of a transfer that exchanged none.
void CDeviceMgr::ReportTransfer(const CSdId& request, QUV_RT_TRANSFER_STATE state, int result)
{
    const CLock lock(m_mtxClientStatus);
    QUV_RT_CLIENT_ACCESS_ITEM& status = m_ClientStatusMap[request.m_uiHandle];
    status.uiState = state;
    status.uiError = static_cast<UNUM32>(result);
    ++status.uiChunksDone;
    status.uiTimestamp = IVCITime::GetVCITime()->GetTime();
    m_ClientStatusQueues[request.m_uiHandle].push(status);

    const bool needsConnection = state != QUV_RT_TRANSFER_IN_PROGRESS || request.m_kind == CSdId::Kind::StoreFromFile;
    if (!needsConnection || IsConnected())
        OnEvent(QUV_RT_CLIENT_INFO_EVT, QUV_RT_CLIENT_INFO_EVT_PROGRESS);
}

void CDeviceMgr::ProcessSDRequest()
{
    while (const std::optional<CSdId> request = WaitForTransfer())
    {
        // A lack of memory for a chunk must fail the transfer, not the process.
        const int result =
            GuardExport("CDeviceMgr::ProcessSDRequest", Incomplete, [&] { return RunTransfer(*request); });
        ReportTransfer(*request, result == 0 ? QUV_RT_TRANSFER_FINISHED : QUV_RT_TRANSFER_FAILED, result);
    }
}

/// Nothing when the thread is to end.
std::optional<CSdId> CDeviceMgr::WaitForTransfer()
{
    CRecursiveLock lock(m_mtxSdRequest);
    m_cndSdRequest.wait(lock, [this] { return m_bSdThreadStop || !m_SdRequestQueue.empty(); });
    if (m_bSdThreadStop)
        return std::nullopt;

    CSdId request = std::move(m_SdRequestQueue.front());
    m_SdRequestQueue.pop();
    return request;
}

bool CDeviceMgr::IsCutOff(const CSdId& request) const
{
    return m_bDeviceDisconnected || request.m_uiConnection != m_uiConnectionCount;
}

/// `source(offset, length, bytes)` points `bytes` at the chunk, or gives false.
template <typename TSource>
int CDeviceMgr::StoreChunks(const CSdId& request, TSource source)
{
    for (UNUM32 offset = 0; !IsCutOff(request);)
    {
        const UNUM32 length = ChunkLength(request, offset);
        const UNUM8* bytes = nullptr;
        if (!source(offset, length, bytes))
            return Incomplete;

        CHostInfoItem item(request.GetWireLocation(), request.m_strName.c_str(), length, bytes,
                           offset == 0 ? request.m_uiMode : QUV_RT_STORE_APPEND);
        if (const int result = Configuration().StoreHostInfoItem(item))
            return result;

        offset += length;
        if (offset == request.m_uiSize)
            return 0;
        ReportTransfer(request, QUV_RT_TRANSFER_IN_PROGRESS, 0);
    }
    return CutOff;
}

/// `sink(offset, bytes, count)` takes the chunk, or gives false.
template <typename TSink>
int CDeviceMgr::ReadChunks(const CSdId& request, TSink sink)
{
    for (UNUM32 offset = 0; !IsCutOff(request);)
    {
        CHostInfoItem item(request.GetWireLocation(), request.m_strName.c_str(), ChunkLength(request, offset), nullptr);
        item.m_uiOffset = offset;
        item.SetDataOmitted(true);
        UNUM32 count = 0;
        if (const int result = FetchItem(item, count))
            return result;

        // A read into a roomy buffer asks on until the item has no more.
        if (count == 0)
            return offset >= request.m_uiListedSize ? 0 : Incomplete;
        if (!sink(offset, item.GetData(), count))
            return Incomplete;

        offset += count;
        if (offset == request.m_uiSize)
            return 0;
        ReportTransfer(request, QUV_RT_TRANSFER_IN_PROGRESS, 0);
    }
    return CutOff;
}

int CDeviceMgr::RunTransfer(const CSdId& request)
{
    // Before any file is opened: a read that cannot start must not empty its target.
    if (IsCutOff(request))
        return CutOff;

    switch (request.m_kind)
    {
    case CSdId::Kind::StoreFromBuffer:
        return StoreChunks(request, [&](UNUM32 offset, UNUM32, const UNUM8*& bytes) {
            bytes = request.m_pData + offset;
            return true;
        });
    case CSdId::Kind::ReadIntoBuffer:
        return ReadChunks(request, [&](UNUM32 offset, const UNUM8* bytes, UNUM32 count) {
            std::copy_n(bytes, count, request.m_pData + offset);
            return true;
        });
    case CSdId::Kind::ReadIntoFile:
        return ReadIntoFile(request);
    case CSdId::Kind::StoreFromFile:
        return StoreFromFile(request);
    }
    return Incomplete;
}

int CDeviceMgr::ReadIntoFile(const CSdId& request)
{
    platform::CWholeFile file(request.GetFilePath());
    if (!file.IsOpen())
        return Incomplete;

    const int result =
        ReadChunks(request, [&](UNUM32, const UNUM8* bytes, UNUM32 count) { return file.Write(bytes, count); });
    return result != 0 || file.Commit() ? result : Incomplete;
}

int CDeviceMgr::StoreFromFile(const CSdId& request)
{
    // Opened by name again: what is there now must pass as it did at the call, and a fifo must not hold the thread.
    const CStdioFile file = OpenStdioFile(platform::OpenCallerFile(request.GetFilePath()), "rb");
    if (!file)
        return Incomplete;

    std::vector<UNUM8> chunk(ChunkLength(request, 0));
    return StoreChunks(request, [&](UNUM32, UNUM32 length, const UNUM8*& bytes) {
        bytes = chunk.data();
        return length == 0 || std::fread(chunk.data(), 1, length, file.get()) == length;
    });
}
