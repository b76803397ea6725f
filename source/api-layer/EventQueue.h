#pragma once

#include "pdu-data/PDUEventItem.h"

#include <boost/thread/mutex.hpp>

#include <deque>
#include <memory>
#include <vector>

class CPDUDataItem;

using EventItems = std::vector<std::unique_ptr<CPDUEventItem>>;

/// The events of a link, a module or the system that the application has not fetched yet. Any thread may call.
class CEventQueue
{
public:
    /// More slots than the device has memory for.
    static constexpr UNUM32 MaxCircularSize = 0x1000000;

    /// Queues or drops `item`. True when the application is to be told: the item is the only one, or it is the first
    /// that a full queue in limited mode has dropped.
    bool AddEventItem(std::unique_ptr<CPDUEventItem> item);

    /// Takes the oldest item; null when there is none.
    std::unique_ptr<CPDUEventItem> GetCurrentItem();
    /// Takes all items, oldest first, unless they are more than `count`, which is set to their number either way.
    bool GetAllItems(UNUM32& count, EventItems& items);

    /// Takes mode and size from a PDU_IT_IO_EVENT_QUEUE_PROPERTY item. The queued items stay; a circular queue keeps
    /// the newest that fit.
    bool SetQueueProperties(const CPDUDataItem* item);

    /// Frees the items. Mode and size stay.
    void Clear();

private:
    std::unique_ptr<CPDUEventItem> _GetCurrentItem();
    void KeepNewest(UNUM32 count);

    boost::mutex m_mutexQueue;
    std::deque<std::unique_ptr<CPDUEventItem>> m_items;
    bool m_bOverflow = false; ///< an item was dropped since the last one was accepted
    T_PDU_QUEUE_MODE m_uiMode = PDU_QUE_UNLIMITED;
    UNUM32 m_uiSize = 0;
};
