#include "common/records/A2DRecords.h"
#include "common/records/AppRecords.h"
#include "common/records/ConfigRecords.h"
#include "common/records/ControlRecords.h"
#include "common/records/IdentRecords.h"
#include "common/records/ReproRecords.h"
#include "common/records/SessionRecords.h"
#include "common/records/WifiRecords.h"
#include "tests/support/RecordRows.h"
#include "tests/support/WireCase.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

/// A record with its pin list beside it.
template <typename Record>
struct CWithPinList : Record
{
    CWithPinList() : Record(&m_list) {}

    void Fill() { m_list = {2, m_items}; }

    QUV_RT_PIN_VOLTAGE_LIST m_list{};
    QUV_RT_PIN_VOLTAGE_ITEM m_items[2] = {{16, -12, 7}, {4, 13, 8}};
};

TEST(ServiceRecords, ControlRecordsMatchTheirBytes)
{
    ExpectWireCases({
        Constructed<CShutdown_Send>("F8 07 00 00 01", true),
        Failed<CShutdown_Recv>("#2041 #-3"),
        WireCase<CGetServiceVersion_Send>("#2187"),
        WireCase<CGetServiceVersion_Recv>(
            [](auto& r) {
                r.m_version = {"fw", 5, 6};
            },
            "#2188 #0 'fw' 00*126 #5 #6"),
        WireCase<CVCIKeepAlive_Send>("#2052"),
        Failed<CVCIKeepAlive_Recv>("#2053 #-3"),
        WireCase<CVCIUnrecognizedObject>("#2054"),
    });
}

TEST(ServiceRecords, SessionRecordsMatchTheirBytes)
{
    const auto start = [](CSessionStart_Send& r) {
        r.m_strClientName = "no-name";
        r.m_bNoKeepAlive = true;
        r.m_strConnectTime = "12";
        r.m_uiUniqueId = 5;
        r.m_uiUpstreamPort = 6;
        r.m_uiClientType = 2;
    };
    const auto started = [](CSessionStart_Recv& r) {
        r.m_uiSessionId = 5;
        r.m_uiSessionPort = 6;
        r.m_texts = {"a", "b", "c", "d"};
    };
    const auto tests = [](CTransportTests_Send& r) {
        r.m_uiSessionId = 5;
        r.m_uiTestMask = 6;
        r.AddOption(CTransportOption(3, 1));
        r.AddOption(CTransportOption(2, 20));
        r.AddOption(CTransportOption(3, 30));
    };
    ExpectWireCases({
        WireCase<CSessionStart_Send>(start, "#2100 #4 [7] 'no-name' #1 [2] '12' #5 #6 #2"),
        WireCase<CSessionStart_Recv>(started, "#2101 #0 #4 #5 #6 [1] 'a' [1] 'b' [1] 'c' [1] 'd'"),
        Constructed<CSessionStop_Send>("#2102 #1 #5 #6", 5, 6),
        Failed<CSessionStop_Recv>("#2103 #-3 #1"),
        Constructed<CSessionKeepAlive_Send>("#2104 #1 #5", 5),
        Failed<CSessionKeepAlive_Recv>("#2105 #-3 #1"),
        WireCase<CGetActiveSessions_Send>("#2106 #1"),
        Constructed<CSetLogging_Send>("#2227 #1 #5", 5),
        Failed<CSetLogging_Recv>("#2228 #-3 #1"),
        WireCase<CGetLogging_Send>("#2229 #1"),
        WireCase<CGetLogging_Recv>([](auto& r) { r.m_uiLoggingMask = 5; }, "#2230 #0 #1 #5"),
        Constructed<CVciEvent_Send>("#2220 #1 #5 #6", 5, 6),
        Failed<CVciEvent_Recv>("#2221 #-3 #1"),
        WireCase<CTransportTests_Send>(tests, "#2208 #1 #5 #6 [2] #2210 #1 #2 #20 #2210 #1 #3 #30"),
        WireCase<CTransportTests_Recv>([](auto& r) { r.m_options[5] = CTransportOption(5, 6); },
                                       "#2209 #0 #1 [1] #2210 #1 #5 #6"),
        Constructed<CEnableTransportLogging_Send>("#2213 #1 01 #5", true, 5),
        Failed<CEnableTransportLogging_Recv>("#2214 #-3 #1"),
    });
}

TEST(ServiceRecords, A2DRecordsMatchTheirBytes)
{
    const auto samples = [](CA2DStreamingValue_Send& r) { r.m_samples = {{5, -6}, {7, 8}}; };
    const auto pins = [](auto& r) { r.Fill(); };
    ExpectWireCases({
        Constructed<CReadA2D_Send>("#2255 #5", 5),
        WireCase<CReadA2D_Recv>([](auto& r) { r.m_uiValue = 5; }, "#2256 #0 #5"),
        Constructed<CConfigureA2DStreaming_Send>("#2261 #5 #6 #7 #8", 5, 6, 7, 8),
        Failed<CConfigureA2DStreaming_Recv>("#2262 #-3"),
        WireCase<CA2DStreamingValue_Send>(samples, "#2263 [2] #5 #-6 #7 #8"),
        Failed<CA2DStreamingValue_Recv>("#2264 #-3"),
        WireCase<CWithPinList<CGetA2dPinVoltages_Send>>(pins, "#2259 [2] #16 #4"),
        WireCase<CWithPinList<CGetA2dPinVoltages_Recv>>(pins, "#2260 #0 [2] #7 #-12 #8 #13"),
    });
}

TEST(ServiceRecords, ConfigurationRecordsMatchTheirBytes)
{
    CConfig config;
    config.AddConfig(16, CArgList());
    CIo io;
    io.AddIo(2);
    const std::string emptyList = "#2123 #0 #1 [0] [0] ";
    const std::string ioBytes = " #2141 #0 #1 [1] #2 " + emptyList;
    const std::string itemBytes = " #2197 #2 [1] 'n' #2 #0 #1 #0 00";

    const auto withIo = [&io](auto& r) { r.m_io = io; };
    const auto withItem = [](auto& r) { r.m_item = CHostInfoItem("n", 0, nullptr); };
    const auto results = [](CGetSelfTestResults_Recv& r) {
        r.m_results = {0xAA, 0xBB};
        r.m_iStatus = -5;
    };
    ExpectWireCases({
        Constructed<CGetConfigNEW_Send>("#2021 #1 #16", 16),
        Constructed<CSetConfig_Send>("#2019 #1 #2018 #0 #1 [1] #16 " + emptyList + "01 #5", &config, true, 5),
        Failed<CSetConfig_Recv>("#2020 #-3"),
        WireCase<CGetIo_Send>(withIo, "#2139 #1" + ioBytes),
        WireCase<CGetIo_Recv>(withIo, "#2194 #0 #1" + ioBytes),
        Constructed<CSetIo_Send>("#2142 #1" + ioBytes + "#5", &io, 5),
        Failed<CSetIo_Recv>("#2140 #-3 #1"),
        WireCase<CGetHostInfoStats_Send>("#2223 #1"),
        WireCase<CGetHostInfoStats_Recv>([](auto& r) { r.m_stats = CHostInfoStats(5, 6, 7, 8); },
                                         "#2224 #0 #1 #2222 #1 #5 #6 #7 #8"),
        WireCase<CStoreHostInfoItem_Send>(withItem, "#2205 #1" + itemBytes),
        Failed<CStoreHostInfoItem_Recv>("#2206 #-3 #1"),
        WireCase<CDeleteHostInfoItem_Send>(withItem, "#2203 #1" + itemBytes),
        Failed<CDeleteHostInfoItem_Recv>("#2204 #-3 #1"),
        WireCase<CGetHostInfoItem_Send>(withItem, "#2201 #1" + itemBytes),
        WireCase<CGetHostInfoItem_Recv>(withItem, "#2202 #0 #1" + itemBytes),
        Constructed<CGetHostInfoList_Send>("#2199 #2 [1] 'l'", "l"),
        WireCase<CGetHostInfoList_Recv>([](auto& r) { r.m_list = CHostInfoList("l"); },
                                        "#2200 #0 #1 #2198 #2 [0] [1] 'l'"),
        WireCase<CGetVersionList_Send>("#2231 #1"),
        WireCase<CGetVersionList_Recv>("#2232 #0 #1 " + emptyList),
        Constructed<CStartSelfTest_Send>("#2190 #1 #5", 5),
        Failed<CStartSelfTest_Recv>("#2191 #-3 #1"),
        WireCase<CGetSelfTestResults_Send>("#2192 #1"),
        WireCase<CGetSelfTestResults_Recv>(results, "#2193 #0 #1 [2] AA BB #-5"),
        WireCase<CGetSelfTestResults_Recv>("#2193 #0 #1 [0] #0"),
    });
}

TEST(ServiceRecords, ApplicationRecordsMatchTheirBytes)
{
    const std::string args = "#2123 #0 #1 [1] 'a' [0]";
    const auto control = [](CControlApplication_Send& r) {
        r.m_uiAppHandle = 5;
        r.m_args = CArgList("a");
        r.m_uiSessionId = 6;
    };
    const auto apps = [](CGetValidApps_Recv& r) {
        r.m_apps.resize(2);
        std::memset(&r.m_apps[1], 0xAB, sizeof(VCI_APP_ITEM));
    };
    ExpectWireCases({
        WireCase<CControlApplication_Send>(control, "#2096 #2 #5 " + args + " #6"),
        WireCase<CControlApplication_Recv>([](auto& r) { r.m_args = CArgList("a"); }, "#2097 #0 #2 " + args),
        WireCase<CGetApplications_Send>("#2094 #1"),
        WireCase<CGetActiveApps_Send>("#2098 #1"),
        WireCase<CGetAppComps_Send>("#2156 #1"),
        WireCase<CGetSysComps_Send>("#2189 #1"),
        WireCase<CGetValidApps_Send>("#2249"),
        WireCase<CGetValidApps_Recv>(apps, "#2250 #0 [2] 00*148 AB*148"),
        Constructed<CControlApp_Send>("#2251 #5 #6", 5, 6),
        Failed<CControlApp_Recv>("#2252 #-3"),
    });
}

TEST(ServiceRecords, ReprogrammingRecordsMatchTheirBytes)
{
    const auto checked = [](CCheckReproItem_Recv& r) {
        r.m_uiStatus = 5;
        r.m_strError = "bad";
    };
    ExpectWireCases({
        Constructed<CReproStart_Send>("#2077 #4 #5 #6 #7 01", 5, 6, 7, true),
        Failed<CReproStart_Recv>("#2078 #-3 #1"),
        Constructed<CReproEnd_Send>("#2133 #2 #5 #6", 5, 6),
        Failed<CReproEnd_Recv>("#2134 #-3 #1"),
        WireCase<CReproData_Recv>([](auto& r) { r.m_uiStatus = 5; }, "#2024 #0 #1 #5"),
        Constructed<CCheckReproItem_Send>("#2137 #1 #5 #6", 5, 6),
        WireCase<CCheckReproItem_Recv>(checked, "#2138 #0 #1 #5 [3] 'bad'"),
        Constructed<CUninstallApp_Send>("#2225 #1 [3] 'app' #5", "app", 5),
        Failed<CUninstallApp_Recv>("#2226 #-3 #1"),
        Failed<CWriteReproVersion_Recv>("#2144 #-3 #1"),
    });
}

TEST(ServiceRecords, IdentificationRecordsMatchTheirBytes)
{
    const auto connect = [](CIdentConnect_Send& r) {
        r.m_uiValueA = 5;
        r.m_strText = "t";
        r.m_uiValueB = 6;
    };
    const auto bluetooth = [](CBluetoothReq_Send& r) {
        r.m_uiValueA = 5;
        r.m_uiValueB = 6;
        r.m_uiValueC = 7;
    };
    ExpectWireCases({
        WireCase<CIdentConnect_Send>(connect, "#2034 #3 #5 [1] 't' #6"),
        WireCase<CIdentDisconnect_Send>("#2043 #1"),
        Failed<CIdentDisconnect_Recv>("#2044 #-3"),
        Constructed<CIdentError_Send>("#2247 #1 #5", 5),
        Failed<CIdentError_Recv>("#2248 #-3"),
        Failed<CIdentEvent_Recv>("#2076 #-3"),
        Constructed<CEnableIdent_Send>("#2167 #1 01", true),
        Failed<CEnableIdent_Recv>("#2168 #-3 #1"),
        WireCase<CNotifyIdent_Send>("#2165 #1"),
        Failed<CNotifyIdent_Recv>("#2166 #-3 #1"),
        WireCase<CGetIFList_Send>("#2128 #1"),
        WireCase<CBluetoothReq_Send>(bluetooth, "#2145 #1 #5 #6 #7"),
        Failed<CBluetoothReq_Recv>("#2146 #-3"),
    });
}

TEST(ServiceRecords, WifiRecordsMatchTheirBytes)
{
    const auto credentials = [](CWifiCredentials_Send& r) {
        r.m_uiFirst = 5;
        r.m_uiSecond = 6;
        r.m_texts = {"a", "b", "c", "d"};
    };
    const auto adapter = [](CWifiAdapterInfo_Recv& r) {
        std::memset(&r.m_adapters.emplace_back(), 0xAB, sizeof(QUV_RT_ADAPT_INFO_ITEM));
        r.m_bFlag1 = true;
    };
    ExpectWireCases({
        Constructed<CWifiConnect_Send>("#2233 #1 #5 #6", 5, 6),
        WireCase<CWifiConnect_Recv>([](auto& r) { r.m_strConnection = "c"; }, "#2234 #0 #2 [1] 'c'"),
        Constructed<CWifiDisconnect_Send>("#2235 #1 #5 #6", 5, 6),
        Failed<CWifiDisconnect_Recv>("#2236 #-3 #1"),
        WireCase<CWifiCredentials_Send>(credentials, "#2257 #1 #5 #6 [1] 'a' [1] 'b' [1] 'c' [1] 'd'"),
        Failed<CWifiCredentials_Recv>("#2258 #-3 #1"),
        Constructed<CWifiEnable_Send>("#2239 #2 01 #5", true, 5),
        Failed<CWifiEnable_Recv>("#2240 #-3 #1"),
        Constructed<CWifiEnableManualScan_Send>("#2245 #1 01 #5", true, 5),
        Failed<CWifiEnableManualScan_Recv>("#2246 #-3 #1"),
        WireCase<CWifiAdapterInfo_Send>("#2241 #1"),
        WireCase<CWifiAdapterInfo_Recv>(adapter, "#2242 #0 #2 [1] AB*268 01 00 00"),
        WireCase<CWifiAdapterInfo_Recv>([](auto& r) { r.m_bFlag2 = true; }, "#2242 #0 #2 [0] 00 01 00"),
        WireCase<CWifiAdapterIfInfo_Send>("#2243 #1"),
        WireCase<CWifiAdapterIfInfo_Recv>([](auto& r) { r.m_interface.m_eIF = VCI_IF_WIRELESS; },
                                          "#2244 #0 #1 #2119 #1 [0] [0] [0] [0] #4 [0] #0 #0 #0"),
    });
}

TEST(ServiceRecords, OlderFormatsEndEarly)
{
    ExpectReadWhole<CSessionStart_Send>(
        {"#2100 #0", "#2100 #1 [0] #0 [0]", "#2100 #2 [0] #0 [0] #5", "#2100 #3 [0] #0 [0] #5 #6"});
    ExpectReadWhole<CSessionStart_Recv>({"#2101 #-3 #0", "#2101 #0 #1 #5", "#2101 #0 #2 #5 #6", "#2101 #0 #3 #5 #6"});
    ExpectReadWhole<CSetConfig_Send>({"#2019 #0"});
    ExpectReadWhole<CGetHostInfoList_Send>({"#2199 #1"});
    ExpectReadWhole<CControlApplication_Send>({"#2096 #0", "#2096 #1 #5 #2123 #0 #0"});
    ExpectReadWhole<CControlApplication_Recv>({"#2097 #0 #1"});
    ExpectReadWhole<CReproStart_Send>({"#2077 #0", "#2077 #1 #5", "#2077 #2 #5 #6", "#2077 #3 #5 #6 #7"});
    ExpectReadWhole<CReproEnd_Send>({"#2133 #0", "#2133 #1 #5"});
    ExpectReadWhole<CCheckReproItem_Recv>({"#2138 #-3 #0"});
    ExpectReadWhole<CIdentConnect_Send>({"#2034 #0", "#2034 #1 #5 [0]", "#2034 #2 #5 [0]"});
    ExpectReadWhole<CWifiConnect_Recv>({"#2234 #0 #1"});
    ExpectReadWhole<CWifiEnable_Send>({"#2239 #1"});
    ExpectReadWhole<CWifiAdapterInfo_Recv>({"#2242 #0 #0", "#2242 #0 #1 [0] 01 01"});
}

TEST(ServiceRecords, RecordsThatPointAtNothingFail)
{
    CSetConfig_Send setConfig;
    CSetIo_Send setIo;
    CGetA2dPinVoltages_Recv withoutList;
    QUV_RT_PIN_VOLTAGE_LIST noItems{2, nullptr};
    CGetA2dPinVoltages_Send withoutItems(&noItems);

    EXPECT_TRUE(Written(setConfig).empty());
    EXPECT_TRUE(Written(setIo).empty());
    EXPECT_TRUE(Written(withoutItems).empty());
    EXPECT_FALSE(Reads(withoutList, WireBytes("#2260 #0 [0]")));
}

TEST(ServiceRecords, PinVoltagesAreReadIntoTheRecordsOwnItems)
{
    CWithPinList<CGetA2dPinVoltages_Recv> reply;
    reply.Fill();

    ASSERT_TRUE(Reads(reply, WireBytes("#2260 #0 [0]")));
    EXPECT_EQ(reply.m_list.uiCount, 2U);

    ASSERT_TRUE(Reads(reply, WireBytes("#2260 #0 [3] #1 #2 #3 #4 #5 #-6")));
    ASSERT_EQ(reply.m_list.uiCount, 3U);
    EXPECT_EQ(reply.m_list.pItems[0].uiPin, 0U);
    EXPECT_EQ(reply.m_list.pItems[2].iVoltage, -6);
    EXPECT_EQ(reply.m_items[0].iVoltage, -12);
}

TEST(ServiceRecords, ServiceVersionNameIsTerminated)
{
    CGetServiceVersion_Recv reply;
    ASSERT_TRUE(Reads(reply, WireBytes("#2188 #0 41*136")));
    EXPECT_EQ(reply.m_version.szName, std::string(127, 'A'));
}

} // namespace
