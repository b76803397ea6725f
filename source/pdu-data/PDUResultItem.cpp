#include "pdu-data/PDUResultItem.h"

#include "pdu-data/PDUFlagData.h"
#include "pdu-data/PDUResultExtraInfo.h"

#include <algorithm>
#include <cstdint>

namespace
{

void InitResult(PDU_RESULT_DATA& result)
{
    result = {};
}

void ClearResult(PDU_RESULT_DATA& result)
{
    CPDUFlagData::ClearFlagData(result.RxFlag);
    CPDUFlagData::ClearFlagData(result.TimestampFlags);
    if (result.pExtraInfo != nullptr)
        CPDUResultExtraInfo::ClearExtraInfo(*result.pExtraInfo);
    pdu::Release(result.pExtraInfo);
    pdu::Release(result.pDataBytes);
    InitResult(result);
}

/// Where a result that is read or copied into an item puts its small arrays; none of them is freed.
struct InlineRoom
{
    UNUM8* next;
    UNUM32 left;

    UNUM8* Take(UNUM32 count)
    {
        UNUM8* bytes = next;
        next += count;
        left -= count;
        return bytes;
    }
};

/// As `pdu::DuplicateIfGiven`, into `room` while the bytes fit there.
bool CopyBytes(UNUM32& count, UNUM8*& array, UNUM32 sourceCount, const UNUM8* source, InlineRoom* room)
{
    if (room == nullptr || source == nullptr || sourceCount == 0 || sourceCount > room->left)
        return pdu::DuplicateIfGiven(count, array, sourceCount, source);
    array = room->Take(sourceCount);
    std::copy_n(source, sourceCount, array);
    count = sourceCount;
    return true;
}

bool CopyOptionalExtraInfo(PDU_EXTRA_INFO*& target, const PDU_EXTRA_INFO* source)
{
    return source == nullptr || (pdu::Allocate(target, 1) && CPDUResultExtraInfo::CopyExtraInfo(*target, *source));
}

/// Into an empty target.
bool CopyResult(PDU_RESULT_DATA& target, const PDU_RESULT_DATA& source, InlineRoom* room)
{
    target.UniqueRespIdentifier = source.UniqueRespIdentifier;
    target.AcceptanceId = source.AcceptanceId;
    target.TxMsgDoneTimestamp = source.TxMsgDoneTimestamp;
    target.StartMsgTimestamp = source.StartMsgTimestamp;
    return CopyBytes(target.RxFlag.NumFlagBytes, target.RxFlag.pFlagData, source.RxFlag.NumFlagBytes,
                     source.RxFlag.pFlagData, room) &&
           CopyBytes(target.TimestampFlags.NumFlagBytes, target.TimestampFlags.pFlagData,
                     source.TimestampFlags.NumFlagBytes, source.TimestampFlags.pFlagData, room) &&
           CopyOptionalExtraInfo(target.pExtraInfo, source.pExtraInfo) &&
           CopyBytes(target.NumDataBytes, target.pDataBytes, source.NumDataBytes, source.pDataBytes, room);
}

bool CopyResultOnHeap(PDU_RESULT_DATA& target, const PDU_RESULT_DATA& source)
{
    return CopyResult(target, source, nullptr);
}

bool SerializeOptionalExtraInfo(PDU_EXTRA_INFO*& info, CArchiveBuffer& archive)
{
    bool present = info != nullptr;
    if (!Transfer(archive, present))
        return false;
    if (!present)
        return true;
    if (!archive.IsStoring() && !pdu::Allocate(info, 1))
        return false;
    return info != nullptr && CPDUResultExtraInfo::SerializeExtraInfo(*info, archive);
}

/// A count and that many bytes, like `pdu::TransferCountedArray`. Reading into an empty `array` takes them into
/// `room` while they fit, and onto the heap after that.
bool TransferBytes(CArchiveBuffer& archive, UNUM32& count, UNUM8*& array, InlineRoom* room)
{
    if (!archive.IsStoring())
        pdu::Release(array);
    if (archive.IsStoring() || room == nullptr)
        return pdu::TransferCountedArray(archive, count, array);

    if (!Transfer(archive, count) || !archive.CanRead(count, 1))
    {
        count = 0;
        return false;
    }
    if (count != 0 && count <= room->left)
    {
        array = room->Take(count);
    }
    else if (!pdu::Allocate(array, count))
    {
        count = 0;
        return false;
    }
    return pdu::TransferNumbers(archive, array, count);
}

bool SerializeResult(PDU_RESULT_DATA& result, CArchiveBuffer& archive, InlineRoom* room)
{
    return TransferBytes(archive, result.RxFlag.NumFlagBytes, result.RxFlag.pFlagData, room) &&
           Transfer(archive, result.UniqueRespIdentifier, result.AcceptanceId) &&
           TransferBytes(archive, result.TimestampFlags.NumFlagBytes, result.TimestampFlags.pFlagData, room) &&
           Transfer(archive, result.TxMsgDoneTimestamp, result.StartMsgTimestamp) &&
           SerializeOptionalExtraInfo(result.pExtraInfo, archive) &&
           TransferBytes(archive, result.NumDataBytes, result.pDataBytes, room);
}

bool SerializeResultOnHeap(PDU_RESULT_DATA& result, CArchiveBuffer& archive)
{
    return SerializeResult(result, archive, nullptr);
}

constexpr pdu::SOperations<PDU_RESULT_DATA> ResultOperations{InitResult, ClearResult, CopyResultOnHeap,
                                                             SerializeResultOnHeap};

} // namespace

CPDUResultItem::CPDUResultItem() : CPDUEventItem(PDU_IT_RESULT, SID_IT_RESULT) {}

CPDUResultItem::CPDUResultItem(const CPDUResultItem& other) : CPDUEventItem(other)
{
    Store(other.m_data);
}

CPDUResultItem& CPDUResultItem::operator=(const CPDUResultItem& other)
{
    if (this != &other)
    {
        CPDUEventItem::operator=(other);
        Store(other.m_data);
    }
    return *this;
}

CPDUResultItem::~CPDUResultItem()
{
    ClearData();
}

bool CPDUResultItem::SetResultData(const PDU_FLAG_DATA& rxFlag, UNUM32 uniqueRespId, UNUM32 acceptanceId,
                                   const PDU_FLAG_DATA& timestampFlags, UNUM32 txMsgDoneTimestamp,
                                   UNUM32 startMsgTimestamp, const PDU_EXTRA_INFO* extraInfo, UNUM32 numDataBytes,
                                   const UNUM8* dataBytes)
{
    return Store({rxFlag, uniqueRespId, acceptanceId, timestampFlags, txMsgDoneTimestamp, startMsgTimestamp,
                  pdu::ForCopying(extraInfo), numDataBytes, pdu::ForCopying(dataBytes)});
}

bool CPDUResultItem::SetData(UNUM32 timestamp, UNUM32 hCop, const PDU_FLAG_DATA& rxFlag, UNUM32 uniqueRespId,
                             UNUM32 acceptanceId, const PDU_FLAG_DATA& timestampFlags, UNUM32 txMsgDoneTimestamp,
                             UNUM32 startMsgTimestamp, const PDU_EXTRA_INFO* extraInfo, UNUM32 numDataBytes,
                             const UNUM8* dataBytes)
{
    if (!SetResultData(rxFlag, uniqueRespId, acceptanceId, timestampFlags, txMsgDoneTimestamp, startMsgTimestamp,
                       extraInfo, numDataBytes, dataBytes))
        return false;
    m_item.hCop = hCop;
    m_item.Timestamp = timestamp;
    return true;
}

void CPDUResultItem::ClearData()
{
    ForgetInlineArrays();
    ClearResult(m_data);
    m_item.pData = nullptr;
}

void CPDUResultItem::ForgetInlineArrays()
{
    const auto forget = [this](UNUM8*& array) {
        if (IsInline(array))
            array = nullptr;
    };
    forget(m_data.RxFlag.pFlagData);
    forget(m_data.TimestampFlags.pFlagData);
    forget(m_data.pDataBytes);
}

int CPDUResultItem::Serialize(CArchiveBuffer& archive)
{
    InlineRoom room{m_inline, InlineBytes};
    if (!archive.IsStoring())
        ClearData();
    return CPDUEventItem::Serialize(archive) && pdu::TransferPresence(archive, m_item.pData, &m_data) &&
           (m_item.pData == nullptr || SerializeResult(m_data, archive, &room));
}

bool CPDUResultItem::Store(const PDU_RESULT_DATA& data)
{
    bool copied = false;
    if (HoldsOnlyInline() && !PointsIntoRoom(data))
    {
        // Nothing to free, and nothing of the source in the way: straight into the room.
        ForgetInlineArrays();
        InitResult(m_data);
        InlineRoom room{m_inline, InlineBytes};
        copied = CopyResult(m_data, data, &room);
        if (!copied)
            ClearData();
    }
    else
    {
        // `data` may point into this item; the copy is taken before anything of it is freed or used again.
        ForgetInlineArrays();
        copied = pdu::Replace(ResultOperations, m_data, data);
    }
    m_item.pData = copied ? &m_data : nullptr;
    return copied;
}

bool CPDUResultItem::IsInline(const void* array) const
{
    return reinterpret_cast<std::uintptr_t>(array) - reinterpret_cast<std::uintptr_t>(m_inline) < InlineBytes;
}

bool CPDUResultItem::HoldsOnlyInline() const
{
    const auto inlineOrNone = [this](const void* array) { return array == nullptr || IsInline(array); };
    return inlineOrNone(m_data.RxFlag.pFlagData) && inlineOrNone(m_data.TimestampFlags.pFlagData) &&
           m_data.pExtraInfo == nullptr && inlineOrNone(m_data.pDataBytes);
}

bool CPDUResultItem::PointsIntoRoom(const PDU_RESULT_DATA& data) const
{
    return IsInline(data.RxFlag.pFlagData) || IsInline(data.TimestampFlags.pFlagData) || IsInline(data.pDataBytes);
}
