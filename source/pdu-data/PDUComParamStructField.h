#pragma once

#include "pdu-data/PDUComParamField.h"

/// A ComParam that is an array of the entries of PDUStructEntries.h. The array, where there is one, has room for the
/// maximum number of entries; only the actual ones travel.
/// The text form is the entry type, the maximum, the actual number and that many entries.
class CPDUComParamStructField
    : public CPDUComParamField<CPDUComParamStructField, PDU_PARAM_STRUCTFIELD_DATA, PDU_PT_STRUCTFIELD>
{
public:
    bool GetDataAsString(std::string& text) const override;
    bool SetStructFieldData(T_PDU_CPST type, UNUM32 maxEntries, UNUM32 actEntries, const void* entries);

    static void InitStructField(PDU_PARAM_STRUCTFIELD_DATA& field);
    /// Refuses actual entries above the maximum or without `entries`. Null `entries` give a field without an array.
    static bool SetStructFieldData(PDU_PARAM_STRUCTFIELD_DATA& field, T_PDU_CPST type, UNUM32 maxEntries,
                                   UNUM32 actEntries, const void* entries);
    static void ClearStructField(PDU_PARAM_STRUCTFIELD_DATA& field);
    static bool CopyStructField(PDU_PARAM_STRUCTFIELD_DATA& target, const PDU_PARAM_STRUCTFIELD_DATA& source);
    static bool CompareStructFields(const PDU_PARAM_STRUCTFIELD_DATA& left, const PDU_PARAM_STRUCTFIELD_DATA& right);
    static bool SerializeStructField(PDU_PARAM_STRUCTFIELD_DATA& field, CArchiveBuffer& archive);

    static constexpr pdu::SOperations<PDU_PARAM_STRUCTFIELD_DATA> Operations{InitStructField, ClearStructField,
                                                                             CopyStructField, SerializeStructField};
    static constexpr auto Compare = CompareStructFields;

private:
    bool ParseValue(const char* text) override;
};
