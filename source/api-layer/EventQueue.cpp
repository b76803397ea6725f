#include "api-layer/EventQueue.h"

#include "common/core/Locks.h"
#include "pdu-data/PDUDataItem.h"

#include <utility>

namespace
{

bool IsValid(const PDU_IO_EVENT_QUEUE_PROPERTY_DATA& properties)
{
    switch (properties.QueueMode)
    {
    case PDU_QUE_UNLIMITED:
        return true;
    case PDU_QUE_LIMITED:
        return properties.QueueSize != 0;
    case PDU_QUE_CIRCULAR:
        return properties.QueueSize != 0 && properties.QueueSize <= CEventQueue::MaxCircularSize;
    default:
        return false;
    }
}

} // namespace

bool CEventQueue::AddEventItem(std::unique_ptr<CPDUEventItem> item)
{
    const CLock lock(m_mutexQueue);
    if (m_uiMode == PDU_QUE_LIMITED && m_items.size() >= m_uiSize)
        return !std::exchange(m_bOverflow, true);
    if (m_uiMode == PDU_QUE_CIRCULAR)
        KeepNewest(m_uiSize - 1);

    m_bOverflow = false;
    m_items.push_back(std::move(item));
    return m_items.size() == 1;
}

std::unique_ptr<CPDUEventItem> CEventQueue::GetCurrentItem()
{
    const CLock lock(m_mutexQueue);
    return _GetCurrentItem();
}

std::unique_ptr<CPDUEventItem> CEventQueue::_GetCurrentItem()
{
    if (m_items.empty())
        return nullptr;
    std::unique_ptr<CPDUEventItem> item = std::move(m_items.front());
    m_items.pop_front();
    return item;
}

bool CEventQueue::GetAllItems(UNUM32& count, EventItems& items)
{
    const CLock lock(m_mutexQueue);
    const UNUM32 capacity = std::exchange(count, static_cast<UNUM32>(m_items.size()));
    if (capacity < count)
        return false;

    items.reserve(count);
    while (std::unique_ptr<CPDUEventItem> item = _GetCurrentItem())
        items.push_back(std::move(item));
    return true;
}

bool CEventQueue::SetQueueProperties(const CPDUDataItem* item)
{
    if (!item || item->GetPDUData().ItemType != PDU_IT_IO_EVENT_QUEUE_PROPERTY)
        return false;
    const auto* properties = static_cast<const PDU_IO_EVENT_QUEUE_PROPERTY_DATA*>(item->GetPDUData().pData);
    if (!properties || !IsValid(*properties))
        return false;

    const CLock lock(m_mutexQueue);
    m_uiMode = properties->QueueMode;
    m_uiSize = properties->QueueSize;
    if (m_uiMode == PDU_QUE_CIRCULAR)
        KeepNewest(m_uiSize);
    return true;
}

void CEventQueue::Clear()
{
    const CLock lock(m_mutexQueue);
    m_items.clear();
    m_bOverflow = false;
}

void CEventQueue::KeepNewest(UNUM32 count)
{
    while (m_items.size() > count)
        m_items.pop_front();
}
