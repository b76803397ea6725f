#include "standin/ReprogrammingService.h"

#include "common/records/AppVersion.h"
#include "common/records/ReproRecords.h"
#include "common/services/Repro.h"

namespace standin
{
namespace
{

constexpr UNUM16 ReprogrammingPort = 9003;

} // namespace

CReprogrammingService::CReprogrammingService(CTraffic& traffic, const Settings& settings)
    : CService(traffic, ReprogrammingPort, "reprogramming", settings)
{
    m_server.Acknowledge<CReproStart_Send, CReproStart_Recv>();
    m_server.Acknowledge<CReproEnd_Send, CReproEnd_Recv>();
    m_server.Acknowledge<CAppVersion, CWriteReproVersion_Recv>();
    m_server.Acknowledge<CUninstallApp_Send, CUninstallApp_Recv>();
    m_server.On<CRepro, CReproData_Recv>([this](auto& job, auto& reply) {
        const CLock lock(m_mutex);
        m_items.insert(job.m_uiItem);
        reply.m_uiStatus = REPRO_STATUS_RUNNING;
    });
    ServeCheck(m_server);
}

void CReprogrammingService::ServeCheck(CServer& server)
{
    server.On<CCheckReproItem_Send, CCheckReproItem_Recv>([this](auto& request, auto& reply) {
        const CLock lock(m_mutex);
        const bool known = m_items.count(request.m_uiItem) != 0;
        reply.m_uiStatus = known ? REPRO_STATUS_COMPLETE : REPRO_STATUS_ERROR;
        reply.m_strError = known ? "" : UnknownItemText;
    });
}

} // namespace standin
