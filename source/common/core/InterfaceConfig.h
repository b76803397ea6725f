#pragma once

/// What the Validate and Prune members of CServiceUtilities return besides 0.
namespace InterfaceConfigError
{
constexpr int Invalid = -1; ///< a missing entry, a value outside its list or the wrong group
constexpr int ReservedAddress = 0x100;
constexpr int UnusableAddress = 0x101; ///< a local address, or none under static addressing
constexpr int AddressOutOfRange = 0x102;
constexpr int UnusableMask = 0x103; ///< a mask shorter than 8 bits, or none under static addressing
constexpr int MaskAllOnes = 0x104;
constexpr int MaskNotContiguous = 0x106;
constexpr int BadPassphrase = 0x107;
constexpr int BadModeOrSsid = 0x108;
constexpr int BadPin = 0x109;
constexpr int AddressUnderDhcp = 0x10A;
constexpr int MaskUnderDhcp = 0x10B;
constexpr int GatewayUnderDhcp = 0x10C;
constexpr int GatewayMaskUnderDhcp = 0x10D;
constexpr int Inconsistent = 0x5000C001; ///< an entry that the others require is missing, or one they exclude is there
} // namespace InterfaceConfigError

/// The names of the entries in the configuration group of a network interface.
namespace InterfaceEntry
{
constexpr const char* Enable = "IFEnable";
constexpr const char* Addressing = "DhcpStatic";
constexpr const char* Address = "Address";
constexpr const char* Mask = "Mask";
constexpr const char* Gateway = "Gateway";
constexpr const char* GatewayMask = "Gateway Mask";
constexpr const char* HardwareAddress = "HWAddr";
constexpr const char* Mode = "Mode";
constexpr const char* Ssid = "SSID";
constexpr const char* Authentication = "NetworkAuth";
constexpr const char* Encryption = "DataEncr";
constexpr const char* EncryptionLevel = "DataEncrLevel";
constexpr const char* Passphrase = "Passphrase";
constexpr const char* PointToPointChannel = "p2p-channel";
constexpr const char* Pin = "Pin";
constexpr const char* Validated = "ConfigValidated";
} // namespace InterfaceEntry
