#include "pdu-data/PDUCoPCtrlData.h"

#include "pdu-data/FlatReader.h"
#include "pdu-data/PDUExpectedRespData.h"
#include "pdu-data/PDUFlagData.h"

using pdu::ClaimBytes;
using pdu::TakeNumber;

namespace
{

/// The four leading numbers and the count of expected responses.
constexpr UNUM32 FixedWireSize = 20;

template <class T>
void ReleaseUnlessInline(T*& array, const T* inlineArray)
{
    if (array != inlineArray)
        pdu::Release(array);
    array = nullptr;
}

/// Takes `count` numbers into `inlineArray` when there is one and they fit, and into a new array otherwise.
template <class T>
bool TakeArray(const UNUM8*& cursor, T*& array, UNUM32 count, T* inlineArray, UNUM32 capacity)
{
    if (count != 0 && count <= capacity && inlineArray != nullptr)
        array = inlineArray;
    else if (!pdu::Allocate(array, count))
        return false;
    pdu::TakeNumbers(cursor, array, count);
    return true;
}

} // namespace

CPDUCoPCtrlData::CPDUCoPCtrlData() : CSerialize(SID_COP_CTRL_DATA) {}

CPDUCoPCtrlData::CPDUCoPCtrlData(const CPDUCoPCtrlData& other) : CSerialize(other)
{
    Assign(other.m_data);
}

CPDUCoPCtrlData& CPDUCoPCtrlData::operator=(const CPDUCoPCtrlData& other)
{
    if (this != &other)
        Assign(other.m_data);
    return *this;
}

CPDUCoPCtrlData::~CPDUCoPCtrlData()
{
    ClearData();
}

void CPDUCoPCtrlData::ClearData()
{
    ReleaseUnlessInline(m_data.TxFlag.pFlagData, m_inlineFlags);
    ClearExpectedRespData();
    Init();
}

void CPDUCoPCtrlData::ClearExpectedRespData()
{
    for (UNUM32 index = 0; index < m_data.NumPossibleExpectedResponses; ++index)
    {
        PDU_EXP_RESP_DATA& response = m_data.pExpectedResponseArray[index];
        if (const SInlineArrays* arrays = GetInlineArrays(index))
        {
            ReleaseUnlessInline(response.pMaskData, arrays->mask);
            ReleaseUnlessInline(response.pPatternData, arrays->pattern);
            ReleaseUnlessInline(response.pUniqueRespIds, arrays->uniqueRespIds);
        }
        CPDUExpectedRespData::ClearExpectedRespData(response);
    }
    ReleaseUnlessInline(m_data.pExpectedResponseArray, m_inlineResponses);
    m_data.NumPossibleExpectedResponses = 0;
}

bool CPDUCoPCtrlData::SetPDUData(const PDU_COP_CTRL_DATA* data)
{
    return data != nullptr && Assign(*data);
}

bool CPDUCoPCtrlData::SetCoPCtrlData(UNUM32 time, SNUM32 numSendCycles, SNUM32 numReceiveCycles, UNUM32 tempParamUpdate,
                                     const PDU_FLAG_DATA& txFlag, UNUM32 numExpectedResponses,
                                     const PDU_EXP_RESP_DATA* expectedResponses)
{
    return Assign({time, numSendCycles, numReceiveCycles, tempParamUpdate, txFlag, numExpectedResponses,
                   pdu::ForCopying(expectedResponses)});
}

bool CPDUCoPCtrlData::SetExpectedRespData(UNUM32 count, const PDU_EXP_RESP_DATA* entries)
{
    if (count > MaxExpectedResponses)
        return false;
    if (count == 0 || entries == nullptr)
        return true;

    UNUM32 copiedCount = 0;
    PDU_EXP_RESP_DATA* copies = nullptr;
    const bool copied = pdu::AppendEntries(CPDUExpectedRespData::Operations, copiedCount, copies, count, entries);
    ClearExpectedRespData();
    m_data.NumPossibleExpectedResponses = copiedCount;
    m_data.pExpectedResponseArray = copies;
    return copied;
}

bool CPDUCoPCtrlData::Assign(const PDU_COP_CTRL_DATA& source)
{
    // Built aside, because `source` may point into this object.
    CPDUCoPCtrlData copy;
    copy.m_data = {source.Time, source.NumSendCycles, source.NumReceiveCycles, source.TempParamUpdate, {}, 0, nullptr};
    const bool copied = CPDUFlagData::CopyFlagData(copy.m_data.TxFlag, source.TxFlag) &&
                        copy.SetExpectedRespData(source.NumPossibleExpectedResponses, source.pExpectedResponseArray);
    ClearData();
    if (copied)
        std::swap(m_data, copy.m_data);
    return copied;
}

int CPDUCoPCtrlData::Serialize(CArchiveBuffer& archive)
{
    if (!archive.IsStoring())
        ClearData();
    return Transfer(archive, m_data.Time, m_data.NumSendCycles, m_data.NumReceiveCycles, m_data.TempParamUpdate) &&
           CPDUFlagData::SerializeFlagData(m_data.TxFlag, archive) &&
           pdu::TransferEntries(archive, CPDUExpectedRespData::Operations, m_data.NumPossibleExpectedResponses,
                                m_data.pExpectedResponseArray, CPDUExpectedRespData::MinWireSize, MaxExpectedResponses);
}

bool CPDUCoPCtrlData::Deserialize(const UNUM8*& cursor, UNUM32& remaining)
{
    ClearData();
    if (!ClaimBytes(remaining, FixedWireSize))
        return false;
    m_data.Time = TakeNumber<UNUM32>(cursor);
    m_data.NumSendCycles = TakeNumber<SNUM32>(cursor);
    m_data.NumReceiveCycles = TakeNumber<SNUM32>(cursor);
    m_data.TempParamUpdate = TakeNumber<UNUM32>(cursor);
    if (!CPDUFlagData::DeserializeFlagData(m_data.TxFlag, cursor, remaining, InlineFlagBytes, m_inlineFlags))
        return false;

    const auto count = TakeNumber<UNUM32>(cursor);
    if (count == 0)
        return true;
    if (!ClaimBytes(remaining, std::uint64_t{count} * CPDUExpectedRespData::MinWireSize))
        return false;
    if (count <= InlineResponses)
        m_data.pExpectedResponseArray = m_inlineResponses;
    else if (!pdu::Allocate(m_data.pExpectedResponseArray, count))
        return false;

    for (UNUM32 index = 0; index < count; ++index)
    {
        CPDUExpectedRespData::InitExpectedRespData(m_data.pExpectedResponseArray[index]);
        ++m_data.NumPossibleExpectedResponses;
        if (!DeserializeResponse(index, cursor, remaining))
            return false;
    }
    return true;
}

/// The four numbers of the response have been claimed already.
bool CPDUCoPCtrlData::DeserializeResponse(UNUM32 index, const UNUM8*& cursor, UNUM32& remaining)
{
    PDU_EXP_RESP_DATA& response = m_data.pExpectedResponseArray[index];
    SInlineArrays* arrays = GetInlineArrays(index);
    response.ResponseType = TakeNumber<UNUM32>(cursor);
    response.AcceptanceId = TakeNumber<UNUM32>(cursor);

    const auto length = TakeNumber<UNUM32>(cursor);
    if (!ClaimBytes(remaining, std::uint64_t{length} * 2) ||
        !TakeArray(cursor, response.pMaskData, length, arrays ? arrays->mask : nullptr, InlineElements) ||
        !TakeArray(cursor, response.pPatternData, length, arrays ? arrays->pattern : nullptr, InlineElements))
        return false;
    response.NumMaskPatternBytes = length;

    const auto numIds = TakeNumber<UNUM32>(cursor);
    if (!ClaimBytes(remaining, std::uint64_t{numIds} * sizeof(UNUM32)) ||
        !TakeArray(cursor, response.pUniqueRespIds, numIds, arrays ? arrays->uniqueRespIds : nullptr, InlineElements))
        return false;
    response.NumUniqueRespIds = numIds;
    return true;
}

CPDUCoPCtrlData::SInlineArrays* CPDUCoPCtrlData::GetInlineArrays(UNUM32 index)
{
    return m_data.pExpectedResponseArray == m_inlineResponses ? &m_inlineArrays[index] : nullptr;
}
