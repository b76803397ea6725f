#pragma once

#include "pdu-data/PDUArrays.h"
#include "pdu-data/PDUComParam.h"

/// What the byte, long and struct fields share. `Kind` handles a bare `Field` through its `Operations` and `Compare`.
template <class Kind, class Field, T_PDU_PT DataType>
class CPDUComParamField : public CPDUComParam
{
public:
    ~CPDUComParamField() override { ClearData(); }

    CPDUComParamField(const CPDUComParamField& other) : CPDUComParam(other) { CopyValueOf(other); }

    CPDUComParamField& operator=(const CPDUComParamField& other)
    {
        if (this != &other)
        {
            CPDUComParam::operator=(other);
            CopyValueOf(other);
        }
        return *this;
    }

    int Serialize(CArchiveBuffer& archive) override
    {
        if (!archive.IsStoring())
            ClearData();
        return CPDUComParam::Serialize(archive) && pdu::TransferPresence(archive, m_item.pComParamData, &m_field) &&
               (!IsDataHandleValid() || Kind::Operations.serialize(m_field, archive));
    }

    std::unique_ptr<CPDUComParam> Clone() const override
    {
        return std::make_unique<Kind>(static_cast<const Kind&>(*this));
    }

    /// A field that breaks the rules of the kind's setter leaves the ComParam without a value.
    bool SetPDUData(const PDU_PARAM_ITEM* item) override
    {
        if (!CPDUComParam::SetPDUData(item))
            return false;
        const auto* field = static_cast<const Field*>(item->pComParamData);
        if (field == nullptr)
            ClearData();
        else if (Kind::Compare(m_field, *field))
            m_item.pComParamData = &m_field;
        else
        {
            m_bChanged = true;
            return StoreOrReset(*field);
        }
        return true;
    }

    using CPDUComParam::SetDefaultData;

    bool SetDefaultData(UNUM32 comParamId, T_PDU_PT dataType, T_PDU_PC comParamClass, const char* text) override
    {
        if (text == nullptr)
            return false;
        ClearData();
        return SetDefaultData(comParamId, dataType, comParamClass) && Holds(dataType) && ParseValue(text);
    }

    /// Removes the value; the header stays.
    void ClearData()
    {
        Kind::Operations.clear(m_field);
        m_item.pComParamData = nullptr;
    }

    /// All zero while the ComParam has no value.
    const Field& GetData() const { return m_field; }

    /// A failure leaves the target cleared.
    static bool Copy(PDU_PARAM_ITEM& target, const PDU_PARAM_ITEM& source)
    {
        CPDUComParam::Copy(target, source);
        const auto* field = static_cast<const Field*>(source.pComParamData);
        const bool copied =
            source.ComParamDataType == DataType &&
            (field == nullptr || (AllocateValue(target) && Kind::Operations.copy(ValueOf(target), *field)));
        return pdu::ClearUnless(copied, Clear, target);
    }

    static void Clear(PDU_PARAM_ITEM& item)
    {
        if (item.pComParamData != nullptr)
            Kind::Operations.clear(ValueOf(item));
        pdu::Release(item.pComParamData);
        CPDUComParam::Clear(item);
    }

    static bool Serialize(PDU_PARAM_ITEM& item, CArchiveBuffer& archive)
    {
        if (!archive.IsStoring())
            Clear(item);
        bool present = item.pComParamData != nullptr;
        if (!CPDUComParam::Serialize(item, archive) || item.ComParamDataType != DataType || !Transfer(archive, present))
            return false;
        return !present ||
               ((archive.IsStoring() || AllocateValue(item)) && Kind::Operations.serialize(ValueOf(item), archive));
    }

protected:
    CPDUComParamField() = default;

    /// Sets the value from its text form.
    virtual bool ParseValue(const char* text) = 0;

    bool Store(const Field& field)
    {
        const bool copied = pdu::Replace(Kind::Operations, m_field, field);
        m_item.pComParamData = copied ? &m_field : nullptr;
        return copied;
    }

    /// As Store, but a byte or long field that is refused also clears the header.
    bool StoreOrReset(const Field& field)
    {
        if (Store(field))
            return true;
        if (DataType != PDU_PT_STRUCTFIELD)
            CPDUComParam::ClearData();
        return false;
    }

private:
    bool Holds(T_PDU_PT dataType) const override { return dataType == DataType; }

    void CopyValueOf(const CPDUComParamField& other)
    {
        if (other.m_item.pComParamData != nullptr)
            Store(other.m_field);
        else
            ClearData();
    }

    static Field& ValueOf(PDU_PARAM_ITEM& item) { return *static_cast<Field*>(item.pComParamData); }

    static bool AllocateValue(PDU_PARAM_ITEM& item)
    {
        Field* field = nullptr;
        const bool allocated = pdu::Allocate(field, 1);
        item.pComParamData = field;
        return allocated;
    }

    Field m_field{};
};
