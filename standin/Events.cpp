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

/// Empty when the record cannot be written: an archive that fails to grow starts again empty, and the rest of the
/// record would go out without its head.
template <typename TWriteBody>
Bytes LinkFrame(UNUM32 id, UNUM32 hCLL, TWriteBody writeBody)
{
    CArchiveBuffer archive(true, RecordArchiveSize);
    if (!archive.Write(id) || !archive.Write(hCLL) || !writeBody(archive))
        return {};

    unsigned int length = 0;
    const UNUM8* const frame = archive.GetSerializationStart(length);
    return Bytes(frame, frame + length);
}

} // namespace

UNUM32 DeviceTime()
{
    using namespace std::chrono;
    return static_cast<UNUM32>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

Flags MakeFlags(std::initializer_list<CPDUFlagLocHolder> positions)
{
    Flags flags{};
    for (const CPDUFlagLocHolder& position : positions)
        flags.at(position.m_uiByte) |= 1 << position.m_uiBit;
    return flags;
}

Flags ToFlags(const PDU_FLAG_DATA& data)
{
    Flags flags{};
    std::copy_n(data.pFlagData, std::min<std::size_t>(data.NumFlagBytes, flags.size()), flags.begin());
    return flags;
}

bool HasFlag(const Flags& flags, const CPDUFlagLocHolder& position)
{
    return (flags.at(position.m_uiByte) >> position.m_uiBit & 1) != 0;
}

Event ResultEvent(UNUM32 hCoP, const Result& result)
{
    Flags rxFlag = result.rxFlag;
    Bytes header = result.header.value_or(Bytes());
    const PDU_EXTRA_INFO extraInfo{static_cast<UNUM32>(header.size()), 0, header.data(), nullptr};

    const auto item = std::make_shared<CPDUResultItem>();
    item->SetData(DeviceTime(), hCoP, {static_cast<UNUM32>(rxFlag.size()), rxFlag.data()}, result.uniqueRespId,
                  result.acceptanceId, {}, 0, 0, result.header ? &extraInfo : nullptr,
                  static_cast<UNUM32>(result.data.size()), result.data.data());
    return item;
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
    return CodeEvent<CPDUInfoItem>(PDU_HANDLE_UNDEF, info, extra);
}

Bytes EventFrame(UNUM32 hCLL, const Event& event)
{
    return LinkFrame(RecordOf(event->GetItemType()), hCLL,
                     [&](CArchiveBuffer& archive) { return event->Serialize(archive) != 0; });
}

Bytes BulkFrame(UNUM32 hCLL, const std::vector<Event>& events)
{
    return LinkFrame(CSerialize::SID_BULK_MSG, hCLL, [&](CArchiveBuffer& archive) {
        if (!archive.Write(static_cast<UNUM32>(events.size())))
            return false;
        for (const Event& event : events)
        {
            if (!archive.Write(event->GetItemType()) || event->Serialize(archive) == 0)
                return false;
        }
        return true;
    });
}

} // namespace standin
