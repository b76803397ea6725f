#pragma once

#include "common/records/AppList.h"
#include "common/records/ArgList.h"
#include "common/records/CompList.h"
#include "common/records/Serialize.h"
#include "common/records/SessionList.h"
#include "qorn/VCITypes.h"

#include <map>
#include <string>

class CVCIIdentMsg;
class CVCIStatusDiff;

/// Interface types are kept and sent in the order of signed numbers.
struct CIfTypeOrder
{
    bool operator()(VCI_IF_TYPE left, VCI_IF_TYPE right) const
    {
        return static_cast<SNUM32>(left) < static_cast<SNUM32>(right);
    }
};

/// The status of one VCI as the identification service reports it. Takes no lock.
class CVCIStatus : public CSerialize
{
public:
    CVCIStatus() : CSerialize(SID_VCI_INFO) {}
    CVCIStatus(unsigned int serialNumber, VCI_MODULE_STATE moduleState, const CCompList& sysCompList,
               const CAppList& appList, const CCompList& appCompList, const CArgList& infoList,
               const CSessionList& sessionList, const CArgList& wifiList, unsigned int moduleType,
               unsigned int diagActive);

    /// Assigns `other`, but keeps the detected interfaces of both.
    CVCIStatus& operator+=(const CVCIStatus& other);
    /// Compares with the diff's previous status, marks what has changed in the diff, and logs each change.
    bool operator!=(CVCIStatusDiff& diff) const;

    // These two concern what a message carries: sessions, Wi-Fi list, module state and diagnostic activity.
    CVCIStatus& operator=(const CVCIIdentMsg& message);
    bool operator!=(const CVCIIdentMsg& message) const;

    /// Empty when the interface has no address.
    const std::string& GetAddr(VCI_IF_TYPE type) const;
    /// Takes every number that names no other interface for USB.
    const std::string& GetAddr(unsigned int type) const;
    /// Ignores a null address. Neither this nor `ClearAddr` changes `m_uiDetectedIFs`.
    void AddAddr(VCI_IF_TYPE type, const char* address);
    void ClearAddr(VCI_IF_TYPE type) { m_addresses.erase(type); }
    /// Finds the interface that has this address. After a miss, `type` names the last interface that was tried.
    bool VerifyAddr(const std::string& address, VCI_IF_TYPE& type) const;

    UNUM32 GetProductVersion() const;
    /// Packed by `CUtilities::EncodeDate`.
    UNUM32 GetProductDate() const;
    /// 1 to 4 for a Wi-Fi link that is up, 0 without one, 0xFFFFFFFF when the Wi-Fi list does not tell.
    UNUM32 GetLinkQuality() const;
    bool GetBluetoothDetectOnly() const { return m_bBluetoothDetect && m_appList.GetNumberOfApps() == 0; }

    /// Both directions carry only the fields that the format word announces. Reading merges the addresses.
    int Serialize(CArchiveBuffer& archive) override;

    bool m_bBluetoothDetect = false;
    bool m_bWifiValid = false;
    bool m_bLegacy = false;     ///< the VCI speaks the older session protocol
    bool m_bTest = false;       ///< a simulated VCI; does not travel
    UNUM32 m_uiDetectedIFs = 0; ///< VCI_IF_TYPE bits
    UNUM32 m_uiFormat = 5;
    UNUM32 m_uiSerialNumber = 0;
    CArgList m_infoList;
    std::map<VCI_IF_TYPE, std::string, CIfTypeOrder> m_addresses;
    CSessionList m_sessionList;
    CAppList m_appList;
    CCompList m_appCompList;
    CCompList m_sysCompList;
    VCI_MODULE_STATE m_eModuleState = VCI_MODULE_STATE_NONE;
    CArgList m_wifiList; ///< see WifiStatus.h
    UNUM32 m_uiModuleType = 0;
    UNUM32 m_uiDiagActive = 0; ///< not 0 while a diagnostic session is active
};
