#include "standin/LegacyPeer.h"

#include "common/records/ControlRecords.h"
#include "pdu-data/VCISessionRecords.h"

namespace standin
{

CLegacyPeer::CLegacyPeer(CTraffic& traffic, CVehicle& vehicle)
    : m_traffic(traffic), m_vehicle(vehicle), m_sessionServer(traffic, SessionPort, CServer::Connections::OneRequest),
      m_firmwareServer(traffic, FirmwarePort, CServer::Connections::Persistent)
{
    ServeSessions(m_sessionServer);

    m_firmwareServer.Acknowledge<CVCIKeepAlive_Send, CVCIKeepAlive_Recv>();
    m_firmwareServer.Acknowledge<CSuspendKeepAlive_Send, CSuspendKeepAlive_Recv>();
    m_firmwareServer.Acknowledge<CFirmwareUpdate_Send, CFirmwareUpdate_Recv>();
    m_firmwareServer.On<CFirmwareUpdateStatus_Send, CFirmwareUpdateStatus_Recv>([this](auto&, auto& reply) {
        reply.m_uiStatus = scriptStatus;
        reply.m_iRet = scriptResult;
    });

    for (CServer* server : {&m_sessionServer, &m_firmwareServer})
    {
        server->Acknowledge<CShutdown_Send, CShutdown_Recv>();
        server->Start();
    }
}

void CLegacyPeer::ServeSessions(CServer& server)
{
    server.On<CSessionConnect_Send, CSessionConnect_Recv>([this](CSessionConnect_Send& request, auto& reply) {
        const auto session = std::make_shared<CProtocolSession>(m_traffic, m_vehicle, request.m_uiEventPort);
        session->Commands().Acknowledge<CVCIKeepAlive_Send, CVCIKeepAlive_Recv>();
        session->Commands().On<CGetConfig_Send, CGetConfig_Recv>([](auto&, auto& items) {
            items.m_items = {{VCI_CFG_SERIAL_NUMBER, "42"}};
        });
        std::atomic_store(&m_pSession, session);
        reply.m_uiSessionId = sessionId;
        reply.m_uiCommandPort = session->Commands().GetPort();
    });
    server.On<CSessionDisconnect_Send, CSessionDisconnect_Recv>(
        [this](auto&, auto&, Call& call) { call.afterReply = [this] { Session()->Events().Close(); }; });
    server.Acknowledge<CBeginReprogramming_Send, CBeginReprogramming_Recv>();
    server.Acknowledge<CVCIKeepAlive_Send, CVCIKeepAlive_Recv>();
}

} // namespace standin
