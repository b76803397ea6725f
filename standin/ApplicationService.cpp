#include "standin/ApplicationService.h"

#include "common/records/AppRecords.h"
#include "common/records/CompList.h"

namespace standin
{
namespace
{

constexpr UNUM16 ApplicationPort = 9000;
constexpr UNUM32 Stopped = 0;
constexpr UNUM32 Running = 1;

} // namespace

CApplicationService::CApplicationService(CTraffic& traffic, const Settings& settings)
    : CService(traffic, ApplicationPort, "application", settings)
{
    const auto versionOf = [date = settings.productDate](const char* name) {
        return CAppVersion("stand-in", name, "1.0.0.0", date);
    };
    for (const char* name : {"vci-diags", "PDU"})
        m_applications.AddApp(versionOf(name), nullptr, false, false, 0, -1, Stopped);

    m_server.On<CGetApplications_Send, CAppList>([this](auto&, auto& reply) {
        const CLock lock(m_mutex);
        reply = m_applications;
    });
    m_server.On<CGetSysComps_Send, CCompList>([versionOf](auto&, auto& reply) { reply.AddComp(versionOf("kernel")); });
    m_server.On<CGetAppComps_Send, CCompList>(
        [versionOf](auto&, auto& reply) { reply.AddComp(versionOf("protocol-drivers")); });

    m_server.On<CControlApplication_Send, CControlApplication_Recv>([this](auto& request, auto& reply) {
        const char* command = "";
        request.m_args.FindNameValue("COMMAND", command);
        reply.m_iRet = Control(request.m_uiAppHandle, command);
    });
    m_server.On<CGetValidApps_Send, CGetValidApps_Recv>([this](auto&, auto& reply) {
        const CLock lock(m_mutex);
        reply.m_apps = m_validApps;
    });
    m_server.Acknowledge<CControlApp_Send, CControlApp_Recv>();
}

SNUM32 CApplicationService::Control(UNUM32 handle, const std::string& command)
{
    const CLock lock(m_mutex);
    if (handle >= m_applications.GetNumberOfApps())
        return NoSuchApplication;
    if (command == "START" || command == "STOP")
        m_applications[handle].m_uiStatus = command == "START" ? Running : Stopped;
    return 0;
}

bool CApplicationService::IsRunning(const std::string& application) const
{
    const CLock lock(m_mutex);
    UNUM32 status = Stopped;
    return m_applications.GetStatus(application.c_str(), status) == 0 && status == Running;
}

void CApplicationService::SetApplications(const CAppList& applications)
{
    const CLock lock(m_mutex);
    m_applications = applications;
}

void CApplicationService::SetValidApps(const std::vector<VCI_APP_ITEM>& apps)
{
    const CLock lock(m_mutex);
    m_validApps = apps;
}

} // namespace standin
