#include "mirv-rt/device/ConfigItems.h"

#include "common/core/ProductConfig.h"
#include "common/core/ServiceUtilities.h"
#include "common/transport/TextField.h"
#include "mirv-rt/device/Groups.h"

#include <algorithm>
#include <cstring>

namespace
{

namespace Entry = InterfaceEntry;
using namespace DeviceConfig;

constexpr char NotActive[] = "not active";
constexpr char AutoChannelItem[] = "Auto Channel";
constexpr char AutoChannelStored[] = "p2p-channel-auto";
constexpr long long LastChannel = 11;

/// An id that has no setting behind it and yet is answered.
constexpr UNUM32 NeverActiveItem = 23;

struct Spelling
{
    const char* stored;
    const char* item;
};

constexpr Spelling EthEnable[] = {{"True", "enable"}, {"False", "disable"}};
constexpr Spelling EthState[] = {{"True", "enable"}, {"False", "disable"}, {"IF-Unknown", NotActive}};
constexpr Spelling WifiEnable[] = {{"True", "enable"}, {"False", "disable"}, {"Off", "off"}};
constexpr Spelling Addressing[] = {{"DHCP", "dynamic"}, {"Static", "static"}};
constexpr Spelling WifiMode[] = {{"Managed", "managed"},
                                 {"AdHoc", "Ad-Hoc"},
                                 {"PointToPoint", "point-to-point"},
                                 {"PointToPointAP", "point-to-point-AP"}};
constexpr Spelling Authentication[] = {{"WPA", "WPA"}, {"WPA2", "WPA2"}, {"Open", "OPEN"}, {"Shared", "SHARED"}};
constexpr Spelling Encryption[] = {{"TKIP", "TKIP"}, {"AES-CCMP", "AES-CCMP"}, {"WEP", "WEP"}, {"NONE", "NONE"}};
constexpr Spelling EncryptionLevel[] = {{"NONE", "NONE"}, {"64", "64"}, {"128", "128"}, {"256", "256"}};
constexpr Spelling SdCard[] = {{"sd-not_ready", "SD Card Detection Not Ready"},
                               {"sd-none", "No SD Card Detected"},
                               {"sd-error", "SD Card Error"},
                               {"sd-ok", "SD Card Present"},
                               {"sd-version-mismatch", "SD Card Version Mismatch"}};

/// Gives nothing for a text that it does not accept.
using Translation = std::optional<std::string>(const std::string& text);

std::optional<std::string> Same(const std::string& text)
{
    return text;
}

template <const auto& Spellings, const char* Spelling::*From, const char* Spelling::*To>
std::optional<std::string> Respell(const std::string& text)
{
    for (const Spelling& spelling : Spellings)
    {
        if (text == spelling.*From)
            return spelling.*To;
    }
    return std::nullopt;
}

template <const auto& Spellings>
constexpr Translation* ToItem = Respell<Spellings, &Spelling::stored, &Spelling::item>;
template <const auto& Spellings>
constexpr Translation* ToStored = Respell<Spellings, &Spelling::item, &Spelling::stored>;

long long LeadingNumber(const std::string& text)
{
    return std::clamp<long long>(std::strtoll(text.c_str(), nullptr, 10), INT32_MIN, INT32_MAX);
}

// The device counts the channels from 0, the API from 1.
std::optional<std::string> ChannelToItem(const std::string& text)
{
    return text == AutoChannelStored ? AutoChannelItem : std::to_string(LeadingNumber(text) + 1);
}

std::optional<std::string> ChannelToStored(const std::string& text)
{
    if (text == AutoChannelItem)
        return AutoChannelStored;
    const long long channel = LeadingNumber(text);
    if (channel < 1 || channel > LastChannel)
        return std::nullopt;
    return std::to_string(channel - 1);
}

struct ItemRow
{
    UNUM32 id;
    UNUM32 group;
    const char* key;
    Translation* get; ///< null: not filled
    Translation* set; ///< null: refused
};

// clang-format off
constexpr ItemRow Items[] = {
    {QUV_RT_CFG_SERIAL_NUMBER,         System,   "SerialNumber",             Same,               nullptr},
    {QUV_RT_CFG_DATE_TIME,             System,   "DateTime",                 Same,               nullptr},
    {QUV_RT_CFG_USB_ADDRESS,           Usb,      Entry::Address,             Same,               nullptr},
    {QUV_RT_CFG_USB_MASK,              Usb,      Entry::Mask,                Same,               nullptr},
    {QUV_RT_CFG_USB_HW_ADDRESS,        Usb,      Entry::HardwareAddress,     Same,               nullptr},
    {QUV_RT_CFG_ETH_ENABLE,            Ethernet, Entry::Enable,              ToItem<EthState>,   ToStored<EthEnable>},
    {QUV_RT_CFG_ETH_ADDRESS,           Ethernet, Entry::Address,             Same,               Same},
    {QUV_RT_CFG_ETH_MASK,              Ethernet, Entry::Mask,                Same,               Same},
    {QUV_RT_CFG_ETH_HW_ADDRESS,        Ethernet, Entry::HardwareAddress,     Same,               nullptr},
    {QUV_RT_CFG_ETH_DHCP,              Ethernet, Entry::Addressing,          ToItem<Addressing>, ToStored<Addressing>},
    {QUV_RT_CFG_WIFI_ENABLE,           Wifi,     Entry::Enable,              ToItem<WifiEnable>, ToStored<WifiEnable>},
    {QUV_RT_CFG_WIFI_ADDRESS,          Wifi,     Entry::Address,             Same,               Same},
    {QUV_RT_CFG_WIFI_MASK,             Wifi,     Entry::Mask,                Same,               Same},
    {QUV_RT_CFG_WIFI_HW_ADDRESS,       Wifi,     Entry::HardwareAddress,     Same,               nullptr},
    {QUV_RT_CFG_WIFI_DHCP,             Wifi,     Entry::Addressing,          ToItem<Addressing>, ToStored<Addressing>},
    {QUV_RT_CFG_WIFI_MODE,             Wifi,     Entry::Mode,                ToItem<WifiMode>,   ToStored<WifiMode>},
    {QUV_RT_CFG_WIFI_SSID,             Wifi,     Entry::Ssid,                Same,               Same},
    {QUV_RT_CFG_WIFI_PASSPHRASE,       Wifi,     Entry::Passphrase,          Same,               Same},
    {QUV_RT_CFG_WIFI_AUTHENTICATION,   Wifi,     Entry::Authentication,      Same,          ToStored<Authentication>},
    {QUV_RT_CFG_WIFI_ENCRYPTION,       Wifi,     Entry::Encryption,          Same,          ToStored<Encryption>},
    {QUV_RT_CFG_WIFI_ENCRYPTION_LEVEL, Wifi,     Entry::EncryptionLevel,     Same,          ToStored<EncryptionLevel>},
    {QUV_RT_CFG_WIFI_CHANNEL,          Wifi,     Entry::PointToPointChannel, ChannelToItem,      ChannelToStored},
    {QUV_RT_CFG_WIFI_GATEWAY,          Wifi,     Entry::Gateway,             Same,               Same},
    {QUV_RT_CFG_WIFI_GATEWAY_MASK,     Wifi,     Entry::GatewayMask,         Same,               Same},
    {QUV_RT_CFG_ETH_GATEWAY,           Ethernet, Entry::Gateway,             Same,               Same},
    {QUV_RT_CFG_ETH_GATEWAY_MASK,      Ethernet, Entry::GatewayMask,         Same,               Same},
    {QUV_RT_CFG_SELF_TEST_MODE,        System,   "SelfTestMode",             nullptr,            Same},
    {QUV_RT_CFG_SD_CARD,               System,   "SD_Card",                  ToItem<SdCard>,     nullptr},
};
// clang-format on

constexpr std::pair<const char*, const char*> PointToPointDefaults[] = {
    {Entry::Enable, "True"},           {Entry::Mode, "PointToPoint"},  {Entry::Addressing, "Static"},
    {Entry::Address, "192.168.174.2"}, {Entry::Mask, "255.255.255.0"}, {Entry::PointToPointChannel, AutoChannelStored}};

const ItemRow* FindRow(UNUM32 id)
{
    const auto row = std::find_if(std::begin(Items), std::end(Items), [id](auto& entry) { return entry.id == id; });
    return row != std::end(Items) ? row : nullptr;
}

} // namespace

bool ReadConfigItem(const CConfig& config, QUV_RT_CONFIG_ITEM& item)
{
    if (item.uiId == NeverActiveItem)
        SetTextField(item.szValue, NotActive);
    const ItemRow* const row = FindRow(item.uiId);
    if (row == nullptr || row->get == nullptr)
        return true;

    const auto stored = FindText(config.GetConfig(row->group), row->key);
    const std::optional<std::string> text = stored ? row->get(std::string(*stored)) : NotActive;
    if (text)
        SetTextField(item.szValue, *text);
    return text.has_value();
}

CConfigChange::CConfigChange(const CConfig& current)
    : m_ethernet{Ethernet, current.GetConfig(Ethernet)}, m_wifi{Wifi, current.GetConfig(Wifi)},
      m_system{System, current.GetConfig(System)}
{
}

int CConfigChange::Prune()
{
    CServiceUtilities& utilities = *CServiceUtilities::GetServiceUtilities();
    const int result = utilities.PruneEthConfig(m_ethernet.list);
    return result != 0 ? result : utilities.PruneWifiConfig(m_wifi.list);
}

CArgList& CConfigChange::Change(UNUM32 id)
{
    Group& group = id == Ethernet ? m_ethernet : id == Wifi ? m_wifi : m_system;
    group.changed = true;
    return group.list;
}

int CConfigChange::Apply(const QUV_RT_CONFIG_ITEM& item)
{
    if (item.uiId == QUV_RT_CFG_FACTORY_DEFAULTS)
    {
        RestoreFactoryDefaults();
        return 0;
    }

    const ItemRow* const row = FindRow(item.uiId);
    if (row == nullptr || row->set == nullptr)
        return QUV_RT_ERR_CONFIG_ITEM_REFUSED;
    if (std::memchr(item.szValue, '\0', sizeof item.szValue) == nullptr)
        return QUV_RT_ERR_CONFIG_VALUE_REFUSED;
    const std::optional<std::string> stored = row->set(item.szValue);
    if (!stored)
        return QUV_RT_ERR_CONFIG_VALUE_REFUSED;
    return Change(row->group).SetNameValue(row->key, stored->c_str());
}

void CConfigChange::RestoreFactoryDefaults()
{
    CArgList& ethernet = Change(Ethernet);
    ethernet.Clear();
    ethernet.SetNameValue(Entry::Enable, "False");

    const CProductConfig& product = *CProductConfig::GetProductConfig();
    if (product.m_bAdvPointToPointWifiAp)
    {
        // Such a device restores its own access point.
        Change(System).SetNameValue("factory-defaults", "True");
        return;
    }

    CArgList& wifi = Change(Wifi);
    wifi.Clear();
    if (!product.m_bAdvPointToPointWifi)
    {
        wifi.SetNameValue(Entry::Enable, "False");
        return;
    }
    for (const auto& [key, value] : PointToPointDefaults)
        wifi.SetNameValue(key, value);
}

int CConfigChange::Collect(CConfig& outgoing)
{
    using Step = int (CServiceUtilities::*)(CArgList&);
    const struct
    {
        Group& group;
        Step prune;
        Step validate;
    } checks[] = {{m_ethernet, &CServiceUtilities::PruneEthConfig, &CServiceUtilities::ValidateEthConfig},
                  {m_wifi, &CServiceUtilities::PruneWifiConfig, &CServiceUtilities::ValidateWifiConfig},
                  {m_system, nullptr, &CServiceUtilities::ValidateVciConfig}};

    CServiceUtilities& utilities = *CServiceUtilities::GetServiceUtilities();
    for (const auto& [group, prune, validate] : checks)
    {
        if (!group.changed)
            continue;
        if (const int result = prune ? (utilities.*prune)(group.list) : 0)
            return result;
        if (const int result = (utilities.*validate)(group.list))
            return result;
        outgoing.AddConfig(group.id, group.list);
    }
    return 0;
}
