#pragma once

#include "qorn/VCITypes.h"

#include <list>

class CConfig;

/// The translation between the configuration items of the VCI API and the groups of the configuration service.
namespace ConfigItems
{

constexpr UNUM32 EthernetGroup = 0x01;
constexpr UNUM32 WifiGroup = 0x02;
constexpr UNUM32 UsbGroup = 0x04;
constexpr UNUM32 VciGroup = 0x10;
/// The mask with which the groups are asked for.
constexpr UNUM32 AllGroups = 0x1F;

/// Every item that the API knows, in the order of their ids.
std::list<VCI_CONFIG_ITEM> FromGroups(const CConfig& config);

/// Adds the groups that hold the writable items among `items`. Returns 0, -1 for a value that its item cannot take, or
/// the `InterfaceConfigError` of a group that is not valid on its own.
int ToGroups(const std::list<VCI_CONFIG_ITEM>& items, CConfig& config);

} // namespace ConfigItems
