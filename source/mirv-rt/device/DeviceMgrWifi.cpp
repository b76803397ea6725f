// The state of the VCI's Wi-Fi link, and the access points that it sees.
#include "mirv-rt/device/DeviceMgr.h"

#include "common/core/ProductConfig.h"
#include "common/records/Config.h"
#include "common/services/IdentClient.h"
#include "common/status/WifiStatus.h"
#include "common/transport/TextField.h"
#include "mirv-rt/device/Groups.h"
#include "mirv-rt/device/ListBuffer.h"

namespace
{

// The device's own I/O group knows one mode and one state less than its identification status.
constexpr SettingWord LinkModes[] = {{QUV_RT_AP_MODE_MANAGED, "Managed"},
                                     {QUV_RT_AP_MODE_POINT_TO_POINT, "PointToPoint"},
                                     {QUV_RT_AP_MODE_AD_HOC, "AdHoc"}};
constexpr SettingWord AccessPointMode[] = {{QUV_RT_AP_MODE_POINT_TO_POINT_AP, "PointToPointAP"}};
constexpr UNUM32 LastIoApState = 5;
constexpr UNUM32 LastStatusApState = 6;

constexpr UNUM32 StateLinked = WifiApStateLinked + 1;

/// The highest figure of each quality level, from level 1 on.
constexpr UNUM32 QualityLimits[] = {30, 50, 60, 100};

constexpr struct
{
    const char* name;
    char (QUV_RT_AP_ITEM::*field)[256];
} AccessPointFields[] = {
    {"ap-address", &QUV_RT_AP_ITEM::szAddress},          {"ap-essid", &QUV_RT_AP_ITEM::szEssid},
    {"ap-frequency", &QUV_RT_AP_ITEM::szFrequency},      {"ap-channel", &QUV_RT_AP_ITEM::szChannel},
    {"ap-signal-level", &QUV_RT_AP_ITEM::szSignalLevel}, {"ap-noise-level", &QUV_RT_AP_ITEM::szNoiseLevel},
    {"ap-sig-quality", &QUV_RT_AP_ITEM::szQuality},      {"ap-mode", &QUV_RT_AP_ITEM::szMode}};

// Each of these readers gives false at the first value that is missing.

bool ReadEnabled(const CArgList& values, QUV_RT_AP_STATE_ITEM& state)
{
    const auto enable = FindText(values, WifiKey::Enable);
    if (enable)
        state.uiEnabled = *enable == "True" ? QUV_RT_AP_ENABLED : QUV_RT_AP_DISABLED;
    return enable.has_value();
}

bool ReadApState(const CArgList& values, UNUM32 lastState, QUV_RT_AP_STATE_ITEM& state)
{
    UNUM32 apState = 0;
    if (!ReadNumber(values, WifiKey::ApState, apState))
        return false;
    state.uiState = apState <= lastState ? apState + 1 : 0;
    return true;
}

bool ReadLevels(const CArgList& values, QUV_RT_AP_STATE_ITEM& state)
{
    return ReadNumber(values, WifiKey::SignalLevel, state.uiSignalLevel) &&
           ReadNumber(values, WifiKey::NoiseLevel, state.uiNoiseLevel);
}

UNUM32 QualityLevel(UNUM32 figure)
{
    for (UNUM32 level = 0; level < std::size(QualityLimits); ++level)
    {
        if (figure <= QualityLimits[level])
            return level + 1;
    }
    return 0;
}

bool ReadStateFromIo(const CArgList& values, const CArgList& wifiConfig, QUV_RT_AP_STATE_ITEM& state)
{
    if (!ReadEnabled(values, state))
        return false;
    if (state.uiEnabled != QUV_RT_AP_ENABLED)
        return true;

    ReadWord(wifiConfig, WifiKey::Mode, LinkModes, state.uiMode);
    if (!ReadApState(values, LastIoApState, state))
        return false;
    if (state.uiState != StateLinked)
        return true;

    if (!ReadLevels(values, state) || !ReadNumber(values, WifiKey::LinkQuality, state.uiLinkQuality))
        return false;
    state.uiQualityLevel =
        QualityLevel(state.uiMode == QUV_RT_AP_MODE_POINT_TO_POINT ? state.uiSignalLevel : state.uiLinkQuality);
    return true;
}

/// In a status, "link-quality" is already the level.
bool ReadStateFromStatus(const CArgList& values, QUV_RT_AP_STATE_ITEM& state)
{
    if (!ReadEnabled(values, state))
        return false;
    if (state.uiEnabled != QUV_RT_AP_ENABLED)
        return true;
    if (!ReadApState(values, LastStatusApState, state) || !FindText(values, WifiKey::Mode))
        return false;
    if (!ReadWord(values, WifiKey::Mode, LinkModes, state.uiMode))
        ReadWord(values, WifiKey::Mode, AccessPointMode, state.uiMode);

    const CProductConfig& product = *CProductConfig::GetProductConfig();
    const bool joined = state.uiMode == QUV_RT_AP_MODE_MANAGED && state.uiState == StateLinked;
    const bool offering = (state.uiMode == QUV_RT_AP_MODE_POINT_TO_POINT && product.m_bAdvPointToPointWifi) ||
                          (state.uiMode == QUV_RT_AP_MODE_POINT_TO_POINT_AP && product.m_bAdvPointToPointWifiAp);
    if (!joined && !offering)
        return true;
    return ReadNumber(values, WifiKey::LinkQualityRaw, state.uiLinkQuality) && (!joined || ReadLevels(values, state)) &&
           ReadNumber(values, WifiKey::LinkQuality, state.uiQualityLevel);
}

} // namespace

int CDeviceMgr::GetAccessPointState(QUV_RT_AP_STATE_ITEM& state)
{
    return WithDevice([&] {
        state = {};
        CArgList values;
        if (const int result = ReadIo(DeviceIo::AccessPointState, values))
            return result;
        CConfig config;
        if (const int result = Session().GetConfigVs(m_Device.m_uiSessionId, DeviceConfig::Wifi, config))
            return result;
        return ReadStateFromIo(values, config.GetConfig(DeviceConfig::Wifi), state) ? 0 : Failed;
    });
}

int CDeviceMgr::GetAccessPointState(UNUM32 serialNumber, QUV_RT_AP_STATE_ITEM& state)
{
    state = {};
    CVCIStatus status;
    const bool known = CIdentClient::GetIdentClient()->GetModuleInfo(serialNumber, status) == 0;
    return known && ReadStateFromStatus(status.m_wifiList, state) ? QUV_RT_NO_ERROR : QUV_RT_ERR_AP_STATE_NOT_AVAILABLE;
}

int CDeviceMgr::GetAccessPointList(UNUM32& size, QUV_RT_AP_ITEM_LIST* list)
{
    return WithDevice([&] {
        CArgList values;
        if (const int result = GetAPList(values))
            return result;
        const std::optional<SNUM32> count = FindNumber(values, "ap-number");
        if (!count || *count < 0)
            return Failed;
        if (const int result = CheckListBuffer(size, list, *count))
            return result;

        list->pItems = ItemsBehind(list);
        list->uiCount = *count;
        for (UNUM32 index = 0; index < list->uiCount; ++index)
        {
            for (const auto& [name, field] : AccessPointFields)
                SetTextField(list->pItems[index].*field,
                             FindText(values, Numbered(name, index).c_str()).value_or("n/a"));
        }
        return 0;
    });
}

int CDeviceMgr::GetAPList(CArgList& list)
{
    if (!IsConnected())
        return QUV_RT_ERR_INTERAL;

    CArgList values;
    const int result = ReadIo(DeviceIo::AccessPoints, values);
    if (result == 0)
        list = values;
    return result;
}

int CDeviceMgr::GetAPStatus(CArgList&)
{
    return AwaitDevice();
}
