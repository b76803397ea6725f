#include "common/status/VCIStatusMap.h"

#include "common/records/TransferEntries.h"
#include "common/status/NullObjs.h"
#include "common/status/VCIStatusDyn.h"

#include <iterator>

CVCIStatusMap& CVCIStatusMap::operator=(CVCIStatusDynMap& items)
{
    for (auto& [serialNumber, item] : items.m_items)
        m_statuses[serialNumber] = static_cast<CVCIStatus&>(item);
    return *this;
}

const CVCIStatus& CVCIStatusMap::GetVCIStatus(unsigned int serialNumber) const
{
    const auto entry = m_statuses.find(serialNumber);
    return entry != m_statuses.end() ? entry->second : CNullObjs::NullVCIStatus();
}

const CVCIStatus& CVCIStatusMap::GetVCIStatus(const std::string& address) const
{
    VCI_IF_TYPE type{};
    for (const auto& entry : m_statuses)
        if (entry.second.VerifyAddr(address, type))
            return entry.second;
    return CNullObjs::NullVCIStatus();
}

const CVCIStatus& CVCIStatusMap::GetVCIStatusByIdx(unsigned int index) const
{
    return index < m_statuses.size() ? std::next(m_statuses.begin(), index)->second : CNullObjs::NullVCIStatus();
}

int CVCIStatusMap::Serialize(CArchiveBuffer& archive)
{
    const auto keyOf = [](const CVCIStatus& status) { return status.m_uiSerialNumber; };
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, MergedByKey(m_statuses, keyOf));
}
