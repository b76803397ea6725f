#include "common/core/InterfaceConfig.h"
#include "common/records/ConfigRecords.h"
#include "common/records/ControlRecords.h"
#include "common/records/HostInfo.h"
#include "common/transport/TextField.h"
#include "tests/common/transport/TransportFixture.h"

#include <map>

using namespace testing;
namespace ConfigGroup = standin::ConfigGroup;
namespace IoGroup = standin::IoGroup;

namespace
{

using Id = CSerialize;
using Items = std::vector<std::pair<UNUM32, std::string>>;

constexpr VCI_HOST_INFO_LOCATION Primary = VCI_HOST_INFO_PRIMARY;
constexpr VCI_HOST_INFO_LOCATION Secondary = VCI_HOST_INFO_SECONDARY;

class VCICommand : public CTransportFixture
{
protected:
    template <typename T>
    T* As()
    {
        return reinterpret_cast<T*>(buffer);
    }

    int Set(const Items& values)
    {
        std::list<VCI_CONFIG_ITEM> items;
        for (const auto& [id, text] : values)
            SetTextField(items.emplace_back(VCI_CONFIG_ITEM{id, {}}).szValue, text);
        return transport->SetConfigItems(items);
    }

    Items Get()
    {
        std::list<VCI_CONFIG_ITEM> items{{99, "left from the request"}};
        EXPECT_EQ(transport->GetConfigItems(items), 0);
        Items values;
        for (const VCI_CONFIG_ITEM& item : items)
            values.emplace_back(item.uiId, item.szValue);
        return values;
    }

    standin::CGroupStore& io = device.configuration.Io();
    standin::CGroupStore& config = device.configuration.Config();
    alignas(void*) unsigned char buffer[1024]{};
    unsigned int size = sizeof buffer;
    unsigned int value = 0;
    VCI_VPP_ID vpp = VCI_VPP_UNKNOWN;
    VCI_LED_CONTROL control{};
    bool flag = false;
};

TEST_F(VCICommand, EachNeedsItsSession)
{
    std::list<VCI_CONFIG_ITEM> items;
    CCmdTransport& to = *transport;
    EXPECT_EQ(to.SetLED(VCI_LED_1, VCI_LED_ON), 0x263F);
    EXPECT_EQ(to.GetLED(VCI_LED_1, control, flag), 0x2640);
    EXPECT_EQ(to.SetAudio(VCI_SPEAKER_INTERNAL, 1, 1), 0x2641);
    EXPECT_EQ(to.GetAudio(VCI_SPEAKER_INTERNAL, *As<VCI_AUDIO_STATUS>()), 0x2642);
    EXPECT_EQ(to.SetConfigItems(items), 0x2643);
    EXPECT_EQ(to.GetConfigItems(items), 0x2644);
    EXPECT_EQ(to.VCIGetA2D(VCI_A2D_FIRST, value), 0x264D);
    EXPECT_EQ(to.VCIGetWirelessInfo(size, nullptr), 0x2650);
    EXPECT_EQ(to.VCIGetWirelessConnection(nullptr), 0x2652);
    EXPECT_EQ(to.VCIShutdown(0, true), 0x2655);
    EXPECT_EQ(to.VCIStoreHostInfo("a", Primary, size, buffer), 0x2668);
    EXPECT_EQ(to.VCIRetrieveHostInfo("a", Primary, size, buffer), 0x2669);
    EXPECT_EQ(to.VCIRetrieveHostInfoList(size, nullptr), 0x2669);
    EXPECT_EQ(to.VCIDeleteHostInfo("a", Primary), 0x266A);
    EXPECT_EQ(to.VCIGetLogFile(0, nullptr, size, buffer), 0x266C);
    EXPECT_EQ(to.VCIGetValidApps(size, nullptr), 0x263F);
    EXPECT_EQ(to.VCIControlApp(1, 1), 0x263F);
    EXPECT_EQ(to.VCIStartSelfTest(), -1);
    EXPECT_EQ(to.VCIGetSelfTestResults(size, buffer), -1);
    EXPECT_THAT(device.traffic.Requests(), IsEmpty());

    ASSERT_EQ(TryConnect(), 0);
    EXPECT_EQ(to.VCISetVpp(VCI_VPP_ON), 0x264E);
    EXPECT_EQ(to.VCIGetVpp(vpp), 0x264F);
    EXPECT_EQ(to.GetTimestamp(value), 0x2654);
    EXPECT_EQ(to.VCIGetA2D(VCI_A2D_FIRST, value), 0x2659);
    EXPECT_EQ(to.VCIGetLogFile(0, nullptr, size, buffer), 0x2659);
    EXPECT_EQ(to.VCIShutdown(0, true), 0x2659);
    EXPECT_EQ(to.BeginFirmwareUpdate(), -1);
    EXPECT_EQ(to.VCIStartSelfTest(), 0);
    EXPECT_EQ(to.VCIGetSelfTestResults(size, buffer), 0);
    EXPECT_EQ(to.VCIControlApp(IVCICommand::uiVCI_MAIN, 1), 0);
    EXPECT_EQ(to.VCIGetValidApps(size, As<VCI_APP_LIST>()), 0);
    EXPECT_EQ(As<VCI_APP_LIST>()->uiCount, 1u);
}

TEST_F(VCICommand, LedsAndSpeakers)
{
    ASSERT_EQ(TryConnect(), 0);
    EXPECT_EQ(transport->SetLED(VCI_LED_3, VCI_LED_ON), 0);
    EXPECT_EQ(io.Get(IoGroup::Leds, "led-3"), "led-on");
    EXPECT_EQ(device.traffic.Last<CSetIo_Send>().m_uiSessionId, sessionId);
    EXPECT_EQ(transport->GetLED(VCI_LED_5, control, flag), 0);
    EXPECT_EQ(control, VCI_LED_OFF);
    EXPECT_EQ(transport->GetLED(VCI_LED_3, control, flag), 0);
    io.Set(IoGroup::Leds, "led-1", "led-blink");
    EXPECT_EQ(transport->GetLED(VCI_LED_1, control, flag), 0);
    EXPECT_EQ(control, VCI_LED_ON);
    io.Remove(IoGroup::Leds, "led-1");
    EXPECT_EQ(transport->GetLED(VCI_LED_1, control, flag), -1);
    EXPECT_EQ(transport->SetLED(VCI_LED_6, VCI_LED_ON), -1);
    EXPECT_EQ(transport->SetLED(VCI_LED_IDS{0}, VCI_LED_ON), -1);
    EXPECT_EQ(transport->SetLED(VCI_LED_1, VCI_LED_CONTROL{3}), -1);

    VCI_AUDIO_STATUS status{7, {7, 7, 7, 7, 7}};
    io.Set(IoGroup::Speaker, "speaker-internal", "speaker-on");
    EXPECT_EQ(transport->GetAudio(VCI_SPEAKER_INTERNAL, status), -1);
    EXPECT_THAT(status, FieldsAre(7, Each(0)));
    EXPECT_EQ(transport->SetAudio(VCI_SPEAKER_INTERNAL, 880, 0), 0);
    EXPECT_EQ(io.Get(IoGroup::Speaker, "speaker-freq"), std::nullopt);
    EXPECT_EQ(transport->SetAudio(VCI_SPEAKER_EXTERNAL, 440, 100), 0);
    EXPECT_EQ(io.Get(IoGroup::Speaker, "speaker-external"), "speaker-on");
    EXPECT_EQ(transport->GetAudio(VCI_SPEAKER_EXTERNAL, status), 0);
    EXPECT_EQ(status.uiFrequency, 440u);
    EXPECT_EQ(transport->GetAudio(VCI_SPEAKER_INTERNAL, status), 0);
    EXPECT_EQ(status.uiFrequency, 0u);
    EXPECT_EQ(transport->SetAudio(VCI_AUDIO_ITEM{3}, 440, 1), -1);
}

TEST_F(VCICommand, ConfigurationIsReadInTheApisWords)
{
    ASSERT_EQ(TryConnect(), 0);
    config.Remove(ConfigGroup::Wifi, "SSID");
    config.Remove(ConfigGroup::Usb, "IFEnable");
    config.Set(ConfigGroup::Wifi, "NetworkAuth", "Other");
    config.Set(ConfigGroup::Wifi, "Mask", std::string(70, 'm'));
    config.Set(ConfigGroup::Usb, "Mask", "255.255.0.0");
    // clang-format off
    EXPECT_EQ(Get(), (Items{
        {1, "20240042"}, {2, "192.0.2.10"}, {3, "192.168.171.2"}, {4, "198.51.100.10"}, {5, "255.255.255.0"},
        {6, "255.255.0.0"}, {7, std::string(63, 'm')}, {10, "01/31/2024, 12:00.00"}, {11, "static"}, {12, "dynamic"},
        {13, "managed"}, {14, "not active"}, {16, "enable"}, {17, "enable"}, {18, "not active"}, {19, "static"},
        {23, "SHARED"}, {24, "AES-CCMP"}, {25, "256"}, {26, "02:00:00:00:00:04"}, {27, "02:00:00:00:00:02"},
        {28, "02:00:00:00:00:01"}}));
    // clang-format on
}

TEST_F(VCICommand, ConfigurationIsTranslatedAndValidatedBeforeItIsSent)
{
    ASSERT_EQ(TryConnect(), 0);
    EXPECT_EQ(Set({{13, "Managed"}}), -1);
    EXPECT_EQ(Set({{16, "enable"}, {2, "10.1.2.3"}}), -1);
    EXPECT_EQ(Set({{16, "enable"}, {11, "static"}, {2, "10.1.2.3"}, {5, "255.0.255.0"}}),
              InterfaceConfigError::MaskNotContiguous);
    EXPECT_EQ(Set({{14, "no enable item"}}), -1);
    EXPECT_EQ(device.traffic.Count(Id::SID_SET_CONFIG_SEND), 0u);

    EXPECT_EQ(Set({{1, "5"}, {3, "10.0.0.1"}, {18, "nonsense"}, {8, "x"}}), 0);
    EXPECT_TRUE(device.traffic.Last<CSetConfig_Send>().m_pConfig->IsEmpty());

    EXPECT_EQ(Set({{16, "disable"},
                   {16, "enable"},
                   {11, "static"},
                   {2, "10.1.2.3"},
                   {5, "255.255.0.0"},
                   {17, "disable"},
                   {10, "now"}}),
              0);
    const CConfig sent = *device.traffic.Last<CSetConfig_Send>().m_pConfig;
    EXPECT_THAT(sent.GetGroups(), ElementsAre(Pair(1, Field(&CArgList::m_strName, "cfg-eth")),
                                              Pair(2, Field(&CArgList::m_strName, "cfg-wifi")),
                                              Pair(16, Field(&CArgList::m_strName, "cfg-vci"))));
    EXPECT_EQ(config.Get(ConfigGroup::Ethernet, "ConfigValidated"), "True");
    EXPECT_EQ(config.Get(ConfigGroup::Wifi, "IFEnable"), "False");
    EXPECT_THAT(Get(),
                IsSupersetOf(Items{{16, "enable"}, {11, "static"}, {2, "10.1.2.3"}, {5, "255.255.0.0"}, {10, "now"}}));
}

TEST_F(VCICommand, HostInformation)
{
    ASSERT_EQ(TryConnect(), 0);
    const unsigned char blob[] = {1, 2, 3};
    unsigned int blobSize = sizeof blob;
    auto* const list = As<VCI_HOST_INFO_LIST>();
    EXPECT_EQ(transport->VCIRetrieveHostInfoList(size, list), 0);
    EXPECT_THAT(*list, FieldsAre(0, nullptr));

    EXPECT_EQ(transport->VCIStoreHostInfo("a", Primary, blobSize, blob), 0);
    EXPECT_EQ(transport->VCIStoreHostInfo("bc", Secondary, blobSize, blob), 0);
    EXPECT_EQ(transport->VCIStoreHostInfo("", Primary, blobSize, blob), -1);
    EXPECT_EQ(transport->VCIStoreHostInfo("a", VCI_HOST_INFO_LOCATION{2}, blobSize, blob), -1);
    EXPECT_EQ(transport->VCIStoreHostInfo("a", Primary, blobSize, nullptr), -1);

    size = 0;
    EXPECT_EQ(transport->VCIRetrieveHostInfoList(size, nullptr), VCI_INSUFFICIENT_BUFFER_SIZE);
    EXPECT_EQ(size, sizeof(void*) == 4 ? 29u : 53u);
    EXPECT_EQ(transport->VCIRetrieveHostInfoList(size, nullptr), VCI_INVALID_PARAMETER);
    ASSERT_EQ(transport->VCIRetrieveHostInfoList(size, list), 0);
    ASSERT_EQ(list->uiCount, 2u);
    EXPECT_THAT(list->pItems[0], FieldsAre(Primary, StrEq("a")));
    EXPECT_THAT(list->pItems[1], FieldsAre(Secondary, StrEq("bc")));
    EXPECT_EQ(list->pItems[1].pszName + 3, As<char>() + size);

    size = 2;
    EXPECT_EQ(transport->VCIRetrieveHostInfo("bc", Secondary, size, buffer), VCI_INSUFFICIENT_BUFFER_SIZE);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(transport->VCIRetrieveHostInfo("bc", Secondary, size, nullptr), VCI_INVALID_PARAMETER);
    size = 10;
    EXPECT_EQ(transport->VCIRetrieveHostInfo("bc", Secondary, size, buffer), 0);
    EXPECT_THAT(Bytes(buffer, buffer + size), ElementsAre(1, 2, 3));

    EXPECT_EQ(transport->VCIDeleteHostInfo("bc", Secondary), 0);
    EXPECT_EQ(device.configuration.GetHostInfo(Secondary, "bc"), std::nullopt);
}

TEST_F(VCICommand, HostInformationWithoutItsBytesIsRefused)
{
    ASSERT_EQ(TryConnect(), 0);
    device.configuration.Server().On<CGetHostInfoItem_Send, CGetHostInfoItem_Recv>([](auto&, auto& reply) {
        reply.m_item = CHostInfoItem(Primary, "a", 3, nullptr);
        reply.m_item.SetDataOmitted(true);
    });
    EXPECT_EQ(transport->VCIRetrieveHostInfo("a", Primary, size, buffer), -1);
}

TEST_F(VCICommand, AccessPointsAreLaidOutInTheCallersBuffer)
{
    ASSERT_EQ(TryConnect(), 0);
    auto* const list = As<VCI_WIRELESS_INFO_LIST>();
    io.Set(IoGroup::AccessPoints, "ap-essid-1", std::string(40, 'e'));
    io.Remove(IoGroup::AccessPoints, "ap-mode-1");
    std::fill(std::begin(buffer), std::end(buffer), 0xEE);

    for (const char* count : {"14913081", "-1", "99999999999"})
    {
        io.Set(IoGroup::AccessPoints, "ap-number", count);
        EXPECT_EQ(transport->VCIGetWirelessInfo(size, list), -1) << count;
    }
    io.Set(IoGroup::AccessPoints, "ap-number", "3");
    size = 800;
    EXPECT_EQ(transport->VCIGetWirelessInfo(size, list), VCI_INSUFFICIENT_BUFFER_SIZE);
    EXPECT_EQ(size, sizeof(void*) == 4 ? 872u : 880u);
    EXPECT_EQ(transport->VCIGetWirelessInfo(size, nullptr), 0x2651);
    EXPECT_THAT(buffer, Each(0xEE));
    EXPECT_EQ(transport->VCIGetWirelessInfo(size, list), -1);

    io.Set(IoGroup::AccessPoints, "ap-number", "2");
    ASSERT_EQ(transport->VCIGetWirelessInfo(size, list), 0);
    ASSERT_EQ(list->uiCount, 2u);
    EXPECT_THAT(list->pItems[1],
                FieldsAre(StrEq("02:00:00:00:01:01"), StrEq(std::string(31, 'e')), StrEq(""), StrEq("2.462"),
                          StrEq("11"), StrEq("31"), StrEq("14"), StrEq("off"), StrEq("11")));
}

TEST_F(VCICommand, WirelessConnectionStopsAtTheFirstMissingText)
{
    ASSERT_EQ(TryConnect(), 0);
    auto* const results = As<VCI_ACCESS_POINT_RESULTS>();
    EXPECT_EQ(transport->VCIGetWirelessConnection(nullptr), 0x2653);
    EXPECT_EQ(transport->VCIGetWirelessConnection(results), 0);
    EXPECT_THAT(*results, FieldsAre(StrEq("workshop"), StrEq("Managed"), StrEq("54"), StrEq("02:00:00:00:01:00"),
                                    StrEq("on"), StrEq("58"), StrEq("12")));
    io.Remove(IoGroup::Wireless, "mode");
    EXPECT_EQ(transport->VCIGetWirelessConnection(results), -1);
    EXPECT_STREQ(results->szSsid, "workshop");
    EXPECT_STREQ(results->szBitRate, "");
}

TEST_F(VCICommand, CommandsOfThePduApplication)
{
    Start();
    EXPECT_EQ(transport->VCISetVpp(VCI_VPP_ON), 0);
    EXPECT_EQ(transport->VCIGetVpp(vpp), 0);
    EXPECT_EQ(vpp, VCI_VPP_ON);
    EXPECT_EQ(transport->GetTimestamp(value), 0);
    EXPECT_LT(standin::DeviceTime() - value, 20'000'000u);
    EXPECT_EQ(transport->VCIGetA2D(VCI_A2D_ID{4}, value), 0);
    device.traffic.Script(Id::SID_GET_A2D_SEND, Fault::Result(6));
    device.traffic.Script(Id::SID_GET_A2D_SEND, WrongReply());
    EXPECT_EQ(transport->VCIGetA2D(VCI_A2D_ID{5}, value), 6);
    EXPECT_EQ(transport->VCIGetA2D(VCI_A2D_ID{5}, value), 0x265A);
    EXPECT_EQ(value, 4000u);

    const unsigned char name[] = {'p', 'd', 'u'};
    size = 0;
    EXPECT_EQ(transport->VCIGetLogFile(3, name, size, buffer), 0x266D);
    size = 1;
    EXPECT_EQ(transport->VCIGetLogFile(3, nullptr, size, buffer), 0x2658);
    EXPECT_EQ(transport->VCIGetLogFile(3, name, size, buffer), VCI_INSUFFICIENT_BUFFER_SIZE);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(transport->VCIGetLogFile(3, name, size, buffer), 0);
    EXPECT_EQ(std::string(As<char>(), size), standin::CProtocolSession::LogFileText);
    EXPECT_EQ(LastBytes(Id::SID_GET_LOG_FILE_SEND),
              WireBytes("#" + std::to_string(Id::SID_GET_LOG_FILE_SEND) + " [3] 'pdu'"));
}

TEST_F(VCICommand, ShutdownEndsTheSessionFirst)
{
    Start();
    device.pdu.Server().On<CShutdown_Send, CShutdown_Recv>([this](auto& request, auto& reply) {
        EXPECT_TRUE(request.m_bFlag);
        EXPECT_THAT(device.session.Sessions(), IsEmpty());
        reply.m_iRet = 4;
    });
    EXPECT_EQ(transport->VCIShutdown(0, true), 4);
    EXPECT_EQ(transport->VCIShutdown(0, true), 0x2655);
    EXPECT_EQ(transport->DestroyComLogicalLink(1), 0x2612u);

    Restart();
    device.traffic.Script(Id::SID_SHUTDOWN_SEND, WrongReply());
    EXPECT_EQ(transport->VCIShutdown(0, false), 0x266B);
}

} // namespace
