#include "common/records/SessionList.h"

#include "tests/support/RecordRows.h"

namespace
{

/// The ids are each other's positions, so that the two kinds of look-up cannot pass for one another.
CSessionList TwoSessions()
{
    CSessionList list;
    list.AddSession(1, VCI_IF_WIRELESS, "addr", "time", "first", true);
    list.AddSession(0, static_cast<VCI_IF_TYPE>(3), "", "", "second", false);
    return list;
}

TEST(SessionList, MatchesItsBytes)
{
    ExpectWireCases({
        WireCase<CSessionList>([](CSessionList& list) { list = TwoSessions(); },
                               "#2118 #0 01 02 #2117 #1 #1 [5] 'first' [4] 'time' [4] 'addr' #4 #1 "
                               "#2117 #1 #0 [6] 'second' [0] [0] #3 #0"),
        Constructed<CSessionList>("#2118 #-3 01 00", -3),
    });
    ExpectReadWhole<CSessionList>({"#2118 #0 00"});
}

TEST(SessionList, MoreSessionsThanTheCountByteHoldsCannotBeWritten)
{
    CSessionList list;
    for (unsigned int id = 0; id < 255; ++id)
        list.AddSession(id, VCI_IF_USB, "", "", "", false);
    CSessionList received;
    ASSERT_TRUE(Reads(received, Written(list)));
    EXPECT_FALSE(received != list);

    list.AddSession(255, VCI_IF_USB, "", "", "", false);
    EXPECT_TRUE(Written(list).empty());
}

TEST(SessionList, LookUpsGoByPositionOrById)
{
    CSessionList list = TwoSessions();
    EXPECT_EQ(list.AddSession(5, VCI_IF_USB, "", nullptr, "", false), -1);
    const char* name = nullptr;
    const char* time = nullptr;
    const char* ifName = nullptr;
    VCI_IF_TYPE type{};
    bool isOwner = true;

    EXPECT_EQ(list.GetName(0, name), 0);
    EXPECT_STREQ(name, "first");
    EXPECT_EQ(list.GetConnectIF(1, ifName, type), -1);
    EXPECT_EQ(type, 3U);
    EXPECT_EQ(list.GetIsOwner(2, isOwner), -1);
    EXPECT_FALSE(isOwner);

    EXPECT_STREQ(list.GetName(0), "second");
    EXPECT_STREQ(list.GetConnectAddr(1), "addr");
    EXPECT_STREQ(list.GetConnectIF(1), "Wireless");
    EXPECT_EQ(list.GetConnectIF(0), nullptr);
    EXPECT_EQ(list.GetName(2), nullptr);
    EXPECT_EQ(list.GetSessionInfo(2, ifName, time, name, isOwner, type), -1);
    ASSERT_EQ(list.GetSessionInfo(1, ifName, time, name, isOwner, type), 0);
    EXPECT_STREQ(ifName, "Wireless");
    EXPECT_STREQ(time, "time");
    EXPECT_TRUE(isOwner);
}

TEST(SessionList, LoadingReplacesFromTheFrontAndOnlyOneMeansOwner)
{
    CSessionList list = TwoSessions();
    ASSERT_TRUE(Reads(list, WireBytes("#2118 #0 01 01 #2117 #1 #1 [5] 'first' [4] 'time' [4] 'addr' #4 #2")));
    EXPECT_FALSE(list.GetIsOwner(1));
    EXPECT_STREQ(list.GetName(0), "second");
    EXPECT_TRUE(list != TwoSessions());
}

} // namespace
