#include "common/transport/ConfigItems.h"

#include "common/core/ServiceUtilities.h"
#include "common/records/Config.h"
#include "common/status/ArgValues.h"
#include "common/transport/TextField.h"
#include "common/transport/TransportError.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace ConfigItems
{
namespace
{

struct Spelling
{
    const char* device;
    const char* api;
};

/// The values that an item can take; none for a free text. A device value that is not listed reads as the last one.
struct Choices
{
    constexpr Choices() = default;
    template <std::size_t Count>
    constexpr Choices(const Spelling (&spellings)[Count]) : begin(spellings), end(spellings + Count)
    {
    }

    const Spelling* begin = nullptr;
    const Spelling* end = nullptr;
};

constexpr Choices AsItIs;
constexpr Spelling Addressing[] = {{"DHCP", "dynamic"}, {"Static", "static"}};
constexpr Spelling Enabling[] = {{"True", "enable"}, {"False", "disable"}};
constexpr Spelling Modes[] = {{"Managed", "managed"}, {"AdHoc", "ad-hoc"}, {"PointToPoint", "point-to-point"}};
constexpr Spelling Authentications[] = {{"WPA", "WPA"}, {"WPA2", "WPA2"}, {"Open", "OPEN"}, {"Shared", "SHARED"}};
constexpr Spelling Encryptions[] = {{"TKIP", "TKIP"}, {"AES-CCMP", "AES-CCMP"}, {"WEP", "WEP"}, {"NONE", "NONE"}};
constexpr Spelling EncryptionLevels[] = {{"256", "256"}, {"128", "128"}, {"64", "64"}, {"NONE", "NONE"}};

enum Access
{
    ReadOnly,
    Writable
};

struct Item
{
    VCI_CONFIG_ID id;
    UNUM32 group;
    const char* key;
    Choices choices;
    Access access;
};

constexpr Item Items[] = {
    {VCI_CFG_SERIAL_NUMBER, VciGroup, "SerialNumber", AsItIs, ReadOnly},
    {VCI_CFG_ETH_ADDRESS, EthernetGroup, InterfaceEntry::Address, AsItIs, Writable},
    {VCI_CFG_USB_ADDRESS, UsbGroup, InterfaceEntry::Address, AsItIs, ReadOnly},
    {VCI_CFG_WIFI_ADDRESS, WifiGroup, InterfaceEntry::Address, AsItIs, Writable},
    {VCI_CFG_ETH_MASK, EthernetGroup, InterfaceEntry::Mask, AsItIs, Writable},
    {VCI_CFG_USB_MASK, UsbGroup, InterfaceEntry::Mask, AsItIs, ReadOnly},
    {VCI_CFG_WIFI_MASK, WifiGroup, InterfaceEntry::Mask, AsItIs, Writable},
    {VCI_CFG_DATE_TIME, VciGroup, "DateTime", AsItIs, Writable},
    {VCI_CFG_ETH_DHCP, EthernetGroup, InterfaceEntry::Addressing, Addressing, Writable},
    {VCI_CFG_WIFI_DHCP, WifiGroup, InterfaceEntry::Addressing, Addressing, Writable},
    {VCI_CFG_WIFI_MODE, WifiGroup, InterfaceEntry::Mode, Modes, Writable},
    {VCI_CFG_WIFI_SSID, WifiGroup, InterfaceEntry::Ssid, AsItIs, Writable},
    {VCI_CFG_ETH_ENABLE, EthernetGroup, InterfaceEntry::Enable, Enabling, Writable},
    {VCI_CFG_WIFI_ENABLE, WifiGroup, InterfaceEntry::Enable, Enabling, Writable},
    {VCI_CFG_USB_ENABLE, UsbGroup, InterfaceEntry::Enable, Enabling, ReadOnly},
    {VCI_CFG_USB_DHCP, UsbGroup, InterfaceEntry::Addressing, Addressing, ReadOnly},
    {VCI_CFG_WIFI_AUTHENTICATION, WifiGroup, InterfaceEntry::Authentication, Authentications, Writable},
    {VCI_CFG_WIFI_ENCRYPTION, WifiGroup, InterfaceEntry::Encryption, Encryptions, Writable},
    {VCI_CFG_WIFI_ENCRYPTION_LEVEL, WifiGroup, InterfaceEntry::EncryptionLevel, EncryptionLevels, Writable},
    {VCI_CFG_USB_HW_ADDRESS, UsbGroup, InterfaceEntry::HardwareAddress, AsItIs, ReadOnly},
    {VCI_CFG_WIFI_HW_ADDRESS, WifiGroup, InterfaceEntry::HardwareAddress, AsItIs, ReadOnly},
    {VCI_CFG_ETH_HW_ADDRESS, EthernetGroup, InterfaceEntry::HardwareAddress, AsItIs, ReadOnly},
};

struct WritableGroup
{
    UNUM32 id;
    const char* name;
    int (CServiceUtilities::*validate)(CArgList&);
};

constexpr WritableGroup WritableGroups[] = {
    {EthernetGroup, "cfg-eth", &CServiceUtilities::ValidateEthConfig},
    {WifiGroup, "cfg-wifi", &CServiceUtilities::ValidateWifiConfig},
    {VciGroup, "cfg-vci", nullptr},
};

std::string_view ToApi(const Choices& choices, std::string_view value)
{
    if (!choices.begin)
        return value;
    return std::find_if(choices.begin, choices.end - 1, [&](const Spelling& one) { return one.device == value; })->api;
}

/// Null for a value that is not among the choices.
const char* ToDevice(const Choices& choices, const std::string& value)
{
    if (!choices.begin)
        return value.c_str();
    const Spelling* found =
        std::find_if(choices.begin, choices.end, [&](const Spelling& one) { return one.api == value; });
    return found != choices.end ? found->device : nullptr;
}

} // namespace

std::list<VCI_CONFIG_ITEM> FromGroups(const CConfig& config)
{
    std::list<VCI_CONFIG_ITEM> items;
    for (const Item& row : Items)
    {
        const std::optional<std::string_view> value = FindText(config.GetConfig(row.group), row.key);
        VCI_CONFIG_ITEM& item = items.emplace_back();
        item.uiId = row.id;
        SetTextField(item.szValue, value ? ToApi(row.choices, *value) : "not active");
    }
    return items;
}

int ToGroups(const std::list<VCI_CONFIG_ITEM>& items, CConfig& config)
{
    std::map<UNUM32, CArgList> groups;
    for (const VCI_CONFIG_ITEM& item : items)
    {
        const Item* row =
            std::find_if(std::begin(Items), std::end(Items), [&](const Item& one) { return one.id == item.uiId; });
        if (row == std::end(Items) || row->access == ReadOnly)
            continue;

        const std::string text = GetTextField(item.szValue);
        const char* const value = ToDevice(row->choices, text);
        if (!value)
            return TransportError::Failed;
        if (const int result = groups[row->group].SetNameValue(row->key, value))
            return result;
    }

    for (const auto& [id, name, validate] : WritableGroups)
    {
        CArgList& group = groups[id];
        if (group.GetNumberOfArgs() == 0)
            continue;
        group.m_strName = name;
        if (const int result = validate ? (CServiceUtilities::GetServiceUtilities()->*validate)(group) : 0)
            return result;
        if (const int result = config.AddConfig(id, group))
            return result;
    }
    return 0;
}

} // namespace ConfigItems
