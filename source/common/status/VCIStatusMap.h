#pragma once

#include "common/status/VCIStatus.h"

#include <map>
#include <string>

class CVCIStatusDynMap;

/// The statuses of the known VCIs, by serial number. Takes no lock.
class CVCIStatusMap : public CSerialize
{
public:
    CVCIStatusMap() : CSerialize(SID_VCI_INFO_MAP) {}

    /// Takes the status of each item over; the other entries stay.
    CVCIStatusMap& operator=(CVCIStatusDynMap& items);
    /// Inserts an empty status, whose own serial number is still 0, when there is none.
    CVCIStatus& operator[](unsigned int serialNumber) { return m_statuses[serialNumber]; }
    void Clear() { m_statuses.clear(); }

    // A look-up that misses gives `CNullObjs::NullVCIStatus()`, whose serial number is 0.
    const CVCIStatus& GetVCIStatus(unsigned int serialNumber) const;
    const CVCIStatus& GetVCIStatus(const std::string& address) const;
    const CVCIStatus& GetVCIStatusByIdx(unsigned int index) const;
    UNUM32 GetNumberOfVCIs() const { return static_cast<UNUM32>(m_statuses.size()); }

    /// Reading stores each status under its own serial number and keeps the other entries.
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiFormat = 1;
    std::map<UNUM32, CVCIStatus> m_statuses;
};
