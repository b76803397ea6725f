#include "pdu-data/PDUComParamArrayFields.h"

#include "pdu-data/ComParamText.h"

namespace
{

template <class Field, class Element>
bool SetField(Field& field, UNUM32 maxLen, UNUM32 actLen, const Element* elements)
{
    if (actLen > maxLen || (actLen != 0 && elements == nullptr) || !pdu::Allocate(field.pDataArray, maxLen))
        return false;
    std::copy_n(elements, actLen, field.pDataArray);
    field.ParamMaxLen = maxLen;
    field.ParamActLen = actLen;
    return true;
}

template <class Field>
void ClearField(Field& field)
{
    pdu::Release(field.pDataArray);
    field = {};
}

template <class Field>
bool CompareFields(const Field& left, const Field& right)
{
    if (left.ParamMaxLen != right.ParamMaxLen || left.ParamActLen != right.ParamActLen)
        return false;
    return left.ParamActLen == 0 || (left.pDataArray != nullptr && right.pDataArray != nullptr &&
                                     std::equal(left.pDataArray, left.pDataArray + left.ParamActLen, right.pDataArray));
}

template <class Field>
bool SerializeField(Field& field, CArchiveBuffer& archive)
{
    if (!archive.IsStoring())
        ClearField(field);
    const bool transferred = Transfer(archive, field.ParamMaxLen, field.ParamActLen) &&
                             field.ParamActLen <= field.ParamMaxLen &&
                             pdu::TransferArray(archive, field.pDataArray, field.ParamMaxLen);
    if (!transferred && !archive.IsStoring())
        ClearField(field); // no length without its array
    return transferred;
}

/// A number behind the elements is one element too many; any other text behind them is ignored.
template <class Element>
bool ParseField(const char* text, UNUM32& maxLen, UNUM32& actLen, Element* elements)
{
    if (text == nullptr || !pdu::ParseNumbers(text, maxLen, actLen) || actLen > MaxFieldTextElements ||
        actLen > maxLen || !pdu::ParseArray(text, elements, actLen))
        return false;
    UNUM32 surplus = 0;
    return !pdu::ParseUnsigned(text, surplus);
}

template <class Field>
bool PrintField(const Field& field, std::string& text)
{
    text.clear();
    pdu::AppendNumbers(text, field.ParamMaxLen, field.ParamActLen);
    pdu::AppendArray(text, field.pDataArray, field.ParamActLen);
    return true;
}

} // namespace

// ---- CPDUComParamByteField ----

bool CPDUComParamByteField::GetDataAsString(std::string& text) const
{
    return PrintField(GetData(), text);
}

bool CPDUComParamByteField::SetByteFieldData(UNUM32 maxLen, UNUM32 actLen, const UNUM8* bytes)
{
    return Store({maxLen, actLen, pdu::ForCopying(bytes)});
}

bool CPDUComParamByteField::ParseValue(const char* text)
{
    UNUM8 bytes[MaxFieldTextElements];
    PDU_PARAM_BYTEFIELD_DATA field{0, 0, bytes};
    return ParseField(text, field.ParamMaxLen, field.ParamActLen, bytes) && StoreOrReset(field);
}

void CPDUComParamByteField::InitByteField(PDU_PARAM_BYTEFIELD_DATA& field)
{
    field = {};
}

bool CPDUComParamByteField::SetByteFieldData(PDU_PARAM_BYTEFIELD_DATA& field, UNUM32 maxLen, UNUM32 actLen,
                                             const UNUM8* bytes)
{
    return SetField(field, maxLen, actLen, bytes);
}

void CPDUComParamByteField::ClearByteField(PDU_PARAM_BYTEFIELD_DATA& field)
{
    ClearField(field);
}

bool CPDUComParamByteField::CopyByteField(PDU_PARAM_BYTEFIELD_DATA& target, const PDU_PARAM_BYTEFIELD_DATA& source)
{
    return SetField(target, source.ParamMaxLen, source.ParamActLen, source.pDataArray);
}

bool CPDUComParamByteField::CompareByteFields(const PDU_PARAM_BYTEFIELD_DATA& left,
                                              const PDU_PARAM_BYTEFIELD_DATA& right)
{
    return CompareFields(left, right);
}

bool CPDUComParamByteField::SerializeByteField(PDU_PARAM_BYTEFIELD_DATA& field, CArchiveBuffer& archive)
{
    return SerializeField(field, archive);
}

bool CPDUComParamByteField::ParseByteFieldString(const char* text, UNUM32& maxLen, UNUM32& actLen, UNUM8* bytes)
{
    return ParseField(text, maxLen, actLen, bytes);
}

// ---- CPDUComParamLongField ----

bool CPDUComParamLongField::GetDataAsString(std::string& text) const
{
    return PrintField(GetData(), text);
}

bool CPDUComParamLongField::SetLongFieldData(UNUM32 maxLen, UNUM32 actLen, const UNUM32* values)
{
    return Store({maxLen, actLen, pdu::ForCopying(values)});
}

bool CPDUComParamLongField::ParseValue(const char* text)
{
    UNUM32 values[MaxFieldTextElements];
    PDU_PARAM_LONGFIELD_DATA field{0, 0, values};
    return ParseField(text, field.ParamMaxLen, field.ParamActLen, values) && StoreOrReset(field);
}

void CPDUComParamLongField::InitLongField(PDU_PARAM_LONGFIELD_DATA& field)
{
    field = {};
}

bool CPDUComParamLongField::SetLongFieldData(PDU_PARAM_LONGFIELD_DATA& field, UNUM32 maxLen, UNUM32 actLen,
                                             const UNUM32* values)
{
    return SetField(field, maxLen, actLen, values);
}

void CPDUComParamLongField::ClearLongField(PDU_PARAM_LONGFIELD_DATA& field)
{
    ClearField(field);
}

bool CPDUComParamLongField::CopyLongField(PDU_PARAM_LONGFIELD_DATA& target, const PDU_PARAM_LONGFIELD_DATA& source)
{
    return SetField(target, source.ParamMaxLen, source.ParamActLen, source.pDataArray);
}

bool CPDUComParamLongField::CompareLongFields(const PDU_PARAM_LONGFIELD_DATA& left,
                                              const PDU_PARAM_LONGFIELD_DATA& right)
{
    return CompareFields(left, right);
}

bool CPDUComParamLongField::SerializeLongField(PDU_PARAM_LONGFIELD_DATA& field, CArchiveBuffer& archive)
{
    return SerializeField(field, archive);
}

bool CPDUComParamLongField::ParseLongFieldString(const char* text, UNUM32& maxLen, UNUM32& actLen, UNUM32* values)
{
    return ParseField(text, maxLen, actLen, values);
}
