/*
 * Checks which items the event queue keeps and which ask for a notification, when it overflows and
 * when its mode changes. Each item carries its number as its timestamp, so that Add and Drain can
 * tell them apart. The numbering runs on through a test, and dropped items show as gaps.
 */
#include "api-layer/EventQueue.h"

#include "pdu-data/PDUIOItems.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace
{

class EventQueue : public testing::Test
{
protected:
    bool Set(T_PDU_QUEUE_MODE mode, UNUM32 size)
    {
        CPDUIOEvtQueuePropItem item;
        item.SetData(size, mode);
        return queue.SetQueueProperties(&item);
    }

    /// Adds `count` items, numbered on from 1, and gives the numbers of those that asked for a notification.
    std::vector<UNUM32> Add(int count)
    {
        std::vector<UNUM32> notifying;
        while (count-- != 0)
        {
            auto item = std::make_unique<CPDUInfoItem>();
            item->SetData(++added, PDU_HANDLE_UNDEF, 0, 0);
            if (queue.AddEventItem(std::move(item)))
                notifying.push_back(added);
        }
        return notifying;
    }

    std::vector<UNUM32> Drain()
    {
        std::vector<UNUM32> numbers;
        while (const auto item = queue.GetCurrentItem())
            numbers.push_back(item->GetPDUData().Timestamp);
        return numbers;
    }

    CEventQueue queue;
    UNUM32 added = 0;
};

TEST_F(EventQueue, LimitedQueueDropsNewItemsAndSaysSoOncePerOverflow)
{
    ASSERT_TRUE(Set(PDU_QUE_LIMITED, 2));
    // Item 1 notifies because the queue was empty, and 2 fills it. Item 3 is dropped and reports
    // the overflow; 4 is dropped silently.
    EXPECT_THAT(Add(4), ElementsAre(1, 3));
    queue.GetCurrentItem();
    // Taking item 1 made room for 5. Item 6 then starts a new overflow and notifies, while 7 is
    // silent.
    EXPECT_THAT(Add(3), ElementsAre(6));
    EXPECT_THAT(Drain(), ElementsAre(2, 5));
}

TEST_F(EventQueue, CircularQueueDropsOldItemsSilently)
{
    ASSERT_TRUE(Set(PDU_QUE_CIRCULAR, 3));
    // Items 4 and 5 push out 1 and 2 without a notification.
    EXPECT_THAT(Add(5), ElementsAre(1));
    EXPECT_THAT(Drain(), ElementsAre(3, 4, 5));
}

TEST_F(EventQueue, ChangeOfModeKeepsTheItemsThatFit)
{
    EXPECT_THAT(Add(4), ElementsAre(1));
    // Shrinking to 2 drops 1 and 2 for good; the larger sizes that follow only make room for 5.
    ASSERT_TRUE(Set(PDU_QUE_CIRCULAR, 2));
    ASSERT_TRUE(Set(PDU_QUE_CIRCULAR, 100));
    ASSERT_TRUE(Set(PDU_QUE_UNLIMITED, 0));
    Add(1);
    EXPECT_THAT(Drain(), ElementsAre(3, 4, 5));
}

TEST_F(EventQueue, RefusedPropertiesChangeNothing)
{
    ASSERT_TRUE(Set(PDU_QUE_LIMITED, 1));
    CPDUIOUNUM32Item number;
    number.SetData(0);
    EXPECT_FALSE(queue.SetQueueProperties(&number));
    EXPECT_FALSE(queue.SetQueueProperties(nullptr));
    EXPECT_FALSE(Set(PDU_QUE_LIMITED, 0));
    EXPECT_FALSE(Set(PDU_QUE_CIRCULAR, 0));
    EXPECT_FALSE(Set(PDU_QUE_CIRCULAR, CEventQueue::MaxCircularSize + 1));
    EXPECT_FALSE(Set(3, 1));
    // The limit of 1 from the start still holds, so item 2 is dropped.
    Add(2);
    EXPECT_THAT(Drain(), ElementsAre(1));
}

} // namespace
