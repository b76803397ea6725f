#pragma once

#include "pdu-data/PDUComParam.h"

/// A ComParam of one of the six numeric types.
class CPDUComParamNumber : public CPDUComParam
{
public:
    /// A number of any of the types, little-endian: a short one takes the first bytes and leaves the others zero.
    using NUMBER = UNUM32;

    CPDUComParamNumber() = default;
    CPDUComParamNumber(const CPDUComParamNumber& other);
    CPDUComParamNumber& operator=(const CPDUComParamNumber& other);

    /// The value always takes 4 bytes.
    int Serialize(CArchiveBuffer& archive) override;
    std::unique_ptr<CPDUComParam> Clone() const override;
    bool SetPDUData(const PDU_PARAM_ITEM* item) override;
    using CPDUComParam::SetDefaultData;
    bool SetDefaultData(UNUM32 comParamId, T_PDU_PT dataType, T_PDU_PC comParamClass, const char* text) override;
    /// Hexadecimal in the class PDU_PC_COM, decimal otherwise.
    bool GetDataAsString(std::string& text) const override;

    /// Removes the value; the header stays.
    void ClearData();
    bool SetNumberData(const NUMBER& number);
    /// Only for PDU_PT_UNUM32. Resets the changed flag.
    bool SetUNUM32Data(UNUM32 value);

    /// 1, 2 or 4 bytes; 0 for a type that is not numeric.
    static UNUM32 GetDataSize(T_PDU_PT dataType);

    static bool Copy(PDU_PARAM_ITEM& target, const PDU_PARAM_ITEM& source);
    static void Clear(PDU_PARAM_ITEM& item);
    /// Frees the value and leaves the header.
    static void ClearNumberData(PDU_PARAM_ITEM& item);
    /// The value takes the width of its type.
    static bool Serialize(PDU_PARAM_ITEM& item, CArchiveBuffer& archive);

private:
    bool Holds(T_PDU_PT dataType) const override { return GetDataSize(dataType) != 0; }

    NUMBER m_number = 0;
};
