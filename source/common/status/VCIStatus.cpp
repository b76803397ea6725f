#include "common/status/VCIStatus.h"

#include "common/core/Utilities.h"
#include "common/records/TransferEntries.h"
#include "common/status/ArgValues.h"
#include "common/status/NullObjs.h"
#include "common/status/VCIIdentMsg.h"
#include "common/status/WifiStatus.h"

CVCIStatus::CVCIStatus(unsigned int serialNumber, VCI_MODULE_STATE moduleState, const CCompList& sysCompList,
                       const CAppList& appList, const CCompList& appCompList, const CArgList& infoList,
                       const CSessionList& sessionList, const CArgList& wifiList, unsigned int moduleType,
                       unsigned int diagActive)
    : CSerialize(SID_VCI_INFO), m_uiSerialNumber(serialNumber), m_infoList(infoList), m_sessionList(sessionList),
      m_appList(appList), m_appCompList(appCompList), m_sysCompList(sysCompList), m_eModuleState(moduleState),
      m_wifiList(wifiList), m_uiModuleType(moduleType), m_uiDiagActive(diagActive)
{
}

CVCIStatus& CVCIStatus::operator+=(const CVCIStatus& other)
{
    const UNUM32 detectedIFs = m_uiDetectedIFs | other.m_uiDetectedIFs;
    *this = other;
    m_uiDetectedIFs = detectedIFs;
    return *this;
}

CVCIStatus& CVCIStatus::operator=(const CVCIIdentMsg& message)
{
    m_wifiList = message.m_wifiList;
    m_sessionList = message.m_sessionList;
    m_eModuleState = message.m_eModuleState;
    m_uiDiagActive = message.m_uiDiagActive;
    return *this;
}

bool CVCIStatus::operator!=(const CVCIIdentMsg& message) const
{
    return m_sessionList != message.m_sessionList || m_wifiList != message.m_wifiList ||
           m_eModuleState != message.m_eModuleState || m_uiDiagActive != message.m_uiDiagActive;
}

const std::string& CVCIStatus::GetAddr(VCI_IF_TYPE type) const
{
    const auto entry = m_addresses.find(type);
    return entry != m_addresses.end() ? entry->second : CNullObjs::NullAddr();
}

const std::string& CVCIStatus::GetAddr(unsigned int type) const
{
    for (const VCI_IF_TYPE known : {VCI_IF_ETHERNET, VCI_IF_WIRELESS, VCI_IF_LOCAL, VCI_IF_BLUETOOTH})
        if (type == known)
            return GetAddr(known);
    return GetAddr(VCI_IF_USB);
}

void CVCIStatus::AddAddr(VCI_IF_TYPE type, const char* address)
{
    if (address)
        m_addresses[type] = address;
}

bool CVCIStatus::VerifyAddr(const std::string& address, VCI_IF_TYPE& type) const
{
    for (const auto& [entryType, entryAddress] : m_addresses)
    {
        type = entryType;
        if (entryAddress == address)
            return true;
    }
    return false;
}

UNUM32 CVCIStatus::GetProductVersion() const
{
    return static_cast<UNUM32>(FindNumber(m_infoList, "ProductVersion").value_or(0));
}

UNUM32 CVCIStatus::GetProductDate() const
{
    UNUM32 date = 0;
    // A text with a bad character counts as far as it could be packed.
    if (const auto text = FindText(m_infoList, "ProductDate"))
        CUtilities::EncodeDate(std::string(*text), date);
    return date;
}

UNUM32 CVCIStatus::GetLinkQuality() const
{
    constexpr UNUM32 Unknown = 0xFFFFFFFF;
    constexpr UNUM32 NoLink = 0;
    constexpr SNUM32 BestReported = 3;

    const auto enabled = FindText(m_wifiList, WifiKey::Enable);
    if (enabled != "True")
        return enabled ? NoLink : Unknown;
    const auto apState = FindNumber(m_wifiList, WifiKey::ApState);
    if (apState != WifiApStateLinked)
        return apState ? NoLink : Unknown;
    const auto quality = FindNumber(m_wifiList, WifiKey::LinkQuality);
    if (!quality)
        return Unknown;
    return *quality >= 0 && *quality <= BestReported ? static_cast<UNUM32>(*quality) + 1 : NoLink;
}

int CVCIStatus::Serialize(CArchiveBuffer& archive)
{
    // Unlike most records, a status is written only as far as its format word reaches. It is sent on inside maps with
    // the word that it arrived with, and any further field would be taken for the next entry.
    return TransferHeader(archive) && Transfer(archive, m_uiFormat) &&
           TransferIf(archive, m_uiFormat >= 1, m_uiSerialNumber, m_eModuleState, m_appList, m_sessionList,
                      m_appCompList, m_sysCompList, m_infoList, m_uiDetectedIFs, m_bLegacy, m_bBluetoothDetect,
                      WithKeys(m_addresses)) &&
           TransferIf(archive, m_uiFormat >= 2, m_wifiList) && TransferIf(archive, m_uiFormat >= 3, m_uiModuleType) &&
           TransferIf(archive, m_uiFormat >= 4, m_bWifiValid) && TransferIf(archive, m_uiFormat >= 5, m_uiDiagActive);
}
