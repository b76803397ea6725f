#include "common/status/VCIStatusDyn.h"

#include "common/core/Log.h"
#include "common/core/ServiceUtilities.h"
#include "common/records/TransferEntries.h"
#include "common/status/VCIIdentMsg.h"

#include <boost/endian/conversion.hpp>

#include <iterator>

namespace
{

constexpr long long RadioTimeoutMs = 20500;
constexpr long long WiredTimeoutMs = 15500;

struct CAgedInterface
{
    VCI_IF_TYPE eType;
    const char* pszName;
};

constexpr CAgedInterface AgedInterfaces[] = {
    {VCI_IF_LOCAL, "VCI_IF_LOCAL"},         {VCI_IF_ETHERNET, "VCI_IF_ETHERNET"}, {VCI_IF_WIRELESS, "VCI_IF_WIRELESS"},
    {VCI_IF_BLUETOOTH, "VCI_IF_BLUETOOTH"}, {VCI_IF_USB, "VCI_IF_USB"},
};

long long GetTimeoutMs(VCI_IF_TYPE type)
{
    return type == VCI_IF_WIRELESS || type == VCI_IF_BLUETOOTH ? RadioTimeoutMs : WiredTimeoutMs;
}

bool DropSilentInterfaces(UNUM32 serialNumber, CVCIStatusDynItem& item, const boost::xtime& now)
{
    bool dropped = false;
    for (const auto& [type, name] : AgedInterfaces)
    {
        if ((item.m_status.m_uiDetectedIFs & type) != 0 && item.CheckTimeouts(now, type))
        {
            LogInfo("CVCIStatusDynMap::CheckTimeouts SN = %d %s", static_cast<int>(serialNumber), name);
            dropped = true;
        }
    }
    return dropped;
}

} // namespace

CVCIStatusDynItem& CVCIStatusDynItem::operator+=(const CVCIStatusDynItem& other)
{
    if (this != &other)
    {
        m_uiValid = other.m_uiValid;
        m_status += other.m_status;
        m_interfaces.insert(other.m_interfaces.begin(), other.m_interfaces.end());
        m_compareWords = other.m_compareWords;
    }
    return *this;
}

CVCIStatusDynItem& CVCIStatusDynItem::operator=(const CVCIIdentMsg& message)
{
    m_status = message;
    return *this;
}

bool CVCIStatusDynItem::operator!=(const CVCIIdentMsg& message) const
{
    return m_status != message || m_compareWords[0] != boost::endian::load_little_u32(&message.m_opaqueBytes[0]) ||
           m_compareWords[1] != boost::endian::load_little_u32(&message.m_opaqueBytes[4]);
}

CVCIStatusDynItem::operator CVCIStatus&()
{
    for (const auto& [type, entry] : m_interfaces)
        m_status.AddAddr(type, entry.strAddress.c_str());
    return m_status;
}

bool CVCIStatusDynItem::ClearIF(VCI_IF_TYPE type)
{
    if (m_interfaces.count(type) != 0)
        Drop(type);
    return m_status.m_uiDetectedIFs == 0;
}

bool CVCIStatusDynItem::UpdateTimeStamp(const boost::xtime& now, VCI_IF_TYPE type, const char* address)
{
    if (!address)
        return false;
    const auto [entry, added] = m_interfaces.try_emplace(type);
    const bool isNew = added || entry->second.strAddress != address;
    entry->second = {address, now};
    return isNew;
}

bool CVCIStatusDynItem::CheckTimeouts(const boost::xtime& now, VCI_IF_TYPE type)
{
    const auto entry = m_interfaces.find(type);
    if (entry != m_interfaces.end() &&
        CServiceUtilities::ComputeDeltaMs(entry->second.lastSeen, now) <= GetTimeoutMs(type))
        return false;
    Drop(type);
    return true;
}

void CVCIStatusDynItem::Drop(VCI_IF_TYPE type)
{
    m_status.m_uiDetectedIFs &= ~type;
    m_interfaces.erase(type);
}

int CVCIStatusDynItem::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiValid, m_status);
}

CVCIStatus& CVCIStatusDynMap::GetVCIStatus(unsigned int index, unsigned int& serialNumber)
{
    const auto entry = std::next(m_items.begin(), index);
    serialNumber = entry->first;
    return entry->second;
}

bool CVCIStatusDynMap::CheckTimeouts()
{
    boost::xtime now{};
    boost::xtime_get(&now, boost::TIME_UTC_);
    return CheckTimeouts(now);
}

bool CVCIStatusDynMap::CheckTimeouts(const boost::xtime& now)
{
    bool changed = false;
    for (auto entry = m_items.begin(); entry != m_items.end();)
    {
        auto& [serialNumber, item] = *entry;
        changed |= DropSilentInterfaces(serialNumber, item, now);
        if (item.m_status.m_uiDetectedIFs != 0)
        {
            ++entry;
            continue;
        }
        LogInfo("CVCIStatusDynMap::CheckTimeouts Deleting VCI SN = %d", static_cast<int>(serialNumber));
        entry = m_items.erase(entry);
        changed = true;
    }
    return changed;
}

void CVCIStatusDynMap::IfDown(std::list<std::string>&, bool& notify)
{
    LogInfo("CVCIStatusDynMap::IfDown Leaving bVCINotify = %d", notify);
}

int CVCIStatusDynMap::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, WithKeys(m_items));
}
