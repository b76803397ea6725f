#include "pdu-data/PDUResultItem.h"

#include "pdu-data/PDUFlagData.h"
#include "pdu-data/PDUResultExtraInfo.h"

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

bool CopyOptionalExtraInfo(PDU_EXTRA_INFO*& target, const PDU_EXTRA_INFO* source)
{
    return source == nullptr || (pdu::Allocate(target, 1) && CPDUResultExtraInfo::CopyExtraInfo(*target, *source));
}

bool CopyResult(PDU_RESULT_DATA& target, const PDU_RESULT_DATA& source)
{
    target.UniqueRespIdentifier = source.UniqueRespIdentifier;
    target.AcceptanceId = source.AcceptanceId;
    target.TxMsgDoneTimestamp = source.TxMsgDoneTimestamp;
    target.StartMsgTimestamp = source.StartMsgTimestamp;
    return CPDUFlagData::CopyFlagData(target.RxFlag, source.RxFlag) &&
           CPDUFlagData::CopyFlagData(target.TimestampFlags, source.TimestampFlags) &&
           CopyOptionalExtraInfo(target.pExtraInfo, source.pExtraInfo) &&
           pdu::DuplicateIfGiven(target.NumDataBytes, target.pDataBytes, source.NumDataBytes, source.pDataBytes);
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

bool SerializeResult(PDU_RESULT_DATA& result, CArchiveBuffer& archive)
{
    return CPDUFlagData::SerializeFlagData(result.RxFlag, archive) &&
           Transfer(archive, result.UniqueRespIdentifier, result.AcceptanceId) &&
           CPDUFlagData::SerializeFlagData(result.TimestampFlags, archive) &&
           Transfer(archive, result.TxMsgDoneTimestamp, result.StartMsgTimestamp) &&
           SerializeOptionalExtraInfo(result.pExtraInfo, archive) &&
           pdu::TransferCountedArray(archive, result.NumDataBytes, result.pDataBytes);
}

constexpr pdu::SOperations<PDU_RESULT_DATA> ResultOperations{InitResult, ClearResult, CopyResult, SerializeResult};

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
    ClearResult(m_data);
    m_item.pData = nullptr;
}

int CPDUResultItem::Serialize(CArchiveBuffer& archive)
{
    if (!archive.IsStoring())
        ClearData();
    return CPDUEventItem::Serialize(archive) && pdu::TransferPresence(archive, m_item.pData, &m_data) &&
           (m_item.pData == nullptr || SerializeResult(m_data, archive));
}

bool CPDUResultItem::Store(const PDU_RESULT_DATA& data)
{
    const bool copied = pdu::Replace(ResultOperations, m_data, data);
    m_item.pData = copied ? &m_data : nullptr;
    return copied;
}
