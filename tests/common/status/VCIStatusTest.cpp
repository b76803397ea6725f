#include "common/status/VCIStatus.h"

#include "common/status/VCIStatusDiff.h"
#include "common/status/VCIStatusMap.h"
#include "tests/common/status/Samples.h"
#include "tests/support/DeviceRoot.h"
#include "tests/support/WireCase.h"

#include <gmock/gmock.h>

#include <functional>

namespace
{

using Diff = CVCIStatusDiff;

void FillSample(CVCIStatus& status, UNUM32 format)
{
    status = SampleStatus();
    status.m_uiFormat = format;
}

UNUM32 Changes(const CVCIStatus& current, const CVCIStatus& previous)
{
    CVCIStatusDiff diff(previous);
    const bool changed = current != diff;
    EXPECT_EQ(changed, diff.GetChangedItems() != 0);
    return diff.GetChangedItems();
}

CVCIStatus WithWifi(const Pairs& pairs)
{
    CVCIStatus status;
    status.m_wifiList = MakeArgs(pairs);
    return status;
}

} // namespace

TEST(VCIStatus, TravelsAsFarAsItsFormatWordReaches)
{
    for (UNUM32 format = 0; format <= 5; ++format)
        ExpectWireCases(
            {WireCase<CVCIStatus>([format](auto& r) { FillSample(r, format); }, SampleStatusBytes(format))});
}

TEST(VCIStatus, ReadingKeepsWhatTheRecordDoesNotName)
{
    CVCIStatus status;
    status.m_bTest = true;
    status.m_uiDiagActive = 3;
    status.AddAddr(VCI_IF_ETHERNET, "old");
    status.AddAddr(VCI_IF_LOCAL, "kept");

    ASSERT_TRUE(Reads(status, WireBytes(SampleStatusBytes(3))));
    EXPECT_TRUE(status.m_bTest);
    EXPECT_EQ(status.m_uiDiagActive, 3U);
    EXPECT_EQ(status.GetAddr(VCI_IF_ETHERNET), "eth");
    EXPECT_EQ(status.GetAddr(VCI_IF_LOCAL), "kept");
}

TEST(VCIStatus, TheTwoComponentListsAreNotMixedUp)
{
    CCompList system;
    system.AddComp(MakeVersion("kernel"));
    CVCIStatus status(1, VCI_MODULE_STATE_READY, system, {}, {}, {}, {}, {}, 0, 0);
    EXPECT_EQ(status.m_sysCompList.GetNumberOfComps(), 1U);
    EXPECT_EQ(status.m_appCompList.GetNumberOfComps(), 0U);

    const auto start = WireBytes("#2108 #5 #1 #1 #2114 #0 #1 [0] #2118 #0 01 00 #2154 #0 #1 [0] #2154 #0 #1 [1]");
    auto written = Written(status);
    written.resize(start.size());
    EXPECT_EQ(written, start);
}

TEST(VCIStatus, FindsAddresses)
{
    CVCIStatus status = SampleStatus();
    status.AddAddr(VCI_IF_USB, nullptr);
    EXPECT_EQ(status.GetAddr(1U), "eth");
    EXPECT_EQ(status.GetAddr(0U), "u");
    EXPECT_EQ(status.GetAddr(3U), "u");
    EXPECT_EQ(status.GetAddr(16U), "");
    EXPECT_EQ(status.GetAddr(VCI_IF_TYPE{3}), "");

    // As a signed number this type comes first, so the miss still ends on USB.
    status.AddAddr(VCI_IF_TYPE{0x80000000}, "odd");
    VCI_IF_TYPE type{};
    EXPECT_TRUE(status.VerifyAddr("eth", type));
    EXPECT_EQ(type, VCI_IF_ETHERNET);
    status.ClearAddr(VCI_IF_ETHERNET);
    EXPECT_FALSE(status.VerifyAddr("eth", type));
    EXPECT_EQ(type, VCI_IF_USB);
}

TEST(VCIStatus, DerivesProductAndBluetoothState)
{
    CVCIStatus status;
    EXPECT_EQ(status.GetProductVersion(), 0U);
    EXPECT_EQ(status.GetProductDate(), 0U);
    status.m_infoList = MakeArgs({{"ProductVersion", " 123abc"}, {"ProductDate", "20240131"}});
    EXPECT_EQ(status.GetProductVersion(), 123U);
    EXPECT_EQ(status.GetProductDate(), 0x20240131U);
    status.m_infoList.SetNameValue("ProductVersion", "4294967296");
    EXPECT_EQ(status.GetProductVersion(), 0x7FFFFFFFU);

    status.m_bBluetoothDetect = true;
    EXPECT_TRUE(status.GetBluetoothDetectOnly());
    status.m_appList.AddApp(MakeVersion("PDU"), "", false, false, 0, 0, 0);
    EXPECT_FALSE(status.GetBluetoothDetectOnly());
}

TEST(VCIStatus, LinkQualityNeedsAnEnabledAndLinkedInterface)
{
    const auto linked = [](const char* quality) {
        return Pairs{{"IFEnable", "True"}, {"ap-state", "5"}, {"link-quality", quality}};
    };
    const std::pair<Pairs, UNUM32> cases[] = {
        {{}, 0xFFFFFFFF},
        {{{"IFEnable", "False"}}, 0},
        {{{"IFEnable", "True"}}, 0xFFFFFFFF},
        {{{"IFEnable", "True"}, {"ap-state", "4"}, {"link-quality", "2"}}, 0},
        {{{"IFEnable", "True"}, {"ap-state", "5"}}, 0xFFFFFFFF},
        {linked("0"), 1},
        {linked("3"), 4},
        {linked("4"), 0},
        {linked("-2"), 0},
    };
    for (const auto& [pairs, quality] : cases)
        EXPECT_EQ(WithWifi(pairs).GetLinkQuality(), quality) << testing::PrintToString(pairs);
}

TEST(VCIStatusDiff, EachItemSetsItsOwnBit)
{
    const std::pair<std::function<void(CVCIStatus&)>, UNUM32> cases[] = {
        {[](auto& s) { s.m_uiModuleType = 1; }, 0},
        {[](auto& s) { s.m_infoList.SetNameValue("ProductDate", "1"); }, 2},
        {[](auto& s) { s.m_infoList.SetNameValue("ProductVersion", "1"); }, 2},
        {[](auto& s) { s.m_uiDetectedIFs = 1; }, 4},
        {[](auto& s) { s.ClearAddr(VCI_IF_USB); }, 4},
        {[](auto& s) { s.AddAddr(VCI_IF_USB, "new"); }, 4},
        {[](auto& s) { s.AddAddr(VCI_IF_USB, "eth"); }, 0},
        {[](auto& s) { s.m_sessionList.AddSession(1, VCI_IF_USB, "", "", "", true); }, 8},
        {[](auto& s) { s.m_appList.AddApp(MakeVersion("a"), "", false, false, 0, 0, 0); }, 16},
        {[](auto& s) { s.m_appCompList.AddComp(MakeVersion("a")); }, 32},
        {[](auto& s) { s.m_sysCompList.AddComp(MakeVersion("a")); }, 64},
        {[](auto& s) { s.m_eModuleState = VCI_MODULE_STATE_UNDETERMINED; }, 128},
        {[](auto& s) { s.m_uiDiagActive = 0; }, 16384},
        {[](auto& s) { s.m_bLegacy = false; }, 32768},
    };
    for (const auto& [change, bit] : cases)
    {
        CVCIStatus current = SampleStatus();
        change(current);
        EXPECT_EQ(Changes(current, SampleStatus()), bit);
    }
}

TEST(VCIStatusDiff, WifiComparisonEndsAtTheFirstDifferenceOrWithoutALink)
{
    struct CRow
    {
        Pairs both, current, previous;
        UNUM32 uiBit;
    };
    const Pairs enabled{{"IFEnable", "True"}};
    const Pairs linked{{"IFEnable", "True"}, {"ap-state", "5"}};
    const CRow rows[] = {
        {{}, {{"ap-state", "1"}}, {}, 0},
        {{}, enabled, {}, 256},
        {{}, linked, {{"IFEnable", "False"}}, 256},
        {{{"IFEnable", "False"}}, {{"ap-state", "1"}}, {}, 0},
        {enabled, {{"ap-state", "5"}, {"link-quality", "1"}}, {{"ap-state", "4"}}, 512},
        {enabled, {{"link-quality", "1"}}, {}, 0},
        {enabled, {{"link-quality", "1"}, {"Mode", "PointToPoint"}}, {}, 0},
        {enabled, {{"link-quality", "1"}, {"Mode", "PointToPoint"}}, {{"Mode", "Managed"}}, 1024},
        {linked, {}, {{"link-quality-raw", "1"}}, 2048},
        {linked, {{"signal-level", "1"}, {"noise-level", "1"}}, {{"signal-level", "2"}}, 4096},
        {linked, {{"noise-level", "1"}}, {{"noise-level", "01"}}, 8192},
    };
    for (const CRow& row : rows)
    {
        CVCIStatus current = WithWifi(row.both);
        CVCIStatus previous = current;
        current.m_wifiList += MakeArgs(row.current);
        previous.m_wifiList += MakeArgs(row.previous);
        EXPECT_EQ(Changes(current, previous), row.uiBit) << "row " << &row - rows;
    }
}

TEST(VCIStatusDiff, LogsWhatChanged)
{
    StartFileLog();
    CVCIStatus current = SampleStatus();
    current.m_uiDetectedIFs = 1;
    current.m_wifiList.SetNameValue("IFEnable", "True");
    Changes(current, SampleStatus());

    EXPECT_THAT(ReadFileLog(), testing::ContainsRegex("Compare Entering SN 4711.*"
                                                      "Compare Item ADDRESS_MAP_CHANGED C:0x00000001 P:0x00000003.*"
                                                      "Compare Item WIFI_ENABLE_CHANGED C:0 P:-1.*"
                                                      "Compare Leaving bChanged = 1"));
}

TEST(VCIStatusDiff, OnlySingleItemBitsCanBeSet)
{
    const CVCIStatus previous;
    Diff diff(previous);
    for (const UNUM32 refused : {0, 1, 6, 0x10000})
        EXPECT_EQ(diff.SetChangedItem(refused), -1) << refused;
    EXPECT_EQ(diff.SetChangedItem(2), 0);
    EXPECT_EQ(diff.SetChangedItem(0x8000), 0);
    EXPECT_EQ(diff.GetChangedItems(), 0x8002U);
}

TEST(VCIStatusMap, TravelsWithoutItsKeys)
{
    ExpectWireCases(
        {WireCase<CVCIStatusMap>([](auto& r) { r[4711] = SampleStatus(); }, "#2121 #1 [1]" + SampleStatusBytes(5))});
}

TEST(VCIStatusMap, StatusOfAnOlderFormatLeavesTheNextOneReadable)
{
    CVCIStatusMap sent;
    FillSample(sent[4711], 2);
    sent[5000] = SampleStatus(5000);

    CVCIStatusMap received;
    received[3] = SampleStatus(3);
    ASSERT_TRUE(Reads(received, Written(sent)));
    EXPECT_EQ(received.GetNumberOfVCIs(), 3U);
    EXPECT_EQ(received.GetVCIStatus(4711).m_uiModuleType, 0U);
    EXPECT_EQ(received.GetVCIStatus(5000).m_uiModuleType, 17U);
}

TEST(VCIStatusMap, LookUpsMissWithAnEmptyStatus)
{
    CVCIStatusMap map;
    map[9] = SampleStatus(9);
    map[4] = SampleStatus(4);
    map[9].AddAddr(VCI_IF_LOCAL, "here");

    EXPECT_EQ(map.GetVCIStatus("eth").m_uiSerialNumber, 4U);
    EXPECT_EQ(map.GetVCIStatus("here").m_uiSerialNumber, 9U);
    EXPECT_EQ(map.GetVCIStatusByIdx(1).m_uiSerialNumber, 9U);
    for (const CVCIStatus* miss : {&map.GetVCIStatus(5), &map.GetVCIStatus("nowhere"), &map.GetVCIStatusByIdx(2)})
        EXPECT_EQ(miss->m_uiSerialNumber, 0U);
    EXPECT_EQ(map.GetNumberOfVCIs(), 2U);
}
