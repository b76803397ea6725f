#pragma once

#include "standin/ProtocolSession.h"
#include "standin/Service.h"

#include <atomic>
#include <map>
#include <memory>
#include <vector>

namespace standin
{

/// Port 10123, which opens and ends protocol sessions. It listens whether or not the application service has been
/// asked to start it. A session never times out: it ends with its disconnect, or at a later connect if its client has
/// gone.
class CPduApplication : public CService
{
public:
    static constexpr SNUM32 NoSuchSession = -1;

    using SessionPtr = std::shared_ptr<CProtocolSession>;

    CPduApplication(CTraffic& traffic, const Settings& settings, CVehicle& vehicle);
    ~CPduApplication() { Stop(); }

    /// In the order of their starts. A session's connections stay open while someone holds it, all but the event
    /// connection after a disconnect.
    std::vector<SessionPtr> Sessions() const;
    /// Forgets every session and closes its connections, as a crash of the application would.
    void DropSessions();
    /// Forgets the sessions whose clients have gone, as the next connect does.
    void DropAbandonedSessions();
    /// To every session; false when there is none, or when the record cannot be written.
    bool PushVCIEvent(UNUM32 code);

    /// Whether a disconnect is only acknowledged, and leaves the session's connections open.
    void IgnoreDisconnects(bool ignore) { m_bIgnoreDisconnects = ignore; }

private:
    UNUM32 AddSession(const SessionPtr& session);
    SessionPtr TakeSession(UNUM32 sessionId);

    std::atomic<bool> m_bIgnoreDisconnects{false};
    UNUM32 m_uiNextId = 0x9D050001;
    std::map<UNUM32, SessionPtr> m_mapSessions;
};

} // namespace standin
