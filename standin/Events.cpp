/*
 * Makes event items and turns them into the records that are pushed to a client. The event
 * functions fill an item stamped with the device time; `EventFrame` and `BulkFrame` then write one
 * or several items for a link into an archive and copy the bytes out. `WriteEventRecord` does the
 * same into a caller's archive, which can be used again.
 */
#include "standin/Events.h"

#include "common/records/Serialize.h"

#include <algorithm>
#include <chrono>

namespace standin
{
namespace
{

template <typename TItem>
Event CodeEvent(UNUM32 hCoP, UNUM32 code, UNUM32 extra)
{
    const auto item = std::make_shared<TItem>();
    item->SetData(DeviceTime(), hCoP, code, extra);
    return item;
}

UNUM32 RecordOf(T_PDU_IT itemType)
{
    // The record's id alone tells a single event's kind. Whatever is not a status, an error or
    // information goes out as a result.
    switch (itemType)
    {
    case PDU_IT_STATUS:
        return CSerialize::SID_ONSTATUS_SEND;
    case PDU_IT_ERROR:
        return CSerialize::SID_ONERROR_SEND;
    case PDU_IT_INFO:
        return CSerialize::SID_ONINFO_SEND;
    default:
        return CSerialize::SID_ONRESULT_SEND;
    }
}

/// Each part is written only once the one before it is: an archive that fails to grow starts again empty, and the
/// rest of the record would go out without its head.
template <typename TWriteBody>
bool WriteLinkRecord(CArchiveBuffer& archive, UNUM32 id, UNUM32 hCLL, TWriteBody writeBody)
{
    // Drops the record before, so that one archive can serve many.
    archive.Reset(true);
    return archive.Write(id) && archive.Write(hCLL) && writeBody(archive);
}

Bytes FrameBytes(const CArchiveBuffer& archive)
{
    unsigned int length = 0;
    const UNUM8* const frame = archive.GetSerializationStart(length);
    // A copy, because the archive ends with the caller.
    return Bytes(frame, frame + length);
}

} // namespace

UNUM32 DeviceTime()
{
    using namespace std::chrono;
    // Cut to 32 bits, so the time wraps to 0 after about 71.6 minutes. Compare times by unsigned
    // difference.
    return static_cast<UNUM32>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

Flags MakeFlags(std::initializer_list<CPDUFlagLocHolder> positions)
{
    Flags flags{};
    // Byte 1 and bit 3 set 0x08 in the second byte; positions in the same byte add up.
    for (const CPDUFlagLocHolder& position : positions)
        flags.at(position.m_uiByte) |= 1 << position.m_uiBit;
    return flags;
}

Flags ToFlags(const PDU_FLAG_DATA& data)
{
    Flags flags{};
    // Surplus bytes are dropped and missing ones stay 0.
    std::copy_n(data.pFlagData, std::min<std::size_t>(data.NumFlagBytes, flags.size()), flags.begin());
    return flags;
}

bool HasFlag(const Flags& flags, const CPDUFlagLocHolder& position)
{
    return (flags.at(position.m_uiByte) >> position.m_uiBit & 1) != 0;
}

Event ResultEvent(UNUM32 hCoP, const Result& result)
{
    const auto item = std::make_shared<CPDUResultItem>();
    SetResult(*item, hCoP, result);
    return item;
}

bool SetResult(CPDUResultItem& item, UNUM32 hCoP, const Result& result)
{
    // Copies, because the PDU structures take pointers to data that may be changed. They last
    // until `SetData` returns.
    Flags rxFlag = result.rxFlag;
    Bytes header = result.header.value_or(Bytes());
    const PDU_EXTRA_INFO extraInfo{static_cast<UNUM32>(header.size()), 0, header.data(), nullptr};
    // No header passes no extra information at all, while an empty header passes one of 0 bytes.
    return item.SetData(DeviceTime(), hCoP, {static_cast<UNUM32>(rxFlag.size()), rxFlag.data()}, result.uniqueRespId,
                        result.acceptanceId, {}, 0, 0, result.header ? &extraInfo : nullptr,
                        static_cast<UNUM32>(result.data.size()), result.data.data());
}

Event StatusEvent(UNUM32 hCoP, T_PDU_STATUS status)
{
    return CodeEvent<CPDUStatusItem>(hCoP, status, 0);
}

Event ErrorEvent(UNUM32 hCoP, T_PDU_ERR_EVT error, UNUM32 extra)
{
    return CodeEvent<CPDUErrorItem>(hCoP, error, extra);
}

Event InfoEvent(T_PDU_INFO info, UNUM32 extra)
{
    // Information belongs to no primitive, hence the undefined handle.
    return CodeEvent<CPDUInfoItem>(PDU_HANDLE_UNDEF, info, extra);
}

Bytes EventFrame(UNUM32 hCLL, const Event& event)
{
    CArchiveBuffer archive(true, RecordArchiveSize);
    // A failed write gives no bytes, which `CEventChannel::Post` ignores.
    return WriteEventRecord(archive, hCLL, *event) ? FrameBytes(archive) : Bytes();
}

Bytes BulkFrame(UNUM32 hCLL, const std::vector<Event>& events)
{
    CArchiveBuffer archive(true, RecordArchiveSize);
    const bool written = WriteLinkRecord(archive, CSerialize::SID_BULK_MSG, hCLL, [&](CArchiveBuffer& body) {
        if (!body.Write(static_cast<UNUM32>(events.size())))
            return false;
        for (const Event& event : events)
        {
            // Here each item is preceded by its type, since the record's id is the same for all
            // kinds. One failure discards the whole record, whose count would no longer be true.
            if (!body.Write(event->GetItemType()) || event->Serialize(body) == 0)
                return false;
        }
        return true;
    });
    return written ? FrameBytes(archive) : Bytes();
}

bool WriteEventRecord(CArchiveBuffer& archive, UNUM32 hCLL, CPDUEventItem& item)
{
    return WriteLinkRecord(archive, RecordOf(item.GetItemType()), hCLL,
                           [&](CArchiveBuffer& body) { return item.Serialize(body) != 0; });
}

} // namespace standin
