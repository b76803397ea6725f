#pragma once

#include "qorn/Types.h"

#include <map>
#include <string>

/// The threads whose scheduling the product configuration sets; see `CUtilities::InitializeThread`.
namespace ProductThread
{
constexpr UNUM32 None = 0;
constexpr UNUM32 J2534EventProcessor = 1;
constexpr UNUM32 PduSharedCallback = 2;
constexpr UNUM32 PduSharedTransportServer = 3;
constexpr UNUM32 PduMainServer = 4;
constexpr UNUM32 PduMainQfTimer = 5;
constexpr UNUM32 PduMainQfObj = 6;
constexpr UNUM32 PduMainProtocolStack = 7;
constexpr UNUM32 VciServiceKeepAlive = 8;
} // namespace ProductThread

/// What sets one product apart from another, read from product-config.ini and thread-config.ini.
/// It has no lock: once built it is only read.
class CProductConfig
{
public:
    struct stThreadData
    {
        UNUM32 scheduleType; ///< a scheduling policy, such as SCHED_FIFO
        UNUM32 priority;     ///< the distance below the policy's highest priority
        UNUM32 tickTime;
    };

    static CProductConfig* GetProductConfig();

    /// Loads the settings and logs them.
    CProductConfig();
    virtual ~CProductConfig() = default;

    /// Returns -1, having changed nothing, when product-config.ini cannot be loaded.
    int LoadConfig();
    void Log() const;

    /// Returns -1 and leaves the outputs alone for an unknown id, and for every id without a product-config.ini.
    int GetThreadInfo(UNUM32 id, UNUM32& scheduleType, UNUM32& priority, UNUM32& tickTime) const;

    /// Returns -1: the files are plain text on this device, so no deciphered copy is held.
    int GetRawBytes(unsigned char*& bytes, UNUM32& length) const;
    /// Returns 0 and touches nothing, for the same reason.
    int DecryptFile(const std::string& path, unsigned char** bytes, UNUM32& length) const;

    bool m_bShowSelfTestTab;
    bool m_bHideNetworkSetupTab;
    bool m_bPowerModPresent;
    bool m_bHideEthSubTab;
    bool m_bHasEthernet;
    bool m_bDisplayAllModuleTypes;
    bool m_bAdvPointToPointWifi;
    bool m_bAdvPointToPointWifiAp;
    bool m_bUseLockFile;
    bool m_bEnableWifiDefaultConfig;
    bool m_bHasSdCard;
    bool m_bLimitWifiAuth;
    bool m_bAllowReproWithNoOrCorruptSD;
    bool m_bHasSuperCap;
    std::string m_strAdvPointToPointAdaptName;
    std::string m_strOELabel;
    std::string m_strDeviceLabel;
    std::string m_strProductTitle;
    UNUM32 m_uiMaxTcpPorts;
    UNUM32 m_uiMaxNumberOfSessions;
    UNUM32 m_uiSplashRscId;
    UNUM32 m_uiMaxNumLeds;

private:
    void LoadThreadConfig();
    void LogThreadConfig() const;

    std::map<UNUM32, stThreadData> m_mapThreads;
};
