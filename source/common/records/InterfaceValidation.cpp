#include "common/core/ServiceUtilities.h"

#include "common/records/InterfaceGroup.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/predicate.hpp>

#include <arpa/inet.h>

using namespace InterfaceGroup;
namespace Entry = InterfaceEntry;
namespace Error = InterfaceConfigError;

namespace
{
constexpr UNUM32 LastUnicastOctet = 223;

struct DhcpExclusion
{
    const char* entry;
    int error;
};

constexpr DhcpExclusion DhcpExclusions[] = {
    {Entry::Address, Error::AddressUnderDhcp},
    {Entry::Mask, Error::MaskUnderDhcp},
    {Entry::Gateway, Error::GatewayUnderDhcp},
    {Entry::GatewayMask, Error::GatewayMaskUnderDhcp},
};

/// In host order. A text that is no address gives 255.255.255.255.
UNUM32 ParseAddress(const char* text)
{
    return ntohl(inet_addr(text));
}

int CheckDhcp(const CArgList& group)
{
    for (const DhcpExclusion& exclusion : DhcpExclusions)
    {
        if (Find(group, exclusion.entry))
            return exclusion.error;
    }
    return 0;
}

int CheckAddressAndMask(CServiceUtilities& utilities, const char* address, const char* mask)
{
    if (!address)
        return Error::UnusableAddress;
    if (const int result = utilities.ValidateAddress(address))
        return result;
    return mask ? utilities.ValidateMask(mask) : Error::UnusableMask;
}

int CheckStatic(CServiceUtilities& utilities, const CArgList& group)
{
    if (const int result = CheckAddressAndMask(utilities, Find(group, Entry::Address), Find(group, Entry::Mask)))
        return result;

    const char* gateway = Find(group, Entry::Gateway);
    const char* gatewayMask = Find(group, Entry::GatewayMask);
    if (gateway && gatewayMask)
        return CheckAddressAndMask(utilities, gateway, gatewayMask);
    return gateway || gatewayMask ? Error::Inconsistent : 0;
}

bool IsValidPin(const char* pin)
{
    return pin && *pin && boost::all(pin, boost::is_alnum(std::locale::classic()));
}
} // namespace

int CServiceUtilities::ValidateAddress(const char* address)
{
    if (!address)
        return Error::Invalid;
    if (IsOneOf(address, {UsbAddress, PointToPointAddress}))
        return Error::ReservedAddress;

    const UNUM32 value = ParseAddress(address);
    if (value == INADDR_LOOPBACK || IsOneOf(address, {"192.168.178.2"}))
        return Error::UnusableAddress;
    const UNUM32 firstOctet = value >> 24;
    return firstOctet == 0 || firstOctet > LastUnicastOctet ? Error::AddressOutOfRange : 0;
}

int CServiceUtilities::ValidateMask(const char* mask)
{
    if (!mask)
        return Error::Invalid;

    const UNUM32 hostBits = ~ParseAddress(mask);
    if (hostBits >> 24 != 0)
        return Error::UnusableMask;
    if (hostBits == 0)
        return Error::MaskAllOnes;
    return (hostBits & (hostBits + 1)) == 0 ? 0 : Error::MaskNotContiguous;
}

int CServiceUtilities::ValidateEnable(const char* enable)
{
    return IsOneOf(enable, {"True", "False"}) ? 0 : Error::Invalid;
}

int CServiceUtilities::ValidateAddressing(const char* addressing)
{
    return IsOneOf(addressing, {"DHCP", "Static"}) ? 0 : Error::Invalid;
}

int CServiceUtilities::ValidateIP(CArgList& group)
{
    if (const int result = ValidateEnable(Find(group, Entry::Enable)))
        return result;

    const char* addressing = Find(group, Entry::Addressing);
    if (Holds(group, Entry::Enable, "False"))
        return addressing ? Error::Inconsistent : 0;
    if (const int result = ValidateAddressing(addressing))
        return result;
    return IsOneOf(addressing, {"DHCP"}) ? CheckDhcp(group) : CheckStatic(*this, group);
}

int CServiceUtilities::ValidateEthConfig(CArgList& group)
{
    if (group.m_strName != "cfg-eth")
        return Error::Invalid;

    group.RemoveNameValue(Entry::Validated);
    if (const int result = ValidateIP(group))
        return result;
    return MarkIfValid(group, Find(group, Entry::HardwareAddress) ? Error::Invalid : 0);
}

int CServiceUtilities::ValidateVciConfig(CArgList& group)
{
    return MarkIfValid(group, group.m_strName == "cfg-vci" ? 0 : Error::Invalid);
}

int CServiceUtilities::ValidateUSBConfig(CArgList& group)
{
    const bool valid = Holds(group, Entry::Addressing, "Static") && Holds(group, Entry::Address, UsbAddress) &&
                       Holds(group, Entry::Mask, FixedLinkMask);
    return MarkIfValid(group, valid ? 0 : Error::Invalid);
}

int CServiceUtilities::ValidateBluetoothConfig(CArgList& group)
{
    if (const int result = ValidateEnable(Find(group, Entry::Enable)))
        return result;
    const bool valid = Holds(group, Entry::Enable, "False") || IsValidPin(Find(group, Entry::Pin));
    return MarkIfValid(group, valid ? 0 : Error::BadPin);
}

int CServiceUtilities::PruneIP(CArgList& group)
{
    if (!Find(group, Entry::Addressing))
        return Error::Inconsistent;

    // The gateway entries stay, so a group that has them under DHCP still fails its validation.
    if (Holds(group, Entry::Addressing, "DHCP"))
    {
        group.RemoveNameValue(Entry::Address);
        group.RemoveNameValue(Entry::Mask);
    }
    return 0;
}

int CServiceUtilities::PruneEthConfig(CArgList& group)
{
    if (!Find(group, Entry::Enable))
        return Error::Inconsistent;
    if (Holds(group, Entry::Enable, "False"))
    {
        KeepOnlyEnable(group);
        return 0;
    }

    if (const int result = PruneIP(group))
        return result;
    group.RemoveNameValue(Entry::HardwareAddress);
    return 0;
}

int CServiceUtilities::PruneBluetooth(CArgList& group)
{
    if (!Find(group, Entry::Enable))
        return Error::Invalid;
    if (Holds(group, Entry::Enable, "False"))
        KeepOnlyEnable(group);
    return 0;
}
