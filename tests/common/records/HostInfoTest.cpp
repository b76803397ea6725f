/*
 * Checks the host information records: an item that carries a block of bytes, a list of entries
 * and a statistics record. An item can hold its block, announce a size without having the bytes,
 * or leave the bytes out on purpose, and the tests compare how each form is written. The rule
 * behind the item tests is that a held block belongs to the current size, so taking a new size
 * drops the old block even when loading stops early.
 */
#include "common/records/HostInfo.h"

#include "tests/support/RecordRows.h"

namespace
{

constexpr UNUM8 Block[] = {0xAA, 0xBB, 0xCC};

TEST(HostInfo, RecordsMatchTheirBytes)
{
    const auto omitted = [](CHostInfoItem& item) {
        item = CHostInfoItem("n", sizeof Block, Block);
        item.m_uiOffset = 7;
        item.SetDataOmitted(true);
    };
    // Entries keep the order they were given in, here -1 before 1, and the list's name is written
    // after them.
    const auto entries = [](CHostInfoList& list) {
        list = CHostInfoList({{-1, "b", 5}, {1, "a", 6}});
        list.m_strName = "l";
    };
    ExpectWireCases({
        Constructed<CHostInfoItem>("#2197 #2 [1] 'n' #1 [3] #5 #0 00 AA BB CC", VCI_HOST_INFO_SECONDARY, "n", 3, Block,
                                   5),
        Constructed<CHostInfoItem>("#2197 #2 [0] #0 #0 #0 #0 00", nullptr, 3, Block),
        WireCase<CHostInfoItem>(omitted, "#2197 #2 [1] 'n' #2 #3 #1 #7 01"),
        WireCase<CHostInfoList>(entries, "#2198 #2 [2] #-1 [1] 'b' #5 #1 [1] 'a' #6 [1] 'l'"),
    });
    ExpectReadWhole<CHostInfoItem>({"#2197 #0", "#2197 #1 [0] #0 [1] #0 #0 00 AA"});
    ExpectReadWhole<CHostInfoList>({"#2198 #0", "#2198 #1 [0]"});
    ExpectReadWhole<CHostInfoStats>({"#2222 #0"});
}

TEST(HostInfo, ARequestAnnouncesASizeWithoutBytesOrFlag)
{
    CHostInfoItem request("n", 100, nullptr);
    EXPECT_EQ(Written(request), WireBytes("#2197 #2 [1] 'n' #2 #100 #1 #0 00"));
}

TEST(HostInfo, ABlockNeverOutlastsItsSize)
{
    const CHostInfoItem filled("n", sizeof Block, Block);
    CHostInfoItem item(filled);
    ASSERT_NE(item.GetData(), nullptr);

    item = CHostInfoItem("n", 100, nullptr);
    EXPECT_EQ(item.GetData(), nullptr);

    // The data omitted, cut behind the size, and cut inside the data.
    for (const std::string ending : {"#1 #0 01", "", "#1 #0 00 AA"})
    {
        item = filled;
        // The result is ignored because two of the endings are cut short. What matters is that
        // size 4096 is never paired with the old three-byte block, which a reader trusting GetSize
        // would overrun.
        Reads(item, WireBytes("#2197 #2 [0] #0 #4096 " + ending));
        EXPECT_EQ(item.GetSize(), 4096U) << ending;
        EXPECT_EQ(item.GetData(), nullptr) << ending;
    }
}

TEST(HostInfo, LoadingAListAppends)
{
    CHostInfoList list;
    list.m_entries = {{0, "held", 1}};
    // The held entry stays in front and the loaded one goes behind it.
    ASSERT_TRUE(Reads(list, WireBytes("#2198 #1 [1] #1 [3] 'new' #2")));
    ASSERT_EQ(list.m_entries.size(), 2U);
    EXPECT_EQ(list.m_entries.back().strName, "new");
}

} // namespace
