/*
 * Checks the name-value list and the two records that hold such lists by number, CConfig and CIo.
 * Small helpers build a list from pairs and flatten it to text, so a test can compare name, order
 * and values in one string. The tests cover the byte format first, then how pairs are set, merged,
 * copied and printed, and finally how groups are looked up, replaced and loaded. Loading merges
 * pairs into a list, but does not overwrite a group that is already held.
 */
#include "common/records/ArgList.h"

#include "common/records/Config.h"
#include "common/records/Io.h"
#include "tests/support/DeviceRoot.h"
#include "tests/support/RecordRows.h"

#include <gmock/gmock.h>

namespace
{

CArgList Pairs(const char* listName, std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    CArgList list(listName);
    for (const auto& [name, value] : pairs)
        list.SetNameValue(name, value);
    return list;
}

// Walks the indexes from 0 until GetNameValue reports a miss, so the text also shows the order in
// which the list keeps its pairs.
std::string Contents(const CArgList& list)
{
    std::string text = list.m_strName + ":";
    const char* name = nullptr;
    const char* value = nullptr;
    for (unsigned int index = 0; list.GetNameValue(index, name, value) == 0; ++index)
        text += std::string(" ") + name + "=" + value;
    return text;
}

TEST(ArgList, ListsAndGroupsMatchTheirBytes)
{
    const auto pairs = [](CArgList& list) {
        // Pairs are kept by name in unsigned byte order, whatever the order of insertion: Z, a, ab
        // and then the byte E9, which would come first if bytes were compared as signed.
        list = Pairs("l", {{"\xE9", "1"}, {"ab", "2"}, {"a", "3"}, {"Z", "4"}});
        list.m_iRet = -3;
    };
    const auto config = [](CConfig& record) {
        // Added as 16 and then 5, but written in ascending order of the number.
        record.AddConfig(16, CArgList("b"));
        record.AddConfig(5, Pairs("a", {{"n", "v"}}));
    };
    ExpectWireCases({
        WireCase<CArgList>(pairs, "#2123 #-3 #1 [1] 'l' [4] #2122 #1 [1] 'Z' [1] '4' #2122 #1 [1] 'a' [1] '3' "
                                  "#2122 #1 [2] 'ab' [1] '2' #2122 #1 [1] E9 [1] '1'"),
        WireCase<CConfig>(config, "#2018 #0 #1 [2] #5 #2123 #0 #1 [1] 'a' [1] #2122 #1 [1] 'n' [1] 'v' "
                                  "#16 #2123 #0 #1 [1] 'b' [0]"),
        Constructed<CIo>("#2141 #-3 #1 [0]", -3),
    });
    ExpectReadWhole<CArgList>({"#2123 #0 #0", "#2123 #0 #1 [0] [2] #2122 #0 #2122 #1 [0] [0]"});
    ExpectReadWhole<CConfig>({"#2018 #-3 #0"});
}

TEST(ArgList, PairsAreSetFoundAndRemovedByName)
{
    CArgList list = Pairs("l", {{"a", "1"}, {"b", "a value too long for a small string"}, {"a", "2"}});
    const char* value = nullptr;

    EXPECT_EQ(list.SetNameValue(nullptr, "x"), -1);
    EXPECT_EQ(list.SetNameValue("x", nullptr), -1);
    EXPECT_EQ(list.FindNameValue(nullptr, value), -1);
    EXPECT_EQ(list.FindNameValue("A", value), -1);
    EXPECT_EQ(list.RemoveNameValue(nullptr), -1);
    EXPECT_EQ(list.RemoveNameValue("c"), -1);

    ASSERT_EQ(list.FindNameValue("b", value), 0);
    // The new value is the tail of the old one: 29 characters are skipped, which leaves "string".
    // SetNameValue must cope with an argument that points into the text it is replacing.
    EXPECT_EQ(list.SetNameValue("b", value + 29), 0);
    EXPECT_EQ(Contents(list), "l: a=2 b=string");
    EXPECT_EQ(list.RemoveNameValue("a"), 0);
    EXPECT_EQ(Contents(list), "l: b=string");
}

TEST(ArgList, LoadingAndAddingMergeWhileAssignmentReplaces)
{
    CArgList list = Pairs("l", {{"a", "1"}, {"b", "1"}});
    // The name is replaced and the pairs are merged. Since b appears twice in the bytes, the later
    // 3 wins, and a survives because the bytes do not mention it.
    ASSERT_TRUE(Reads(list, WireBytes("#2123 #-3 #7 [1] 'm' [2] #2122 #1 [1] 'b' [1] '2' #2122 #1 [1] 'b' [1] '3'")));
    EXPECT_EQ(Contents(list), "m: a=1 b=3");

    // Adding overwrites a and brings in c, but the list keeps its own name.
    list += Pairs("other", {{"a", "4"}, {"c", "5"}});
    EXPECT_EQ(Contents(list), "m: a=4 b=3 c=5");

    CArgList copy = Pairs("old", {{"z", "1"}});
    copy = list;
    EXPECT_EQ(Contents(copy), "m: a=4 b=3 c=5");
    // Assignment takes name and pairs but not the state: the bytes loaded into the source carried
    // 7 and -3, and the copy has 1 and 0.
    EXPECT_EQ(copy.m_uiValid, 1U);
    EXPECT_EQ(copy.m_iRet, 0);

    copy.m_strName = "renamed";
    // Comparison looks at the pairs and ignores the name.
    EXPECT_FALSE(copy != list);
    copy.SetNameValue("c", "6");
    EXPECT_TRUE(copy != list);
    EXPECT_TRUE(CArgList() != list);
}

TEST(ArgList, PairsWithoutAValueAreNeitherPrintedNorLogged)
{
    const CArgList list = Pairs("l", {{"a", "1"}, {"hidden", ""}});
    EXPECT_EQ(Printed(list), "Name = l\nName = a Value = 1\n");
    EXPECT_EQ(Printed(CArgList()), "ArgList::No Args\n");

    StartFileLog();
    list.Log();
    EXPECT_THAT(ReadFileLog(), testing::HasSubstr("Name = a Value = 1"));
    EXPECT_THAT(ReadFileLog(), testing::Not(testing::HasSubstr("hidden")));
}

TEST(ArgGroups, EveryMissGivesAnEmptyNullList)
{
    CConfig config;
    // A miss returns a list that can be written to, but nothing written there may reach the next
    // miss or create a group in the config.
    config.GetConfig(1).SetNameValue("a", "1");
    config.GetConfig(1).m_strName = "changed";
    config.GetConfig(1).m_uiValid = 0;
    config.GetConfig(1).m_iRet = 5;
    EXPECT_EQ(Contents(std::as_const(config).GetConfig(2)), "null-config:");
    EXPECT_EQ(Contents(config.GetConfig(2)), "null-config:");
    EXPECT_EQ(config.GetConfig(2).m_uiValid, 1U);
    EXPECT_EQ(config.GetConfig(2).m_iRet, 0);
    EXPECT_TRUE(config.IsEmpty());
    EXPECT_EQ(Contents(CIo().GetIo(2)), "null-io:");

    CArgList out = Pairs("out", {{"a", "1"}});
    EXPECT_EQ(config.GetConfig(1, out), -1);
    // A failed lookup empties the caller's list of its pairs and leaves its name alone.
    EXPECT_EQ(Contents(out), "out:");
}

TEST(ArgGroups, GroupsAreChangedInPlaceAndReplacedWhole)
{
    CIo io;
    io.AddIo(1);
    io.AddIo(4, Pairs("audio", {{"a", "1"}}));
    io.GetIo(4).SetNameValue("b", "2");
    // The argument is the very group being replaced, so its contents must survive the replacement.
    io.AddIo(4, io.GetIo(4));
    io.m_uiValid = 7;

    const CIo copy(io);
    io.AddIo(4);
    EXPECT_EQ(Contents(io.GetIo(4)), ":");

    CArgList out;
    EXPECT_EQ(copy.GetIo(4, out), 0);
    EXPECT_EQ(Contents(out), "audio: a=1 b=2");
    // The numbers of the held groups are combined into one value, 1 and 4 giving 5, so this is not
    // a count.
    EXPECT_EQ(copy.GetIoItems(), 5U);
    EXPECT_EQ(copy.m_uiValid, 7U);
}

TEST(ArgGroups, AGroupThatIsAlreadyHeldFailsTheLoad)
{
    const std::vector<UNUM8> frame = WireBytes("#2018 #0 #1 [1] #5 #2123 #0 #1 [3] 'new' [0]");
    CConfig config;
    config.AddConfig(5, CArgList("held"));

    EXPECT_FALSE(Reads(config, frame));
    EXPECT_EQ(config.GetConfig(5).m_strName, "held");

    EXPECT_EQ(config.RemoveConfig(5), 0);
    EXPECT_EQ(config.RemoveConfig(5), -1);
    // The same bytes load once the group is gone, which shows that the number already held caused
    // the failure.
    EXPECT_TRUE(Reads(config, frame));
}

} // namespace
