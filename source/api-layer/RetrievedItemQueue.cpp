/*
 * Keeps the items that the application holds in a table keyed by the address of each item's
 * structure, with one mutex around every access. Items enter through Add or AddItems and leave
 * when they are destroyed by that same address or the table is cleared.
 */
#include "api-layer/RetrievedItemQueue.h"

#include "common/core/Locks.h"

void CRetrievedItemQueue::Add(const void* data, std::unique_ptr<CPDUItem> item)
{
    const CLock lock(m_mutexItems);
    m_items.Insert(data, std::move(item));
}

void CRetrievedItemQueue::AddItems(EventItems items, PDU_EVENT_ITEM** data)
{
    const CLock lock(m_mutexItems);
    for (std::unique_ptr<CPDUEventItem>& item : items)
    {
        *data = &item->GetPDUData();
        // The address just written to the caller's array is also the key, so the array needs room
        // for as many entries as there are items.
        m_items.Insert(*data++, std::move(item));
    }
}

T_PDU_ERROR CRetrievedItemQueue::DestroyItem(const PDU_ITEM* data)
{
    std::unique_ptr<CPDUItem> item; // destroyed without the lock
    {
        const CLock lock(m_mutexItems);
        item = m_items.Take(data);
    }
    return item ? PDU_STATUS_NOERROR : PDU_ERR_INVALID_PARAMETERS;
}

// One lock covers the whole batch. For {A, null, unknown, B}, A and B are destroyed and
// PDU_ERR_INVALID_PARAMETERS is returned; an address listed twice fails the second time.
T_PDU_ERROR CRetrievedItemQueue::DestroyItems(UNUM32 count, PDU_ITEM* const* data)
{
    const CLock lock(m_mutexItems);
    T_PDU_ERROR lastFailure = PDU_STATUS_NOERROR;
    for (UNUM32 index = 0; index < count; ++index)
    {
        if (!data[index])
            continue;
        if (const T_PDU_ERROR result = _DestroyItem(data[index]))
            lastFailure = result;
    }
    return lastFailure;
}

// The caller holds m_mutexItems, so here the item is destroyed under the lock, unlike in
// DestroyItem.
T_PDU_ERROR CRetrievedItemQueue::_DestroyItem(const PDU_ITEM* data)
{
    return m_items.Take(data) ? PDU_STATUS_NOERROR : PDU_ERR_INVALID_PARAMETERS;
}

UNUM32 CRetrievedItemQueue::GetNumOfItems() const
{
    const CLock lock(m_mutexItems);
    return static_cast<UNUM32>(m_items.Size());
}

void CRetrievedItemQueue::Clear()
{
    const CLock lock(m_mutexItems);
    m_items.Clear();
}
