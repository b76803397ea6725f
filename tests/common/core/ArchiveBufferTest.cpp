#include "common/core/ArchiveBuffer.h"
#include "platform/Platform.h"
#include "tests/support/DeviceRoot.h"
#include "tests/support/FileLimits.h"
#include "tests/support/UntrustedFiles.h"
#include "tests/support/WireCase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include <sys/stat.h>

namespace
{

void Fill(CArchiveBuffer& archive, const std::string& text)
{
    const std::vector<UNUM8> bytes = WireBytes(text);
    archive.Reset(false);
    ASSERT_TRUE(archive.SetData(bytes.data(), static_cast<UNUM32>(bytes.size())));
}

TEST(ArchiveBuffer, FrameHasItsLengthAndLittleEndianFields)
{
    CArchiveBuffer archive(true, 0);
    const UNUM8 raw[] = {0xAA, 0xBB};
    ASSERT_TRUE(archive.Write(UNUM32{2040}) && archive.Write(true) && archive.Write(SNUM8{-2}) &&
                archive.Write(UNUM16{0x1234}) && archive.Write(SNUM32{-3}) && archive.Write(std::string("ab")) &&
                archive.Write(std::string()) && archive.Write(raw, 2) && archive.Pad(0x1CD, 2) && archive.Pad(1, 0));
    EXPECT_FALSE(archive.Write(raw, 0));
    EXPECT_FALSE(archive.Write(nullptr, 4));

    unsigned int size = 0;
    const UNUM8* frame = archive.GetSerializationStart(size);
    EXPECT_EQ(std::vector<UNUM8>(frame, frame + size),
              WireBytes("1E 00 00 00  F8 07 00 00  01 FE 34 12  FD FF FF FF  02 00 00 00 61 62  00*4  AA BB CD CD"));
}

TEST(ArchiveBuffer, GrowsByTheStepOrByTheNeed)
{
    CArchiveBuffer archive(true, 8);
    ASSERT_TRUE(archive.Pad(7, 12));
    EXPECT_EQ(archive.GetCapacity(), 8U + 8192);
    ASSERT_TRUE(archive.Pad(0, 20000));
    EXPECT_EQ(archive.GetCapacity(), 8U + 8192 + 20000);
    EXPECT_EQ(archive.GetObjectId(), 0x07070707U);
}

TEST(ArchiveBuffer, SizeThatWouldWrapLeavesAnEmptyUsableBuffer)
{
    CArchiveBuffer archive(false, CArchiveBuffer::GROW_SIZE);
    EXPECT_FALSE(archive.AllocateData(0xFFFFFFFC));
    EXPECT_EQ(archive.GetCapacity(), 0U);
    EXPECT_EQ(archive.GetObjectId(), 0U);

    archive.Reset(true);
    EXPECT_TRUE(archive.Write(UNUM32{0x8001}));
    EXPECT_TRUE(archive.IsEncrypted());
}

TEST(ArchiveBuffer, ShortFrameNeverShowsThePreviousOne)
{
    CArchiveBuffer archive(false, CArchiveBuffer::GROW_SIZE);
    for (const unsigned int length : {0U, 3U})
    {
        Fill(archive, "#0x8001 #2");
        ASSERT_TRUE(archive.AllocateData(length));
        archive.Reset(false);

        UNUM32 value = 77;
        EXPECT_FALSE(archive.Read(value));
        EXPECT_EQ(value, 77U);
        EXPECT_FALSE(archive.IsEncrypted());
    }
}

TEST(ArchiveBuffer, PartsPlacedOneBehindAnotherReadAsOneRecordUntilOneCannotGrow)
{
    CArchiveBuffer archive(false, 4);
    const UNUM32 id = 1505;
    std::memcpy(archive.ExtendData(sizeof id), &id, sizeof id);
    UNUM8* const rest = archive.ExtendData(9000);
    ASSERT_NE(rest, nullptr);
    std::fill_n(rest, 9000, 0xAB);

    unsigned int placed = 0;
    archive.GetData(placed);
    EXPECT_EQ(placed, 9004U);
    archive.Reset(false);
    UNUM32 read = 0;
    std::vector<UNUM8> bytes(9000);
    EXPECT_TRUE(archive.Read(read) && archive.Read(bytes.data(), 9000));
    EXPECT_EQ(read, id);
    EXPECT_EQ(bytes, std::vector<UNUM8>(9000, 0xAB));
    EXPECT_FALSE(archive.Read(bytes.data(), 1));

    EXPECT_EQ(archive.ExtendData(0xFFFFFFFC), nullptr);
    EXPECT_EQ(archive.GetCapacity(), 0U);
    EXPECT_EQ(archive.GetObjectId(), 0U);
}

TEST(ArchiveBuffer, ReadsEndAtWhatWasWritten)
{
    CArchiveBuffer archive(true, CArchiveBuffer::GROW_SIZE);
    ASSERT_TRUE(archive.Write(UNUM8{2}));
    archive.Reset(false);
    archive.Reset(false);

    bool flag = false;
    EXPECT_TRUE(archive.Read(flag) && flag);
    EXPECT_FALSE(archive.Read(flag));
    EXPECT_FALSE(archive.AllocateData(1)) << "the cursor has moved";
}

TEST(ArchiveBuffer, StringEndsAtANulAndRefusesAnImpossibleLength)
{
    CArchiveBuffer archive(false, 0);
    Fill(archive, "[5] 'ab' 00 'cd'  #-1  09");

    std::string text;
    UNUM8 next = 0;
    EXPECT_TRUE(archive.Read(text));
    EXPECT_FALSE(archive.Read(text));
    EXPECT_EQ(text, "ab");
    EXPECT_TRUE(archive.Read(next));
    EXPECT_EQ(next, 9);
}

TEST(ArchiveBuffer, FileHoldsTheFrameWithoutItsLength)
{
    const std::string path = platform::DevicePath("/dir/sub/file");
    CArchiveBuffer stored(true, 0);
    ASSERT_TRUE(stored.Write(UNUM32{0x64636261}) && stored.Store(path.c_str()));
    EXPECT_EQ(ReadDeviceFile("/dir/sub/file"), "abcd");
    EXPECT_FALSE(stored.Store((path + "/below-a-file").c_str()));

    CArchiveBuffer loaded(true, 0);
    unsigned int size = 0;
    ASSERT_TRUE(loaded.Load(path.c_str()));
    loaded.GetData(size);
    EXPECT_EQ(size, 4U);
    EXPECT_EQ(loaded.GetObjectId(), 0x64636261U);

    EXPECT_TRUE(loaded.Load(WriteDeviceFile("/empty").c_str()));
    EXPECT_EQ(loaded.GetRemaining(), 0U);
    EXPECT_FALSE(loaded.Load((path + "-missing").c_str()));
}

TEST(ArchiveBuffer, ALoadTakesOnlyWhatLeadsToARegularFileOfThisUserOrRoot)
{
    // A folder that everyone may write, where the caller's file may have been planted.
    constexpr char Place[] = "/tmp/shared/cache";
    MakeDeviceDirectory("/tmp/shared");
    ASSERT_EQ(chmod(platform::DevicePath("/tmp/shared").c_str(), 01777), 0);
    std::vector<CUntrustedForm> forms = UntrustedFormsAndDevice();
    for (const CUntrustedForm& form : forms)
    {
        SCOPED_TRACE(form.name);
        RemoveDeviceEntry(Place);
        form.plant(Place, "abcd");
        CArchiveBuffer loaded(false, 0);
        bool taken = !form.isReadByCaller;
        EXPECT_TRUE(ReturnsInTime(Place, [&] { taken = loaded.Load(platform::DevicePath(Place).c_str()); }));
        EXPECT_EQ(taken, form.isReadByCaller);
        unsigned int size = 0;
        loaded.GetData(size);
        EXPECT_EQ(size, taken ? 4U : 0U);
        EXPECT_EQ(loaded.GetObjectId(), taken ? 0x64636261U : 0U);
    }
    RemoveDeviceEntry("/tmp/shared");
}

TEST(ArchiveBuffer, AStoreTakesThePlaceOfALinkAtItsPathOnlyOnceWhole)
{
    RemoveDeviceEntry("/tmp/stored");
    WriteDeviceFile(LinkTarget, "kept");
    PlantLink("/tmp/stored/cache", LinkTarget);
    const std::string path = platform::DevicePath("/tmp/stored/cache");
    CArchiveBuffer stored(true, 0);
    ASSERT_TRUE(stored.Write(UNUM32{0x64636261}));
    {
        const CFileSizeLimit twoBytes(2);
        ASSERT_TRUE(twoBytes.IsSet());
        EXPECT_FALSE(stored.Store(path.c_str()));
    }
    EXPECT_EQ(ReadDeviceFile("/tmp/stored/cache"), "kept");
    EXPECT_EQ(ListDeviceDirectory("/tmp/stored"), std::vector<std::string>{"cache"});

    EXPECT_TRUE(stored.Store(path.c_str()));
    EXPECT_EQ(ReadDeviceFile("/tmp/stored/cache"), "abcd");
    EXPECT_EQ(ReadDeviceFile(LinkTarget), "kept");
    EXPECT_EQ(ListDeviceDirectory("/tmp/stored"), std::vector<std::string>{"cache"});
    RemoveDeviceEntry("/tmp/stored");
}

TEST(ArchiveBufferDeathTest, WrongModeIsFatalInEveryBuild)
{
    UNUM32 value = 0;
    EXPECT_DEATH(CArchiveBuffer(true, 8).Read(value), "CArchiveBuffer::Read\\(UNUM32&\\)");
    EXPECT_DEATH(CArchiveBuffer(false, 8).Write(value), "CArchiveBuffer::Write");
}

} // namespace
