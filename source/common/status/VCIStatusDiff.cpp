#include "common/status/VCIStatusDiff.h"

#include "common/core/Log.h"
#include "common/status/ArgValues.h"
#include "common/status/WifiStatus.h"

namespace
{

using Diff = CVCIStatusDiff;

struct CWifiItem
{
    const char* pszKey;
    UNUM32 uiBit;
    const char* pszPresenceChanged; ///< names for the log
    const char* pszValueChanged;
};

constexpr CWifiItem EnableItem{WifiKey::Enable, Diff::WIFI_ENABLE_CHANGED, "WIFI_ENABLE_CHANGED",
                               "WIFI_ENABLE_CHANGED_1"};
constexpr CWifiItem ApStateItem{WifiKey::ApState, Diff::WIFI_AP_STATE_CHANGED, "WIFI_ENABLE_CHANGED_3",
                                "WIFI_ENABLE_CHANGED_4"};
constexpr CWifiItem LinkItems[] = {
    {WifiKey::LinkQuality, Diff::WIFI_LINK_QUALITY_CHANGED, "WIFI_LINK_QUALITY_CHANGED", "WIFI_LINK_QUALITY_CHANGED_1"},
    {WifiKey::LinkQualityRaw, Diff::WIFI_LINK_QUALITY_RAW_CHANGED, "WIFI_LINK_QUALITY_RAW_CHANGED",
     "WIFI_LINK_QUALITY_RAW_CHANGED_1"},
    {WifiKey::SignalLevel, Diff::WIFI_LINK_SIGNAL_LEVEL_CHANGED, "WIFI_LINK_SIGNAL_LEVEL_CHANGED",
     "WIFI_LINK_SIGNAL_LEVEL_CHANGED_1"},
    {WifiKey::NoiseLevel, Diff::WIFI_LINK_NOISE_LEVEL_CHANGED, "WIFI_LINK_NOISE_LEVEL_CHANGED",
     "WIFI_LINK_NOISE_LEVEL_CHANGED_1"},
};

/// One comparison. In the log, C is the current status and P the previous one.
class CComparison
{
public:
    CComparison(const CVCIStatus& current, CVCIStatusDiff& diff)
        : m_current(current), m_previous(diff.GetPrevious()), m_diff(diff)
    {
    }

    bool Run()
    {
        CompareWords(m_current.GetProductDate(), m_previous.GetProductDate(), Diff::PRODUCT_VERSION_CHANGED,
                     "PRODUCT_VERSION_CHANGED");
        CompareWords(m_current.GetProductVersion(), m_previous.GetProductVersion(), Diff::PRODUCT_VERSION_CHANGED,
                     "PRODUCT_VERSION_CHANGED");
        CompareWords(m_current.m_uiDetectedIFs, m_previous.m_uiDetectedIFs, Diff::ADDRESS_MAP_CHANGED,
                     "ADDRESS_MAP_CHANGED");
        CompareAddresses();
        Compare(&CVCIStatus::m_sessionList, Diff::SESSION_LIST_CHANGED, "SESSION_LIST_CHANGED");
        Compare(&CVCIStatus::m_appList, Diff::APP_LIST_CHANGED, "APP_LIST_CHANGED");
        Compare(&CVCIStatus::m_appCompList, Diff::APP_COMP_LIST_CHANGED, "APP_COMP_LIST_CHANGED");
        Compare(&CVCIStatus::m_sysCompList, Diff::SYS_COMP_LIST_CHANGED, "SYS_COMP_LIST_CHANGED");
        Compare(&CVCIStatus::m_eModuleState, Diff::MODULE_STATE_CHANGED, "MODULE_STATE_CHANGED");
        Compare(&CVCIStatus::m_uiDiagActive, Diff::DIAG_ACTIVE_CHANGED, "DIAG_ACTIVE_CHANGED");
        Compare(&CVCIStatus::m_bLegacy, Diff::LEGACY_CHANGED, "LEGACY_CHANGED");
        CompareWifi();
        return m_bChanged;
    }

private:
    void Mark(UNUM32 bit)
    {
        m_diff.SetChangedItem(bit);
        m_bChanged = true;
    }

    template <typename Field>
    void Compare(Field CVCIStatus::*field, UNUM32 bit, const char* name)
    {
        if (m_current.*field != m_previous.*field)
        {
            LogInfo("Compare Item %s", name);
            Mark(bit);
        }
    }

    void CompareWords(UNUM32 current, UNUM32 previous, UNUM32 bit, const char* name)
    {
        if (current != previous)
        {
            LogInfo("Compare Item %s C:0x%08X P:0x%08X", name, current, previous);
            Mark(bit);
        }
    }

    /// An address that has only moved to another interface counts as unchanged.
    void CompareAddresses()
    {
        const auto currentCount = static_cast<int>(m_current.m_addresses.size());
        const auto previousCount = static_cast<int>(m_previous.m_addresses.size());
        if (currentCount != previousCount)
        {
            LogInfo("Compare Item ADDRESS_MAP_CHANGED_1 C:%d P:%d", currentCount, previousCount);
            Mark(Diff::ADDRESS_MAP_CHANGED);
        }
        for (const auto& entry : m_current.m_addresses)
        {
            VCI_IF_TYPE type{};
            if (!m_previous.VerifyAddr(entry.second, type))
            {
                LogInfo("Compare Item ADDRESS_MAP_CHANGED_2 %s", entry.second.c_str());
                Mark(Diff::ADDRESS_MAP_CHANGED);
            }
        }
    }

    /// Ends at the first difference.
    void CompareWifi()
    {
        if (Differs(EnableItem) || FindText(m_current.m_wifiList, WifiKey::Enable) != "True")
            return;
        if (Differs(ApStateItem) || !HasLink())
            return;
        for (const CWifiItem& item : LinkItems)
            if (Differs(item))
                return;
    }

    bool HasLink() const
    {
        return FindNumber(m_current.m_wifiList, WifiKey::ApState) == WifiApStateLinked ||
               (FindText(m_current.m_wifiList, WifiKey::Mode) == "PointToPoint" &&
                FindText(m_previous.m_wifiList, WifiKey::Mode));
    }

    bool Differs(const CWifiItem& item)
    {
        const auto current = FindText(m_current.m_wifiList, item.pszKey);
        const auto previous = FindText(m_previous.m_wifiList, item.pszKey);
        if (current == previous)
            return false;
        if (current && previous)
            LogInfo("Compare Item %s C:%s P:%s", item.pszValueChanged, current->data(), previous->data());
        else
            LogInfo("Compare Item %s C:%d P:%d", item.pszPresenceChanged, current ? 0 : -1, previous ? 0 : -1);
        Mark(item.uiBit);
        return true;
    }

    const CVCIStatus& m_current;
    const CVCIStatus& m_previous;
    CVCIStatusDiff& m_diff;
    bool m_bChanged = false;
};

} // namespace

int CVCIStatusDiff::SetChangedItem(unsigned int bit)
{
    const bool isOneBit = (bit & (bit - 1)) == 0;
    if (!isOneBit || bit < PRODUCT_VERSION_CHANGED || bit > LEGACY_CHANGED)
        return -1;
    m_uiChangedItems |= bit;
    return 0;
}

bool CVCIStatus::operator!=(CVCIStatusDiff& diff) const
{
    LogInfo("Compare Entering SN %d", static_cast<int>(m_uiSerialNumber));
    const bool changed = CComparison(*this, diff).Run();
    LogInfo("Compare Leaving bChanged = %d", changed);
    return changed;
}
