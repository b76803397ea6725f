#pragma once

#include "pdu-data/PDUArrays.h"
#include "pdu-data/PDUItem.h"

#include <memory>

/// Base of the input and output items of an IOCTL.
/// `pData` of the embedded structure points into the derived object, or is null while the item has no data.
class CPDUDataItem : public CPDUItem
{
public:
    /// An empty item of the class for `itemType`; null when that is no IOCTL item type or memory has run out.
    static std::unique_ptr<CPDUDataItem> Create(T_PDU_IT itemType);

    ~CPDUDataItem() override = 0;

    void Init(T_PDU_IT itemType) { m_item = {itemType, nullptr}; }
    void ClearData() { m_item.ItemType = 0; }
    bool SetData(T_PDU_IT itemType);

    /// Copies an application's item. Null, or an item of another type than the class's, is refused and changes nothing.
    virtual bool SetPDUData(const PDU_DATA_ITEM* item);

    PDU_DATA_ITEM& GetPDUData() { return m_item; }
    const PDU_DATA_ITEM& GetPDUData() const { return m_item; }

    /// Transfers what comes before the data.
    int Serialize(CArchiveBuffer& archive) override;

protected:
    CPDUDataItem(T_PDU_IT itemType, UNUM32 sid);
    CPDUDataItem(const CPDUDataItem& other);
    /// Copies the item types, not `pData`.
    CPDUDataItem& operator=(const CPDUDataItem& other);

    PDU_DATA_ITEM m_item;
};

/// An IOCTL item whose data is a `Data`, handled by `Derived::Operations`. A setter that fails leaves it without data.
template <class Derived, class Data>
class CPDUIOItem : public CPDUDataItem
{
public:
    ~CPDUIOItem() override { ClearData(); }

    CPDUIOItem(const CPDUIOItem& other) : CPDUDataItem(other) { CopyDataOf(other); }

    CPDUIOItem& operator=(const CPDUIOItem& other)
    {
        if (this != &other)
        {
            CPDUDataItem::operator=(other);
            CopyDataOf(other);
        }
        return *this;
    }

    void ClearData()
    {
        Derived::Operations.clear(m_data);
        m_item.pData = nullptr;
    }

    bool SetPDUData(const PDU_DATA_ITEM* item) override
    {
        if (!CPDUDataItem::SetPDUData(item))
            return false;
        if (item->pData != nullptr)
            return Take(*static_cast<const Data*>(item->pData));
        ClearData();
        return true;
    }

    /// All zero while the item has no data.
    const Data& GetData() const { return m_data; }

    int Serialize(CArchiveBuffer& archive) override
    {
        if (!archive.IsStoring())
            ClearData();
        return CPDUDataItem::Serialize(archive) && pdu::TransferPresence(archive, m_item.pData, &m_data) &&
               (m_item.pData == nullptr || Derived::Operations.serialize(m_data, archive));
    }

protected:
    CPDUIOItem(T_PDU_IT itemType, UNUM32 sid) : CPDUDataItem(itemType, sid) {}

    /// Takes the data of an application's item.
    virtual bool Take(const Data& data) { return Store(data); }

    bool Store(const Data& data)
    {
        const bool copied = pdu::Replace(Derived::Operations, m_data, data);
        m_item.pData = copied ? &m_data : nullptr;
        return copied;
    }

private:
    void CopyDataOf(const CPDUIOItem& other)
    {
        if (other.m_item.pData != nullptr)
            Store(other.m_data);
        else
            ClearData();
    }

    Data m_data{};
};
