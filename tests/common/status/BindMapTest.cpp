/*
 * Pins the wire bytes of a map from remotes to time-stamped bind addresses, and checks how
 * reading, lookup and clearing change its entries. Reverse lookup, from an address to its remotes,
 * is covered last.
 */
#include "common/status/BindMap.h"

#include "tests/support/WireCase.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::Key;

TEST(BindMap, TimeStampsTakeSixteenBytesOnEveryMachine)
{
    const auto fill = [](CBindMap& map) {
        // The first number takes two words, low word first, so 0x100000002 becomes #2 #1. The
        // second takes one word followed by zero, so -4 becomes #-4 #0.
        map["r2"] = {{{0x100000002, 3}, "b"}, {{-1, -4}, "cd"}};
        map["r"] = {{{5, 6}, "a"}};
    };
    ExpectWireCases({WireCase<CBindMap>(fill, "#2164 #1 [2]  [1] [1] 'r' #5 #0 #6 #0 [1] 'a'"
                                              "  [2] [2] 'r2' #2 #1 #3 #0 [1] 'b' #-1 #-1 #-4 #0 [2] 'cd'")});
}

TEST(BindMap, ReadingReplacesTheNamedRemotesAndAcceptsAnyTimeStamp)
{
    CBindMap map;
    map["r"] = {{{}, "old"}, {{}, "older"}};
    map["s"] = {{{}, "kept"}};
    ASSERT_TRUE(Reads(map, WireBytes("#2164 #1 [1] [1] [1] 'r' #0 #0x70000000 #0 #0xDEADBEEF [1] 'a'")));
    EXPECT_EQ(map["r"].size(), 1U);
    EXPECT_EQ(map.GetBindAddr("r"), "a");
    EXPECT_EQ(map.GetBindAddr("s"), "kept");
}

TEST(BindMap, ClearingAnAddressRemovesTheRemotesLeftWithoutOne)
{
    CBindMap map;
    map["r"] = {{{}, "a"}};
    map["s"] = {{{}, "a"}, {{}, "b"}, {{}, "a"}};
    // Looking up an unknown remote inserts it without an address, which gives the clearing below
    // an empty entry to remove as well.
    EXPECT_EQ(map.GetBindAddr("unknown"), "");
    EXPECT_THAT(map.m_remotes, ElementsAre(Key("r"), Key("s"), Key("unknown")));

    map.ClearAddr(map.GetBindAddr("r"));
    ASSERT_THAT(map.m_remotes, ElementsAre(Key("s")));
    EXPECT_EQ(map.GetBindAddr("s"), "b");
    // One call drops only the first match: a, b, a becomes b, a.
    EXPECT_EQ(map["s"].size(), 2U);
}

TEST(BindMap, RemoteWithASecondRouteIsNotAffectedByAnAddress)
{
    CBindMap map;
    map["r"] = {{{}, "a"}};
    map["s"] = {{{}, "a"}, {{}, "b"}};
    map["t"] = {{{}, "b"}};
    std::list<std::string> remotes{"earlier"};
    EXPECT_EQ(map.GetRemoteAddr("a", remotes), 0);
    EXPECT_THAT(remotes, ElementsAre("earlier", "r"));
}
