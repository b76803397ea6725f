// The VCI's status, versions and logging, and its tests of itself and of the link.
#include "mirv-rt/device/DeviceMgr.h"

#include "common/core/FormatText.h"
#include "common/core/ServiceUtilities.h"
#include "common/core/Utilities.h"
#include "common/records/Config.h"
#include "common/services/ConnectionStats.h"
#include "common/services/IdentClient.h"
#include "common/transport/TextField.h"
#include "mirv-rt/device/Groups.h"

namespace
{

constexpr SettingWord PowerSources[] = {{QUV_RT_CON_EXTERNAL_POWER, "ext-power-avail"},
                                        {QUV_RT_CON_USB_POWER, "usb-power-avail"}};

namespace SelfTest
{
constexpr int BothPowerSources = 0x50007001;
constexpr int TemperatureOutOfRange = 0x50007002;
constexpr UNUM32 MinTemperature = 10;
constexpr UNUM32 MaxTemperature = 50;
} // namespace SelfTest

QUV_RT_VERSION_ITEM MakeVersion(std::string_view name, UNUM32 version = 0, UNUM32 date = 0)
{
    QUV_RT_VERSION_ITEM item{{}, version, date};
    SetTextField(item.szName, name);
    return item;
}

/// Stops at the first component that cannot be encoded.
void AppendComponents(const CCompList& components, std::list<QUV_RT_VERSION_ITEM>& versions)
{
    for (UNUM32 index = 0; index < components.GetNumberOfComps(); ++index)
    {
        const CAppVersion& component = components.GetVersion(index);
        QUV_RT_VERSION_ITEM item = MakeVersion(component.m_strName);
        if (!CUtilities::EncodeDate(component.m_strDate, item.uiDate) ||
            !CUtilities::EncodeVersionBCD(component.m_strVersion, item.uiVersion))
            return;
        versions.push_back(item);
    }
}

/// The three values of an entry share the position of its first one as their index: 0, 3, 6 and so on.
void AppendVersionList(const CArgList& values, std::list<QUV_RT_VERSION_ITEM>& versions)
{
    constexpr UNUM32 ValuesPerEntry = 3;
    for (UNUM32 index = 0; index < values.GetNumberOfArgs(); index += ValuesPerEntry)
    {
        const auto name = FindText(values, FormatText("VER_NAME_%d", index).c_str());
        UNUM32 version = 0;
        UNUM32 date = 0;
        if (name && ReadNumber(values, FormatText("VER_DATE_%d", index).c_str(), date) &&
            ReadNumber(values, FormatText("VER_VER_%d", index).c_str(), version))
            versions.push_back(MakeVersion(*name, version, date));
    }
}

} // namespace

int CDeviceMgr::GetConStatus(UNUM32& status)
{
    return WithDevice([&] {
        status = 0;
        CConfig config;
        if (const int result = Session().GetConfigVs(m_Device.m_uiSessionId, DeviceConfig::ConnectionStatus, config))
            return result;
        const CArgList& values = config.GetConfig(DeviceConfig::ConnectionStatus);

        const std::string_view power = FindText(values, "conn-pwr-status").value_or("");
        for (const auto& [bit, word] : PowerSources)
        {
            if (power.find(word) != std::string_view::npos)
                status |= bit;
        }

        const auto pendant = FindText(values, "conn-pendant-status");
        if (pendant == "conn-pendant-present")
            status |= QUV_RT_CON_PENDANT_PRESENT;
        return pendant ? 0 : Failed;
    });
}

int CDeviceMgr::GetVersion(UNUM32 serialNumber, std::list<QUV_RT_VERSION_ITEM>& versions)
{
    CVCIStatus status;
    if (const int result = CIdentClient::GetIdentClient()->GetModuleInfo(serialNumber, status))
        return result;

    AppendComponents(status.m_sysCompList, versions);
    versions.push_back(MakeVersion("QUV Product Version", status.GetProductVersion(), status.GetProductDate()));
    return 0;
}

int CDeviceMgr::GetVersion(std::list<QUV_RT_VERSION_ITEM>& versions)
{
    return WithDevice([&] {
        if (const int result = GetVersion(m_Device.m_uiSerialNumber, versions))
            return result;
        if (m_Device.m_uiState != QUV_RT_STATE_READY)
            return 0;

        CArgList values;
        const int result = Configuration().GetVersionList(values);
        if (result == 0)
            AppendVersionList(values, versions);
        return result;
    });
}

int CDeviceMgr::GetLogging(UNUM32* mask)
{
    return WithDevice([&] {
        const int result = Session().GetLogging(m_Device.m_uiSessionId, mask);
        if (result == 0 && CServiceUtilities::GetServiceUtilities()->IsLoggingEnabled(LogCategory::ClientRuntime) == 1)
            *mask |= LogCategory::ClientRuntime;
        return result;
    });
}

int CDeviceMgr::SetLogging(UNUM32 mask)
{
    return WithDevice([&] {
        const bool enable = (mask & LogCategory::ClientRuntime) != 0;
        CIdentClient::GetIdentClient()->EnableLogging(enable);
        CServiceUtilities& utilities = *CServiceUtilities::GetServiceUtilities();
        utilities.EnableLogging(LogCategory::ClientRuntime, enable, false);
        if (!enable)
            utilities.StopLogging();
        return Session().SetLogging(m_Device.m_uiSessionId, mask);
    });
}

int CDeviceMgr::GetLogFiles()
{
    return IsConnected() ? QUV_RT_ERR_API_NOT_AVAILABLE : QUV_RT_ERR_INTERAL;
}

int CDeviceMgr::RunSelfTest(CGetSelfTestResults_Recv& results)
{
    return WithDevice([&] {
        constexpr UNUM32 BothSources = QUV_RT_CON_USB_POWER | QUV_RT_CON_EXTERNAL_POWER;
        UNUM32 status = 0;
        if (GetConStatus(status) == 0 && (status & BothSources) == BothSources)
            return SelfTest::BothPowerSources;

        UNUM32 current = 0, high = 0, low = 0;
        if (const int result = TempGetThresholds(current, high, low))
            return result;
        if (current < SelfTest::MinTemperature || current > SelfTest::MaxTemperature)
            return SelfTest::TemperatureOutOfRange;

        return Configuration().RunSelfTest(m_Device.m_uiSessionId, results);
    });
}

int CDeviceMgr::GetTransportStats(CConnectionStats& stats)
{
    if (!IsConnected())
        return QUV_RT_ERR_INTERAL;
    return Session().GetConnectionStats(m_Device.m_uiSessionId, stats);
}

int CDeviceMgr::TransportTestCtrl(UNUM32 mode, UNUM32 socketType, UNUM32 packetSize)
{
    if (!IsConnected())
        return QUV_RT_ERR_INTERAL;
    // The runtime offers neither of the two measurements, nor their end.
    if (mode == 0 || (mode & (CConnectionStats::ToDevice | CConnectionStats::FromDevice)) != 0)
        return Failed;
    return Session().TestConnection(m_Device.m_uiSessionId, mode, static_cast<int>(socketType), packetSize);
}
