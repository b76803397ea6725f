#pragma once

#include "api-layer/EventQueue.h"
#include "api-layer/ItemTable.h"

/// Owns the items that the application holds, by the address that it was given, until it destroys them.
/// Any thread may call.
class CRetrievedItemQueue
{
public:
    /// Returns the structure for the application.
    template <typename Item>
    auto* AddItem(std::unique_ptr<Item> item)
    {
        auto* data = &item->GetPDUData();
        Add(data, std::move(item));
        return data;
    }

    /// Writes the structure of each item to `data`, in order.
    void AddItems(EventItems items, PDU_EVENT_ITEM** data);

    /// PDU_ERR_INVALID_PARAMETERS for an address that is not recorded.
    T_PDU_ERROR DestroyItem(const PDU_ITEM* data);
    /// Tries every entry that is not null, and gives the result of the last one that failed.
    T_PDU_ERROR DestroyItems(UNUM32 count, PDU_ITEM* const* data);

    UNUM32 GetNumOfItems() const;
    void Clear();

private:
    void Add(const void* data, std::unique_ptr<CPDUItem> item);
    T_PDU_ERROR _DestroyItem(const PDU_ITEM* data);

    mutable boost::mutex m_mutexItems;
    CItemTable m_items;
};
