#include "common/core/ServiceUtilities.h"

#include "common/core/Log.h"
#include "common/core/ProductConfig.h"
#include "common/records/InterfaceGroup.h"

#include <charconv>

using namespace InterfaceGroup;
namespace Entry = InterfaceEntry;
namespace Error = InterfaceConfigError;

namespace
{
constexpr unsigned int LastChannel = 11;
constexpr std::size_t MinWpaLength = 8;
constexpr std::size_t MaxWpaLength = 64;
constexpr std::size_t Wep64Digits = 10;
constexpr std::size_t Wep128Digits = 26;

/// Stands for the passphrase that the device holds already.
constexpr std::string_view HiddenPassphrase = "***************";

/// The entries that describe a network to join.
constexpr const char* NetworkEntries[] = {Entry::Ssid, Entry::Passphrase, Entry::Authentication, Entry::Encryption,
                                          Entry::EncryptionLevel};

int Leave(int exit, int result)
{
    LogInfo("Utl___::ValidateWifiConfig Leaving %d iRet = %d", exit, result);
    return result;
}

bool IsDisabled(const CArgList& group)
{
    return IsOneOf(Find(group, Entry::Enable), {"False", "Off"});
}

bool IsValidChannel(const char* text)
{
    if (!text)
        return false;
    const std::string_view digits = text;
    if (digits == "p2p-channel-auto")
        return true;

    unsigned int channel = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), channel);
    return error == std::errc() && *end == '\0' && channel <= LastChannel;
}

/// Fills in the fixed addressing of both point-to-point modes and checks the channel.
int SetUpPointToPoint(CArgList& group, bool needsChannel)
{
    group.SetNameValue(Entry::Addressing, "Static");
    if (!Find(group, Entry::Address))
        group.SetNameValue(Entry::Address, PointToPointAddress);
    if (!Find(group, Entry::Mask))
        group.SetNameValue(Entry::Mask, FixedLinkMask);
    return !needsChannel || IsValidChannel(Find(group, Entry::PointToPointChannel)) ? 0 : Error::Invalid;
}

int ValidatePointToPoint(CArgList& group)
{
    if (const int result = SetUpPointToPoint(group, CProductConfig::GetProductConfig()->m_bAdvPointToPointWifi))
        return result;
    for (const char* entry : NetworkEntries)
    {
        if (Find(group, entry))
            return Error::Invalid;
    }
    return MarkIfValid(group, 0);
}

int ValidateAccessPoint(CArgList& group)
{
    const bool needsChannel = CProductConfig::GetProductConfig()->m_bAdvPointToPointWifiAp;
    return Leave(4, MarkIfValid(group, SetUpPointToPoint(group, needsChannel)));
}

/// Checks which of the network entries are there and what they hold, except for the form of the passphrase.
int CheckNetworkEntries(const CArgList& group)
{
    if (!Find(group, Entry::Ssid))
        return Error::Invalid;
    if (Holds(group, Entry::Ssid, ""))
        return Error::BadModeOrSsid;
    if (!IsOneOf(Find(group, Entry::Authentication), {"WPA", "WPA2", "Open", "Shared"}) ||
        !IsOneOf(Find(group, Entry::Encryption), {"TKIP", "AES-CCMP", "WEP", "NONE"}))
        return Error::Invalid;

    const char* level = Find(group, Entry::EncryptionLevel);
    const char* passphrase = Find(group, Entry::Passphrase);
    if (Holds(group, Entry::Encryption, "NONE"))
        return level || passphrase ? Error::Invalid : 0;
    return IsOneOf(level, {"64", "128", "256", "NONE"}) && passphrase ? 0 : Error::Invalid;
}

int CheckWpaPassphrase(std::string_view passphrase)
{
    return passphrase.size() >= MinWpaLength && passphrase.size() <= MaxWpaLength ? 0 : Error::BadPassphrase;
}

int CheckWepKey(std::string_view key, std::string_view level)
{
    if (level != "64" && level != "128")
        return Error::Invalid;
    const bool hexadecimal = key.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
    return hexadecimal && key.size() == (level == "64" ? Wep64Digits : Wep128Digits) ? 0 : Error::BadPassphrase;
}

int ValidateNetworkMember(CServiceUtilities& utilities, CArgList& group)
{
    if (const int result = utilities.ValidateIP(group))
        return Leave(5, result);
    if (const int result = CheckNetworkEntries(group))
        return Leave(5, result);

    const char* passphrase = Find(group, Entry::Passphrase);
    if (passphrase && passphrase != HiddenPassphrase)
    {
        if (IsOneOf(Find(group, Entry::Authentication), {"WPA", "WPA2"}))
        {
            if (const int result = CheckWpaPassphrase(passphrase))
                return Leave(5, result);
        }
        else if (const int result = CheckWepKey(passphrase, Find(group, Entry::EncryptionLevel)))
        {
            return result;
        }
    }
    return Leave(5, MarkIfValid(group, Find(group, Entry::HardwareAddress) ? Error::Invalid : 0));
}
} // namespace

int CServiceUtilities::ValidateWifiConfig(CArgList& group)
{
    LogInfo("Utl___::ValidateWifiConfig Entering");
    if (group.m_strName.empty())
    {
        LogInfo("Utl___::ValidateWifiConfig Leaving 1");
        return Error::Invalid;
    }
    if (group.m_strName != "cfg-wifi")
    {
        LogInfo("Utl___::ValidateWifiConfig Leaving 2");
        return Error::Invalid;
    }

    group.RemoveNameValue(Entry::Validated);
    if (!Find(group, Entry::Enable))
        return Leave(5, Error::Invalid);
    if (IsDisabled(group))
        return Leave(3, MarkIfValid(group, group.GetNumberOfArgs() == 1 ? 0 : Error::Invalid));

    if (Holds(group, Entry::Mode, "PointToPoint"))
        return ValidatePointToPoint(group);
    if (Holds(group, Entry::Mode, "PointToPointAP"))
        return ValidateAccessPoint(group);
    if (IsOneOf(Find(group, Entry::Mode), {"Managed", "AdHoc"}))
        return ValidateNetworkMember(*this, group);
    return Leave(5, Error::BadModeOrSsid);
}

int CServiceUtilities::PruneWifiConfig(CArgList& group)
{
    if (!Find(group, Entry::Enable))
        return Error::Inconsistent;
    if (IsDisabled(group))
    {
        KeepOnlyEnable(group);
        return 0;
    }

    PruneIP(group); // a Wi-Fi group may come without its addressing
    if (Holds(group, Entry::Authentication, "Open") && Holds(group, Entry::Encryption, "NONE"))
    {
        group.RemoveNameValue(Entry::Passphrase);
        group.RemoveNameValue(Entry::EncryptionLevel);
    }
    if (Holds(group, Entry::Mode, "PointToPoint"))
    {
        for (const char* entry : NetworkEntries)
            group.RemoveNameValue(entry);
    }
    group.RemoveNameValue(Entry::HardwareAddress);
    return 0;
}
