// The device manager's configuration operations.
#include "mirv-rt/device/DeviceMgr.h"

#include "mirv-rt/device/ConfigItems.h"
#include "mirv-rt/device/Groups.h"

int CDeviceMgr::SetConfigItems(QUV_RT_CONFIG_ITEM_LIST* items)
{
    return WithDevice([&] {
        CConfig current;
        if (const int result = GetConfiguration(DeviceConfig::AllSettings, current))
            return result;

        CConfigChange change(current);
        int result = change.Prune();
        for (UNUM32 index = 0; result == 0 && index < items->uiCount; ++index)
            result = change.Apply(items->pItems[index]);

        CConfig outgoing;
        if (result == 0)
            result = change.Collect(outgoing);
        return result != 0 || outgoing.IsEmpty() ? result : SetConfiguration(outgoing);
    });
}

int CDeviceMgr::GetConfigItems(QUV_RT_CONFIG_ITEM_LIST* items)
{
    return WithDevice([&] {
        CConfig config;
        if (const int result = Session().GetConfigVs(m_Device.m_uiSessionId, DeviceConfig::AllSettings, config))
            return result;

        for (UNUM32 index = 0; index < items->uiCount; ++index)
        {
            if (!ReadConfigItem(config, items->pItems[index]))
                return Failed;
        }
        return 0;
    });
}

int CDeviceMgr::SetConfiguration(CConfig& config)
{
    return WithDevice([&] { return Configuration().SetConfig(m_Device.m_uiSessionId, config, true); });
}

int CDeviceMgr::GetConfiguration(UNUM32 groups, CConfig& config)
{
    return WithDevice([&] { return Configuration().GetConfig(groups, config); });
}
