// The requests of a connection: what is set is read back, and what is out of range is not sent.
#include "common/records/A2DRecords.h"
#include "tests/system/runtime/RuntimeFixture.h"

using standin::IoGroup::Power;
using testing::ElementsAre;

namespace
{

using RuntimeRequests = ConnectedRuntime;

constexpr char LogFlag[] = "/etc/vci/config/client_runtime_log_enable";

TEST_F(RuntimeRequests, DiscoveryDescribesTheLocalVci)
{
    auto list = FetchList<QUV_RT_VCI_ITEM_LIST>(sizeof(QUV_RT_VCI_ITEM_LIST) + 272, true, RT(GetModuleIds));
    ASSERT_EQ(list->uiCount, 1u);
    const QUV_RT_VCI_ITEM& item = list->pItems[0];
    EXPECT_EQ(item.uiState, QUV_RT_STATE_READY);
    EXPECT_EQ(item.uiSerialNumber, m_uiSerial);
    EXPECT_EQ(item.uiInterfaces, VCI_IF_LOCAL);
    EXPECT_EQ(item.uiModuleType, 3u);
    EXPECT_STREQ(item.szBrand, "4106-Basic");

    auto info = FetchList<QUV_RT_VCI_INFO>(sizeof(QUV_RT_VCI_INFO), true, [&](UNUM32* size, QUV_RT_VCI_INFO* buffer) {
        return RT(GetModuleInfo)(m_uiSerial, size, buffer);
    });
    EXPECT_STREQ(info->szUsbAddress, "");
    EXPECT_EQ(info->uiSessionCount, 0u);
    EXPECT_EQ(info->pSessions, nullptr);
    EXPECT_EQ(RT(GetModuleInfo)(m_uiSerial + 1, &info.size, info.Get()), QUV_RT_ERR_INVALID_ARGUMENT);
}

TEST_F(RuntimeRequests, VersionsListTheHostAndTheVci)
{
    *m_pLibrary->Find<std::string>("_ZN11CVCIManager18strPC_PRODUCT_NAMEB5cxx11E") = std::string(300, 'n');
    *m_pLibrary->Find<UNUM32>("_ZN11CVCIManager12uiPC_VERSIONE") = 11;
    *m_pLibrary->Find<UNUM32>("_ZN11CVCIManager10uiAPI_DATEE") = 22;
    const auto fetch = [&](UNUM32 handle, UNUM32 serial, std::size_t vciItems) {
        return FetchList<QUV_RT_VERSION_INFO>(
            6 * sizeof(void*) + 264 * (2 + vciItems), false,
            [&](UNUM32* size, QUV_RT_VERSION_INFO* info) {
                return RT(GetVersionInformation)(handle, serial, size, info);
            },
            QUV_RT_ERR_INVALID_HANDLE);
    };

    auto connected = fetch(m_hVCI, 0, 2);
    ASSERT_EQ(connected->pHostList->uiCount, 2u);
    EXPECT_EQ(connected->pHostList->pItems[0].szName, std::string(255, 'n'));
    EXPECT_EQ(connected->pHostList->pItems[0].uiVersion, 11u);
    EXPECT_STREQ(connected->pHostList->pItems[1].szName, "");
    EXPECT_EQ(connected->pHostList->pItems[1].uiDate, 22u);
    ASSERT_EQ(connected->pVciList->uiCount, 2u);
    EXPECT_STREQ(connected->pVciList->pItems[0].szName, "QUV Product Version");
    EXPECT_EQ(connected->pVciList->pItems[0].uiVersion, m_device.settings.productVersion);
    EXPECT_STREQ(connected->pVciList->pItems[1].szName, "Kernel");

    EXPECT_EQ(fetch(QUV_RT_SYSTEM_HANDLE, m_uiSerial, 1)->pVciList->uiCount, 1u);
    EXPECT_EQ(fetch(QUV_RT_SYSTEM_HANDLE, m_uiSerial + 1, 0)->pVciList->pItems, nullptr);
}

TEST_F(RuntimeRequests, ConfigurationIsReadBack)
{
    QUV_RT_CONFIG_ITEM written[] = {{QUV_RT_CFG_ETH_ADDRESS, "192.0.2.77"}, {QUV_RT_CFG_WIFI_SSID, "garage"}};
    QUV_RT_CONFIG_ITEM_LIST list{2, written};
    ASSERT_OK(RT(SetConfigItems)(m_hVCI, &list));

    QUV_RT_CONFIG_ITEM read[] = {{QUV_RT_CFG_SD_CARD, ""}, {QUV_RT_CFG_ETH_ADDRESS, ""}, {QUV_RT_CFG_WIFI_SSID, ""}};
    list = {3, read};
    ASSERT_OK(RT(GetConfigItems)(m_hVCI, &list));
    EXPECT_STREQ(read[0].szValue, "SD Card Present");
    EXPECT_STREQ(read[1].szValue, "192.0.2.77");
    EXPECT_STREQ(read[2].szValue, "garage");
    EXPECT_EQ(RT(SetConfigItems)(m_hVCI, &list), QUV_RT_ERR_CONFIG_ITEM_REFUSED);
}

TEST_F(RuntimeRequests, LedsSpeakerThresholdsAndVppAreReadBack)
{
    UNUM32 read[3]{};
    ASSERT_OK(RT(SetLED)(m_hVCI, 11, QUV_RT_LED_BLINK, 10));
    ASSERT_OK(RT(GetLED)(m_hVCI, 11, &read[0], &read[1]));
    EXPECT_THAT(read, ElementsAre(QUV_RT_LED_BLINK, 10, 0));
    // The manager leaves the number to the module, which lets 12 through to the device manager.
    EXPECT_EQ(RT(GetLED)(m_hVCI, 12, &read[0], &read[1]), UNUM32{QUV_RT_ERR_INTERAL});

    ASSERT_OK(RT(SetAudio)(m_hVCI, QUV_RT_SPEAKER_REPEAT, 3000, 0, 7));
    ASSERT_OK(RT(GetAudio)(m_hVCI, &read[0], &read[1], &read[2]));
    EXPECT_THAT(read, ElementsAre(QUV_RT_SPEAKER_REPEAT, 3000, 7));
    ASSERT_OK(RT(SetAudio)(m_hVCI, QUV_RT_SPEAKER_ONE_SHOT, 10, 2000, 0));
    EXPECT_EQ(m_device.configuration.Io().Get(standin::IoGroup::Speaker, "speaker-one-shot-duration"), "2000");

    ASSERT_OK(RT(TempSetThresholds)(m_hVCI, 85, 50));
    ASSERT_OK(RT(TempGetThresholds)(m_hVCI, &read[0], &read[1], &read[2]));
    EXPECT_THAT(read, ElementsAre(35, 85, 50));

    ASSERT_OK(RT(SetVpp)(m_hVCI, 13, QUV_RT_VPP_ON, 18000));
    ASSERT_OK(RT(GetVpp)(m_hVCI, &read[0], &read[1], &read[2]));
    EXPECT_THAT(read, ElementsAre(13, QUV_RT_VPP_ON, 18000));
}

TEST_F(RuntimeRequests, PendantIsReadBack)
{
    UNUM32 read[2]{};
    ASSERT_OK(RT(PendantSetAudio)(m_hVCI, QUV_RT_SPEAKER_ONE_SHOT, 440, 100, 0));
    ASSERT_OK(RT(PendantGetAudio)(m_hVCI, &read[0], &read[1]));
    EXPECT_THAT(read, ElementsAre(QUV_RT_SPEAKER_ONE_SHOT, 440));

    QUV_RT_PENDANT_LED leds[] = {{0, 99, 99}, {1, QUV_RT_PEND_LED_BLINK, 4}};
    ASSERT_OK(RT(PendantSetLeds)(m_hVCI, leds));
    leds[1] = {};
    ASSERT_OK(RT(PendantGetLeds)(m_hVCI, leds));
    EXPECT_THAT(leds[0], testing::FieldsAre(1, QUV_RT_PEND_LED_OFF, 99));
    EXPECT_THAT(leds[1], testing::FieldsAre(1, QUV_RT_PEND_LED_BLINK, 4));

    QUV_RT_PENDANT_DISP display{1, 0, 1, 1, 0, 0, 1, 1};
    ASSERT_OK(RT(PendantSetSegDisp)(m_hVCI, &display, QUV_RT_PEND_BLINK_ON, 9));
    display = {};
    ASSERT_OK(RT(PendantGetSegDisp)(m_hVCI, &display, &read[0], &read[1]));
    EXPECT_THAT(display, testing::FieldsAre(1, 0, 1, 1, 0, 0, 1, 1));
    EXPECT_THAT(read, ElementsAre(QUV_RT_PEND_BLINK_ON, 9));

    // A reply that ends halfway leaves the caller's display alone.
    m_device.configuration.Io().Remove(standin::IoGroup::Pendant, "pendant-seg-disp-g");
    display = {};
    EXPECT_EQ(RT(PendantGetSegDisp)(m_hVCI, &display, &read[0], &read[1]), QUV_RT_ERR_GENERAL);
    EXPECT_THAT(display, testing::FieldsAre(0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_THAT(read, ElementsAre(QUV_RT_PEND_BLINK_OFF, 0));
}

TEST_F(RuntimeRequests, AnalogueInputsAreReadAndStreamed)
{
    UNUM32 value = 0;
    ASSERT_OK(RT(GetA2D)(m_hVCI, 20, &value));
    EXPECT_EQ(value, 20000u);

    m_device.session.SetVoltage(1, -250);
    QUV_RT_PIN_VOLTAGE_ITEM pins[] = {{16, 0, 0}, {1, 0, 0}};
    QUV_RT_PIN_VOLTAGE_LIST pinList{2, pins};
    ASSERT_OK(RT(GetDlcPinVoltages)(m_hVCI, &pinList));
    EXPECT_THAT(pins, ElementsAre(testing::FieldsAre(16, 16000, 16), testing::FieldsAre(1, -250, 1)));
    pinList = {0, nullptr};
    EXPECT_OK(RT(GetDlcPinVoltages)(m_hVCI, &pinList));

    ASSERT_OK(Listen(m_hVCI, QUV_RT_A2D_EVT, m_listener));
    ASSERT_OK(RT(ConfigureA2DStreaming)(m_hVCI, 20, 1000, 10, QUV_RT_STREAM_START));
    const auto start = m_device.traffic.Last<CConfigureA2DStreaming_Send>();
    EXPECT_THAT((std::vector{start.m_uiPin, start.m_uiRate, start.m_uiCount}), ElementsAre(20, 1000, 10));

    ASSERT_TRUE(m_device.session.PushSamples({{1, -5}, {2, 6}}));
    ASSERT_THAT(m_listener.Await(1), ElementsAre(Event{m_hVCI, QUV_RT_A2D_EVT, 1}));
    QUV_RT_AD_STREAM_ITEM samples[3]{};
    QUV_RT_AD_STREAM_ITEM_LIST sampleList{3, samples};
    ASSERT_OK(RT(GetA2DStream)(m_hVCI, &sampleList));
    EXPECT_EQ(sampleList.uiCount, 2u);
    EXPECT_THAT(samples[0], testing::FieldsAre(1, -5));
}

TEST_F(RuntimeRequests, WifiStateAndAccessPointsAreListed)
{
    QUV_RT_AP_STATE_ITEM state{};
    ASSERT_OK(RT(GetAccessPointState)(m_hVCI, 0, &state));
    EXPECT_THAT(state, testing::FieldsAre(QUV_RT_AP_ENABLED, QUV_RT_AP_MODE_MANAGED, 6, 4, 70, 12, 58));
    EXPECT_EQ(RT(GetAccessPointState)(QUV_RT_SYSTEM_HANDLE, m_uiSerial, &state), QUV_RT_ERR_AP_STATE_NOT_AVAILABLE);

    auto list = FetchList<QUV_RT_AP_ITEM_LIST>(
        sizeof(QUV_RT_AP_ITEM_LIST) + 2 * 2048, false,
        [&](UNUM32* size, QUV_RT_AP_ITEM_LIST* buffer) { return RT(GetAccessPointList)(m_hVCI, size, buffer); });
    ASSERT_EQ(list->uiCount, 2u);
    EXPECT_STREQ(list->pItems[1].szEssid, "showroom");
}

TEST_F(RuntimeRequests, PowerRequestsReachTheDeviceAndKeepItsResults)
{
    UNUM32 source = 0;
    ASSERT_OK(RT(PwrSuspend)(m_hVCI, 0x41, &source));
    EXPECT_EQ(source, QUV_RT_WAKEUP_PENDANT);
    EXPECT_EQ(m_device.configuration.Io().Get(Power, "wakeup-control"), "wakeup-pendant | wakeup-net-j1850-pwm | ");
    ASSERT_OK(RT(PwrShutdown)(m_hVCI, QUV_RT_POWER_OFF));
    EXPECT_EQ(m_device.configuration.Io().Get(Power, "power-ctrl"), "power-off");

    m_device.traffic.Script(CSerialize::SID_SET_IO_SEND, standin::Fault::Result(-1), 3);
    EXPECT_EQ(RT(PwrShutdown)(m_hVCI, QUV_RT_REBOOT), 0xFFFFFFFF);
    EXPECT_EQ(RT(PwrSuspend)(m_hVCI, 1, &source), 0xFFFFFFFF);
    EXPECT_EQ(RT(PendantReprogram)(m_hVCI), QUV_RT_ERR_GENERAL);
}

TEST_F(RuntimeRequests, LoggingIsSwitchedHereAndOnTheDevice)
{
    const auto setting = [&](UNUM32 handle) {
        UNUM32 value = 99;
        EXPECT_OK(RT(GetLogging)(handle, &value));
        return value;
    };

    ASSERT_OK(RT(SetLogging)(m_hVCI, 0x0D));
    EXPECT_EQ(m_device.session.GetLoggingMask(), 0x0Du);
    EXPECT_EQ(setting(m_hVCI), 0x0Du);
    EXPECT_EQ(setting(QUV_RT_SYSTEM_HANDLE), 4u);
    EXPECT_TRUE(DeviceFileExists(LogFlag));

    ASSERT_OK(RT(SetLogging)(QUV_RT_SYSTEM_HANDLE, 0));
    EXPECT_EQ(setting(QUV_RT_SYSTEM_HANDLE), 0u);
    EXPECT_FALSE(DeviceFileExists(LogFlag));
    EXPECT_OK(RT(GetLogFiles)(QUV_RT_SYSTEM_HANDLE));

    QUV_RT_APP_STATUS status{};
    UNUM32 install = 0;
    RT(UpdateSystemFirmware)(m_hVCI, &status, &install);
    EXPECT_EQ(setting(QUV_RT_SYSTEM_HANDLE), 4u);
    EXPECT_TRUE(DeviceFileExists(LogFlag + std::string("_T")));
}

TEST_F(RuntimeRequests, ValuesOutOfRangeAreNotSent)
{
    const UNUM32 h = m_hVCI;
    const UNUM32 all = QUV_RT_SYSTEM_HANDLE;
    UNUM32 number = 0;
    UNUM8 byte = 0;
    QUV_RT_CLIENT_ACCESS_ITEM access{};
    QUV_RT_AP_STATE_ITEM apState{};
    const auto config = [&](auto call, UNUM32 count, UNUM32 id) {
        QUV_RT_CONFIG_ITEM item{id, ""};
        QUV_RT_CONFIG_ITEM_LIST list{count, &item};
        return call(h, &list);
    };
    const auto display = [&](QUV_RT_PENDANT_DISP segments, UNUM32 control, UNUM32 frequency) {
        return RT(PendantSetSegDisp)(h, &segments, control, frequency);
    };
    const auto green = [&](QUV_RT_PENDANT_LED led) {
        QUV_RT_PENDANT_LED leds[] = {{1, QUV_RT_PEND_LED_ON, 0}, led};
        return RT(PendantSetLeds)(h, leds);
    };
    const auto secondPin = [&](UNUM32 pin) {
        QUV_RT_PIN_VOLTAGE_ITEM pins[] = {{1, 0, 0}, {pin, 0, 0}};
        QUV_RT_PIN_VOLTAGE_LIST list{2, pins};
        return RT(GetDlcPinVoltages)(h, &list);
    };
    QUV_RT_AD_STREAM_ITEM sample{};
    QUV_RT_AD_STREAM_ITEM_LIST noRoom{0, &sample};
    const auto stream = RT(ConfigureA2DStreaming);

    m_device.traffic.ClearRequests();
    // clang-format off
    const std::vector<UNUM32> results[] = {
        {config(RT(GetConfigItems), 0, 1), config(RT(GetConfigItems), 1, 34), config(RT(GetConfigItems), 1, 3)},
        {config(RT(SetConfigItems), 0, 8), config(RT(SetConfigItems), 1, 34)},
        {RT(SetLED)(h, 0, 1, 0), RT(SetLED)(h, 12, 1, 0), RT(SetLED)(h, 1, 0, 1), RT(SetLED)(h, 1, 4, 1)},
        {RT(SetLED)(h, 1, 3, 0), RT(SetLED)(h, 1, 3, 11), RT(GetLED)(h, 16, &number, &number)},
        {RT(SetAudio)(h, 0, 10, 100, 1), RT(SetAudio)(h, 5, 10, 100, 1), RT(SetAudio)(h, 2, 9, 100, 1)},
        {RT(SetAudio)(h, 2, 3001, 100, 1), RT(SetAudio)(h, 3, 10, 99, 1), RT(SetAudio)(h, 3, 10, 2001, 1)},
        {RT(SetAudio)(h, 4, 10, 100, 0), RT(SetAudio)(h, 4, 10, 100, 11), RT(PendantSetAudio)(h, 2, 9, 100, 1)},
        {display({0, 2, 0, 0, 0, 0, 0, 0}, 1, 0), display({0, 0, 0, 0, 0, 0, 0, 2}, 1, 0)},
        {display({}, 0, 1), display({}, 3, 1), display({}, 2, 0), display({}, 2, 11)},
        {green({2, 0, 0}), green({1, 3, 1}), green({1, 2, 0}), green({1, 2, 11})},
        {RT(PwrShutdown)(h, 0), RT(PwrShutdown)(h, 3), RT(PwrShutdown)(h, 4)},
        {RT(PwrSuspend)(h, 0, &number), RT(PwrSuspend)(h, 0x81, &number)},
        {RT(TempSetThresholds)(h, 60, 60), RT(TempSetThresholds)(h, 86, 50), RT(TempSetThresholds)(h, 60, 49)},
        {RT(GetA2D)(h, 0, &number), RT(GetA2D)(h, 21, &number), secondPin(0), secondPin(21), RT(GetA2DStream)(h, &noRoom)},
        {stream(h, 21, 10, 10, 1), stream(h, 1, 9, 10, 1), stream(h, 1, 1001, 10, 1), stream(h, 1, 10, 9, 1)},
        {stream(h, 1, 10, 101, 1), stream(h, 1, 10, 10, 2), stream(h, 0, 0, 0, 0), stream(h, 1, 10, 10, 3)},
        {RT(SetLogging)(all, 5), RT(CtlApp)(h, 1, 0), RT(SetCfgApp)(h, 1, 3)},
        {RT(GetAppsVCI)(all, 0, 0, &number, nullptr), RT(GetAccessPointState)(all, 0, &apState)},
        {RT(StoreClientInfo)(h, "a", 0, 1, &byte, 1, &access), RT(StoreClientInfo)(h, "a", 1, 1, &byte, 3, &access)},
        {RT(StoreClientInfo)(h, "a", 1, 0, &byte, 1, &access), RT(DeleteClientInfo)(h, "a", 3)},
        {RT(GetClientInfo)(h, "a", 3, &number, &byte, &access), RT(GetClientInfoFile)(h, "a", 0, ".", &access)},
        {RT(SetEventCallback)(all, 0x800, nullptr, nullptr), RT(SetEventCallback)(h, 0, nullptr, nullptr)},
    };
    // clang-format on
    for (std::size_t row = 0; row < std::size(results); ++row)
        EXPECT_THAT(results[row], testing::Each(QUV_RT_ERR_INVALID_ARGUMENT)) << "row " << row;
    for (const standin::Request& request : m_device.traffic.Requests())
        EXPECT_EQ(request.id, CSerialize::SID_SESSION_KEEP_ALIVE_SEND);
    EXPECT_FALSE(DeviceFileExists(LogFlag));

    // Some look at the handle first, others at the values.
    EXPECT_EQ(RT(SetLED)(UnknownHandle, 0, 0, 0), QUV_RT_ERR_INVALID_HANDLE);
    EXPECT_EQ(RT(PwrShutdown)(UnknownHandle, 0), QUV_RT_ERR_INVALID_ARGUMENT);
}

} // namespace
