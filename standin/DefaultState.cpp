/*
 * Builds the contents with which the configuration service starts: its configuration groups, its
 * I/O groups and its version list. Small helpers make tables of names and values, and `List` turns
 * each table into the argument list that a group holds. The groups are keyed by the bits that
 * `CGroupStore::Select` compares with a client's mask. Nothing is shared or kept: every call
 * builds new values, some of them from the settings.
 */
#include "standin/DefaultState.h"

namespace standin
{
namespace
{

using Pairs = std::map<std::string, std::string>;

// The pairs come from a sorted map, so names are set in alphabetical order and not in the order
// written in the tables. A name written twice in a table would count once.
CArgList List(const char* name, const Pairs& pairs)
{
    CArgList list(name);
    for (const auto& [key, value] : pairs)
        list.SetNameValue(key.c_str(), value.c_str());
    return list;
}

Pairs Leds()
{
    Pairs leds;
    // Counts from 1, so the names run from "led-1" to "led-11", unlike the access points, which
    // count from 0.
    for (int led = 1; led <= 11; ++led)
        leds["led-" + std::to_string(led)] = "led-off";
    return leds;
}

// Each name ends in the index of its access point, and "ap-number" says how many there are: 2
// means the indexes 0 and 1. A third needs "ap-number" raised to 3 and a full set of ten names
// ending in 2. Frequency and channel must agree, as 2.437 GHz does with channel 6 and 2.462 GHz
// with channel 11.
Pairs AccessPoints()
{
    // clang-format off
    return {{"ap-number", "2"},
            {"ap-address-0", "02:00:00:00:01:00"}, {"ap-address-1", "02:00:00:00:01:01"},
            {"ap-essid-0", "workshop"},            {"ap-essid-1", "showroom"},
            {"ap-mode-0", "Master"},               {"ap-mode-1", "Ad-Hoc"},
            {"ap-frequency-0", "2.437"},           {"ap-frequency-1", "2.462"},
            {"ap-channel-0", "6"},                 {"ap-channel-1", "11"},
            {"ap-signal-level-0", "58"},           {"ap-signal-level-1", "31"},
            {"ap-noise-level-0", "12"},            {"ap-noise-level-1", "14"},
            {"ap-sig-quality-0", "70"},            {"ap-sig-quality-1", "35"},
            {"ap-encryption-key-0", "on"},         {"ap-encryption-key-1", "off"},
            {"ap-bit-rate-0", "54"},               {"ap-bit-rate-1", "11"}};
    // clang-format on
}

Pairs Pendant()
{
    Pairs pendant{{"pendant-speaker-ctrl", "pendant-speaker-off"},
                  {"pendant-seg-disp-blink-ctrl", "pendant-seg-disp-blink-off"},
                  {"pendant-led-1", "pendant-led-off"},
                  {"pendant-led-2", "pendant-led-off"}};
    // The loop variable is a `std::string` because two character literals cannot be joined with
    // `+`. The eight turns add the names from "pendant-seg-disp-a" to "pendant-seg-disp-g" and
    // "pendant-seg-disp-dp".
    for (const std::string segment : {"a", "b", "c", "d", "e", "f", "g", "dp"})
        pendant["pendant-seg-disp-" + segment] = "pendant-seg-disp-off";
    return pendant;
}

} // namespace

// Module type, serial number, version and product date follow the settings; the rest is fixed.
// Numbers are stored as decimal text, since a list holds only text. The hardware addresses differ
// from one interface to the next, and a new interface should keep it so.
CGroupStore::Groups DefaultConfig(const Settings& settings)
{
    return {
        {ConfigGroup::Ethernet, List("cfg-eth", {{"IFEnable", "True"},
                                                 {"DhcpStatic", "Static"},
                                                 {"Address", "192.0.2.10"},
                                                 {"Mask", "255.255.255.0"},
                                                 {"HWAddr", "02:00:00:00:00:01"}})},
        {ConfigGroup::Wifi, List("cfg-wifi", {{"IFEnable", "True"},
                                              {"DhcpStatic", "DHCP"},
                                              {"Address", "198.51.100.10"},
                                              {"Mask", "255.255.255.0"},
                                              {"HWAddr", "02:00:00:00:00:02"},
                                              {"Mode", "Managed"},
                                              {"SSID", "workshop"},
                                              {"NetworkAuth", "WPA2"},
                                              {"DataEncr", "AES-CCMP"},
                                              {"DataEncrLevel", "256"},
                                              {"Passphrase", "***************"}})},
        {ConfigGroup::Usb, List("cfg-usb", {{"IFEnable", "True"},
                                            {"DhcpStatic", "Static"},
                                            {"Address", "192.168.171.2"},
                                            {"Mask", "255.255.255.0"},
                                            {"HWAddr", "02:00:00:00:00:04"}})},
        {ConfigGroup::Vci, List("cfg-vci", {{"ModuleType", std::to_string(settings.moduleType)},
                                            {"SerialNumber", std::to_string(settings.serialNumber)},
                                            {"ProductVersion", std::to_string(settings.productVersion)},
                                            {"ProductDate", settings.productDate},
                                            {"DateTime", "01/31/2024, 12:00.00"},
                                            {"SD_Card", "sd-ok"}})},
        {ConfigGroup::ConnectionStatus,
         List("cfg-conn", {{"conn-pwr-status", "ext-power-avail"}, {"conn-pendant-status", "conn-pendant-present"}})},
    };
}

// The groups describe one situation and should be changed together. The wireless link repeats the
// figures of access point 0: the same hardware address, "workshop", bit rate 54, signal 58, noise
// 12 and quality 70. The current temperature of 35 lies between the thresholds 5 and 80.
CGroupStore::Groups DefaultIo()
{
    return {
        {IoGroup::Leds, List("", Leds())},
        {IoGroup::Speaker, List("", {{"speaker-internal", "speaker-off"}, {"speaker-external", "speaker-off"}})},
        {IoGroup::AccessPoints, List("", AccessPoints())},
        {IoGroup::Wireless, List("", {{"IFEnable", "True"},
                                      {"ap-state", "5"},
                                      {"ssid", "workshop"},
                                      {"mode", "Managed"},
                                      {"bit-rate", "54"},
                                      {"hw-id", "02:00:00:00:01:00"},
                                      {"enc-key", "on"},
                                      {"signal-level", "58"},
                                      {"noise-level", "12"},
                                      {"link-quality", "70"}})},
        {IoGroup::Fpga, List("", {{"fpga-version", "1.4"}})},
        {IoGroup::Power, List("", {{"wakeup-source", "wakeup-pendant"}})},
        {IoGroup::Vpp, List("", {{"io-vpp-control", "io-vpp-off"}})},
        {IoGroup::Pendant, List("io-pendant", Pendant())},
        {IoGroup::Temperature, List("", {{"temp-current", "35"}, {"temp-thres-high", "80"}, {"temp-thres-low", "5"}})},
    };
}

// Describes one component, with the index 0 at the end of its three names. Its version is the
// product version that the configuration group Vci also reports, so both follow the same setting.
CArgList DefaultVersionList(const Settings& settings)
{
    // The hexadecimal digits of the date spell year, month and day, but `std::to_string` writes
    // the number in decimal, so the text in the list is "539230513".
    return List("", {{"VER_NAME_0", "Kernel"},
                     {"VER_VER_0", std::to_string(settings.productVersion)},
                     {"VER_DATE_0", std::to_string(0x20240131)}});
}

} // namespace standin
