#pragma once

#include "qorn/RuntimeTypes.h"
#include "qorn/VCITypes.h"
#include "standin/ConfigurationService.h"
#include "standin/ReprogrammingService.h"
#include "standin/Service.h"

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CSessionStart_Recv;
class CSessionStart_Send;

namespace standin
{

/// How the service starts and stops the sessions to come.
struct SessionBehaviour
{
    UNUM32 replyFormat = 4;
    /// With a second text the runtime library hands Wi-Fi credentials on, which fails its connect.
    std::array<std::string, 4> texts;
    /// 0 for a new id each time.
    UNUM32 fixedId = 0;
    VCI_IF_TYPE listedInterface = VCI_IF_LOCAL;
    bool closeUpstreamOnStop = true;
    /// Without, the start reply names a session port on which nothing listens.
    bool sessionPortListens = true;
};

/// Port 9002, and a port and an upstream connection for each session. A session never times out: it ends with its stop,
/// or at a later start if its client has gone.
class CSessionService : public CService
{
public:
    /// The result of a keep-alive or stop for a session that does not exist.
    static constexpr SNUM32 NoSuchSession = -1;
    static constexpr char LogFileName[] = "session.log";
    static constexpr char LogFileText[] = "stand-in started\n";

    CSessionService(CTraffic& traffic, const Settings& settings, CConfigurationService& configuration,
                    CReprogrammingService& reprogramming);
    ~CSessionService();

    void SetBehaviour(const SessionBehaviour& behaviour);

    /// In the order of their starts.
    std::vector<UNUM32> Sessions() const;
    /// For pushing other bytes to a session's client, or ending the connection. Null when there is no such session.
    std::shared_ptr<CPushConnection> Upstream(UNUM32 sessionId) const;
    /// Forgets every session and closes its connections, as a restart of the service would.
    void DropSessions();
    /// Forgets the sessions whose clients have gone, as the next start does.
    void DropAbandonedSessions();

    // To every session on its upstream connection, each record with the fault that the traffic has for its place (see
    // `CTraffic::ScriptPushAt`); false unless there is a session and each received a whole record. A stream's set-up
    // alone pushes nothing.
    bool PushEvent(UNUM32 type, UNUM32 subType);
    bool PushSamples(const std::vector<QUV_RT_AD_STREAM_ITEM>& samples);

    /// Until it is set, input or pin n reads n times 1000. The qualifier of a pin's voltage is the pin's number.
    void SetVoltage(UNUM32 input, SNUM32 value);
    UNUM32 GetLoggingMask() const { return m_uiLoggingMask; }

private:
    struct Session;
    using SessionPtr = std::shared_ptr<Session>;

    void StartSession(const CSessionStart_Send& request, CSessionStart_Recv& reply);
    SNUM32 StopSession(UNUM32 sessionId, Call& call);
    SessionPtr FindSession(UNUM32 sessionId) const;
    std::vector<SessionPtr> AllSessions() const;
    bool PushToAll(CSerialize& record);

    void ServeLogging();
    void ServeAnalogueInputs(CServer& server);
    SNUM32 GetVoltage(UNUM32 input) const;

    CTraffic& m_traffic;
    CConfigurationService& m_configuration;
    CReprogrammingService& m_reprogramming;

    SessionBehaviour m_behaviour;
    UNUM32 m_uiNextId = 0x5E550001;
    std::map<UNUM32, SNUM32> m_mapVoltages;
    std::atomic<UNUM32> m_uiLoggingMask{0};

    /// Ending a session waits for its handlers, so the last reference must not go under `m_mutex`.
    std::vector<SessionPtr> m_sessions;
    std::vector<std::shared_ptr<CPushConnection>> m_upstreamsLeftOpen;
};

} // namespace standin
