#pragma once

#include "common/records/Config.h"
#include "qorn/RuntimeTypes.h"

// The translation between the numbered configuration items of the runtime API and the device's configuration groups.

/// Fills in the value of `item`, or leaves it alone when the item cannot be read. False for a stored word that has no
/// translation.
bool ReadConfigItem(const CConfig& config, QUV_RT_CONFIG_ITEM& item);

/// Changes to the writable groups, made on copies of them. Results are 0, a `QUV_RT_RESULT` or an
/// `InterfaceConfigError`.
class CConfigChange
{
public:
    explicit CConfigChange(const CConfig& current);

    /// Takes out what the device reports but does not accept back. Comes first.
    int Prune();
    int Apply(const QUV_RT_CONFIG_ITEM& item);
    /// Validates each group that has changed and adds it to `outgoing`.
    int Collect(CConfig& outgoing);

private:
    struct Group
    {
        UNUM32 id;
        CArgList list;
        bool changed = false;
    };

    CArgList& Change(UNUM32 id);
    void RestoreFactoryDefaults();

    Group m_ethernet;
    Group m_wifi;
    Group m_system;
};
