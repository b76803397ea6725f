#pragma once

#include "common/status/VCIStatus.h"

/// Which items differ between two statuses of a VCI. `current != diff` fills it.
class CVCIStatusDiff
{
public:
    /// For those who compare whole lists of VCIs; `SetChangedItem` refuses it.
    static constexpr UNUM32 NUM_DEVICES_CHANGED = 0x0001;
    static constexpr UNUM32 PRODUCT_VERSION_CHANGED = 0x0002;
    static constexpr UNUM32 ADDRESS_MAP_CHANGED = 0x0004;
    static constexpr UNUM32 SESSION_LIST_CHANGED = 0x0008;
    static constexpr UNUM32 APP_LIST_CHANGED = 0x0010;
    static constexpr UNUM32 APP_COMP_LIST_CHANGED = 0x0020;
    static constexpr UNUM32 SYS_COMP_LIST_CHANGED = 0x0040;
    static constexpr UNUM32 MODULE_STATE_CHANGED = 0x0080;
    static constexpr UNUM32 WIFI_ENABLE_CHANGED = 0x0100;
    static constexpr UNUM32 WIFI_AP_STATE_CHANGED = 0x0200;
    static constexpr UNUM32 WIFI_LINK_QUALITY_CHANGED = 0x0400;
    static constexpr UNUM32 WIFI_LINK_QUALITY_RAW_CHANGED = 0x0800;
    static constexpr UNUM32 WIFI_LINK_SIGNAL_LEVEL_CHANGED = 0x1000;
    static constexpr UNUM32 WIFI_LINK_NOISE_LEVEL_CHANGED = 0x2000;
    static constexpr UNUM32 DIAG_ACTIVE_CHANGED = 0x4000;
    static constexpr UNUM32 LEGACY_CHANGED = 0x8000;

    /// `previous` must outlive the diff.
    explicit CVCIStatusDiff(const CVCIStatus& previous) : m_previous(previous) {}
    explicit CVCIStatusDiff(CVCIStatus&&) = delete;

    /// 0, or -1 unless `bit` is exactly one of the items of a status.
    int SetChangedItem(unsigned int bit);
    UNUM32 GetChangedItems() const { return m_uiChangedItems; }
    const CVCIStatus& GetPrevious() const { return m_previous; }

private:
    const CVCIStatus& m_previous;
    UNUM32 m_uiChangedItems = 0;
};
