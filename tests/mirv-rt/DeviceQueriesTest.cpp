#include "common/core/ProductConfig.h"
#include "common/core/ServiceUtilities.h"
#include "common/records/A2DRecords.h"
#include "common/records/AppList.h"
#include "tests/mirv-rt/DeviceFixture.h"
#include "tests/support/DeviceRoot.h"

#include <future>

using standin::Fault;
using testing::ElementsAre;
namespace ConfigGroup = standin::ConfigGroup;
namespace IoGroup = standin::IoGroup;

namespace
{

using DeviceQueries = CConnectedDevice;

/// The result, and the seven fields.
using ApState = std::pair<int, Numbers>;

Numbers Fields(const QUV_RT_AP_STATE_ITEM& state)
{
    return {state.uiEnabled,     state.uiMode,       state.uiState,      state.uiQualityLevel,
            state.uiLinkQuality, state.uiNoiseLevel, state.uiSignalLevel};
}

/// A Wi-Fi link that is up, with `changes`; an empty value removes its name.
Pairs Link(Pairs changes)
{
    changes.insert({{"IFEnable", "True"},
                    {"Mode", "Managed"},
                    {"ap-state", "5"},
                    {"link-quality", "55"},
                    {"link-quality-raw", "70"},
                    {"noise-level", "12"},
                    {"signal-level", "31"}});
    for (auto entry = changes.begin(); entry != changes.end();)
        entry = entry->second.empty() ? changes.erase(entry) : std::next(entry);
    return changes;
}

} // namespace

TEST_F(DeviceQueries, AccessPointStateOfTheConnectedVci)
{
    const std::pair<Pairs, ApState> cases[] = {
        {{}, {0, {1, 1, 6, 3, 55, 12, 31}}},
        {{{"Mode", "PointToPoint"}}, {0, {1, 2, 6, 2, 55, 12, 31}}},
        {{{"Mode", "PointToPointAP"}, {"link-quality", "30"}}, {0, {1, 0, 6, 1, 30, 12, 31}}},
        {{{"Mode", "AdHoc"}, {"link-quality", "100"}}, {0, {1, 3, 6, 4, 100, 12, 31}}},
        {{{"link-quality", "-1"}}, {0, {1, 1, 6, 0, 0xFFFFFFFF, 12, 31}}},
        {{{"ap-state", "0"}}, {0, {1, 1, 1, 0, 0, 0, 0}}},
        {{{"ap-state", "6"}}, {0, {1, 1, 0, 0, 0, 0, 0}}},
        {{{"IFEnable", "False"}}, {0, {2, 0, 0, 0, 0, 0, 0}}},
        {{{"noise-level", ""}}, {-1, {1, 1, 6, 0, 0, 0, 31}}},
        {{{"IFEnable", ""}}, {-1, {0, 0, 0, 0, 0, 0, 0}}}};
    for (const auto& [changes, expected] : cases)
    {
        Pairs link = Link(changes);
        m_device.configuration.Config().Set(ConfigGroup::Wifi, "Mode", link.extract("Mode").mapped());
        GiveIo(IoGroup::Wireless, link);
        QUV_RT_AP_STATE_ITEM state{9, 9, 9, 9, 9, 9, 9};
        const int result = m_manager.GetAccessPointState(state);
        EXPECT_EQ(ApState(result, Fields(state)), expected) << testing::PrintToString(changes);
    }
}

TEST_F(DeviceQueries, AccessPointStateFromTheStatusOfAnyVci)
{
    constexpr int Unknown = 0x5000C003;
    CProductConfig::GetProductConfig()->m_bAdvPointToPointWifiAp = true;
    const std::pair<Pairs, ApState> cases[] = {
        {{{"link-quality", "4"}}, {0, {1, 1, 6, 4, 70, 12, 31}}},
        {{{"Mode", "PointToPointAP"}, {"ap-state", "6"}, {"link-quality", "2"}}, {0, {1, 4, 7, 2, 70, 0, 0}}},
        {{{"Mode", "PointToPoint"}}, {0, {1, 2, 6, 0, 0, 0, 0}}},
        {{{"IFEnable", "Off"}}, {0, {2, 0, 0, 0, 0, 0, 0}}},
        {{{"Mode", ""}}, {Unknown, {1, 0, 6, 0, 0, 0, 0}}}};
    QUV_RT_AP_STATE_ITEM state{};
    for (const auto& entry : cases)
    {
        ChangeStatus([&](CVCIStatus& status) { status.m_wifiList = ListOf(Link(entry.first)); });
        const int result = CDeviceMgr::GetAccessPointState(m_uiSerial, state);
        EXPECT_EQ(ApState(result, Fields(state)), entry.second) << testing::PrintToString(entry.first);
    }
    EXPECT_EQ(CDeviceMgr::GetAccessPointState(99, state), Unknown);
}

TEST_F(DeviceQueries, AccessPointListFillsExactlyTheSizeItAsksFor)
{
    m_device.configuration.Io().Remove(IoGroup::AccessPoints, "ap-mode-1");
    m_device.configuration.Io().Set(IoGroup::AccessPoints, "ap-essid-1", std::string(300, 'e'));
    UNUM32 size = 100;
    EXPECT_EQ(m_manager.GetAccessPointList(size, nullptr), BufferTooSmall);
    ASSERT_EQ(size, sizeof(QUV_RT_AP_ITEM_LIST) + 2 * 2048);
    EXPECT_EQ(m_manager.GetAccessPointList(size, nullptr), InvalidArgument);

    CListBuffer<QUV_RT_AP_ITEM_LIST> list(size);
    ASSERT_EQ(m_manager.GetAccessPointList(size, list.Get()), 0);
    ASSERT_EQ(list->uiCount, 2u);
    const QUV_RT_AP_ITEM& first = list->pItems[0];
    EXPECT_THAT((std::vector<std::string>{first.szAddress, first.szEssid, first.szFrequency, first.szChannel,
                                          first.szSignalLevel, first.szNoiseLevel, first.szQuality, first.szMode}),
                ElementsAre("02:00:00:00:01:00", "workshop", "2.437", "6", "58", "12", "70", "Master"));
    EXPECT_EQ(list->pItems[1].szEssid, std::string(255, 'e'));
    EXPECT_STREQ(list->pItems[1].szMode, "n/a");

    const UNUM32 before = size;
    for (const char* count : {"-1", "2097152", "4294967297"})
    {
        m_device.configuration.Io().Set(IoGroup::AccessPoints, "ap-number", count);
        EXPECT_EQ(m_manager.GetAccessPointList(size, list.Get()), -1) << count;
        EXPECT_EQ((Numbers{size, list->uiCount}), (Numbers{before, 2}));
    }
}

TEST_F(DeviceQueries, AnalogueReadsBesideEncipheredOnesStayRight)
{
    auto enciphered = std::async(std::launch::async, [&] {
        QUV_RT_AP_STATE_ITEM state{};
        for (int round = 0; round < 20; ++round)
            EXPECT_EQ(m_manager.GetAccessPointState(state), 0);
    });
    m_device.session.SetVoltage(16, -12000);
    for (int round = 0; round < 20; ++round)
    {
        UNUM32 value = 0;
        EXPECT_EQ(m_manager.GetA2D(3, value), 0);
        EXPECT_EQ(value, 3000u);

        QUV_RT_PIN_VOLTAGE_ITEM pins[] = {{2, 0, 0}, {16, 0, 0}};
        QUV_RT_PIN_VOLTAGE_LIST list{2, pins};
        EXPECT_EQ(m_manager.GetDlcPinVoltages(&list), 0);
        EXPECT_EQ((Numbers{pins[1].uiPin, pins[1].uiQualifier}), (Numbers{16, 16}));
        EXPECT_EQ(pins[1].iVoltage, -12000);
    }

    EXPECT_EQ(m_manager.ConfigureA2DStreaming(5, 100, 10, 1), 0);
    const auto stream = m_traffic.Last<CConfigureA2DStreaming_Send>();
    EXPECT_EQ((Numbers{stream.m_uiPin, stream.m_uiRate, stream.m_uiCount, stream.m_uiCommand}),
              (Numbers{5, 100, 10, 1}));
}

TEST_F(DeviceQueries, MorePinVoltagesThanAskedForAreNotCopied)
{
    QUV_RT_PIN_VOLTAGE_ITEM measured[] = {{0, 1, 1}, {0, 2, 2}};
    QUV_RT_PIN_VOLTAGE_LIST replyList{2, measured};
    CGetA2dPinVoltages_Recv reply(&replyList);
    m_traffic.Script(CSerialize::SID_GET_A2D_PIN_VOLTAGE_SEND, Fault::Reply(reply));

    QUV_RT_PIN_VOLTAGE_ITEM pins[] = {{7, 0, 0}, {8, 0, 0}};
    QUV_RT_PIN_VOLTAGE_LIST list{1, pins};
    EXPECT_EQ(m_manager.GetDlcPinVoltages(&list), 0);
    EXPECT_EQ((std::vector<int>{pins[0].iVoltage, pins[1].iVoltage}), (std::vector<int>{1, 0}));
}

TEST_F(DeviceQueries, VersionsComeFromTheStatusAndThenFromTheDevice)
{
    ChangeStatus([](CVCIStatus& status) {
        status.m_sysCompList.AddComp(CAppVersion("system", "boot", "1.2", "20100504"));
        status.m_sysCompList.AddComp(CAppVersion("system", "broken", "", "20100504"));
        status.m_sysCompList.AddComp(CAppVersion("system", "later", "1.3", "20100504"));
    });
    m_device.configuration.SetVersionList(ListOf({{"VER_NAME_0", "incomplete"},
                                                  {"VER_VER_0", "1"},
                                                  {"VER_NAME_1", "off the grid"},
                                                  {"VER_VER_1", "1"},
                                                  {"VER_DATE_1", "1"},
                                                  {"VER_NAME_3", "kernel"},
                                                  {"VER_VER_3", "7"},
                                                  {"VER_DATE_3", "8"}}));

    std::list<QUV_RT_VERSION_ITEM> versions;
    EXPECT_EQ(CDeviceMgr::GetVersion(99, versions), InvalidArgument);
    ASSERT_EQ(m_manager.GetVersion(versions), 0);
    std::vector<std::tuple<std::string, UNUM32, UNUM32>> listed;
    for (const QUV_RT_VERSION_ITEM& item : versions)
        listed.emplace_back(item.szName, item.uiVersion, item.uiDate);
    EXPECT_EQ(listed, (decltype(listed){
                          {"boot", 0x0102, 0x20100504}, {"QUV Product Version", 0, 0x20240131}, {"kernel", 7, 8}}));
}

TEST_F(DeviceQueries, TheSelfTestNeedsOnePowerSourceAndAMildTemperature)
{
    standin::CGroupStore& config = m_device.configuration.Config();
    UNUM32 status = 0;
    CGetSelfTestResults_Recv results;
    config.Set(ConfigGroup::ConnectionStatus, "conn-pwr-status", "usb-power-avail | ext-power-avail");
    EXPECT_EQ(m_manager.GetConStatus(status), 0);
    EXPECT_EQ(status, 7u);
    EXPECT_EQ(m_manager.RunSelfTest(results), 0x50007001);

    config.Remove(ConfigGroup::ConnectionStatus, "conn-pendant-status");
    EXPECT_EQ(m_manager.GetConStatus(status), -1);
    for (const auto& [temperature, result] : {std::pair{"9", 0x50007002}, {"51", 0x50007002}, {"10", 0}, {"50", 0}})
    {
        m_device.configuration.Io().Set(IoGroup::Temperature, "temp-current", temperature);
        EXPECT_EQ(m_manager.RunSelfTest(results), result) << temperature;
    }
    EXPECT_EQ(m_traffic.Count(CSerialize::SID_START_SELF_TEST_SEND), 2u);
    EXPECT_FALSE(results.m_results.empty());
}

TEST_F(DeviceQueries, TheLoggingMaskAlsoSwitchesTheLibrarysOwnLog)
{
    constexpr char Switch[] = "/etc/vci/config/client_runtime_log_enable";
    MakeDeviceDirectory("/etc/vci/config");
    EXPECT_EQ(m_manager.SetLogging(0x14), 0);
    EXPECT_EQ(m_device.session.GetLoggingMask(), 0x14u);
    EXPECT_TRUE(DeviceFileExists(Switch));

    EXPECT_EQ(m_manager.SetLogging(0x10), 0);
    EXPECT_FALSE(DeviceFileExists(Switch));
    CServiceUtilities::GetServiceUtilities()->EnableLogging(LogCategory::ClientRuntime, true, false);
    UNUM32 mask = 0;
    EXPECT_EQ(m_manager.GetLogging(&mask), 0);
    EXPECT_EQ(mask, 0x14u);
}

TEST_F(DeviceQueries, FpgaInformationAndTransportTests)
{
    std::map<std::string, std::string> info{{"fpga-version", "old"}, {"kept", "yes"}};
    EXPECT_EQ(m_manager.GetFpgaInfo(info), 0);
    EXPECT_EQ(info, (Pairs{{"fpga-version", "1.4"}, {"kept", "yes"}}));

    for (const UNUM32 mode : {0, 1, 2, 5})
        EXPECT_EQ(m_manager.TransportTestCtrl(mode, 1, 100), -1);
    EXPECT_EQ(m_manager.TransportTestCtrl(4, 1, 100), 0);
}

TEST_F(DeviceQueries, AHostWithoutTheReproWrapperGetsAFailure)
{
    CReproWrapper wrapper;
    UNUM32 progress = 0;
    EXPECT_EQ(m_manager.ProgramReproList(0, progress, wrapper, progress, 0), -1);
}

TEST(DeviceApps, TheDevicesOwnApplicationsAreListedOnlyOnRequest)
{
    CAppList apps;
    apps.AddApp(CAppVersion("app", "PDU", "1.0", "20240101"), "", false, false, 0, 0, 0);
    apps.AddApp(CAppVersion("app", "logger", "2.5", "20240202"), "", false, false, 0, 0, 2);
    UNUM32 size = 0;
    ASSERT_EQ(CDeviceMgr::ProcessAppList(apps, 0, size, nullptr), BufferTooSmall);

    CListBuffer<QUV_RT_APP_VCI_ITEM_LIST> list(size);
    ASSERT_EQ(CDeviceMgr::ProcessAppList(apps, 0, size, list.Get()), 0);
    const QUV_RT_APP_VCI_ITEM& item = list->pItems[0];
    EXPECT_STREQ(item.szName, "logger");
    EXPECT_EQ((Numbers{list->uiCount, item.uiHandle, item.uiVersion, item.uiDate, item.uiStatus}),
              (Numbers{1, 1, 0x0205, 0x20240202, 3}));

    apps[1].m_uiStatus = 3;
    EXPECT_EQ(CDeviceMgr::ProcessAppList(apps, 2, size, list.Get()), -1);
    EXPECT_EQ(list->uiCount, 2u);
}
