#include "pdu-data/NetworkLogRecords.h"
#include "pdu-data/VCIConfigRecords.h"
#include "pdu-data/VCIDeviceRecords.h"
#include "pdu-data/VCIFirmwareRecords.h"
#include "pdu-data/VCISessionRecords.h"
#include "pdu-data/VCIStorageRecords.h"
#include "pdu-data/VCIVersionRecords.h"
#include "tests/support/RecordRows.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

constexpr UNUM8 Payload[] = {1, 2, 255};

constexpr VCI_VERSION_ITEM Firmware{"Fw", 0x01020304, 0x20240131};
const std::string FirmwareBytes = " 'Fw' 00*126 #0x01020304 #0x20240131 ";

const std::list<VCI_CONFIG_ITEM> ConfigItems{{5, "ab"}, {7, "c"}};
const std::string ConfigListBytes = " #2018 [2] #2017 #5 'ab' 00*62 #2017 #7 'c' 00*63 ";

CWireCase AccessPointCase()
{
    const auto make = [](VCI_ACCESS_POINT_RESULTS results) {
        return [results] {
            return std::make_shared<CGetAccessPoint_Recv>(std::make_unique<VCI_ACCESS_POINT_RESULTS>(results));
        };
    };
    return {"CGetAccessPoint_Recv", make({"s", "m", "b", "h", "e", "g", "n"}), make({}),
            "#2074 #0 'h' 00*127 'b' 00*127 'm' 00*127 'n' 00*127 'e' 00*127 'g' 00*127 's' 00*127"};
}

} // namespace

TEST(VCIRecordsOnTheWire, NetworkLog)
{
    ExpectWireCases({
        Constructed<CLogSessionInit_Send>("#2047 01 [3] 'log'", true, "log"),
        Constructed<CLogSessionInit_Send>("#2047 00 [3] 'sys'", false, "sys"),
        WireCase<CLogSessionInit_Recv>(
            [](auto& r) {
                r.m_iRet = -1;
                r.m_uiSessionId = 4;
                r.m_uiPort = 22136;
            },
            "#2048 #-1 #4 #22136"),
        Constructed<CLogSessionTerminate_Send>("#2049 #4", 4),
        Failed<CLogSessionTerminate_Recv>("#2050 #-3"),
        Constructed<CLogMsg_Send>("#2051 #9 [3] 'a' 00 'b'", 9, std::string("a\0b", 3)),
        Constructed<CLogMsg_Send>("#2051 #9 [0]", 9),
    });
}

TEST(VCIRecordsOnTheWire, Session)
{
    ExpectWireCases({
        WireCase<CSessionConnect_Send>(
            [](auto& r) {
                r.m_uiEventPort = 9006;
                r.m_strLogServer = "pc";
                r.m_uiTimeoutMs = 10000;
                r.m_uiLogServerPort = 8081;
                r.m_uiLogSessionPort = 22136;
                r.m_uiUniqueId = 77;
                r.m_configList.m_items = ConfigItems;
            },
            "#2001 #9006 [3] 'pc' 00 [0] #10000 #8081 #22136" + ConfigListBytes + "#77"),
        WireCase<CSessionConnect_Send>([](auto& r) { r.m_strSecondText = ""; },
                                       "#2001 #0 [0] [1] 00 #0 #0 #0 #2018 [0] #0"),
        WireCase<CSessionConnect_Recv>(
            [](auto& r) {
                r.m_uiSessionId = 10;
                r.m_uiCommandPort = 11;
                r.m_uiDeviceValue2 = 12;
                r.m_strDeviceText = "t";
                r.m_uiDeviceValue3 = 13;
                r.m_uiDeviceValue4 = 14;
            },
            "#2002 #0 #10 #11 #2 #12 [1] 't' #13 #14"),
        Constructed<CSessionDisconnect_Send>("#2003 #10", 10),
        Failed<CSessionDisconnect_Recv>("#2004 #-3"),
        Constructed<CProtocolSesCon_Send>("#2180 #1 #9006 #10000", 9006, 10000),
        WireCase<CProtocolSesCon_Recv>(
            [](auto& r) {
                r.m_uiCommandPort = 9010;
                r.m_uiSessionId = 6;
            },
            "#2181 #0 #1 #9010 #6"),
        Constructed<CProtocolSesDisc_Send>("#2182 #1 #6", 6),
        WireCase<CProtocolSesDisc_Recv>([](auto& r) { r.m_uiValue = 8; }, "#2183 #0 #8"),
        WireCase<CProtoKeepAlive_Send>("#2184"),
        Failed<CProtoKeepAlive_Recv>("#2185 #-3"),
        Constructed<CSuspendKeepAlive_Send>("#2081 #500", 500),
        Failed<CSuspendKeepAlive_Recv>("#2082 #-3"),
        WireCase<CProtoUnrecognizedObject>("#2186"),
        WireCase<CTerminateVCIMain_Send>("#2055"),
        WireCase<CShutdownVCIIdent_Send>("#2038"),
        Failed<CShutdownVCIIdent_Recv>("#2039 #-3"),
        Constructed<CVCIEvent_Send>("#2045 #0x2001", 0x2001),
        Failed<CVCIEvent_Recv>("#2046 #-3"),
        WireCase<CGetTimestamp_Send>("#2068"),
        WireCase<CGetTimestamp_Recv>([](auto& r) { r.m_uiTimestamp = 123; }, "#2069 #0 #123"),
        WireCase<CFieldTests_Send>("#2089"),
        Failed<CFieldTests_Recv>("#2090 #-3"),
    });
}

TEST(VCIRecordsOnTheWire, VersionsAndFirmware)
{
    ExpectWireCases({
        Constructed<CVersionItem>("#2007" + FirmwareBytes, Firmware),
        WireCase<CVersionItem_Recv>([](auto& r) { r.m_item = Firmware; }, "#2093 #0" + FirmwareBytes),
        Constructed<CVersionList>("#2008 [2] #2007" + FirmwareBytes + "#2007 00*136",
                                  std::list<VCI_VERSION_ITEM>{Firmware, {}}),
        WireCase<CGetVersion_Recv>(
            [](auto& r) {
                r.m_lists[1].m_items = {Firmware};
                r.m_lists[2].m_items.resize(1);
                r.m_lists[3].m_items.resize(2);
            },
            "#2006 #0 #2008 [0] #2008 [1] #2007" + FirmwareBytes +
                "#2008 [1] #2007 00*136 #2008 [2] #2007 00*136 #2007 00*136"),
        WireCase<CBeginReprogramming_Send>("#2077"),
        Failed<CBeginReprogramming_Recv>("#2078 #-3"),
        Constructed<CFirmwareUpdate_Send>("#2023 [2] 'fw' [3] #258 01 02 FF", "fw", Payload, 3),
        Failed<CFirmwareUpdate_Recv>("#2024 #-3"),
        WireCase<CFirmwareUpdateStatus_Send>("#2079"),
        WireCase<CFirmwareUpdateStatus_Recv>(
            [](auto& r) {
                r.m_iRet = 5;
                r.m_uiStatus = 3;
            },
            "#2080 #5 #3"),
    });
}

TEST(VCIRecordsOnTheWire, DeviceAndConfiguration)
{
    ExpectWireCases({
        Constructed<CSetLED_Send>("#2009 #3 #2", VCI_LED_3, VCI_LED_ON),
        Failed<CSetLED_Recv>("#2010 #-3"),
        Constructed<CGetLED_Send>("#2011 #5", VCI_LED_5),
        WireCase<CGetLED_Recv>(
            [](auto& r) {
                r.m_eControl = VCI_LED_ON;
                r.m_bFlag = true;
            },
            "#2012 #0 #2 01"),
        Constructed<CSetAudio_Send>("#2013 #2 #440 #1", VCI_SPEAKER_EXTERNAL, 440, 1),
        Failed<CSetAudio_Recv>("#2014 #-3"),
        Constructed<CGetAudio_Send>("#2015 #1", VCI_SPEAKER_INTERNAL),
        WireCase<CGetAudio_Recv>(
            [](auto& r) {
                r.m_status = {440, {1, 2, 3, 4, 5}};
            },
            "#2016 #0 #440 #1 #2 #3 #4 #5"),
        Constructed<CConfigItem>("#2017 #5 'ab' 00*62", ConfigItems.front()),
        Constructed<CConfigList>(ConfigListBytes, ConfigItems),
        Constructed<CSetConfig_Send_DEP>("#2019" + ConfigListBytes, ConfigItems),
        Constructed<CGetConfig_Send>("#2021" + ConfigListBytes, ConfigItems),
        WireCase<CGetConfig_Recv>([](auto& r) { r.m_items = ConfigItems; }, "#2022 #0" + ConfigListBytes),
        Constructed<CGetA2D_Send>("#2027 #19", VCI_A2D_LAST),
        WireCase<CGetA2D_Recv>([](auto& r) { r.m_uiValue = 12000; }, "#2028 #0 #12000"),
        Constructed<CVPPControl_Send>("#2030 #2", VCI_VPP_OFF),
        Failed<CVPPControl_Recv>("#2031 #-3"),
        WireCase<CGetVPP_Send>("#2032"),
        WireCase<CGetVPP_Recv>([](auto& r) { r.m_eVpp = VCI_VPP_ON; }, "#2033 #0 #1"),
        WireCase<CGetWirelessInfo_Send>("#2071"),
        WireCase<CGetWirelessInfo_Recv>("#2072 #0 [0]"),
        WireCase<CGetWirelessInfo_Recv>(
            [](auto& r) {
                r.Allocate(2);
                std::strcpy(r.GetEntries()[0].szEssid, "net");
                std::strcpy(r.GetEntries()[1].szBitRate, "54");
            },
            "#2072 #0 [2] 00*32 'net' 00*253 00*256 '54' 00*30"),
        WireCase<CGetAccessPoint_Send>("#2073"),
        Failed<CGetAccessPoint_Recv>("#2074 #-3"),
        AccessPointCase(),
    });
}

TEST(VCIRecordsOnTheWire, Storage)
{
    ExpectWireCases({
        Constructed<CStoreHostInfo_Send>("#2083 [1] 'n' #1 [3] #258 01 02 FF", "n", VCI_HOST_INFO_SECONDARY, Payload,
                                         3),
        Constructed<CStoreHostInfo_Send>("#2083 [1] 'n' #0 [0] #0", "n"),
        WireCase<CStoreHostInfo_Recv>(
            [](auto& r) {
                r.m_iRet = -1;
                r.m_uiStoredSize = 3;
            },
            "#2084 #-1 #3"),
        Constructed<CRetrieveHostInfo_Send>("#2085 [1] 'n' #1", "n", VCI_HOST_INFO_SECONDARY),
        WireCase<CRetrieveHostInfo_Recv>(
            [](auto& r) {
                r.m_data = {Payload, 3};
            },
            "#2086 #0 [3] 01 02 FF"),
        Constructed<CDeleteHostInfo_Send>("#2087 [1] 'n' #1", "n", VCI_HOST_INFO_SECONDARY),
        Failed<CDeleteHostInfo_Recv>("#2088 #-3"),
        WireCase<CRetrieveHostInfoList_Send>("#2195"),
        WireCase<CRetrieveHostInfoList_Recv>(
            [](auto& r) {
                r.m_entries = {{VCI_HOST_INFO_SECONDARY, "a", 30}, {VCI_HOST_INFO_PRIMARY, "bc", 40}};
            },
            "#2196 #0 [2] #1 [1] 'a' #30 #0 [2] 'bc' #40"),
        Constructed<CGetLogFile_Send>("#2091 [2] 01 02", 2, Payload),
        WireCase<CGetLogFile_Recv>(
            [](auto& r) {
                r.m_data = {Payload, 3};
            },
            "#2092 #0 [3] 01 02 FF"),
        WireCase<CGetLogFile_Recv>("#2092 #0 [0]"),
    });
}

TEST(VCIRecords, TextsThatArriveWithoutTerminatorGetOne)
{
    CSessionConnect_Send connect;
    ASSERT_TRUE(Reads(connect, WireBytes("#2001 #0 [2] 'pc' [0] #0 #0 #0 #2018 [1] #2017 #5 41*64 #0")));
    EXPECT_EQ(connect.m_strLogServer, "pc");
    EXPECT_FALSE(connect.m_strSecondText);
    EXPECT_EQ(connect.m_configList.m_items.front().szValue, std::string(63, 'A'));

    CVersionItem_Recv version;
    ASSERT_TRUE(Reads(version, WireBytes("#2093 #0 41*136")));
    EXPECT_EQ(version.m_item.szName, std::string(127, 'A'));
}

TEST(VCIRecords, FormatWordZeroEndsTheRecord)
{
    CProtocolSesCon_Recv reply;
    reply.m_uiCommandPort = 7;
    ASSERT_TRUE(Reads(reply, WireBytes("#2181 #5 #0")));
    EXPECT_EQ(Written(reply), WireBytes("#2181 #5 #1 #7 #0"));
}

TEST(VCIRecords, ChecksumIsReadUncheckedAndWrittenAfresh)
{
    CFirmwareUpdate_Send update;
    ASSERT_TRUE(Reads(update, WireBytes("#2023 [0] [2] #999 01 02")));
    EXPECT_EQ(update.m_uiChecksum, 999U);
    for (int round = 0; round < 2; ++round)
        EXPECT_EQ(Written(update), WireBytes("#2023 [0] [2] #3 01 02"));
}

TEST(VCIRecords, SizeWithoutBytesIsNotWritten)
{
    CFirmwareUpdate_Send update("fw", nullptr, 3);
    EXPECT_TRUE(Written(update).empty());
}

TEST(VCIRecords, ListsAppendWhileConfigRequestsReplaceWholeOrNotAtAll)
{
    const std::string cutList = " #2018 [2] #2017 #9 00*64";

    CConfigList list(ConfigItems);
    EXPECT_FALSE(Reads(list, WireBytes(cutList)));
    EXPECT_EQ(list.m_items.size(), 3U);

    CGetConfig_Send request(ConfigItems);
    EXPECT_FALSE(Reads(request, WireBytes("#2021" + cutList)));
    EXPECT_EQ(Written(request), WireBytes("#2021" + ConfigListBytes));
    EXPECT_TRUE(Reads(request, WireBytes("#2021 #2018 [0]")));
    EXPECT_TRUE(request.m_items.empty());

    CGetVersion_Recv versions;
    EXPECT_FALSE(
        Reads(versions, WireBytes("#2006 #0 #2008 [0] #2008 [1] #2007" + FirmwareBytes + "#2009 [0] #2008 [0]")));
    EXPECT_EQ(versions.m_lists[1].m_items.size(), 1U);
}

TEST(VCIRecords, AccessPointResultsAreReadOnlyOnSuccessAndIntoAStructure)
{
    VCI_ACCESS_POINT_RESULTS results{};
    CGetAccessPoint_Recv failed(&results);
    EXPECT_TRUE(Reads(failed, WireBytes("#2074 #0x1234 41*896")));
    EXPECT_STREQ(results.szHardwareId, "");

    CGetAccessPoint_Recv withoutStructure;
    EXPECT_FALSE(Reads(withoutStructure, WireBytes("#2074 #0 00*896")));
}

TEST(VCIRecords, StoreReplyNamesTheStepThatFailed)
{
    testing::internal::CaptureStdout();
    for (const char* bytes : {"#2085", "#2084", "#2084 #0", "#2084 #0 #1"})
    {
        CStoreHostInfo_Recv reply;
        Reads(reply, WireBytes(bytes));
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "SH_R Error: Verifying serialization ID\n"
                                                      "SH_R Error: Serializing base class\n"
                                                      "SH_R Error: reading data size\n");
}
