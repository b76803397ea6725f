#include "pdu-data/PDUComParamNumber.h"

#include "common/core/FormatText.h"
#include "pdu-data/ComParamText.h"
#include "pdu-data/PDUArrays.h"

#include <cstring>

namespace
{

using NUMBER = CPDUComParamNumber::NUMBER;

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "short numbers are the first bytes of a NUMBER");

bool IsSigned(T_PDU_PT dataType)
{
    return dataType == PDU_PT_SNUM8 || dataType == PDU_PT_SNUM16 || dataType == PDU_PT_SNUM32;
}

/// Reads as many bytes at `value` as its type has.
NUMBER LoadNumber(const void* value, T_PDU_PT dataType)
{
    NUMBER number = 0;
    std::memcpy(&number, value, CPDUComParamNumber::GetDataSize(dataType));
    return number;
}

SNUM32 SignExtend(NUMBER number, T_PDU_PT dataType)
{
    if (dataType == PDU_PT_SNUM8)
        return static_cast<SNUM8>(number);
    if (dataType == PDU_PT_SNUM16)
        return static_cast<SNUM16>(number);
    return static_cast<SNUM32>(number);
}

bool ParseValue(const char* text, T_PDU_PT dataType, NUMBER& number)
{
    if (!IsSigned(dataType))
        return pdu::ParseUnsigned(text, number);
    SNUM32 signedNumber = 0;
    const bool parsed = pdu::ParseSigned(text, signedNumber);
    number = static_cast<NUMBER>(signedNumber);
    return parsed;
}

} // namespace

CPDUComParamNumber::CPDUComParamNumber(const CPDUComParamNumber& other) : CPDUComParam(other)
{
    *this = other;
}

CPDUComParamNumber& CPDUComParamNumber::operator=(const CPDUComParamNumber& other)
{
    CPDUComParam::operator=(other);
    m_number = other.m_number;
    m_item.pComParamData = other.IsDataHandleValid() ? &m_number : nullptr;
    return *this;
}

int CPDUComParamNumber::Serialize(CArchiveBuffer& archive)
{
    if (!archive.IsStoring())
        ClearData();
    return CPDUComParam::Serialize(archive) && pdu::TransferPresence(archive, m_item.pComParamData, &m_number) &&
           (!IsDataHandleValid() || Transfer(archive, m_number));
}

std::unique_ptr<CPDUComParam> CPDUComParamNumber::Clone() const
{
    return std::make_unique<CPDUComParamNumber>(*this);
}

bool CPDUComParamNumber::SetPDUData(const PDU_PARAM_ITEM* item)
{
    if (!CPDUComParam::SetPDUData(item))
        return false;
    if (item->pComParamData == nullptr)
    {
        ClearData();
        return true;
    }
    const NUMBER number = LoadNumber(item->pComParamData, item->ComParamDataType);
    if (number != LoadNumber(&m_number, item->ComParamDataType))
        m_bChanged = true;
    return SetNumberData(number);
}

bool CPDUComParamNumber::SetDefaultData(UNUM32 comParamId, T_PDU_PT dataType, T_PDU_PC comParamClass, const char* text)
{
    if (text == nullptr)
        return false;
    ClearData();
    NUMBER number = 0;
    return SetDefaultData(comParamId, dataType, comParamClass) && Holds(dataType) &&
           ParseValue(text, dataType, number) && SetNumberData(LoadNumber(&number, dataType));
}

bool CPDUComParamNumber::GetDataAsString(std::string& text) const
{
    const T_PDU_PT dataType = m_item.ComParamDataType;
    const NUMBER number = LoadNumber(&m_number, dataType);
    const SNUM32 extended = SignExtend(number, dataType);
    if (m_item.ComParamClass == PDU_PC_COM)
        text = FormatText("0x%X", static_cast<UNUM32>(extended));
    else
        text = IsSigned(dataType) ? std::to_string(extended) : std::to_string(number);
    return true;
}

void CPDUComParamNumber::ClearData()
{
    m_number = 0;
    m_item.pComParamData = nullptr;
}

bool CPDUComParamNumber::SetNumberData(const NUMBER& number)
{
    m_number = number;
    m_item.pComParamData = &m_number;
    return true;
}

bool CPDUComParamNumber::SetUNUM32Data(UNUM32 value)
{
    if (m_item.ComParamDataType != PDU_PT_UNUM32)
        return false;
    ResetChangedFlag();
    return SetNumberData(value);
}

UNUM32 CPDUComParamNumber::GetDataSize(T_PDU_PT dataType)
{
    switch (dataType)
    {
    case PDU_PT_UNUM8:
    case PDU_PT_SNUM8:
        return sizeof(UNUM8);
    case PDU_PT_UNUM16:
    case PDU_PT_SNUM16:
        return sizeof(UNUM16);
    case PDU_PT_UNUM32:
    case PDU_PT_SNUM32:
        return sizeof(UNUM32);
    default:
        return 0;
    }
}

bool CPDUComParamNumber::Copy(PDU_PARAM_ITEM& target, const PDU_PARAM_ITEM& source)
{
    const UNUM32 size = GetDataSize(source.ComParamDataType);
    UNUM8* value = nullptr;
    if (size == 0 || (source.pComParamData != nullptr &&
                      !pdu::Duplicate(value, static_cast<const UNUM8*>(source.pComParamData), size)))
        return false;
    target.pComParamData = value;
    return CPDUComParam::Copy(target, source);
}

void CPDUComParamNumber::Clear(PDU_PARAM_ITEM& item)
{
    ClearNumberData(item);
    CPDUComParam::Clear(item);
}

void CPDUComParamNumber::ClearNumberData(PDU_PARAM_ITEM& item)
{
    pdu::Release(item.pComParamData);
}

bool CPDUComParamNumber::Serialize(PDU_PARAM_ITEM& item, CArchiveBuffer& archive)
{
    if (!archive.IsStoring())
        Clear(item);
    bool present = item.pComParamData != nullptr;
    if (!CPDUComParam::Serialize(item, archive) || !Transfer(archive, present))
        return false;
    const UNUM32 size = GetDataSize(item.ComParamDataType);
    if (size == 0)
        return false;

    auto* value = static_cast<UNUM8*>(item.pComParamData);
    const bool transferred = !present || pdu::TransferArray(archive, value, size);
    item.pComParamData = value;
    return transferred;
}
