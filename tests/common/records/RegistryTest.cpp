#include "common/records/Registry.h"

#include "tests/support/DeviceRoot.h"
#include "tests/support/RecordRows.h"

#include <gmock/gmock.h>

namespace
{

using CKey = CRegistry::CKey;
using CValue = CKey::CValue;

/// The keys a|b, with one value in b.
CRegistry SmallTree()
{
    CKey b("b");
    b.AddValue(CValue("n", "d", 5));
    CKey a("a");
    a.AddSubKey(b);
    CRegistry registry;
    EXPECT_EQ(registry.AddKey(a), 0);
    return registry;
}

CKey& Key(CRegistry& registry, std::string path)
{
    return registry.GetKey(path);
}

std::vector<UNUM8> NestedKeys(unsigned int levels)
{
    std::string text;
    for (unsigned int level = 0; level < levels; ++level)
        text += "#2126 #1 [0] [0] [1] ";
    return WireBytes(text + "#2126 #1 [0] [0] [0]");
}

TEST(Registry, MatchesItsBytes)
{
    ExpectWireCases(
        {WireCase<CRegistry>([](CRegistry& registry) { registry = SmallTree(); },
                             "#2125 #0 #1 #2126 #1 [8] 'ROOT_KEY' [0] [1] #2126 #1 [1] 'a' [0] [1] "
                             "#2126 #1 [1] 'b' [1] #2127 #1 [14] 'def-value-data' [1] 'n' [1] 'd' #5 [0]")});
    ExpectReadWhole<CRegistry>({"#2125 #0 #0", "#2125 #0 #1 #2126 #0", "#2125 #0 #1 #2126 #1 [0] [1] #2127 #0 [0]"});
}

TEST(Registry, NestingBeyondTheLimitIsRefused)
{
    CKey key;
    EXPECT_TRUE(Reads(key, NestedKeys(64)));
    EXPECT_FALSE(Reads(key, NestedKeys(65)));
}

TEST(Registry, PathsStartBelowTheRootAndAMissIsAlwaysEmpty)
{
    CRegistry registry = SmallTree();
    std::string path = "a|b";
    EXPECT_EQ(registry.GetValueDataMap(path).count("n"), 1U);
    EXPECT_EQ(path, "");

    for (const char* miss : {"", "b", "a|x", "a|b|c", "ROOT_KEY|a"})
    {
        CKey& key = Key(registry, miss);
        EXPECT_EQ(key.m_strName, "null-key") << miss;
        EXPECT_TRUE(key.GetValueDataMap().empty()) << miss;
        key.AddValue(CValue("stray", "d", 0));
    }

    EXPECT_EQ(CRegistry::PruneKey("a|b|c"), "c");
    EXPECT_EQ(CRegistry::PruneKey("abc"), "abc");
    EXPECT_EQ(CRegistry::PruneKey(nullptr), "");
}

TEST(Registry, AKeyWithAnEmptyTextAnywhereIsNotAdded)
{
    CKey inner("inner");
    inner.AddValue(CValue("n", "", 0));
    CKey outer("a");
    outer.AddSubKey(inner);

    CRegistry registry = SmallTree();
    EXPECT_EQ(registry.AddKey(outer), -1);
    EXPECT_EQ(registry.AddKey(CKey()), -1);
    EXPECT_FALSE(registry != SmallTree());

    Key(registry, "a|b").GetValueDataMap()["n"].SetValueData("changed");
    EXPECT_TRUE(registry != SmallTree());
}

TEST(Registry, AKeyReplacesAWholeSubtreeEvenFromWithinIt)
{
    CRegistry added = SmallTree();
    added.AddKey(CKey("a"));
    CRegistry loaded = SmallTree();
    ASSERT_TRUE(Reads(loaded, WireBytes("#2125 #0 #1 #2126 #1 [1] 'r' [0] [1] #2126 #1 [1] 'a' [0] [0]")));
    EXPECT_TRUE(Key(added, "a").GetSubKeyMap().empty());
    EXPECT_FALSE(loaded != added);

    CRegistry lifted = SmallTree();
    lifted.m_rootKey = Key(lifted, "a");
    EXPECT_EQ(Key(lifted, "b").GetValueDataMap().size(), 1U);
}

TEST(Registry, LinesAreIndentedAndNeverTakenAsAFormat)
{
    EXPECT_EQ(Printed(SmallTree()), "!!KeyName = ROOT_KEY\n!!!!!!KeyName = a\n!!!!!!!!!!KeyName = b\n"
                                    "+++++++++++>Value = n, ValueData = d, Type = 5\n");

    const std::string name = "%s%n" + std::string(120, 'x');
    StartFileLog();
    CKey(name.c_str()).Log(1);
    EXPECT_THAT(ReadFileLog(), testing::HasSubstr("!KeyName = " + name));
}

} // namespace
