/*
 * Fixes the version reply at construction, so that its handler copies a captured value and touches
 * no shared state.
 */
#include "standin/Service.h"

#include "common/records/ControlRecords.h"

namespace standin
{

CService::CService(CTraffic& traffic, UNUM16 port, const std::string& name, const Settings& settings)
    : m_server(traffic, port, CServer::Connections::OneRequest)
{
    VCI_VERSION_ITEM version{};
    // `copy` writes no terminator; the byte left out stays zero from the initialisation.
    name.copy(version.szName, sizeof version.szName - 1);
    version.uiVersion = settings.productVersion;

    m_server.On<CGetServiceVersion_Send, CGetServiceVersion_Recv>(
        [version](auto&, auto& reply) { reply.m_version = version; });
    m_server.Acknowledge<CShutdown_Send, CShutdown_Recv>();
}

} // namespace standin
