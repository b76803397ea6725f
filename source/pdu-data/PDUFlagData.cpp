#include "pdu-data/PDUFlagData.h"

#include "pdu-data/FlatReader.h"

#include <climits>

namespace
{

constexpr UNUM32 MaxDecodedFlagBytes = 100;

} // namespace

void CPDUFlagData::InitFlagData(PDU_FLAG_DATA& flags)
{
    flags = {};
}

bool CPDUFlagData::SetFlagData(PDU_FLAG_DATA& flags, UNUM32 count, const UNUM8* bytes)
{
    return pdu::DuplicateIfGiven(flags.NumFlagBytes, flags.pFlagData, count, bytes);
}

void CPDUFlagData::ClearFlagData(PDU_FLAG_DATA& flags)
{
    pdu::Release(flags.pFlagData);
    InitFlagData(flags);
}

bool CPDUFlagData::CopyFlagData(PDU_FLAG_DATA& target, const PDU_FLAG_DATA& source)
{
    return pdu::ClearUnless(SetFlagData(target, source.NumFlagBytes, source.pFlagData), ClearFlagData, target);
}

bool CPDUFlagData::SerializeFlagData(PDU_FLAG_DATA& flags, CArchiveBuffer& archive)
{
    if (!archive.IsStoring())
        ClearFlagData(flags);
    return pdu::TransferCountedArray(archive, flags.NumFlagBytes, flags.pFlagData);
}

bool CPDUFlagData::DeserializeFlagData(PDU_FLAG_DATA& flags, const UNUM8*& cursor, UNUM32& remaining, UNUM32 capacity,
                                       UNUM8* inlineBuffer)
{
    if (!pdu::ClaimBytes(remaining, sizeof(UNUM32)))
        return false;
    const UNUM8* next = cursor;
    const auto count = pdu::TakeNumber<UNUM32>(next);
    if (count > MaxDecodedFlagBytes || !pdu::ClaimBytes(remaining, count))
        return false;

    if (flags.pFlagData != inlineBuffer)
        pdu::Release(flags.pFlagData);
    flags.NumFlagBytes = 0;
    flags.pFlagData = inlineBuffer;
    if (count > capacity && !pdu::Allocate(flags.pFlagData, count))
        return false;

    pdu::TakeNumbers(next, flags.pFlagData, count);
    flags.NumFlagBytes = count;
    cursor = next;
    return true;
}

bool CPDUFlagData::CheckFlagData(const PDU_FLAG_DATA& flags, const CPDUFlagLocHolder& position)
{
    return flags.pFlagData != nullptr && position.m_uiByte < flags.NumFlagBytes && position.m_uiBit < CHAR_BIT &&
           (flags.pFlagData[position.m_uiByte] & (1U << position.m_uiBit)) != 0;
}
