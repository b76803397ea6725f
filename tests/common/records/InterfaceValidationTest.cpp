/*
 * Checks the rules for Ethernet, wifi, USB, Bluetooth and general interface settings, which the
 * service utilities apply to a list of name-value pairs. Validation returns 0 or an error code and
 * changes the group it is given: it sets or removes the mark ConfigValidated, and for
 * point-to-point wifi it also fills in the addressing. Pruning is a separate operation that
 * removes entries the other settings make meaningless. The tables start from a base group and
 * describe each case as a small change to it, so a line shows what makes the difference.
 */
#include "common/core/ServiceUtilities.h"
#include "common/records/ArgList.h"
#include "tests/support/DeviceRoot.h"

#include <gmock/gmock.h>

#include <sstream>

namespace
{
using Operation = int (CServiceUtilities::*)(CArgList&);

/// "A=1,B=2" sets entries, a later one replacing an earlier; a name alone removes its entry.
CArgList MakeGroup(const char* name, const std::string& entries)
{
    // Entries are applied from left to right, and the first equals sign separates name and value.
    // "SSID=" therefore sets an empty value while "SSID" removes the entry, and the two can give
    // different errors. An empty entry, as an empty base produces, names nothing and has no
    // effect.
    CArgList group(name);
    std::istringstream stream(entries);
    for (std::string entry; std::getline(stream, entry, ',');)
    {
        const std::size_t equals = entry.find('=');
        if (equals == std::string::npos)
            group.RemoveNameValue(entry.c_str());
        else
            group.SetNameValue(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str());
    }
    return group;
}

// Gives the pairs in the list's own order, which is sorted by name, so expected texts have to be
// sorted as well.
std::string Describe(const CArgList& group)
{
    std::string text;
    const char* name = nullptr;
    const char* value = nullptr;
    for (UNUM32 i = 0; group.GetNameValue(i, name, value) == 0; ++i)
        text += std::string(i == 0 ? "" : ",") + name + '=' + value;
    return text;
}

int Apply(Operation operation, CArgList& group)
{
    // The operations are members of one shared service object, so a member pointer is enough to
    // choose between them.
    return (CServiceUtilities::GetServiceUtilities()->*operation)(group);
}

/// Validates `base` with each of the changes. Exactly the groups that pass must end up marked.
void ExpectResults(Operation validate, const char* name, const std::string& base,
                   const std::vector<std::pair<std::string, int>>& cases)
{
    for (const auto& [changes, expected] : cases)
    {
        // The changes come after the base and therefore win. Several bases already contain the
        // mark, so a failing validation has to take it away and not merely leave it unset.
        CArgList group = MakeGroup(name, base + ',' + changes);
        EXPECT_EQ(Apply(validate, group), expected) << changes;
        EXPECT_EQ(Describe(group).find("ConfigValidated=True") != std::string::npos, expected == 0) << changes;
    }
}
} // namespace

// Static addressing needs an address and a mask, while DHCP tolerates neither of them nor a
// gateway. Checks run in a fixed order and the first failure decides the code: with
// "Address=nonsense,Mask" both are wrong, and the address error 0x102 is returned. With DHCP the
// leftovers are reported in the order address, mask, gateway, gateway mask, as 0x10A to 0x10D.
TEST(InterfaceValidation, Ethernet)
{
    ExpectResults(&CServiceUtilities::ValidateEthConfig, "cfg-eth",
                  "ConfigValidated=True,IFEnable=True,DhcpStatic=Static,Address=10.0.0.1,Mask=255.255.255.0",
                  {
                      {"", 0},
                      {"Address=223.0.0.1,Mask=255.0.0.0", 0},
                      {"Address=192.168.171.2", 0x100},
                      {"Address=192.168.174.2", 0x100},
                      {"Address=192.168.178.2", 0x101},
                      {"Address=127.1", 0x101},
                      {"Address", 0x101},
                      {"Address=0.1.2.3", 0x102},
                      {"Address=224.0.0.1", 0x102},
                      {"Address=nonsense,Mask", 0x102},
                      {"Mask=254.0.0.0", 0x103},
                      {"Mask", 0x103},
                      {"Mask=nonsense", 0x104},
                      {"Mask=255.255.0.255", 0x106},
                      {"Gateway=10.0.0.2,Gateway Mask=255.255.255.254", 0},
                      {"Gateway=10.0.0.2,Gateway Mask=255.1.0.0", 0x106},
                      {"Gateway=10.0.0.2", 0x5000C001},
                      {"Gateway Mask=255.0.0.0", 0x5000C001},
                      {"DhcpStatic=DHCP", 0x10A},
                      {"DhcpStatic=DHCP,Address,Gateway=x", 0x10B},
                      {"DhcpStatic=DHCP,Address,Mask,Gateway=x,Gateway Mask=x", 0x10C},
                      {"DhcpStatic=DHCP,Address,Mask,Gateway Mask=x", 0x10D},
                      {"DhcpStatic=DHCP,Address,Mask", 0},
                      {"DhcpStatic=dhcp", -1},
                      {"DhcpStatic", -1},
                      {"IFEnable=False", 0x5000C001},
                      {"IFEnable=False,DhcpStatic", 0},
                      {"IFEnable=Off", -1},
                      {"IFEnable", -1},
                      {"HWAddr=x", -1},
                  });
}

// What counts as a valid passphrase depends on the other settings. WPA and WPA2 take 8 to 64
// characters. Open and Shared take hex digits whose number follows from the level: 10 at level 64
// and 26 at level 128, so 25 digits or a G in the tenth place give 0x107. With DataEncr=NONE both
// the level and the passphrase must be absent, and removing just one of them still fails.
TEST(InterfaceValidation, WifiNetwork)
{
    // A missing SSID and an empty one are told apart, -1 against 0x108. Address is refused because
    // the base uses DHCP, with the same code as for Ethernet.
    ExpectResults(&CServiceUtilities::ValidateWifiConfig, "cfg-wifi",
                  "ConfigValidated=True,IFEnable=True,DhcpStatic=DHCP,Mode=Managed,SSID=shop,NetworkAuth=WPA,"
                  "DataEncr=TKIP,DataEncrLevel=128,Passphrase=12345678",
                  {
                      {"", 0},
                      {"Mode=AdHoc,Passphrase=" + std::string(64, 'p'), 0},
                      {"Passphrase=" + std::string(65, 'p'), 0x107},
                      {"NetworkAuth=WPA2,Passphrase=1234567", 0x107},
                      {"Passphrase", -1},
                      {"NetworkAuth=Shared,DataEncrLevel=64,Passphrase=01234abcDE", 0},
                      {"NetworkAuth=Shared,DataEncrLevel=64,Passphrase=01234abcDG", 0x107},
                      {"NetworkAuth=Open,Passphrase=" + std::string(26, 'f'), 0},
                      {"NetworkAuth=Open,Passphrase=" + std::string(25, 'f'), 0x107},
                      {"NetworkAuth=Open,DataEncrLevel=256", -1},
                      {"NetworkAuth=Open,DataEncrLevel=256,Passphrase=***************", 0},
                      {"DataEncr=NONE,DataEncrLevel,Passphrase", 0},
                      {"DataEncr=NONE,DataEncrLevel", -1},
                      {"DataEncr=NONE,Passphrase", -1},
                      {"DataEncr=DES", -1},
                      {"DataEncrLevel=32", -1},
                      {"NetworkAuth", -1},
                      {"SSID", -1},
                      {"SSID=", 0x108},
                      {"Mode=Mesh", 0x108},
                      {"Address=10.0.0.1", 0x10A},
                      {"HWAddr=x", -1},
                      {"IFEnable=Off", -1},
                      {"IFEnable", -1},
                  });
    // Off is how wifi is disabled, where Ethernet uses False. It passes here because nothing but
    // the old mark accompanies it; next to the full set of settings above it is an error.
    ExpectResults(&CServiceUtilities::ValidateWifiConfig, "cfg-wifi", "ConfigValidated=True", {{"IFEnable=Off", 0}});
}

TEST(InterfaceValidation, PointToPointGetsItsFixedAddressing)
{
    // The group asks for DHCP and has no address. Validation overrides the first and supplies the
    // second, so the caller's group comes back changed.
    CArgList group = MakeGroup("cfg-wifi", "IFEnable=True,Mode=PointToPoint,DhcpStatic=DHCP");
    EXPECT_EQ(Apply(&CServiceUtilities::ValidateWifiConfig, group), 0);
    EXPECT_EQ(Describe(group), "Address=192.168.174.2,ConfigValidated=True,DhcpStatic=Static,IFEnable=True,"
                               "Mask=255.255.255.0,Mode=PointToPoint");

    // The access point variant keeps the address it was given and accepts an SSID.
    group = MakeGroup("cfg-wifi", "IFEnable=True,Mode=PointToPointAP,Address=10.0.0.1,SSID=shop");
    EXPECT_EQ(Apply(&CServiceUtilities::ValidateWifiConfig, group), 0);
    // Address sorts before the other names, so it can be checked at the start of the text.
    EXPECT_THAT(Describe(group), testing::StartsWith("Address=10.0.0.1,"));
}

TEST(InterfaceValidation, ChannelIsCheckedWhereTheProductOffersIt)
{
    // This product setting makes the channel mandatory for PointToPoint: the last test passed
    // without one, and here the unchanged base gives -1. It has to be written before the first
    // validation that depends on it.
    WriteDeviceFile("/etc/vci/config/product-config.ini", "[PC]\nadvanced_point_to_point_wifi = 1\n");
    // Channel 11 passes and 12 does not. The whole text has to be a number, so "1a" fails, and
    // 4294967297 is 2^32 + 1, which would pass as channel 1 if it were cut to 32 bits.
    // PointToPointAP needs no channel.
    ExpectResults(&CServiceUtilities::ValidateWifiConfig, "cfg-wifi", "IFEnable=True,Mode=PointToPoint",
                  {
                      {"p2p-channel=p2p-channel-auto", 0},
                      {"p2p-channel=11", 0},
                      {"p2p-channel=11,SSID=shop", -1},
                      {"p2p-channel=12", -1},
                      {"p2p-channel=1a", -1},
                      {"p2p-channel=-1", -1},
                      {"p2p-channel=4294967297", -1},
                      {"p2p-channel=", -1},
                      {"", -1},
                      {"Mode=PointToPointAP", 0},
                  });
}

TEST(InterfaceValidation, UsbBluetoothAndGroupNames)
{
    // USB addressing is fixed, so the base is the accepted combination and a different or missing
    // value gives -1.
    ExpectResults(&CServiceUtilities::ValidateUSBConfig, "",
                  "DhcpStatic=Static,Address=192.168.171.2,Mask=255.255.255.0",
                  {{"", 0}, {"DhcpStatic=DHCP", -1}, {"Address=192.168.171.3", -1}, {"Mask", -1}});
    // The pin matters just while Bluetooth is enabled: without one, True gives 0x109 and False
    // passes.
    ExpectResults(
        &CServiceUtilities::ValidateBluetoothConfig, "", "IFEnable=True",
        {{"Pin=Ab12", 0}, {"Pin=****", 0x109}, {"Pin=", 0x109}, {"", 0x109}, {"IFEnable=False", 0}, {"IFEnable", -1}});

    // For these three validators the group's name is part of the check. USB and Bluetooth above
    // accept an empty name.
    ExpectResults(&CServiceUtilities::ValidateVciConfig, "cfg-vci", "", {{"", 0}});
    for (const Operation validate : {&CServiceUtilities::ValidateVciConfig, &CServiceUtilities::ValidateEthConfig,
                                     &CServiceUtilities::ValidateWifiConfig})
        ExpectResults(validate, "cfg-other", "IFEnable=False", {{"", -1}});
}

// Pruning a disabled interface leaves IFEnable alone. Otherwise the mode decides: DHCP drops
// Address and Mask but keeps Gateway, NONE drops the level and passphrase, and PointToPoint drops
// the SSID and all security settings. HWAddr goes too when pruning succeeds.
TEST(InterfaceValidation, PruningRemovesWhatTheSettingsExclude)
{
    constexpr Operation Eth = &CServiceUtilities::PruneEthConfig;
    constexpr Operation Wifi = &CServiceUtilities::PruneWifiConfig;
    constexpr Operation Bluetooth = &CServiceUtilities::PruneBluetooth;
    // Where a deciding entry is missing, pruning fails and the group must come back untouched, as
    // with "IFEnable=True,HWAddr=h", which keeps its HWAddr. Ethernet and wifi report 0x5000C001
    // for this and Bluetooth -1.
    const struct
    {
        Operation prune;
        const char* before;
        int result;
        const char* after;
    } cases[] = {
        {Eth, "IFEnable=False,DhcpStatic=DHCP", 0, "IFEnable=False"},
        {Eth, "IFEnable=True,DhcpStatic=DHCP,Address=a,Mask=m,Gateway=g,HWAddr=h", 0,
         "DhcpStatic=DHCP,Gateway=g,IFEnable=True"},
        {Eth, "IFEnable=True,DhcpStatic=Static,Address=a", 0, "Address=a,DhcpStatic=Static,IFEnable=True"},
        {Eth, "IFEnable=True,HWAddr=h", 0x5000C001, "HWAddr=h,IFEnable=True"},
        {Eth, "", 0x5000C001, ""},
        {Wifi, "IFEnable=Off,SSID=s", 0, "IFEnable=Off"},
        {Wifi, "IFEnable=True,NetworkAuth=Open,DataEncr=NONE,DataEncrLevel=64,Passphrase=p,HWAddr=h", 0,
         "DataEncr=NONE,IFEnable=True,NetworkAuth=Open"},
        {Wifi, "IFEnable=True,Mode=PointToPoint,SSID=s,NetworkAuth=WPA,DataEncr=TKIP,DataEncrLevel=64,Passphrase=p", 0,
         "IFEnable=True,Mode=PointToPoint"},
        {Wifi, "", 0x5000C001, ""},
        {Bluetooth, "IFEnable=False,Pin=1", 0, "IFEnable=False"},
        {Bluetooth, "IFEnable=True,Pin=1", 0, "IFEnable=True,Pin=1"},
        {Bluetooth, "", -1, ""},
    };
    for (const auto& expected : cases)
    {
        CArgList group = MakeGroup("", expected.before);
        EXPECT_EQ(Apply(expected.prune, group), expected.result) << expected.before;
        // Compared after failures as well, since a half-pruned group would otherwise go unnoticed.
        EXPECT_EQ(Describe(group), expected.after);
    }
}
