#pragma once

#include "pdu-data/PDUItem.h"

#include <memory>
#include <string>

/// One communication parameter. This base keeps the header (id, data type, class) and the changed flag; the derived
/// kinds keep the value, at which `pComParamData` points while there is one.
///
/// The static functions here and in the kinds work on a bare item, whose value is an allocation of its own.
class CPDUComParam : public CPDUItem
{
public:
    ~CPDUComParam() override = 0;

    /// Reading refuses a data type of another kind.
    int Serialize(CArchiveBuffer& archive) override;

    virtual std::unique_ptr<CPDUComParam> Clone() const = 0;

    /// Copies an application's item, and sets the changed flag when header or value differ.
    /// Null, or a data type of another kind, is refused and changes nothing.
    virtual bool SetPDUData(const PDU_PARAM_ITEM* item);

    /// Sets the header, and the value from its text form. A text that does not fit leaves the header without a value.
    virtual bool SetDefaultData(UNUM32 comParamId, T_PDU_PT dataType, T_PDU_PC comParamClass, const char* text) = 0;

    /// Replaces `text` by the text form of the value.
    virtual bool GetDataAsString(std::string& text) const = 0;

    virtual void** GetDataHandle() { return GetDataHandle(m_item); }
    virtual bool IsDataHandleValid() const { return m_item.pComParamData != nullptr; }

    void Init();
    /// Clears the header and the changed flag. The value is the kind's.
    void ClearData();
    /// Sets the header alone. A refused one is cleared.
    bool SetDefaultData(UNUM32 comParamId, T_PDU_PT dataType, T_PDU_PC comParamClass);

    PDU_PARAM_ITEM& GetPDUData() { return m_item; }
    const PDU_PARAM_ITEM& GetPDUData() const { return m_item; }

    bool HasChanged() const { return m_bChanged; }
    void ResetChangedFlag() { m_bChanged = false; }

    // These touch the header only, except that Init also nulls the value pointer.
    static void Init(PDU_PARAM_ITEM& item);
    static void Clear(PDU_PARAM_ITEM& item);
    static bool Copy(PDU_PARAM_ITEM& target, const PDU_PARAM_ITEM& source);
    static bool CompareComParams(const PDU_PARAM_ITEM& left, const PDU_PARAM_ITEM& right);
    static bool Serialize(PDU_PARAM_ITEM& item, CArchiveBuffer& archive);

    static bool SetComParamId(PDU_PARAM_ITEM& item, UNUM32 comParamId);
    static bool SetComParamDataType(PDU_PARAM_ITEM& item, T_PDU_PT dataType);
    static bool SetComParamClass(PDU_PARAM_ITEM& item, T_PDU_PC comParamClass);
    static bool SetComParamData(PDU_PARAM_ITEM& item, UNUM32 comParamId, T_PDU_PT dataType, T_PDU_PC comParamClass);
    static void** GetDataHandle(PDU_PARAM_ITEM& item) { return &item.pComParamData; }

protected:
    CPDUComParam();
    CPDUComParam(const CPDUComParam& other);
    /// Copies the header and the changed flag.
    CPDUComParam& operator=(const CPDUComParam& other);

    /// Whether this kind holds values of `dataType`.
    virtual bool Holds(T_PDU_PT dataType) const = 0;

    PDU_PARAM_ITEM m_item;
    bool m_bChanged = false;
};
