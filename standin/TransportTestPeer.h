#pragma once

#include "standin/Server.h"

#include <atomic>
#include <memory>

class CTransportTests_Recv;
class CTransportTests_Send;

namespace standin
{

/// The device's side of one session's transport tests, over TCP only. It counts the payload bytes that the client sends
/// without listing the packets, and sends the client a single packet.
class CTransportTestPeer
{
public:
    /// Answers on the session's port, which must be stopped before this object goes.
    explicit CTransportTestPeer(CServer& session);

private:
    void Control(const CTransportTests_Send& request, CTransportTests_Recv& reply);

    std::atomic<UNUM32> m_uiBytesReceived{0};
    CTraffic m_packets{0, 0, false};
    CServer m_receiver{m_packets, 0, CServer::Connections::Persistent};
    std::unique_ptr<CPushConnection> m_pSender;
};

} // namespace standin
