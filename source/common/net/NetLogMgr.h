#pragma once

#include "common/logging/Context.h"
#include "common/net/LogSession.h"
#include "common/net/ServerSocket.h"
#include "qorn/Types.h"

#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

/// Starts the network log service in this process. 0, or the code of the socket that could not listen, as when the
/// service runs already.
QORN_EXPORT int StartLogManager();

/// Ends the service and completes its files. Does nothing when it does not run.
QORN_EXPORT void StopLogManager();

/// The network log service: grants and ends the sessions of `CNetworkAppender`s, one request to a connection.
class CNetLogMgr : public IServerEvent, public INetLogMgr
{
public:
    static constexpr unsigned short RequestPort = 8081;
    static constexpr unsigned short FirstSessionPort = 22136;
    /// Sessions open at once; a request beyond them is refused. docs/device.md works both limits out.
    static constexpr std::size_t MaxOpenSessions = 64;
    /// The longest request frame. A longer one ends its connection unanswered before its body is read.
    static constexpr UNUM32 MaxRequestLength = 4096;
    /// The one error for which a session is removed. After any other it stays until it is terminated.
    static constexpr unsigned int SessionLost = 0x2001;

    ~CNetLogMgr() override;

    int Initialize(unsigned short basePort);

    /// A session for the peer of the current request, owned by the manager; null on failure. Either way it uses up an
    /// id and a port, unless `MaxOpenSessions` are open: then it is refused before it takes either.
    CLogSession* CreateLogSession(bool isSession, const char* name);
    /// Null for an unknown id.
    CLogSession* RetrieveLogSession(unsigned int id);
    /// Waits for the session's thread.
    static void DeleteLogSession(std::unique_ptr<CLogSession> session);

    int OnDataReceived(CArchiveBuffer& in, CArchiveBuffer& out, const char* remote, const char* local) override;
    int OnErrorDetected(int error) override;
    void OnConnect(const char* remote) override;
    int OnErrorDetected(unsigned int sessionId, unsigned int error) override;

private:
    int OnSessionInit(CArchiveBuffer& in, CArchiveBuffer& out);
    int OnSessionTerminate(CArchiveBuffer& in, CArchiveBuffer& out);

    /// Guards every member, and is never held while a session is set up or destroyed.
    boost::mutex m_mutexSessions;
    std::map<UNUM32, std::unique_ptr<CLogSession>> m_sessions;
    std::vector<boost::thread> m_removalThreads;
    bool m_bShutdownInProgress = false;
    UNUM32 m_uiNextSessionId = 0;
    UNUM32 m_uiNextPort = 0;
    CContext m_context;
    std::unique_ptr<CServerSocket> m_pRequestSocket;
};

/// The body of a thread that destroys a failed session, which the session's own thread cannot do.
class CNLM_ThreadAdapter
{
public:
    explicit CNLM_ThreadAdapter(CLogSession* session) : m_pSession(session) {}

    /// Takes the session over.
    void operator()() const { CNetLogMgr::DeleteLogSession(std::unique_ptr<CLogSession>(m_pSession)); }

private:
    CLogSession* m_pSession;
};
