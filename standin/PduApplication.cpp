#include "standin/PduApplication.h"

#include "pdu-data/VCISessionRecords.h"

#include <iterator>

namespace standin
{
namespace
{

constexpr UNUM16 PduApplicationPort = 10123;

} // namespace

CPduApplication::CPduApplication(CTraffic& traffic, const Settings& settings, CVehicle& vehicle)
    : CService(traffic, PduApplicationPort, "PDU", settings)
{
    m_server.On<CProtocolSesCon_Send, CProtocolSesCon_Recv>([this, &traffic, &vehicle](auto& request, auto& reply) {
        const auto session =
            std::make_shared<CProtocolSession>(traffic, vehicle, static_cast<UNUM16>(request.m_uiEventPort));
        reply.m_uiCommandPort = session->Commands().GetPort();
        reply.m_uiSessionId = AddSession(session);
    });

    m_server.On<CProtocolSesDisc_Send, CProtocolSesDisc_Recv>([this](auto& request, auto& reply, Call& call) {
        if (m_bIgnoreDisconnects)
            return;
        const SessionPtr session = TakeSession(request.m_uiSessionId);
        if (!session)
        {
            reply.m_iRet = NoSuchSession;
            return;
        }
        call.afterReply = [session] {
            session->Events().Drain();
            session->Events().Close();
        };
    });
}

UNUM32 CPduApplication::AddSession(const SessionPtr& session)
{
    DropAbandonedSessions();
    const CLock lock(m_mutex);
    m_mapSessions[m_uiNextId] = session;
    return m_uiNextId++;
}

CPduApplication::SessionPtr CPduApplication::TakeSession(UNUM32 sessionId)
{
    const CLock lock(m_mutex);
    const auto node = m_mapSessions.extract(sessionId);
    return node ? node.mapped() : nullptr;
}

std::vector<CPduApplication::SessionPtr> CPduApplication::Sessions() const
{
    const CLock lock(m_mutex);
    std::vector<SessionPtr> sessions;
    for (const auto& [id, session] : m_mapSessions)
        sessions.push_back(session);
    return sessions;
}

void CPduApplication::DropAbandonedSessions()
{
    const CLock lock(m_mutex);
    for (auto session = m_mapSessions.begin(); session != m_mapSessions.end();)
        session = session->second->Events().IsOpen() ? std::next(session) : m_mapSessions.erase(session);
}

void CPduApplication::DropSessions()
{
    const CLock lock(m_mutex);
    m_mapSessions.clear();
}

bool CPduApplication::PushVCIEvent(UNUM32 code)
{
    CVCIEvent_Send event(code);
    const Bytes frame = FrameOf(event);
    const std::vector<SessionPtr> sessions = Sessions();
    for (const SessionPtr& session : sessions)
        session->Events().Push(frame);
    return !frame.empty() && !sessions.empty();
}

} // namespace standin
