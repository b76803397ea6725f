#pragma once

#include "common/status/VCIStatus.h"

#include <boost/thread/xtime.hpp>

#include <array>
#include <list>
#include <map>
#include <string>

/// A VCI's status together with when it was last seen on each interface, so that a silent one can be dropped.
/// The status's `m_uiDetectedIFs` are the interfaces on which the VCI counts as present. Takes no lock.
class CVCIStatusDynItem : public CSerialize
{
public:
    struct stAddr_t
    {
        std::string strAddress;
        boost::xtime lastSeen{};
    };

    CVCIStatusDynItem() : CSerialize(SID_VCI_INFO_DYNAMIC) {}

    /// Takes `other` over, but keeps the interfaces that this item has, with their addresses and times.
    CVCIStatusDynItem& operator+=(const CVCIStatusDynItem& other);
    /// Changes the status alone.
    CVCIStatusDynItem& operator=(const CVCIIdentMsg& message);
    /// Compares the status, and the compare words with the message's opaque bytes.
    bool operator!=(const CVCIIdentMsg& message) const;
    /// The status, after the address of every interface has been entered in it.
    operator CVCIStatus&();

    /// Adds to the detected interfaces.
    void SetDetectedIFs(VCI_IF_TYPE bits) { m_status.m_uiDetectedIFs |= bits; }
    /// Drops an interface that has an entry. True when the VCI is then detected on none.
    bool ClearIF(VCI_IF_TYPE type);
    /// Notes a sighting, without marking the interface as detected. True when its address is new.
    bool UpdateTimeStamp(const boost::xtime& now, VCI_IF_TYPE type, const char* address);
    /// Drops the interface, and gives true, when it has no entry or has been silent for too long.
    bool CheckTimeouts(const boost::xtime& now, VCI_IF_TYPE type);

    /// Only the valid word and the status travel.
    int Serialize(CArchiveBuffer& archive) override;

    std::map<VCI_IF_TYPE, stAddr_t, CIfTypeOrder> m_interfaces;
    UNUM32 m_uiValid = 1;
    CVCIStatus m_status;
    std::array<UNUM32, 2> m_compareWords{};

private:
    void Drop(VCI_IF_TYPE type);
};

/// The VCIs that have been seen lately, by serial number. Takes no lock.
class CVCIStatusDynMap : public CSerialize
{
public:
    CVCIStatusDynMap() : CSerialize(SID_VCI_INFO_DYNAMIC_MAP) {}

    CVCIStatusDynItem& operator[](unsigned int serialNumber) { return m_items[serialNumber]; }
    /// The status, with its addresses, of the item at a position that must be below the number of items.
    CVCIStatus& GetVCIStatus(unsigned int index, unsigned int& serialNumber);

    /// Drops the silent interfaces and then every VCI that is detected on none. True when anything was dropped.
    /// The times are UTC.
    bool CheckTimeouts();
    bool CheckTimeouts(const boost::xtime& now);
    /// Only logs: the time-outs take care of an interface that has gone down.
    void IfDown(std::list<std::string>& addresses, bool& notify);

    /// Reading replaces the items that it names and keeps the others.
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiFormat = 1;
    std::map<UNUM32, CVCIStatusDynItem> m_items;
};
