// Every operation of the clients against the stand-in, in the clear and enciphered.
#include "common/records/AppRecords.h"
#include "common/records/CompList.h"
#include "common/records/ConfigRecords.h"
#include "common/records/ControlRecords.h"
#include "common/records/IFList.h"
#include "common/records/LogFileRecords.h"
#include "common/records/ReproRecords.h"
#include "common/records/SessionList.h"
#include "common/records/SessionRecords.h"
#include "common/services/ConnectionStats.h"
#include "common/services/Repro.h"
#include "tests/common/services/ServiceFixture.h"
#include "tests/support/DeviceRoot.h"
#include "tests/support/Resources.h"
#include "tests/support/Waiting.h"

#include <cstring>
#include <numeric>
#include <set>

using standin::Bytes;
using standin::Fault;
using testing::ElementsAre;

namespace
{

class ServiceOperations : public CServiceFixture, public testing::WithParamInterface<bool>
{
protected:
    ServiceOperations() { Address(client, GetParam()); }

    void TearDown() override
    {
        const std::set<UNUM32> alwaysClear{CSerialize::SID_READ_A2D_SEND, CSerialize::SID_GET_A2D_PIN_VOLTAGE_SEND,
                                           CSerialize::SID_CONFIGURE_A2D_STREAMING_SEND};
        for (const standin::Request& request : device.traffic.Requests())
            EXPECT_EQ(request.enciphered, GetParam() && alwaysClear.count(request.id) == 0) << request.id;
    }

    /// The fields of the latest such request, as far as they are words.
    std::vector<UNUM32> Words(UNUM32 id, std::size_t count) const
    {
        const Bytes bytes = device.traffic.Requests(id).back().bytes;
        std::vector<UNUM32> words(std::min(count, bytes.size() / 4 - 1));
        std::memcpy(words.data(), bytes.data() + 4, words.size() * 4);
        return words;
    }
};

INSTANTIATE_TEST_SUITE_P(, ServiceOperations, testing::Bool(),
                         [](const auto& row) { return row.param ? "Enciphered" : "Clear"; });

TEST_P(ServiceOperations, ConfigurationIsSetAndReadBack)
{
    CArgList wifi("cfg-wifi");
    wifi.SetNameValue("SSID", "pit lane");
    CConfig config;
    config.AddConfig(2, wifi);
    ASSERT_EQ(client.SetConfig(41, config, true), 0);
    const auto sent = device.traffic.Last<CSetConfig_Send>();
    EXPECT_EQ(sent.m_uiSessionId, 41U);
    EXPECT_TRUE(sent.m_bOption);

    // Into the same record, which could not read group 2 again unless it were emptied.
    ASSERT_EQ(client.GetConfig(0x12, config), 0);
    EXPECT_EQ(config.GetGroups().size(), 2U);
    EXPECT_EQ(ValueOf(config.GetConfig(2), "SSID"), "pit lane");

    ASSERT_EQ(client.GetConfig(0x10, wifi), 0);
    EXPECT_EQ(ValueOf(wifi, "ModuleType"), "3");
    EXPECT_EQ(client.GetConfig(0x40, wifi), -1);
    EXPECT_EQ(wifi.GetNumberOfArgs(), 0U);

    ASSERT_EQ(client.GetVersionList(wifi), 0);
    EXPECT_EQ(ValueOf(wifi, "VER_NAME_0"), "Kernel");

    CGetSelfTestResults_Recv results;
    ASSERT_EQ(client.RunSelfTest(42, results), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(results.m_results.data()), "self test passed");
    EXPECT_THAT(Words(CSerialize::SID_START_SELF_TEST_SEND, 2), ElementsAre(1, 42));
}

TEST_P(ServiceOperations, IoIsSetAndReadBackButOnlyOnSuccess)
{
    CArgList leds;
    leds.SetNameValue("led-3", "led-on");
    CIo io;
    io.AddIo(2, leds);
    ASSERT_EQ(client.SetIo(41, io, 0), 0);
    EXPECT_EQ(device.traffic.Last<CSetIo_Send>().m_uiSessionId, 41U);

    device.traffic.Script(CSerialize::SID_GET_IO_SEND, Fault::Result(7));
    EXPECT_EQ(client.GetIo(io), 7);
    EXPECT_EQ(io.GetIo(2).GetNumberOfArgs(), 1U);

    io.AddIo(2);
    ASSERT_EQ(client.GetIo(io), 0);
    EXPECT_EQ(ValueOf(io.GetIo(2), "led-3"), "led-on");
    EXPECT_EQ(ValueOf(io.GetIo(2), "led-4"), "led-off");
}

TEST_P(ServiceOperations, HostInformationIsStoredListedReadAndDeleted)
{
    Bytes large(0x200001);
    std::iota(large.begin(), large.end(), 0);
    CHostInfoItem first(VCI_HOST_INFO_SECONDARY, "map", large.size(), large.data());
    CHostInfoItem appended(VCI_HOST_INFO_SECONDARY, "map", 2, large.data() + 7, 2);
    ASSERT_EQ(client.StoreHostInfoItem(first), 0);
    ASSERT_EQ(client.StoreHostInfoItem(appended), 0);
    large.insert(large.end(), {7, 8});

    CHostInfoList list("map");
    ASSERT_EQ(client.GetHostInfoList(list), 0);
    ASSERT_EQ(list.m_entries.size(), 1U);
    EXPECT_EQ(list.m_entries.front().uiSize, large.size());
    EXPECT_EQ(device.traffic.Last<CGetHostInfoList_Send>().m_strListName, "map");

    CHostInfoItem whole("map", 0x300000, nullptr);
    ASSERT_EQ(client.GetHostInfoItem(whole), 0);
    EXPECT_TRUE(Bytes(whole.GetData(), whole.GetData() + whole.GetSize()) == large);

    CHostInfoItem tail(VCI_HOST_INFO_SECONDARY, "map", 100, nullptr);
    tail.m_uiOffset = large.size() - 2;
    tail.SetDataOmitted(true);
    ASSERT_EQ(client.GetHostInfoItem(tail), 0);
    EXPECT_THAT(Bytes(tail.GetData(), tail.GetData() + tail.GetSize()), ElementsAre(7, 8));

    device.configuration.SetHostInfoStats({1, 2, 3, 4});
    CHostInfoStats stats;
    ASSERT_EQ(client.GetAvailableClientSpace(stats), 0);
    EXPECT_THAT(stats.m_values, ElementsAre(1, 2, 3, 4));

    EXPECT_EQ(client.DeleteHostInfoItem(tail), 0);
    EXPECT_FALSE(device.configuration.GetHostInfo(VCI_HOST_INFO_SECONDARY, "map"));
}

TEST_P(ServiceOperations, ApplicationsAreListedAndControlled)
{
    CAppList apps;
    unsigned int handle = 0;
    ASSERT_EQ(client.GetApplications(apps, 2), 0);
    ASSERT_EQ(apps.GetAppHandle("PDU", handle), 0);

    CArgList args;
    args.SetNameValue("COMMAND", "START");
    device.traffic.Script(CSerialize::SID_CONTROL_APPLICATION_SEND, Fault::Result(0x5000C006));
    EXPECT_EQ(client.ControlApplication(41, handle, args), 0x5000C006);
    EXPECT_FALSE(device.application.IsRunning("PDU"));
    ASSERT_EQ(client.ControlApplication(41, handle, args), 0);
    EXPECT_TRUE(device.application.IsRunning("PDU"));
    EXPECT_EQ(device.traffic.Last<CControlApplication_Send>().m_uiSessionId, 41U);
    EXPECT_EQ(args.GetNumberOfArgs(), 0U);

    CCompList comps;
    ASSERT_EQ(client.GetSystemComps(comps, 2), 0);
    EXPECT_EQ(comps.GetVersion(0).m_strName, "kernel");
    ASSERT_EQ(client.GetAppComps(comps, 2), 0);
    EXPECT_EQ(comps.GetVersion(0).m_strName, "protocol-drivers");

    ASSERT_EQ(client.VCIControlApp(5, 6), 0);
    EXPECT_THAT(Words(CSerialize::SID_CONTROL_APP_SEND, 2), ElementsAre(5, 6));
}

TEST_P(ServiceOperations, ValidAppsFillOnlyABufferThatFits)
{
    device.application.SetValidApps({{"one"}, {"two"}, {"three"}});
    constexpr unsigned int Needed = sizeof(void*) == 4 ? 452 : 460;
    Bytes buffer(Needed, 0xEE);
    auto* const list = reinterpret_cast<VCI_APP_LIST*>(buffer.data());

    unsigned int size = 0;
    EXPECT_EQ(client.VCIGetValidApps(size, nullptr), 0x10000009);
    ASSERT_EQ(size, Needed);
    EXPECT_EQ(client.VCIGetValidApps(size, nullptr), 0x10000004);
    EXPECT_EQ(client.VCIGetValidApps(--size, list), 0x10000009);
    EXPECT_THAT(buffer, testing::Each(0xEE));

    ASSERT_EQ(client.VCIGetValidApps(size, list), 0);
    ASSERT_EQ(list->uiCount, 3U);
    EXPECT_STREQ(reinterpret_cast<const char*>(list->pItems[2].data), "three");
}

TEST_P(ServiceOperations, IdentificationAndServiceControl)
{
    EXPECT_EQ(client.NotifyIdent(), 0);
    EXPECT_EQ(client.EnableIdent(false), 0);
    EXPECT_FALSE(device.identification.IsEnabled());

    CIFList interfaces;
    interfaces.AddIF("10.0.0.1", "255.0.0.0", "", VCI_IF_ETHERNET, "", "");
    ASSERT_EQ(client.GetIFList(nullptr, nullptr, interfaces), 0);
    EXPECT_EQ(interfaces.GetNumberOfIFs(), 1U);
    EXPECT_TRUE(interfaces.CheckAddr("127.0.0.1"));

    CPlatformServiceClient& part = static_cast<CCfgServiceClient&>(client);
    VCI_VERSION_ITEM version{};
    EXPECT_EQ(part.GetServiceVersion(version), -1);
    ASSERT_EQ(part.Initialize(9003, false), 0);
    EXPECT_EQ(part.Initialize(9003, false), -1);
    EXPECT_EQ(part.ShutdownService(nullptr, nullptr, 9000), -1);
    EXPECT_EQ(part.GetServiceVersion(version), 0);
    EXPECT_STREQ(version.szName, "reprogramming");
    EXPECT_EQ(part.Uninitialize(), 0);
    EXPECT_EQ(part.Uninitialize(), -1);

    EXPECT_EQ(part.ShutdownService("unused", "unused", 9000), 0);
    EXPECT_EQ(device.traffic.Requests(CSerialize::SID_SHUTDOWN_SEND).at(0).port, 9000);
    EXPECT_FALSE(device.traffic.Last<CShutdown_Send>().m_bFlag);
}

TEST_P(ServiceOperations, ReprogrammingSendsItsArgumentsInTheServicesOrder)
{
    // The device has an SD card; one of the two runs may reprogram without it.
    WriteDeviceFile("/etc/vci/config/product-config.ini",
                    GetParam() ? "[SYSTEM]\nallow_repro_with_no_or_corrupt_sd = true\n" : "");

    ASSERT_EQ(client.StartReproProcess(11, 12, 0, 14), 0);
    EXPECT_THAT(Words(CSerialize::SID_BEGIN_REPROGRAMMING_SEND, 4), ElementsAre(4, 12, 14, 11));
    EXPECT_EQ(device.traffic.Last<CReproStart_Send>().m_bSdCardRequired, !GetParam());
    device.traffic.Script(CSerialize::SID_BEGIN_REPROGRAMMING_SEND, Fault::Result(9));
    EXPECT_EQ(client.StartReproProcess(99, 0, 0, 0), 9);

    CRepro job("tool", "application", "", 0, 0);
    const UNUM8 contents[] = {1, 2, 3};
    job.AddBinaryFile(contents, sizeof contents, "tool.bin");
    unsigned int status = 0;
    ASSERT_EQ(client.ReproItem(5, job, status), 0);
    EXPECT_EQ(status, REPRO_STATUS_RUNNING);

    std::string text;
    ASSERT_EQ(client.CReproServiceClient::CheckReproItem(41, 5, status, text), 0);
    EXPECT_EQ(status, REPRO_STATUS_COMPLETE);
    ASSERT_EQ(client.CReproServiceClient::CheckReproItem(41, 6, status, text), 0);
    EXPECT_EQ(text, "no such item");

    CAppVersion version("q", "tool", "1.2", "20240101");
    ASSERT_EQ(client.WriteVersion(0, version, 0), 0);
    EXPECT_EQ(device.traffic.Last<CAppVersion>().m_strVersion, "1.2");

    std::string name = "tool";
    ASSERT_EQ(client.UninstallApp(8, name, 0), 0);
    EXPECT_EQ(device.traffic.Last<CUninstallApp_Send>().m_strApplication, "tool");
    EXPECT_EQ(device.traffic.Last<CUninstallApp_Send>().m_uiParam, 8U);

    ASSERT_EQ(client.EndReproProcess(21, 22000), 0);
    EXPECT_THAT(Words(CSerialize::SID_END_REPROGRAMMING_SEND, 3), ElementsAre(2, 21, 11));
}

TEST_P(ServiceOperations, SessionRequestsTakeTheirOwnConnectionOrTheServices)
{
    const unsigned int id = Open();
    const auto portOf = [this](UNUM32 request) { return device.traffic.Requests(request).back().port; };

    CSessionList sessions;
    ASSERT_EQ(client.GetActiveSessions(sessions), 0);
    EXPECT_STREQ(sessions.GetConnectIF(id), "Local");

    unsigned int mask = 0;
    EXPECT_EQ(client.SetLogging(id, 0x15), 0);
    EXPECT_EQ(client.GetLogging(id, &mask), 0);
    EXPECT_EQ(mask, 0x15U);
    EXPECT_EQ(client.GetLogging(id, nullptr), -1);

    CLogFiles_Recv files;
    files.m_files["stale"];
    ASSERT_EQ(client.GetLogFiles(id, 1, files), 0);
    EXPECT_THAT(files.m_files, ElementsAre(testing::Key("session.log")));

    CConfig config;
    config.AddConfig(0x20, CArgList());
    ASSERT_EQ(client.GetConfigVs(id, 0x20, config), 0);
    EXPECT_EQ(ValueOf(config.GetConfig(0x20), "conn-pendant-status"), "conn-pendant-present");
    EXPECT_GT(portOf(CSerialize::SID_GET_CONFIG_SEND), 9099);

    CGetSelfTestResults_Recv results;
    EXPECT_EQ(client.RunSelfTestVs(id, results), 0);
    EXPECT_THAT(Words(CSerialize::SID_START_SELF_TEST_SEND, 2), ElementsAre(1, id));

    CReadA2D_Send read(4);
    CReadA2D_Recv value;
    EXPECT_EQ(client.GetA2D(id, read, value), 0);
    EXPECT_EQ(value.m_uiValue, 4000U);

    CConfigureA2DStreaming_Send stream(1, 2, 3, 4);
    CConfigureA2DStreaming_Recv streaming;
    EXPECT_EQ(client.ConfigureA2DStreaming(id, stream, streaming), 0);

    device.session.SetVoltage(16, -12);
    QUV_RT_PIN_VOLTAGE_ITEM pin{16, 0, 0};
    QUV_RT_PIN_VOLTAGE_LIST asked{1, &pin};
    QUV_RT_PIN_VOLTAGE_LIST answered{};
    CGetA2dPinVoltages_Send pins(&asked);
    CGetA2dPinVoltages_Recv voltages(&answered);
    ASSERT_EQ(client.GetDlcPinVoltages(id, pins, voltages), 0);
    EXPECT_EQ(answered.pItems[0].iVoltage, -12);

    unsigned int status = 0;
    std::string text;
    EXPECT_EQ(client.CheckReproItemVs(id, 6, status, text), 0);
    EXPECT_EQ(text, "no such item");
    EXPECT_EQ(client.CheckReproItemVs(id + 1, 6, status, text), -1);
    EXPECT_EQ(status, 0U);
    EXPECT_EQ(text, "");

    ASSERT_TRUE(device.traffic.WaitFor(CSerialize::SID_SESSION_KEEP_ALIVE_SEND));
    EXPECT_EQ(client.DeleteConnection(id, 3, 0), 0);
    EXPECT_THAT(Words(CSerialize::SID_SESSION_STOP_SEND, 3), ElementsAre(1, id, 3));
}

TEST_P(ServiceOperations, TransportTestsMeasureBothWaysAndEndWithTheSession)
{
    const CResourceCheck resources;
    const unsigned int id = Open();
    EXPECT_EQ(client.TestConnection(id, 0, CIFTypes::TCP_SOCKET, 0), -1);

    ASSERT_EQ(client.TestConnection(id, 3, CIFTypes::TCP_SOCKET, 1000), 0);
    CConnectionStats stats;
    EXPECT_TRUE(WaitUntil([&] {
        return client.GetConnectionStats(id, stats) == 0 && stats.GetTotalBytes(1) >= 2000 &&
               stats.GetTotalBytes(2) == 1028;
    }));
    unsigned int count = 0;
    stTransportBuckets_t* buckets = nullptr;
    stats.GetTransportBuckets(2, count, buckets);
    ASSERT_EQ(count, 11U);
    EXPECT_STREQ(buckets[10].szLabel, "3.0 S");
    EXPECT_EQ(stats.GetTotalBytes(0) + stats.GetTotalBytes(3), 0U);

    EXPECT_EQ(client.TestConnection(id, 0, CIFTypes::TCP_SOCKET, 0), 0);
    EXPECT_EQ(device.traffic.Last<CTransportTests_Send>().m_uiTestMask, 0U);

    ASSERT_EQ(client.TestConnection(id, 3, CIFTypes::TCP_SOCKET, 1000), 0);
    EXPECT_EQ(client.DeleteConnection(id, 0, 0), 0);
    EXPECT_TRUE(resources.NothingLeft());
}

} // namespace
