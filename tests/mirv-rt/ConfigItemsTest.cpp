#include "common/core/ProductConfig.h"
#include "tests/mirv-rt/DeviceFixture.h"

using standin::Fault;
using namespace standin::ConfigGroup;

namespace
{

constexpr int ItemRefused = 0x5000C001;
constexpr int ValueRefused = 0x5000C002;

using Items = std::vector<std::pair<UNUM32, std::string>>;
using Groups = std::map<UNUM32, Pairs>;

class DeviceConfigItems : public CConnectedDevice
{
protected:
    /// A text of 256 characters fills its item without a terminator.
    static std::vector<QUV_RT_CONFIG_ITEM> Pack(const Items& items)
    {
        std::vector<QUV_RT_CONFIG_ITEM> packed;
        for (const auto& [id, text] : items)
            text.copy(packed.emplace_back(QUV_RT_CONFIG_ITEM{id, {}}).szValue, 256);
        return packed;
    }

    int Set(const Items& items)
    {
        m_traffic.ClearRequests();
        std::vector<QUV_RT_CONFIG_ITEM> packed = Pack(items);
        QUV_RT_CONFIG_ITEM_LIST list{static_cast<UNUM32>(packed.size()), packed.data()};
        return m_manager.SetConfigItems(&list);
    }

    /// Reads the ids of `items`, each preset to "untouched".
    Items Get(Items items, int expectedResult = 0)
    {
        for (auto& item : items)
            item.second = "untouched";
        std::vector<QUV_RT_CONFIG_ITEM> packed = Pack(items);
        QUV_RT_CONFIG_ITEM_LIST list{static_cast<UNUM32>(packed.size()), packed.data()};
        EXPECT_EQ(m_manager.GetConfigItems(&list), expectedResult);
        for (std::size_t index = 0; index < items.size(); ++index)
            items[index].second = packed[index].szValue;
        return items;
    }

    /// What the last `Set` sent, without the validators' mark.
    Groups Sent()
    {
        Groups groups;
        for (const standin::Request& request : m_traffic.Requests(CSerialize::SID_SET_CONFIG_SEND))
        {
            CSetConfig_Send set;
            EXPECT_TRUE(groups.empty() && request.Read(set) && set.m_bOption);
            EXPECT_EQ(set.m_uiSessionId, m_device.session.Sessions().at(0));
            for (const auto& [id, list] : set.m_pConfig->GetGroups())
                EXPECT_EQ((groups[id] = PairsOf(list)).erase("ConfigValidated"), 1u);
        }
        return groups;
    }

    standin::CGroupStore& m_config = m_device.configuration.Config();
};

} // namespace

TEST_F(DeviceConfigItems, EveryIdReadsItsOwnKey)
{
    m_config.Merge({{Ethernet, ListOf({{"Gateway", "192.0.2.1"}, {"Gateway Mask", "255.0.0.0"}})},
                    {Wifi, ListOf({{"Gateway", "198.51.100.1"}, {"Mask", "255.255.0.0"}, {"p2p-channel", "4"}})},
                    {Usb, ListOf({{"Mask", "255.255.255.252"}})},
                    {Vci, ListOf({{"SelfTestMode", "1"}, {"DateTime", std::string(300, 'd')}})}});
    // clang-format off
    const Items expected = {
        {0, "untouched"}, {1, "20240042"}, {2, std::string(255, 'd')}, {3, "untouched"},
        {4, "192.168.171.2"}, {5, "255.255.255.252"}, {6, "02:00:00:00:00:04"},
        {7, "enable"}, {8, "192.0.2.10"}, {9, "255.255.255.0"}, {10, "02:00:00:00:00:01"}, {11, "static"},
        {12, "enable"}, {13, "198.51.100.10"}, {14, "255.255.0.0"}, {15, "02:00:00:00:00:02"}, {16, "dynamic"},
        {17, "managed"}, {18, "workshop"}, {19, "***************"}, {20, "WPA2"}, {21, "AES-CCMP"}, {22, "256"},
        {23, "not active"}, {24, "untouched"}, {25, "untouched"}, {26, "5"}, {27, "untouched"},
        {28, "198.51.100.1"}, {29, "not active"}, {30, "192.0.2.1"}, {31, "255.0.0.0"},
        {32, "untouched"}, {33, "SD Card Present"}, {34, "untouched"}};
    // clang-format on
    EXPECT_EQ(Get(expected), expected);
    EXPECT_NE(m_traffic.Requests(CGetConfigNEW_Send().m_uiCmd).at(0).port, 9004) << "read through the session";
}

TEST_F(DeviceConfigItems, AnUnknownStoredWordOrAFailedReadStopsTheList)
{
    m_config.Set(Ethernet, "IFEnable", "IF-Unknown");
    m_config.Set(Wifi, "Mode", "Mesh");
    const Items partly = {{7, "not active"}, {17, "untouched"}, {18, "untouched"}};
    EXPECT_EQ(Get(partly, -1), partly);

    m_traffic.Script(CGetConfigNEW_Send().m_uiCmd, Fault::Result(77));
    EXPECT_EQ(Get({{1, ""}}, 77), (Items{{1, "untouched"}}));
}

TEST_F(DeviceConfigItems, OnlyChangedGroupsAreSentWholeAndPruned)
{
    EXPECT_EQ(Set({}), 0);
    EXPECT_EQ(Sent(), Groups{});

    EXPECT_EQ(Set({{8, "192.0.2.99"}, {8, "192.0.2.20"}}), 0);
    const Pairs ethernet = {
        {"IFEnable", "True"}, {"DhcpStatic", "Static"}, {"Address", "192.0.2.20"}, {"Mask", "255.255.255.0"}};
    EXPECT_EQ(Sent(), (Groups{{Ethernet, ethernet}}));

    EXPECT_EQ(Set({{12, "off"}, {18, "pruned away"}, {32, "2"}}), 0);
    Groups sent = Sent();
    EXPECT_EQ(sent.count(Ethernet), 0u);
    EXPECT_EQ(sent[Wifi], (Pairs{{"IFEnable", "Off"}}));
    EXPECT_EQ(sent[Vci]["SelfTestMode"], "2");

    m_traffic.Script(CSerialize::SID_SET_CONFIG_SEND, Fault::Result(77));
    EXPECT_EQ(Set({{7, "disable"}}), 77);
}

TEST_F(DeviceConfigItems, WhatIsSetIsStoredInTheDevicesWordsAndReadsBack)
{
    const struct
    {
        UNUM32 id;
        const char *text, *key, *stored, *readBack;
    } cases[] = {{17, "Ad-Hoc", "Mode", "AdHoc", "Ad-Hoc"},
                 {20, "OPEN", "NetworkAuth", "Open", "Open"},
                 {20, "SHARED", "NetworkAuth", "Shared", "Shared"},
                 {21, "WEP", "DataEncr", "WEP", "WEP"},
                 {22, "128", "DataEncrLevel", "128", "128"},
                 {26, "1", "p2p-channel", "0", "1"},
                 {26, "11x", "p2p-channel", "10", "11"},
                 {26, "Auto Channel", "p2p-channel", "p2p-channel-auto", "Auto Channel"},
                 {17, "point-to-point-AP", "Mode", "PointToPointAP", "point-to-point-AP"},
                 {12, "disable", "IFEnable", "False", "disable"}};
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.text);
        ASSERT_EQ(Set({{entry.id, entry.text}}), 0);
        EXPECT_EQ(m_config.Get(Wifi, entry.key), entry.stored);
        EXPECT_EQ(Get({{entry.id, ""}}).at(0).second, entry.readBack);
    }
}

TEST_F(DeviceConfigItems, OneBadItemKeepsTheGoodOnesFromBeingSent)
{
    const auto expectRefused = [&](UNUM32 id, const std::string& text, int result) {
        EXPECT_EQ(Set({{32, "1"}, {id, text}}), result) << id << " " << text;
        EXPECT_EQ(Sent(), Groups{});
    };
    for (const UNUM32 id : {0, 1, 2, 4, 5, 6, 10, 15, 23, 24, 25, 27, 33, 34})
        expectRefused(id, "enable", ItemRefused);

    const Items badTexts = {{7, "not active"}, {7, "off"}, {17, "ad-hoc"}, {20, "Open"}, {21, "AES"},
                            {22, "32"},        {26, "0"},  {26, "12"},     {26, "x"},    {18, std::string(256, 's')}};
    for (const auto& [id, text] : badTexts)
        expectRefused(id, text, ValueRefused);

    expectRefused(9, "255.0.255.0", 0x106);
    expectRefused(19, "short", 0x107);
    m_config.RemoveGroup(Vci);
    expectRefused(8, "192.0.2.20", -1);
    m_config.RemoveGroup(Wifi);
    expectRefused(8, "192.0.2.20", ItemRefused);
}

TEST_F(DeviceConfigItems, FactoryDefaultsFollowTheProduct)
{
    const Pairs disabled = {{"IFEnable", "False"}};
    EXPECT_EQ(Set({{3, std::string(256, '?')}}), 0);
    EXPECT_EQ(Sent(), (Groups{{Ethernet, disabled}, {Wifi, disabled}}));

    CProductConfig::GetProductConfig()->m_bAdvPointToPointWifi = true;
    EXPECT_EQ(Set({{3, ""}}), 0);
    const Pairs pointToPoint = {{"IFEnable", "True"},         {"Mode", "PointToPoint"},
                                {"DhcpStatic", "Static"},     {"Mask", "255.255.255.0"},
                                {"Address", "192.168.174.2"}, {"p2p-channel", "p2p-channel-auto"}};
    EXPECT_EQ(Sent(), (Groups{{Ethernet, disabled}, {Wifi, pointToPoint}}));

    CProductConfig::GetProductConfig()->m_bAdvPointToPointWifiAp = true;
    EXPECT_EQ(Set({{3, ""}}), 0);
    Groups sent = Sent();
    EXPECT_EQ(sent[Ethernet], disabled);
    EXPECT_EQ(sent.count(Wifi), 0u);
    EXPECT_EQ(sent[Vci]["factory-defaults"], "True");
}
