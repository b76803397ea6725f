#pragma once

/// The keys of the Wi-Fi list in a VCI status. All but the first two hold decimal numbers.
namespace WifiKey
{
constexpr const char* Enable = "IFEnable"; ///< "True" or "False"
constexpr const char* Mode = "Mode";
constexpr const char* ApState = "ap-state";
constexpr const char* LinkQuality = "link-quality";
constexpr const char* LinkQualityRaw = "link-quality-raw";
constexpr const char* SignalLevel = "signal-level";
constexpr const char* NoiseLevel = "noise-level";
} // namespace WifiKey

/// The access-point state in which the link is up and its quality counts.
constexpr int WifiApStateLinked = 5;
