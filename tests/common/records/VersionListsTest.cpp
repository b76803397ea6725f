#include "common/records/AppList.h"
#include "common/records/CompList.h"
#include "tests/support/DeviceRoot.h"
#include "tests/support/RecordRows.h"

#include <gmock/gmock.h>

namespace
{

using Versions = std::vector<std::pair<std::string, std::string>>;

CAppVersion Version(const std::string& name, const std::string& version, const std::string& qualifier = "")
{
    return CAppVersion(qualifier, name, version, "");
}

CAppVersion FullVersion()
{
    return CAppVersion("q", "n", "v", "d", "A", "C", {"x", "y"}, "D", "B", "E", {"z"}, "u", 7);
}

/// A version record with nothing but a name of one character.
std::string NameOnlyBytes(const std::string& name)
{
    return " #2143 #3 [0] [0] [0] [0] [0] [1] '" + name + "' [0] [0] [0] [0] [0] #0 ";
}

CCompList Comps(const Versions& versions)
{
    CCompList list;
    for (const auto& [name, version] : versions)
        list.AddComp(Version(name, version));
    return list;
}

CAppList Apps(const Versions& versions)
{
    CAppList list;
    for (const auto& [name, version] : versions)
        list.AddApp(Version(name, version), nullptr, false, false, 0, -1, 0);
    return list;
}

TEST(VersionRecords, MatchTheirBytes)
{
    const std::string texts = " [1] 'v' [1] 'd' [1] 'A' [1] 'D' [1] 'q' [1] 'n' [1] 'C' [1] 'B' [1] 'E' "
                              "[2] [1] 'x' [1] 'y' [1] [1] 'z'";
    const auto older = [](CAppVersion& version) {
        version = FullVersion();
        version.m_uiFormat = 2;
    };
    const auto comps = [](CCompList& list) { list = Comps({{"b", ""}, {"a", ""}}); };
    const auto apps = [](CAppList& list) {
        list.AddApp(Version("b", ""), "t", true, false, 5, -6, 7);
        list[1].m_version = Version("a", "");
    };
    ExpectWireCases({
        Constructed<CAppVersion>("#2143 #3" + texts + " #7", FullVersion()),
        WireCase<CAppVersion>(older, "#2143 #2" + texts),
        WireCase<CCompList>(comps, "#2154 #0 #1 [2] #2155 #1" + NameOnlyBytes("a") + "#2155 #1" + NameOnlyBytes("b")),
        WireCase<CAppList>(apps, "#2114 #0 #1 [2] #2113 #1" + NameOnlyBytes("b") + "01 [1] 't' #7 00 #5 #-6 #2113 #1" +
                                     NameOnlyBytes("a") + "00 [0] #0 00 #0 #-1"),
        Constructed<CCompList>("#2154 #-3 #1 [0]", -3),
        Constructed<CAppList>("#2114 #-3 #1 [0]", -3),
    });
    ExpectReadWhole<CAppVersion>({"#2143 #0"});
    ExpectReadWhole<CCompList>({"#2154 #0 #0", "#2154 #0 #1 [1] #2155 #0"});
    ExpectReadWhole<CAppList>({"#2114 #0 #0", "#2114 #0 #1 [1] #2113 #0"});
}

TEST(VersionRecords, AreOrderedByThePackedVersion)
{
    const struct
    {
        CAppVersion left, right;
        bool equal, older, notNewer;
    } rows[] = {
        {Version("a", "1.9"), Version("a", "1.10"), false, true, true},
        {Version("a", "1.1.5"), Version("a", "1.2"), false, false, false},
        {Version("a", "1.02"), Version("a", "1.2"), true, false, true},
        {Version("a", "1"), Version("b", "2"), false, false, true},
        {Version("a", "1"), Version("a", "2", "q"), false, false, true},
        {Version("a", "1"), CAppVersion("", "a", "1", "date"), false, false, true},
        {Version("a", ""), Version("a", ""), false, false, false},
        {Version("a", "0"), Version("a", ""), true, false, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(&row - rows);
        EXPECT_EQ(row.left == row.right, row.equal);
        EXPECT_EQ(row.left < row.right, row.older);
        EXPECT_EQ(row.left <= row.right, row.notNewer);
        EXPECT_TRUE(row.left == row.left && row.left <= row.left);
    }
}

TEST(VersionRecords, ChecksumsSumUnsignedBytesAndSurviveAssignment)
{
    EXPECT_EQ(FullVersion().GetChecksum(),
              3U + 'q' + 'n' + 'v' + 'd' + 'A' + 'B' + 'C' + 'D' + 'E' + 'u' + 'x' + 'y' + 'z' + 7);
    EXPECT_EQ(Comps({{"\xFF", ""}}).GetChecksum(), 1U + 1 + 3 + 255);

    CAppList apps;
    apps.AddApp(Version("\xFF", ""), "\x80", true, true, 5, 6, 7);
    apps[0].m_version.m_uiFormat = 2;
    EXPECT_EQ(CAppList(apps).GetChecksum(), 1U + 1 + 1 + 128 + 2 + 255);
    EXPECT_EQ(CAppVersion(apps.GetVersion(0U)).m_uiFormat, 3U);
}

TEST(VersionLists, ComponentsGoByPackedVersionAndApplicationsByText)
{
    const Versions versions = {{"a", "1.9"}, {"b", "1.10"}, {"a", "1.10"}, {"b", "1.9"}};
    StartFileLog();
    CCompList comps = Comps(versions);
    const CAppList apps = Apps(versions);
    comps.AddComp(Version("a", "2.0", "another qualifier"));

    for (const char* line : {"Older version of comp a:1.9 replaced with 1.10",
                             "More recent version of comp b:1.10 trying to replace with 1.9",
                             "More recent version of app a:1.9 trying to replace with 1.10",
                             "Older version of app b:1.10 replaced with 1.9"})
        EXPECT_THAT(ReadFileLog(), testing::HasSubstr(line));
    EXPECT_FALSE(comps != Comps({{"a", "1.10"}, {"b", "1.10"}}));
    EXPECT_TRUE(comps != Comps({{"a", "1.10"}, {"b", "1.9"}}));
    EXPECT_FALSE(apps != Apps({{"a", "1.9"}, {"b", "1.9"}}));
    EXPECT_TRUE(apps != Apps({{"b", "1.9"}, {"a", "1.9"}}));
}

TEST(VersionLists, CompareCollectsWhatTheOtherLacksOrHasOlder)
{
    const Versions mine = {{"", "1"}, {"same", "1.2"}, {"newer", "1.10"}, {"older", "1"}, {"new", "1"}, {"blank", ""}};
    const Versions theirs = {{"same", "1.2"}, {"newer", "1.9"}, {"older", "2"}, {"blank", ""}, {"extra", "1"}};
    const Versions expected = {{"", "1"}, {"newer", "1.10"}, {"new", "1"}, {"blank", ""}};

    CCompList comps;
    EXPECT_EQ(Comps(mine).Compare(Comps(theirs), comps), 0);
    EXPECT_FALSE(comps != Comps(expected));

    CAppList apps;
    EXPECT_EQ(Apps(mine).Compare(Apps(theirs), apps), 0);
    EXPECT_FALSE(apps != Apps(expected));
}

TEST(VersionLists, LookUpsHitOrGiveAnEmptyRecord)
{
    const CCompList comps = Comps({{"b", "2"}, {"a", "1"}});
    EXPECT_EQ(comps.GetVersion(1U).m_strName, "b");
    EXPECT_EQ(comps.GetVersion("a").GetVersion(), "1");
    EXPECT_EQ(comps.GetVersion(2U).m_strName, "");
    EXPECT_EQ(comps.GetVersion("c").m_strName, "");

    // Loading replaces handle 0 and keeps handle 1, which leaves one name there twice.
    CAppList apps = Apps({{"b", "1"}, {"a", "2"}});
    ASSERT_TRUE(Reads(apps, WireBytes("#2114 #0 #1 [1] #2113 #1" + NameOnlyBytes("a") + "00 [0] #7 00 #0 #0")));
    unsigned int handle = 9;
    unsigned int status = 9;
    const char* name = nullptr;
    CAppVersion version;

    EXPECT_EQ(apps.GetStatus("a", status), 0);
    EXPECT_EQ(status, 7U);
    EXPECT_EQ(apps.GetAppHandle("a", handle), 0);
    EXPECT_EQ(handle, 1U);
    EXPECT_EQ(apps.GetVersion("a", version), 0);
    EXPECT_EQ(version.GetVersion(), "2");

    EXPECT_EQ(apps.GetStatus("b", status), -1);
    EXPECT_EQ(status, 0U);
    EXPECT_EQ(apps.GetStatus(2, handle, name, status), -1);
    EXPECT_EQ(apps.GetAppHandle(nullptr, handle), -1);
    EXPECT_EQ(apps.GetAppHandle(2U, handle), -1);
    EXPECT_EQ(apps.GetVersion(2U).m_strName, "");
    EXPECT_EQ(apps[0xFFFFFFFF].m_iReserved2, -1);
    EXPECT_EQ(apps.GetNumberOfApps(), 3U);
}

} // namespace
