#pragma once

#include "common/records/ControlRecords.h"
#include "pdu-data/VCIFirmwareRecords.h"
#include "pdu-data/VCISessionRecords.h"
#include "standin/ProtocolSession.h"

#include <atomic>
#include <memory>

/// A VCI that speaks the older session protocol and takes a firmware update. It serves one session at a time.
class CLegacyPeer
{
public:
    static constexpr UNUM16 SessionPort = 8080;
    static constexpr UNUM16 FirmwarePort = 8090;

    CLegacyPeer(standin::CTraffic& traffic, standin::CVehicle& vehicle)
        : m_sessionServer(traffic, SessionPort, standin::CServer::Connections::OneRequest),
          m_firmwareServer(traffic, FirmwarePort, standin::CServer::Connections::Persistent)
    {
        m_sessionServer.On<CSessionConnect_Send, CSessionConnect_Recv>([this, &traffic, &vehicle](auto& request,
                                                                                                  auto& reply) {
            const auto session = std::make_shared<standin::CProtocolSession>(traffic, vehicle, request.m_uiEventPort);
            session->Commands().template Acknowledge<CVCIKeepAlive_Send, CVCIKeepAlive_Recv>();
            session->Commands().template On<CGetConfig_Send, CGetConfig_Recv>([](auto&, auto& items) {
                items.m_items = {{VCI_CFG_SERIAL_NUMBER, "42"}};
            });
            std::atomic_store(&m_pSession, session);
            reply.m_uiSessionId = sessionId;
            reply.m_uiCommandPort = session->Commands().GetPort();
        });
        m_sessionServer.On<CSessionDisconnect_Send, CSessionDisconnect_Recv>(
            [this](auto&, auto&, standin::Call& call) { call.afterReply = [this] { Session()->Events().Close(); }; });
        m_sessionServer.Acknowledge<CBeginReprogramming_Send, CBeginReprogramming_Recv>();

        m_firmwareServer.Acknowledge<CSuspendKeepAlive_Send, CSuspendKeepAlive_Recv>();
        m_firmwareServer.Acknowledge<CFirmwareUpdate_Send, CFirmwareUpdate_Recv>();
        m_firmwareServer.On<CFirmwareUpdateStatus_Send, CFirmwareUpdateStatus_Recv>([this](auto&, auto& reply) {
            reply.m_uiStatus = scriptStatus;
            reply.m_iRet = scriptResult;
        });

        for (standin::CServer* server : {&m_sessionServer, &m_firmwareServer})
        {
            server->Acknowledge<CVCIKeepAlive_Send, CVCIKeepAlive_Recv>();
            server->Acknowledge<CShutdown_Send, CShutdown_Recv>();
            server->Start();
        }
    }

    std::shared_ptr<standin::CProtocolSession> Session() const { return std::atomic_load(&m_pSession); }

    std::atomic<UNUM32> sessionId{0x4711};
    std::atomic<UNUM32> scriptStatus{CFirmwareUpdateStatus_Recv::StatusDone};
    std::atomic<SNUM32> scriptResult{0};

private:
    std::shared_ptr<standin::CProtocolSession> m_pSession;
    standin::CServer m_sessionServer;
    standin::CServer m_firmwareServer;
};
