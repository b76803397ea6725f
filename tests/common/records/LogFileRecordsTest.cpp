/*
 * Checks the records that carry log files between the two sides, and how one file is read into a
 * record and written back to disk. The byte tests cover a request made of names and a reply made
 * of whole files, both of which refuse a name they already have. The file tests then hold Load and
 * Save to an all-or-nothing rule: a failed load leaves the record empty, and a failed save leaves
 * the target path as it was. A file size limit provokes the failing writes.
 */
#include "common/records/LogFileRecords.h"

#include "platform/Platform.h"
#include "tests/support/DeviceRoot.h"
#include "tests/support/FileLimits.h"
#include "tests/support/RecordRows.h"
#include "tests/support/UntrustedFiles.h"

namespace
{

CLogFile_Recv LogFile(const std::string& name, const std::string& contents)
{
    CLogFile_Recv file;
    file.m_strName = name;
    file.m_data.assign(contents.begin(), contents.end());
    return file;
}

TEST(LogFileRecords, MatchTheirBytesAndRefuseANameTwice)
{
    // Names are compared by exact case, so b and B are different and just the second b is refused.
    const auto names = [](CLogFile_Send& request) {
        EXPECT_EQ(request.Add("b"), 0);
        EXPECT_EQ(request.Add("B"), 0);
        EXPECT_EQ(request.Add("b"), -1);
    };
    // The reply is ordered by name, so a is written before b although it was stored later. The
    // refused third file must not replace the contents "xy".
    const auto files = [](CLogFiles_Recv& reply) {
        EXPECT_EQ(reply.Store(LogFile("b", "xy")), 0);
        EXPECT_EQ(reply.Store(LogFile("a", "")), 0);
        EXPECT_EQ(reply.Store(LogFile("b", "other")), -1);
    };
    ExpectWireCases({
        WireCase<CLogFile_Send>(names, "#2215 #1 [2] [1] 'b' [1] 'B'"),
        WireCase<CLogFiles_Recv>(files, "#2217 #0 #1 [2] [1] 'a' #2216 #0 #1 [1] 'a' [0] "
                                        "[1] 'b' #2216 #0 #1 [1] 'b' [2] 'xy'"),
        WireCase<CLogFiles_Recv>([](auto& reply) { reply.m_files["key"] = LogFile("n", ""); },
                                 "#2217 #0 #1 [1] [3] 'key' #2216 #0 #1 [1] 'n' [0]"),
    });
    ExpectReadWhole<CLogFiles_Recv>({"#2217 #-3 #0", "#2217 #0 #1 [1] [0] #2216 #0 #0"});
}

TEST(LogFileRecords, AFileIsLoadedAndSavedWholeOrNotAtAll)
{
    // The length is given because the text contains a zero byte, which would otherwise end it
    // after "a".
    const std::string contents("a\0b", 3);
    CLogFile_Recv file;
    ASSERT_EQ(file.Load(WriteDeviceFile("/tmp/source", contents), "name"), 0);
    EXPECT_EQ(file.m_strName, "name");
    EXPECT_EQ(file.Save(platform::DevicePath("/tmp/copy")), 0);
    EXPECT_EQ(ReadDeviceFile("/tmp/copy"), contents);
    EXPECT_EQ(file.Save(platform::DevicePath("/absent/copy")), -1);

    EXPECT_EQ(file.Load(platform::DevicePath("/tmp"), "directory"), -1);
    EXPECT_EQ(file.Load(platform::DevicePath("/tmp/absent"), "absent"), -1);
    // The record held a name and data before, and a failed load clears them instead of leaving the
    // earlier file in place.
    EXPECT_EQ(file.m_strName, "");
    // With nothing loaded there is nothing to save, and not even an empty file may appear.
    EXPECT_EQ(file.Save(platform::DevicePath("/tmp/empty")), -1);
    EXPECT_FALSE(DeviceFileExists("/tmp/empty"));

    // What the caller names is read only where it leads to a regular file of this user or root.
    for (const CUntrustedForm& form : UntrustedForms())
    {
        SCOPED_TRACE(form.name);
        // The forms can differ in kind, so the entry of the previous round is removed before the
        // next is planted.
        RemoveDeviceEntry("/tmp/planted");
        form.plant("/tmp/planted", "planted");
        CLogFile_Recv planted;
        EXPECT_TRUE(ReturnsInTime("/tmp/planted", [&] {
            EXPECT_EQ(planted.Load(platform::DevicePath("/tmp/planted"), "planted"), form.isReadByCaller ? 0 : -1);
        }));
        // The planted text "planted" has 7 bytes, and a refused file must contribute none.
        EXPECT_EQ(planted.m_data.size(), form.isReadByCaller ? 7U : 0U);
    }
    RemoveDeviceEntry("/tmp/planted");
}

TEST(LogFileRecords, AShortWriteLeavesNoFile)
{
    const std::string path = platform::DevicePath("/tmp/partial");
    int result = 0;
    {
        // The limit of 2 bytes stops the 6 bytes of "longer" partway. The inner block lifts it
        // again before the results are checked.
        const CFileSizeLimit twoBytes(2);
        ASSERT_TRUE(twoBytes.IsSet());
        result = LogFile("n", "longer").Save(path);
    }

    EXPECT_EQ(result, -1);
    EXPECT_FALSE(DeviceFileExists("/tmp/partial"));
}

TEST(LogFileRecords, ASaveTakesThePlaceOfALinkAtItsPathOnlyOnceWhole)
{
    RemoveDeviceEntry("/tmp/saved");
    WriteDeviceFile(LinkTarget, "kept");
    PlantLink("/tmp/saved/copy", LinkTarget);
    const std::string path = platform::DevicePath("/tmp/saved/copy");
    {
        const CFileSizeLimit twoBytes(2);
        ASSERT_TRUE(twoBytes.IsSet());
        EXPECT_EQ(LogFile("n", "longer").Save(path), -1);
    }
    // Read through the link, which a failed save has to leave in place. The listing below shows
    // that no partial file stays beside it.
    EXPECT_EQ(ReadDeviceFile("/tmp/saved/copy"), "kept");
    EXPECT_EQ(ListDeviceDirectory("/tmp/saved"), std::vector<std::string>{"copy"});

    EXPECT_EQ(LogFile("n", "new").Save(path), 0);
    // The link itself is replaced by a regular file. Writing through it would have changed the
    // target, which still reads "kept".
    EXPECT_EQ(ReadDeviceFile("/tmp/saved/copy"), "new");
    EXPECT_EQ(ReadDeviceFile(LinkTarget), "kept");
    EXPECT_EQ(ListDeviceDirectory("/tmp/saved"), std::vector<std::string>{"copy"});
    RemoveDeviceEntry("/tmp/saved");
}

} // namespace
