/*
 * Checks the wire bytes of ident messages, the conversion of their Wi-Fi part to and from named
 * values, and the storing and loading of the cached map and the list of invalid serial numbers.
 * Samples are written to bytes or to a device file, read back, and compared with byte text built
 * from shared constants. Two pieces of state outlive a single test: the static sequence number,
 * which SampleMessage sets and writing advances, and the flag that makes key lookups return null.
 */
#include "common/status/VCICache.h"

#include "common/core/VCIKeys.h"
#include "common/status/ArgValues.h"
#include "platform/Platform.h"
#include "tests/common/status/Samples.h"
#include "tests/support/DeviceRoot.h"
#include "tests/support/Project.h"
#include "tests/support/UntrustedFiles.h"
#include "tests/support/WireCase.h"

#include <boost/algorithm/hex.hpp>
#include <boost/algorithm/string/find.hpp>
#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

#include <sys/stat.h>

namespace
{

/// The head of `SampleMessage` behind its format, up to the sequence number 7.
const std::string MessageHead = " #0x11223344 01 02 03 04 05 06 07 08 0A 06 #2118 #0 01 00 07 ";

CVCIIdentMsg SampleMessage(const Pairs& wifi = {})
{
    CVCIIdentMsg message;
    message.m_uiLeadingWord = 0x11223344;
    message.m_opaqueBytes = {1, 2, 3, 4, 5, 6, 7, 8};
    message.m_uiFormat1Byte = 0x10A;
    message.m_eModuleState = VCI_MODULE_STATE_DLL_OUT_OF_DATE;
    message.m_uiFormat3Byte = 0x0B;
    message.m_uiDiagActive = 0x0C;
    message.m_wifiList = MakeArgs(wifi);
    // The counter is static, so building a sample resets it for all messages; the next one written
    // carries 07.
    CVCIIdentMsg::m_ucSeqNumber = 7;
    return message;
}

void FillCache(CVCICachedMap& cache)
{
    cache[8].m_status = SampleStatus();
    cache[8].m_identMsg = SampleMessage({{"Mode", "AdHoc"}});
}

// Both records use format 5. Without IFEnable in the list a single 00 stands for the link values,
// and AdHoc gives 03.
const std::string CachedItemBytes = " #2162 #1" + SampleStatusBytes(5) + "#2157 05" + MessageHead + "00 0B 03 0C";

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// While this is true every wrapped key lookup returns null, so a test that sets it must set it
// back.
bool g_bKeysMissing = false;

// Looks for the first 56 bytes of the key as one run of hex digits, ignoring case. A key file that
// cannot be opened reads as empty text and gives false.
bool HasDevelopmentKey()
{
    const UNUM8* const key = CVCIKeys::GetVCIKey(0, 0);
    const std::string keyFile = ReadFile(SourcePath("cmake/development.keys"));
    return !boost::ifind_first(keyFile, boost::algorithm::hex(std::string(key, key + 56))).empty();
}

} // namespace

// The linker sends every call of CVCIKeys::GetVCIKey here: nothing else can make the cipher fail for a cache file.
const UNUM8* RealKey(UNUM32 keySet, UNUM32 number) asm("__real__ZN8CVCIKeys9GetVCIKeyEjj");
// The label is the mangled name behind the linker's wrap prefix. Its jj encodes the two unsigned
// int parameters, so a changed signature needs new labels.
const UNUM8* KeyUnlessMissing(UNUM32 keySet, UNUM32 number) asm("__wrap__ZN8CVCIKeys9GetVCIKeyEjj");

const UNUM8* KeyUnlessMissing(UNUM32 keySet, UNUM32 number)
{
    return g_bKeysMissing ? nullptr : RealKey(keySet, number);
}

TEST(VCIIdentMsg, EachFormatAddsItsFields)
{
    // Format 1 ends at the sequence number; 2 adds the Wi-Fi state, 3 the byte 0B, 4 the mode
    // (Managed is 02) and 5 the diagnostic byte.
    const char* const tails[] = {"", "00", "00 0B", "00 0B 02", "00 0B 02 0C"};
    for (UNUM8 format = 1; format <= 5; ++format)
    {
        const auto fill = [format](auto& r) {
            r = SampleMessage({{"Mode", "Managed"}});
            r.m_ucFormat = format;
        };
        ExpectWireCases(
            {WireCase<CVCIIdentMsg>(fill, "#2157 0" + std::to_string(format) + MessageHead + tails[format - 1])});
    }
    CVCIIdentMsg message;
    EXPECT_TRUE(Reads(message, WireBytes("#2157 00")));
}

TEST(VCIIdentMsg, WritesTheWifiListAsBytes)
{
    // With IFEnable True, 01 is followed by state, quality, signal and noise; otherwise 00 stands
    // alone and a given ap-state is dropped. Levels are signed bytes, so -60 becomes C4 (256 - 60
    // = 196). In the second case quality and noise are missing, and the signal goes out as 00 too.
    // Mesh gives mode 00.
    const std::pair<Pairs, const char*> cases[] = {
        {{{"IFEnable", "True"},
          {"ap-state", "5"},
          {"link-quality", "2"},
          {"link-quality-raw", "70"},
          {"signal-level", "-60"},
          {"noise-level", "-90"},
          {"Mode", "PointToPointAP"}},
         "01 05 02 C4 A6 0B 04 0C"},
        {{{"IFEnable", "True"}, {"ap-state", "5"}, {"signal-level", "-60"}, {"Mode", "PointToPoint"}},
         "01 05 00 00 00 0B 01 0C"},
        {{{"IFEnable", "Off"}, {"ap-state", "5"}, {"Mode", "Mesh"}}, "00 0B 00 0C"},
    };
    for (const auto& [wifi, tail] : cases)
    {
        CVCIIdentMsg message = SampleMessage(wifi);
        EXPECT_EQ(Written(message), WireBytes("#2157 05" + MessageHead + tail)) << tail;
    }
}

TEST(VCIIdentMsg, ReadsBytesIntoTheWifiList)
{
    CVCIIdentMsg message = SampleMessage({{"Mode", "AdHoc"}});
    // C8 is a raw quality of 200, and without thresholds the level is 0. AdHoc was in the list
    // before the read and is still there after mode byte 05.
    ASSERT_TRUE(Reads(message, WireBytes("#2157 04" + MessageHead + "01 05 C8 C4 A6 0B 05")));
    EXPECT_FALSE(message.m_wifiList != MakeArgs({{"IFEnable", "True"},
                                                 {"ap-state", "5"},
                                                 {"link-quality", "0"},
                                                 {"link-quality-raw", "200"},
                                                 {"signal-level", "-60"},
                                                 {"noise-level", "-90"},
                                                 {"Mode", "AdHoc"}}));
    CWireCase linked = WireCase<CVCIIdentMsg>("#2157 05" + MessageHead + "01 05 C8 C4 A6 0B 02 0C");
    linked.makeFilled = nullptr; // the raw quality is not what is written again
    ExpectWireCases({linked});

    // The level is the position, counted from 1, of the first threshold not below the raw value:
    // 0x31 is above 0x30 but within 0x50, so it gives 2. Above the last threshold, 0x71 gives 0.
    const UNUM32 thresholds[] = {0x30, 0x50, 0x70};
    message.m_pThresholds = thresholds;
    message.m_uiThresholdCount = 3;
    for (const auto& [raw, level] : {std::pair{"30", 1}, {"31", 2}, {"70", 3}, {"71", 0}})
    {
        ASSERT_TRUE(Reads(message, WireBytes("#2157 02" + MessageHead + "01 05 " + raw + " 00 00")));
        EXPECT_EQ(FindNumber(message.m_wifiList, "link-quality"), level) << raw;
    }
}

TEST(VCIIdentMsg, SequenceNumberCountsWrittenMessagesAndWraps)
{
    CVCIIdentMsg message;
    message.m_ucFormat = 1;
    CVCIIdentMsg::m_ucSeqNumber = 255;
    // A message carries the counter's value from before it advances, so 255 goes out first and the
    // next one wraps to 0.
    EXPECT_EQ(Written(message).back(), 255);
    EXPECT_EQ(Written(message).back(), 0);
}

TEST(VCIIdentMsg, UpdatesWhatItCarriesOfAStatus)
{
    CVCIIdentMsg message = SampleMessage({{"noise-level", "-90"}});
    message.m_sessionList.AddSession(1, VCI_IF_USB, "", "", "", true);
    CVCIStatus status = SampleStatus();
    // Assigning a message updates only what a message carries, and the comparison looks at that
    // part alone, so the USB address survives.
    status = message;
    EXPECT_FALSE(status != message);
    EXPECT_EQ(status.GetAddr(VCI_IF_USB), "u");

    std::vector<CVCIIdentMsg> others(4, message);
    others[0].m_sessionList.Clear();
    others[1].m_wifiList.SetNameValue("noise-level", "-91");
    others[2].m_eModuleState = VCI_MODULE_STATE_READY;
    others[3].m_uiDiagActive = 0;
    for (const CVCIIdentMsg& other : others)
        EXPECT_TRUE(status != other) << &other - others.data();
}

TEST(VCICache, RecordsOnTheWire)
{
    ExpectWireCases({
        WireCase<CVCICachedMap>(FillCache, "#2163 #1 [1] #8" + CachedItemBytes),
        WireCase<CInvalidVCIList>(
            [](auto& r) {
                r.m_serialNumbers = {9, 4, 9};
            },
            "#2159 #1 [3] #9 #4 #9"),
    });
}

TEST(VCICache, FileIsTheSameOnEveryMachine)
{
    if (!HasDevelopmentKey())
        GTEST_SKIP() << "the fixture is enciphered with the development key";
    const std::string fixture = SourcePath("tests/common/status/cached-map.bin");

    CVCICachedMap stored;
    FillCache(stored);
    ASSERT_EQ(stored.Store(platform::DevicePath("/tmp/cache").c_str()), 0);
    EXPECT_EQ(ReadDeviceFile("/tmp/cache"), ReadFile(fixture));

    CVCICachedMap loaded;
    ASSERT_EQ(loaded.Load(fixture.c_str()), 0);
    // Storing moved the counter past 7, so the 07 expected here shows that loading took the number
    // from the file.
    EXPECT_EQ(Written(loaded), WireBytes("#2163 #1 [1] #8" + CachedItemBytes));
}

TEST(VCICache, LoadingAddsToWhatIsHeld)
{
    const std::string path = platform::DevicePath("/tmp/new/cache");
    CVCICachedMap cache;
    FillCache(cache);
    ASSERT_EQ(cache.Store(path.c_str()), 0);
    EXPECT_EQ(cache.Remove(8), 0);
    EXPECT_EQ(cache.Remove(8), -1);
    // Key 2 is only in memory and key 8 only in the file; loading must leave both.
    cache[2].m_status = SampleStatus(2);
    ASSERT_EQ(cache.Load(path.c_str()), 0);
    EXPECT_THAT(cache.m_items, testing::ElementsAre(testing::Key(2), testing::Key(8)));

    CInvalidVCIList list;
    list.Add(5);
    list.Add(5);
    ASSERT_EQ(list.Store(path.c_str()), 0);
    // The explicit length keeps the two zero bytes. Read low byte first, the four make 0x886F,
    // which is record number 2159 (0x86F) with bit 0x8000 set.
    EXPECT_THAT(ReadDeviceFile("/tmp/new/cache"), testing::StartsWith(std::string("\x6F\x88\0\0", 4)));
    ASSERT_EQ(list.Load(path.c_str()), 0);
    // Unlike the map, the list is replaced: loading 5, 5 over 5, 5 does not give four entries.
    EXPECT_THAT(list.m_serialNumbers, testing::ElementsAre(5, 5));
    EXPECT_FALSE(list.Check(6));
    EXPECT_EQ(cache.Load(path.c_str()), -1) << "a file of the other kind";
}

TEST(VCICache, OnlyACacheOfThisUserOrRootIsLoadedAndAFifoIsNotWaitedFor)
{
    // In a folder that everyone may write, where another user may have put what the caller takes for its cache.
    constexpr char Place[] = "/tmp/shared/cache";
    MakeDeviceDirectory("/tmp/shared");
    ASSERT_EQ(chmod(platform::DevicePath("/tmp/shared").c_str(), 01777), 0);
    const std::string path = platform::DevicePath(Place);
    CVCICachedMap storedMap;
    FillCache(storedMap);
    ASSERT_EQ(storedMap.Store(path.c_str()), 0);
    const std::string mapFile = ReadDeviceFile(Place);
    CInvalidVCIList storedList;
    storedList.Add(5);
    ASSERT_EQ(storedList.Store(path.c_str()), 0);
    const std::string listFile = ReadDeviceFile(Place);

    StartFileLog();
    for (const CUntrustedForm& form : UntrustedForms())
    {
        SCOPED_TRACE(form.name);
        const int expected = form.isReadByCaller ? 0 : -1;
        CVCICachedMap map;
        RemoveDeviceEntry(Place);
        form.plant(Place, mapFile);
        // Opening a FIFO for reading normally blocks until a writer appears, so the load runs
        // under a time limit.
        EXPECT_TRUE(ReturnsInTime(Place, [&] { EXPECT_EQ(map.Load(path.c_str()), expected); }));
        EXPECT_EQ(map.m_items.size(), form.isReadByCaller ? 1U : 0U);

        CInvalidVCIList list;
        RemoveDeviceEntry(Place);
        form.plant(Place, listFile);
        EXPECT_TRUE(ReturnsInTime(Place, [&] { EXPECT_EQ(list.Load(path.c_str()), expected); }));
        EXPECT_EQ(list.Check(5), form.isReadByCaller);
    }
    // Refused as a missing file is.
    EXPECT_THAT(ReadFileLog(), testing::Not(testing::HasSubstr("Error")));
    RemoveDeviceEntry("/tmp/shared");
}

TEST(VCICache, FailuresAreReportedAndSpareTheFile)
{
    StartFileLog();
    const std::string path = platform::DevicePath("/tmp/cache");
    CVCICachedMap cache;
    EXPECT_EQ(cache.Load(path.c_str()), -1);
    EXPECT_THAT(ReadFileLog(), testing::Not(testing::HasSubstr("Error")));

    FillCache(cache);
    ASSERT_EQ(cache.Store(path.c_str()), 0);
    const std::string whole = ReadDeviceFile("/tmp/cache");
    // Each shorter prefix must be refused, the empty file included.
    for (std::size_t length = 0; length < whole.size(); ++length)
        EXPECT_EQ(CVCICachedMap().Load(WriteDeviceFile("/tmp/cut", whole.substr(0, length)).c_str()), -1) << length;

    EXPECT_EQ(cache.Store((path + "/below-a-file").c_str()), -1);
    g_bKeysMissing = true;
    EXPECT_EQ(cache.Store(path.c_str()), -1);
    g_bKeysMissing = false;
    // With 256 sessions the item can no longer be serialized, which is the third logged error.
    for (UNUM32 id = 0; id < 256; ++id)
        cache[8].m_status.m_sessionList.AddSession(id, VCI_IF_USB, "", "", "", false);
    EXPECT_EQ(cache.Store(path.c_str()), -1);
    // None of the three failed stores may have changed the file written at the start.
    EXPECT_EQ(ReadDeviceFile("/tmp/cache"), whole);
    EXPECT_THAT(ReadFileLog(), testing::ContainsRegex("Error Storing m_VCICachedMap.*Error Encrypting m_VCICachedMap.*"
                                                      "Error Serializing m_VCICachedMap"));
}
