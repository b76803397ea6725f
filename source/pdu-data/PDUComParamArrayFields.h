#pragma once

// Byte and long fields. The array always has the maximum length, and all of it travels. The setters zero what lies
// beyond the actual length, and refuse an actual length above the maximum or without elements.
// The text form is the maximum length, the actual length and exactly that many elements; text that is no number
// may follow them.

#include "pdu-data/PDUComParamField.h"

/// The most elements that the text of a byte or long field may have.
constexpr UNUM32 MaxFieldTextElements = 128;

class CPDUComParamByteField
    : public CPDUComParamField<CPDUComParamByteField, PDU_PARAM_BYTEFIELD_DATA, PDU_PT_BYTEFIELD>
{
public:
    bool GetDataAsString(std::string& text) const override;
    bool SetByteFieldData(UNUM32 maxLen, UNUM32 actLen, const UNUM8* bytes);

    static void InitByteField(PDU_PARAM_BYTEFIELD_DATA& field);
    static bool SetByteFieldData(PDU_PARAM_BYTEFIELD_DATA& field, UNUM32 maxLen, UNUM32 actLen, const UNUM8* bytes);
    static void ClearByteField(PDU_PARAM_BYTEFIELD_DATA& field);
    static bool CopyByteField(PDU_PARAM_BYTEFIELD_DATA& target, const PDU_PARAM_BYTEFIELD_DATA& source);
    static bool CompareByteFields(const PDU_PARAM_BYTEFIELD_DATA& left, const PDU_PARAM_BYTEFIELD_DATA& right);
    static bool SerializeByteField(PDU_PARAM_BYTEFIELD_DATA& field, CArchiveBuffer& archive);
    /// `bytes` must have room for MaxFieldTextElements.
    static bool ParseByteFieldString(const char* text, UNUM32& maxLen, UNUM32& actLen, UNUM8* bytes);

    static constexpr pdu::SOperations<PDU_PARAM_BYTEFIELD_DATA> Operations{InitByteField, ClearByteField, CopyByteField,
                                                                           SerializeByteField};
    static constexpr auto Compare = CompareByteFields;

private:
    bool ParseValue(const char* text) override;
};

class CPDUComParamLongField
    : public CPDUComParamField<CPDUComParamLongField, PDU_PARAM_LONGFIELD_DATA, PDU_PT_LONGFIELD>
{
public:
    bool GetDataAsString(std::string& text) const override;
    bool SetLongFieldData(UNUM32 maxLen, UNUM32 actLen, const UNUM32* values);

    static void InitLongField(PDU_PARAM_LONGFIELD_DATA& field);
    static bool SetLongFieldData(PDU_PARAM_LONGFIELD_DATA& field, UNUM32 maxLen, UNUM32 actLen, const UNUM32* values);
    static void ClearLongField(PDU_PARAM_LONGFIELD_DATA& field);
    static bool CopyLongField(PDU_PARAM_LONGFIELD_DATA& target, const PDU_PARAM_LONGFIELD_DATA& source);
    static bool CompareLongFields(const PDU_PARAM_LONGFIELD_DATA& left, const PDU_PARAM_LONGFIELD_DATA& right);
    static bool SerializeLongField(PDU_PARAM_LONGFIELD_DATA& field, CArchiveBuffer& archive);
    /// `values` must have room for MaxFieldTextElements.
    static bool ParseLongFieldString(const char* text, UNUM32& maxLen, UNUM32& actLen, UNUM32* values);

    static constexpr pdu::SOperations<PDU_PARAM_LONGFIELD_DATA> Operations{InitLongField, ClearLongField, CopyLongField,
                                                                           SerializeLongField};
    static constexpr auto Compare = CompareLongFields;

private:
    bool ParseValue(const char* text) override;
};
