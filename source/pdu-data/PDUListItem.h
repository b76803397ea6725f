#pragma once

#include "pdu-data/PDUArrays.h"
#include "pdu-data/PDUItem.h"

#include <utility>

/// An item whose structure is {item type, number of entries, entries}. `Holder` is the class of one entry.
template <class Item, class Holder>
class CPDUListItem : public CPDUItem
{
public:
    ~CPDUListItem() override { ClearData(); }

    CPDUListItem(const CPDUListItem& other) : CPDUItem(other), m_item{other.GetItemType(), 0, nullptr}
    {
        SetPDUData(&other.m_item);
    }

    CPDUListItem& operator=(const CPDUListItem& other)
    {
        if (this != &other)
            SetPDUData(&other.m_item);
        return *this;
    }

    /// Makes the list empty without freeing anything.
    void Init() { m_item = {GetItemType(), 0, nullptr}; }

    /// Frees the entries. The embedded item type stays, so that an empty list is still a valid item.
    void ClearData()
    {
        auto& [itemType, count, entries] = m_item;
        pdu::ClearEntries(Holder::Operations, count, entries);
    }

    /// Copies an application's list. Null is refused and changes nothing; a refused entry leaves the list empty.
    bool SetPDUData(const Item* item)
    {
        if (item == nullptr)
            return false;
        const auto& [itemType, count, entries] = *item;
        return Replace(count, entries);
    }

    Item& GetPDUData() { return m_item; }
    const Item& GetPDUData() const { return m_item; }

protected:
    using Entry = std::decay_t<decltype(std::declval<Holder>().GetPDUData())>;

    CPDUListItem(T_PDU_IT itemType, UNUM32 sid) : CPDUItem(itemType, sid), m_item{itemType, 0, nullptr} {}

    bool Append(UNUM32 count, const Entry* entries) { return AppendTo(m_item, count, entries); }

    bool Add(const Entry* entry) { return entry != nullptr && Append(1, entry); }

    /// A failure clears the whole list.
    bool Add(const Holder& entry)
    {
        const bool added = Add(&entry.GetPDUData());
        if (!added)
            ClearData();
        return added;
    }

    bool Replace(UNUM32 count, const Entry* entries)
    {
        Item item{GetItemType(), 0, nullptr};
        const bool copied = AppendTo(item, count, entries);
        ClearData();
        m_item = item;
        return copied;
    }

    bool TransferList(CArchiveBuffer& archive)
    {
        if (!archive.IsStoring())
            ClearData();
        auto& [itemType, count, entries] = m_item;
        return CPDUItem::Serialize(archive) && TransferItemType(archive) &&
               pdu::TransferEntries(archive, Holder::Operations, count, entries, Holder::MinWireSize);
    }

    /// For the lists that are made inside the library and never travel: fails after the item type.
    bool RefuseTransfer(CArchiveBuffer& archive)
    {
        CPDUItem::Serialize(archive);
        return false;
    }

private:
    static bool AppendTo(Item& item, UNUM32 sourceCount, const Entry* source)
    {
        auto& [itemType, count, entries] = item;
        return pdu::AppendEntries(Holder::Operations, count, entries, sourceCount, source);
    }

    Item m_item;
};
