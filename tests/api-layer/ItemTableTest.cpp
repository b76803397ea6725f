#include "api-layer/ItemTable.h"

#include "pdu-data/PDUEventItem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>

namespace
{

int g_iDestroyed = 0;

/// Knows its number, and counts its end.
class CNumbered : public CPDUInfoItem
{
public:
    explicit CNumbered(UNUM32 number) { SetData(number, PDU_HANDLE_UNDEF, 0, 0); }
    ~CNumbered() override { ++g_iDestroyed; }
};

UNUM32 NumberOf(const std::unique_ptr<CPDUItem>& item)
{
    return static_cast<const CNumbered&>(*item).GetPDUData().Timestamp;
}

/// The table never looks behind a key, so any address will do.
const void* Key(std::uintptr_t address)
{
    return reinterpret_cast<const void*>(address);
}

/// Insertions and removals in random order against a map, with keys that lie close together, keys that lie a large
/// power of two apart, and keys that were never inserted.
TEST(ItemTable, KeepsEachItemUnderItsKeyWhateverTheOrder)
{
    for (const std::uintptr_t stride : {std::uintptr_t{16}, std::uintptr_t{1} << 20, std::uintptr_t{4096 + 16}})
    {
        CItemTable table;
        std::map<const void*, UNUM32> model;
        std::mt19937 random(7);
        UNUM32 number = 0;
        for (int step = 0; step < 20000; ++step)
        {
            const void* key = Key(0x10000 + stride * (random() % 8000));
            // Inserting more often at first, then taking more often, grows the table and lets it ebb.
            const bool insert = random() % 100 < (step < 10000 ? 70u : 25u);
            if (insert && model.count(key) == 0)
            {
                table.Insert(key, std::make_unique<CNumbered>(++number));
                model[key] = number;
            }
            else
            {
                const std::unique_ptr<CPDUItem> item = table.Take(key);
                const auto found = model.find(key);
                ASSERT_EQ(item != nullptr, found != model.end()) << "stride " << stride << ", step " << step;
                if (item)
                {
                    EXPECT_EQ(NumberOf(item), found->second);
                    model.erase(found);
                }
            }
            ASSERT_EQ(table.Size(), model.size());
        }
        // Taking the rest shrinks the table; it goes on as before.
        for (const auto& [key, expected] : model)
        {
            const std::unique_ptr<CPDUItem> item = table.Take(key);
            ASSERT_TRUE(item);
            EXPECT_EQ(NumberOf(item), expected);
        }
        EXPECT_EQ(table.Size(), 0u);
        for (std::uintptr_t i = 0; i < 100; ++i)
            table.Insert(Key(0x10000 + stride * i), std::make_unique<CNumbered>(static_cast<UNUM32>(i)));
        EXPECT_FALSE(table.Take(Key(0x10000 + stride * 100)));
        for (std::uintptr_t i = 0; i < 100; ++i)
        {
            const std::unique_ptr<CPDUItem> item = table.Take(Key(0x10000 + stride * i));
            ASSERT_TRUE(item);
            EXPECT_EQ(NumberOf(item), i);
        }
    }
}

TEST(ItemTable, ReplacingOrClearingDestroysTheItems)
{
    CItemTable table;
    g_iDestroyed = 0;
    table.Insert(Key(0x100), std::make_unique<CNumbered>(1));
    table.Insert(Key(0x100), std::make_unique<CNumbered>(2));
    EXPECT_EQ(g_iDestroyed, 1);
    EXPECT_EQ(table.Size(), 1u);
    EXPECT_EQ(NumberOf(table.Take(Key(0x100))), 2u);
    EXPECT_EQ(g_iDestroyed, 2);

    for (std::uintptr_t i = 1; i <= 100; ++i)
        table.Insert(Key(i * 16), std::make_unique<CNumbered>(static_cast<UNUM32>(i)));
    table.Clear();
    EXPECT_EQ(g_iDestroyed, 102);
    EXPECT_EQ(table.Size(), 0u);
    EXPECT_FALSE(table.Take(Key(16)));

    table.Insert(Key(16), std::make_unique<CNumbered>(3));
    EXPECT_EQ(NumberOf(table.Take(Key(16))), 3u);
}

} // namespace
