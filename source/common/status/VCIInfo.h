#pragma once

#include "qorn/VCITypes.h"

#include <boost/thread/recursive_mutex.hpp>

#include <array>
#include <string>

class CPDUModuleItem;

/// One VCI as the APIs present it: a slot for each interface, with the handle under which an application addresses the
/// VCI over it. Any thread may call; every operation takes the info's own lock and no other.
class CVCIInfo
{
public:
    static constexpr UNUM32 NO_QUALITY_AVAILABLE = 0xFFFFFFFF;

    static constexpr const char* IFTYPE_ETHERNET = "IFType='Ethernet'";
    static constexpr const char* IFTYPE_WIRELESS = "IFType='Wireless'";
    static constexpr const char* IFTYPE_USB = "IFType='USB'";
    static constexpr const char* IFTYPE_LOCAL = "IFType='Local'";
    static constexpr const char* IFTYPE_BLUETOOTH = "IFType='Bluetooth'";

    struct CIFInfo
    {
        bool IsEmpty() const { return m_uiHandle == VCI_HANDLE_UNDEF; }

        UNUM32 m_uiHandle = VCI_HANDLE_UNDEF;
        std::string m_strAddress{};
        UNUM32 m_uiQuality = NO_QUALITY_AVAILABLE; ///< of the Wi-Fi signal
    };

    /// `apiDetected` is false for a VCI that a user connected by its address.
    CVCIInfo(bool apiDetected, unsigned int moduleType, unsigned int serialNumber, VCI_MODULE_STATE state,
             const CIFInfo& ethernet, const CIFInfo& wireless, const CIFInfo& usb, const CIFInfo& local,
             const CIFInfo& bluetooth, unsigned int diagActive, bool inUse);

    UNUM32 GetSerialNumber() const { return m_uiSerialNumber; }
    UNUM32 GetModuleType() const { return m_uiModuleType; }
    bool IsVCIAPIDetectVCI() const;

    // These two never find the Bluetooth slot; a miss gives VCI_HANDLE_UNDEF.
    unsigned int GetHandle(VCI_IF_TYPE type) const;
    unsigned int GetHandle(const char* address) const;

    bool IsValidHandle(unsigned int handle) const;
    /// Aborts for a handle that no slot holds: ask `IsValidHandle` first.
    VCI_IF_TYPE GetConnectionType(unsigned int handle) const;
    /// Leaves the arguments of empty slots as they are.
    void RetrieveHandlesIfExist(unsigned int& ethernet, unsigned int& wireless, unsigned int& usb, unsigned int& local,
                                unsigned int& bluetooth) const;

    /// The D-PDU module status and its extra information.
    void PDUGetStatus(unsigned int& status, unsigned int& extra) const;
    static void GetPDUModuleStatus(VCI_MODULE_STATE state, unsigned int diagActive, bool inUse, unsigned int& status,
                                   unsigned int& extra);
    /// Appends an entry for each slot that is not empty.
    void AddModuleData(CPDUModuleItem* item) const;

    // An update fills only empty slots, which keeps handles stable. The single-slot forms ignore Bluetooth.
    void UpdateVCIAPIDetectVCIInfo(VCI_IF_TYPE type, const CIFInfo& info);
    /// Also marks the VCI as connected by a user.
    void UpdateUserDetectVCIInfo(VCI_IF_TYPE type, const CIFInfo& info);
    void UpdateVCIAPIDetectVCIInfo(const CIFInfo& ethernet, const CIFInfo& wireless, const CIFInfo& usb,
                                   const CIFInfo& local, const CIFInfo& bluetooth, VCI_MODULE_STATE state,
                                   unsigned int diagActive, bool inUse);
    void ClearIFInfo(VCI_IF_TYPE type);

private:
    struct CSlot
    {
        VCI_IF_TYPE eType;
        const char* pszLabel;
        CIFInfo info;
    };

    const UNUM32 m_uiModuleType;
    const UNUM32 m_uiSerialNumber;

    mutable boost::recursive_mutex m_mutex; ///< guards what follows
    bool m_bApiDetected;
    VCI_MODULE_STATE m_eState;
    std::array<CSlot, 5> m_slots; ///< in the order of the constructor's arguments, which is that of every search
    UNUM32 m_uiDiagActive;
    bool m_bInUse;
};
