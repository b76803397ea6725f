#include "common/core/ProductConfig.h"

#include "common/core/IniFile.h"
#include "common/core/Log.h"
#include "common/core/ProcessObject.h"
#include "common/core/ServiceUtilities.h"
#include "platform/Platform.h"

#include <sched.h>

namespace
{
template <typename Field, typename Value>
struct Setting
{
    Field CProductConfig::*field;
    const char* key;
    Value fallback;
};

constexpr Setting<bool, bool> Flags[] = {
    {&CProductConfig::m_bShowSelfTestTab, "MGR:show_self_test_dlg", false},
    {&CProductConfig::m_bHideNetworkSetupTab, "MGR:hide_network_setup_dlg", false},
    {&CProductConfig::m_bPowerModPresent, "VCI:power_mod_present", true},
    {&CProductConfig::m_bHideEthSubTab, "MGR:hide_eth_sub_tab_dlg", false},
    {&CProductConfig::m_bHasEthernet, "VCI:has_ethernet", true},
    {&CProductConfig::m_bDisplayAllModuleTypes, "VCI:display_all_module_types", false},
    {&CProductConfig::m_bAdvPointToPointWifi, "PC:advanced_point_to_point_wifi", false},
    {&CProductConfig::m_bAdvPointToPointWifiAp, "PC:advanced_point_to_point_wifi_ap", false},
    {&CProductConfig::m_bUseLockFile, "VCI:use_lock_file", false},
    {&CProductConfig::m_bEnableWifiDefaultConfig, "VCI:enable_wifi_defaults", false},
    {&CProductConfig::m_bHasSdCard, "VCI:has_sd_card", true},
    {&CProductConfig::m_bLimitWifiAuth, "PC:limit_wifi_auth", false},
    {&CProductConfig::m_bAllowReproWithNoOrCorruptSD, "SYSTEM:allow_repro_with_no_or_corrupt_sd", false},
    // The file has no key for this one.
    {&CProductConfig::m_bHasSuperCap, "SYSTEM:allow_repro_with_no_or_corrupt_sd", false},
};

constexpr Setting<UNUM32, int> Numbers[] = {
    {&CProductConfig::m_uiMaxTcpPorts, "SYSTEM:max_tcp_ports", 100},
    {&CProductConfig::m_uiMaxNumberOfSessions, "SYSTEM:max_number_of_sessions", 1},
    {&CProductConfig::m_uiSplashRscId, "MGR:splash_screen_resource_id", 245},
    {&CProductConfig::m_uiMaxNumLeds, "VCI:max_number_of_leds", 5},
};

constexpr Setting<std::string, const char*> Texts[] = {
    {&CProductConfig::m_strAdvPointToPointAdaptName, "PC:advanced_point_to_point_wifi_adapter_name", ""},
    {&CProductConfig::m_strOELabel, "MGR:OE_label", ""},
    {&CProductConfig::m_strDeviceLabel, "MGR:device_label", "VCI"},
    {&CProductConfig::m_strProductTitle, "MGR:special_title_label", ""},
};

struct ThreadDefault
{
    UNUM32 id;
    const char* name;
    UNUM32 priority;
};

constexpr ThreadDefault Threads[] = {
    {ProductThread::J2534EventProcessor, "J2534_EVENT_PROCESSOR_THREAD", 10},
    {ProductThread::PduSharedCallback, "PDU_SHARED_CALLBACK_THREAD", 10},
    {ProductThread::PduSharedTransportServer, "PDU_SHARED_TRANSPORT_SERVER_THREAD", 10},
    {ProductThread::PduMainServer, "PDU_MAIN_SERVER_THREAD", 7},
    {ProductThread::PduMainQfTimer, "PDU_MAIN_QF_TIMER_THREAD", 4},
    {ProductThread::PduMainQfObj, "PDU_MAIN_QF_OBJ_THREAD", 5},
    {ProductThread::PduMainProtocolStack, "PDU_MAIN_PROTOCOL_STACK_THREAD", 6},
    {ProductThread::VciServiceKeepAlive, "VCI_SERVICE_KEEP_ALIVE_THREAD", 4},
};

/// Sets every setting to what `source` gives for it.
template <typename Source>
void AssignSettings(CProductConfig& config, const Source& source)
{
    for (const auto& setting : Flags)
        config.*setting.field = source(setting);
    for (const auto& setting : Numbers)
        config.*setting.field = source(setting);
    for (const auto& setting : Texts)
        config.*setting.field = source(setting);
}

const char* GetThreadName(UNUM32 id)
{
    for (const ThreadDefault& thread : Threads)
    {
        if (thread.id == id)
            return thread.name;
    }
    return "UNKNOWN";
}
} // namespace

CProductConfig* CProductConfig::GetProductConfig()
{
    static CProcessObject<CProductConfig> config;
    return config.Get();
}

CProductConfig::CProductConfig()
{
    AssignSettings(*this, [](const auto& setting) { return setting.fallback; });
    LoadConfig();
    Log();
}

int CProductConfig::LoadConfig()
{
    const CIniFile file(platform::DevicePath(DeviceDirectory::Config) + "/product-config.ini");
    if (!file.IsLoaded())
        return -1;

    AssignSettings(*this, [&](const auto& setting) { return file.Get(setting.key, setting.fallback); });
    LoadThreadConfig();
    return 0;
}

void CProductConfig::LoadThreadConfig()
{
    for (const ThreadDefault& thread : Threads)
        m_mapThreads[thread.id] = {SCHED_FIFO, thread.priority, 0};

    const CIniFile file(platform::DevicePath(DeviceDirectory::PermanentHostInfo) + "/thread-config.ini");
    if (!file.IsLoaded())
        return;

    constexpr int Missing = -1;
    for (const ThreadDefault& thread : Threads)
    {
        const std::string prefix = std::string("THREAD_TUNING:") + thread.name;
        const int scheduleType = file.Get(prefix + "-sched_type", Missing);
        const int priority = file.Get(prefix + "-priority", Missing);
        const int tickTime = file.Get(prefix + "-ticktime", Missing);
        if (scheduleType != Missing && priority != Missing)
        {
            m_mapThreads[thread.id] = {static_cast<UNUM32>(scheduleType), static_cast<UNUM32>(priority),
                                       static_cast<UNUM32>(tickTime == Missing ? 0 : tickTime)};
        }
    }
}

void CProductConfig::Log() const
{
    LogInfo("PrdCfg::m_bHideNetworkSetupTab = %d", m_bHideNetworkSetupTab);
    LogInfo("PrdCfg::m_bHideEthSubTab = %d", m_bHideEthSubTab);
    LogInfo("PrdCfg::m_bHasEthernet = %d", m_bHasEthernet);
    LogInfo("PrdCfg::m_bShowSelfTestTab = %d", m_bShowSelfTestTab);
    LogInfo("PrdCfg::m_bPowerModPresent = %d", m_bPowerModPresent);
    LogInfo("PrdCfg::m_bDisplayAllModuleTypes = %d", m_bDisplayAllModuleTypes);
    LogInfo("PrdCfg::m_bLimitWifiAuth = %d", m_bLimitWifiAuth);
    LogInfo("PrdCfg::m_uiMaxNumberOfSessions = %d", m_uiMaxNumberOfSessions);
    LogInfo("PrdCfg::m_uiMaxNumLeds = %d", m_uiMaxNumLeds);
    LogInfo("PrdCfg::m_uiSplashRscId = %d", m_uiSplashRscId);
    LogInfo("PrdCfg::m_strOELabel = %s", m_strOELabel.c_str());
    LogInfo("PrdCfg::m_strDeviceLabel = %s", m_strDeviceLabel.c_str());
    LogInfo("PrdCfg::m_strProductTitle = %s", m_strProductTitle.c_str());
    LogInfo("PrdCfg::m_strAdvPointToPointAdaptName = %s", m_strAdvPointToPointAdaptName.c_str());
    LogInfo("PrdCfg::m_bUseLockFile = %d", m_bUseLockFile);
    LogInfo("PrdCfg::m_bEnableWifiDefaultConfig = %d", m_bEnableWifiDefaultConfig);
    LogInfo("PrdCfg::m_bHasSdCard = %d", m_bHasSdCard);
    LogInfo("PrdCfg::m_bAdvPointToPointWifi = %d", m_bAdvPointToPointWifi);
    LogInfo("PrdCfg::m_bAdvPointToPointWifiAp = %d", m_bAdvPointToPointWifiAp);
    LogInfo("PrdCfg::m_bAllowReproWithNoOrCorruptSD = %d", m_bAllowReproWithNoOrCorruptSD);
    LogInfo("PrdCfg::m_bHasSuperCap = %d", m_bHasSuperCap);
    LogThreadConfig();
}

void CProductConfig::LogThreadConfig() const
{
    if (m_mapThreads.empty())
        LogInfo("PrdCfg::No Product Thread Configuration");
    for (const auto& [id, thread] : m_mapThreads)
    {
        LogInfo("PrdCfg::ThreadId = %s", GetThreadName(id));
        LogInfo("PrdCfg::ScheduleType = %d", thread.scheduleType);
        LogInfo("PrdCfg::Priority = %d", thread.priority);
        LogInfo("PrdCfg::TickTime = %d", thread.tickTime);
    }
}

int CProductConfig::GetThreadInfo(UNUM32 id, UNUM32& scheduleType, UNUM32& priority, UNUM32& tickTime) const
{
    const auto entry = m_mapThreads.find(id);
    if (entry == m_mapThreads.end())
        return -1;

    scheduleType = entry->second.scheduleType;
    priority = entry->second.priority;
    tickTime = entry->second.tickTime;
    return 0;
}

int CProductConfig::GetRawBytes(unsigned char*&, UNUM32&) const
{
    return -1;
}

int CProductConfig::DecryptFile(const std::string&, unsigned char**, UNUM32&) const
{
    return 0;
}
