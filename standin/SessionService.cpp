/*
 * Runs the session port and gives each session a server of its own and an outgoing connection to
 * its client, on which records are pushed. A start builds the session, has the other services add
 * their handlers to its server, and lists it; stops, keep-alives and pushes then work from that
 * list. `m_mutex` guards the list, the behaviour and the voltages. Sessions are held by shared
 * pointers, so that pushing to them and ending them can happen outside that lock.
 */
#include "standin/SessionService.h"

#include "common/core/ExportGuard.h"
#include "common/records/A2DRecords.h"
#include "common/records/LogFileRecords.h"
#include "common/records/SessionList.h"
#include "common/records/SessionRecords.h"
#include "standin/PushedRecords.h"
#include "standin/TransportTestPeer.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace standin
{
namespace
{

constexpr UNUM16 SessionPort = 9002;

/// Moves the elements that meet the condition out of `from`.
template <typename T, typename TCondition>
std::vector<T> TakeIf(std::vector<T>& from, TCondition condition)
{
    // The negated condition puts the elements to keep in front, and both groups keep their order:
    // taking the 1s from 1, 2, 1 leaves `first` just past the 2.
    const auto first = std::stable_partition(from.begin(), from.end(), std::not_fn(condition));
    // These copies hold references of their own, so the erase below ends no session.
    std::vector<T> taken(first, from.end());
    from.erase(first, from.end());
    return taken;
}

} // namespace

struct CSessionService::Session
{
    Session(CTraffic& traffic, const CSessionStart_Send& request)
        : start(request), upstream(std::make_shared<CPushConnection>(request.m_uiUpstreamPort)),
          server(traffic, 0, CServer::Connections::Persistent), pushed(traffic)
    {
    }
    // Members are destroyed in reverse order, so without this `tests` would go while `server`
    // could still be running.
    ~Session() { server.Stop(); }

    /// Sends the record on the upstream connection, or what the traffic's fault for its place makes of it. Waits for
    /// the client to take it; false unless a whole record went out.
    bool Push(CSerialize& record)
    {
        // Writing the record needs no order among pushes, so it is done before the lock.
        const Bytes frame = FrameOf(record);
        Bytes bytes;
        const CLock lock(pushMutex);
        // An empty frame means that the record could not be written; `Admit` is then not asked
        // about it.
        const bool whole = !frame.empty() && pushed.Admit(frame, bytes);
        // Having nothing to send is no failure of the connection; `whole` alone then decides the
        // result.
        const bool sent = bytes.empty() || upstream->Push(bytes);
        // This comes after the send because a reset closes the socket, and nothing could follow
        // it.
        if (pushed.TakeResetDue())
            upstream->Reset();
        return whole && sent;
    }

    // Set under `m_mutex` before the session is listed and not changed afterwards, so whoever
    // finds the session in the list can read it without a lock.
    UNUM32 id = 0;
    const CSessionStart_Send start;
    const std::shared_ptr<CPushConnection> upstream;
    CServer server;
    CTransportTestPeer tests{server};
    boost::mutex pushMutex; ///< keeps the records in the order of their places
    CPushedRecords pushed;
};

CSessionService::CSessionService(CTraffic& traffic, const Settings& settings, CConfigurationService& configuration,
                                 CReprogrammingService& reprogramming)
    : CService(traffic, SessionPort, "session", settings), m_traffic(traffic), m_configuration(configuration),
      m_reprogramming(reprogramming)
{
    m_server.On<CSessionStart_Send, CSessionStart_Recv>(
        [this](auto& request, auto& reply) { StartSession(request, reply); });
    // The handler takes the call as well, because a stop may leave work to be done after the
    // reply.
    m_server.On<CSessionStop_Send, CSessionStop_Recv>(
        [this](auto& request, auto& reply, Call& call) { reply.m_iRet = StopSession(request.m_uiSessionId, call); });
    m_server.On<CSessionKeepAlive_Send, CSessionKeepAlive_Recv>(
        [this](auto& request, auto& reply) { reply.m_iRet = FindSession(request.m_uiSessionId) ? 0 : NoSuchSession; });
    m_server.On<CGetActiveSessions_Send, CSessionList>([this](auto&, auto& reply) {
        // One lock covers the whole listing, so the sessions and the interface belong to the same
        // moment. The comparison with `front()` is true for the oldest listed session alone.
        const CLock lock(m_mutex);
        for (const SessionPtr& session : m_sessions)
            reply.AddSession(session->id, m_behaviour.listedInterface, "127.0.0.1",
                             session->start.m_strConnectTime.c_str(), session->start.m_strClientName.c_str(),
                             session == m_sessions.front());
    });
    ServeLogging();
}

CSessionService::~CSessionService()
{
    GuardDestructor("CSessionService::~CSessionService", [this] {
        // The service stops first, since a start handled after `DropSessions` would list another
        // session.
        Stop();
        DropSessions();
    });
}

void CSessionService::StartSession(const CSessionStart_Send& request, CSessionStart_Recv& reply)
{
    // This connects to the client's upstream port, and so happens before the lock. If the
    // connection fails, the session is listed and answered all the same, and a later start drops
    // it because its upstream is not open.
    const auto session = std::make_shared<Session>(m_traffic, request);
    // The handlers are registered before the server starts, so a client cannot reach a session
    // port that lacks some of them.
    m_configuration.ServeQueries(session->server);
    m_reprogramming.ServeCheck(session->server);
    ServeAnalogueInputs(session->server);

    // This takes `m_mutex` itself, which is not recursive, so it must come before the lock. The
    // new session is not listed yet and cannot be dropped here.
    DropAbandonedSessions();
    const CLock lock(m_mutex);
    if (m_behaviour.sessionPortListens)
        session->server.Start();
    // A fixed id can be shared by several sessions. The counter moves only when it supplies the
    // id, so the first such session gets 0x5E550001 and the next 0x5E550002.
    session->id = m_behaviour.fixedId != 0 ? m_behaviour.fixedId : m_uiNextId++;
    m_sessions.push_back(session);

    reply.m_uiFormat = m_behaviour.replyFormat;
    reply.m_uiSessionId = session->id;
    reply.m_uiSessionPort = session->server.GetPort();
    reply.m_texts = m_behaviour.texts;
}

SNUM32 CSessionService::StopSession(UNUM32 sessionId, Call& call)
{
    // Declared before the lock, so it is destroyed after the unlock. Ending a session under
    // `m_mutex` could wait for ever on a handler that needs the same mutex, as `GetVoltage` does.
    std::vector<SessionPtr> stopped;
    const CLock lock(m_mutex);
    // With a fixed id this can match several sessions, and all of them are taken.
    stopped = TakeIf(m_sessions, [sessionId](const SessionPtr& session) { return session->id == sessionId; });
    if (stopped.empty())
        return NoSuchSession;

    const std::shared_ptr<CPushConnection> upstream = stopped.back()->upstream;
    // The lambda shares ownership, so the connection outlives `stopped` and lasts until the close
    // has run. Otherwise the list below keeps the connection open until `DropSessions`.
    if (m_behaviour.closeUpstreamOnStop)
        call.afterReply = [upstream] { upstream->Close(); };
    else
        m_upstreamsLeftOpen.push_back(upstream);
    return 0;
}

void CSessionService::DropAbandonedSessions()
{
    // Declared ahead of the lock for the same reason as in `StopSession`.
    std::vector<SessionPtr> abandoned;
    const CLock lock(m_mutex);
    // `IsOpen` polls without waiting, so a silent client does not hold up the mutex.
    abandoned = TakeIf(m_sessions, [](const SessionPtr& session) { return !session->upstream->IsOpen(); });
}

void CSessionService::DropSessions()
{
    // The swap moves the sessions here, to end after the unlock. The upstreams left open have no
    // handlers to wait for, so they can be cleared under the lock.
    std::vector<SessionPtr> dropped;
    const CLock lock(m_mutex);
    dropped.swap(m_sessions);
    m_upstreamsLeftOpen.clear();
}

std::vector<CSessionService::SessionPtr> CSessionService::AllSessions() const
{
    const CLock lock(m_mutex);
    // The copied pointers keep the sessions alive even if a stop unlists them meanwhile.
    return m_sessions;
}

CSessionService::SessionPtr CSessionService::FindSession(UNUM32 sessionId) const
{
    const CLock lock(m_mutex);
    // The search runs from the newest start, which decides between sessions that share a fixed id.
    const auto found = std::find_if(m_sessions.rbegin(), m_sessions.rend(),
                                    [sessionId](const SessionPtr& session) { return session->id == sessionId; });
    return found != m_sessions.rend() ? *found : nullptr;
}

std::vector<UNUM32> CSessionService::Sessions() const
{
    std::vector<UNUM32> ids;
    for (const SessionPtr& session : AllSessions())
        ids.push_back(session->id);
    return ids;
}

std::shared_ptr<CPushConnection> CSessionService::Upstream(UNUM32 sessionId) const
{
    const SessionPtr session = FindSession(sessionId);
    return session ? session->upstream : nullptr;
}

void CSessionService::SetBehaviour(const SessionBehaviour& behaviour)
{
    const CLock lock(m_mutex);
    m_behaviour = behaviour;
}

bool CSessionService::PushToAll(CSerialize& record)
{
    // Pushes work on a copy of the list, since one can wait for its client while handlers need
    // `m_mutex`.
    const std::vector<SessionPtr> sessions = AllSessions();
    bool reached = !sessions.empty();
    // `Push` stands before `reached`, so a failure does not keep the record from the sessions
    // after it: with true, false, true all three are tried and the result is false.
    for (const SessionPtr& session : sessions)
        reached = session->Push(record) && reached;
    return reached;
}

bool CSessionService::PushEvent(UNUM32 type, UNUM32 subType)
{
    CVciEvent_Send event(type, subType);
    return PushToAll(event);
}

bool CSessionService::PushSamples(const std::vector<QUV_RT_AD_STREAM_ITEM>& samples)
{
    CA2DStreamingValue_Send record;
    record.m_samples = samples;
    return PushToAll(record);
}

void CSessionService::ServeLogging()
{
    // The mask is atomic, so neither logging handler takes `m_mutex`.
    m_server.On<CSetLogging_Send, CSetLogging_Recv>(
        [this](auto& request, auto&) { m_uiLoggingMask = request.m_uiLoggingMask; });
    m_server.On<CGetLogging_Send, CGetLogging_Recv>(
        [this](auto&, auto& reply) { reply.m_uiLoggingMask = m_uiLoggingMask; });
    m_server.On<CLogFile_Send, CLogFiles_Recv>([](auto&, auto& reply) {
        CLogFile_Recv file;
        file.m_strName = LogFileName;
        file.m_data.assign(LogFileText, LogFileText + std::strlen(LogFileText));
        reply.Store(file);
    });
}

void CSessionService::ServeAnalogueInputs(CServer& server)
{
    server.On<CReadA2D_Send, CReadA2D_Recv>(
        [this](auto& request, auto& reply) { reply.m_uiValue = GetVoltage(request.m_uiInput); });
    server.Acknowledge<CConfigureA2DStreaming_Send, CConfigureA2DStreaming_Recv>();
    // Request and reply are bound to the same `pins`: reading the request fills in the pins, the
    // loop adds their voltages, and the reply writes the list out.
    server.OnRaw(CSerialize::SID_GET_A2D_PIN_VOLTAGE_SEND, [this](Call& call) {
        QUV_RT_PIN_VOLTAGE_LIST pins{};
        CGetA2dPinVoltages_Send request(&pins);
        CGetA2dPinVoltages_Recv reply(&pins);
        // A scripted result is answered before the request is read, so the list in that reply is
        // still blank.
        if (call.scriptedResult)
            return CServer::WriteResult(reply, *call.scriptedResult, call.reply);
        if (!call.request.Read(request))
            return false;

        std::for_each_n(pins.pItems, pins.uiCount, [this](QUV_RT_PIN_VOLTAGE_ITEM& item) {
            item.iVoltage = GetVoltage(item.uiPin);
            item.uiQualifier = item.uiPin;
        });
        return reply.Serialize(call.reply) != 0;
    });
}

SNUM32 CSessionService::GetVoltage(UNUM32 input) const
{
    const CLock lock(m_mutex);
    const auto found = m_mapVoltages.find(input);
    // The test is on the entry and not on its value, so a voltage set to 0 counts. Input 12
    // without an entry gives 12000.
    return found != m_mapVoltages.end() ? found->second : static_cast<SNUM32>(input * 1000);
}

void CSessionService::SetVoltage(UNUM32 input, SNUM32 value)
{
    const CLock lock(m_mutex);
    m_mapVoltages[input] = value;
}

} // namespace standin
