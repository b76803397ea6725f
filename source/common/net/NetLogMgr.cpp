#include "common/net/NetLogMgr.h"

#include "common/core/ExportGuard.h"
#include "common/core/Locks.h"
#include "common/core/Log.h"
#include "common/core/ProcessObject.h"
#include "pdu-data/NetworkLogRecords.h"

#include <cstdio>
#include <string>

namespace
{
struct LogService
{
    boost::mutex mutex;
    std::unique_ptr<CNetLogMgr> manager;
};

LogService& GetLogService()
{
    static CProcessObject<LogService> service;
    return *service;
}
} // namespace

int StartLogManager()
{
    return GuardExport("StartLogManager", -1, [] {
        LogService& service = GetLogService();
        CLock lock(service.mutex);
        if (!service.manager)
            service.manager = std::make_unique<CNetLogMgr>();
        return service.manager->Initialize(CNetLogMgr::FirstSessionPort);
    });
}

void StopLogManager()
{
    LogService& service = GetLogService();
    CLock lock(service.mutex);
    service.manager.reset();
}

CNetLogMgr::~CNetLogMgr()
{
    GuardDestructor("CNetLogMgr::~CNetLogMgr", [this] {
        {
            CLock lock(m_mutexSessions);
            m_bShutdownInProgress = true;
        }
        if (m_pRequestSocket)
            m_pRequestSocket->Shutdown();

        // From here on no other thread touches the sessions or the removal threads.
        for (auto& [id, session] : m_sessions)
        {
            std::puts("deleting session");
            session.reset();
        }
        for (boost::thread& thread : m_removalThreads)
            thread.join();
    });
}

int CNetLogMgr::Initialize(unsigned short basePort)
{
    CVCILogger::CreateLogger(CContext::SystemLoggerName, CVCILogger::VCILOG_ALL, -1, false);

    // The first request waits for this lock, and so for the members.
    CLock lock(m_mutexSessions);
    auto socket = std::make_unique<CServerSocket>(this);
    socket->LimitFrames(MaxRequestLength);
    // A connection that the service has ended, such as one whose client kept it open, must not keep the next start
    // from its port.
    socket->ReuseAddress();
    if (const int result = socket->Initialize(CIFTypes::TCP_SOCKET, RequestPort, false))
        return result;

    m_context.Initialize(false);
    m_pRequestSocket = std::move(socket);
    m_uiNextPort = basePort;
    return 0;
}

int CNetLogMgr::OnDataReceived(CArchiveBuffer& in, CArchiveBuffer& out, const char*, const char*)
{
    in.Reset(false);
    switch (in.GetObjectId())
    {
    case CSerialize::SID_LOG_SESSION_INIT_SEND:
        return OnSessionInit(in, out);
    case CSerialize::SID_LOG_SESSION_TERMINATE_SEND:
        return OnSessionTerminate(in, out);
    default:
        return -1;
    }
}

int CNetLogMgr::OnSessionInit(CArchiveBuffer& in, CArchiveBuffer& out)
{
    CLogSessionInit_Send request;
    if (!request.Serialize(in))
        return -1;
    const CLogSession* session = CreateLogSession(request.m_bSessionLog, request.m_strName.c_str());
    if (!session)
        return -1;

    CLogSessionInit_Recv reply;
    reply.m_uiSessionId = session->GetSessionId();
    reply.m_uiPort = session->GetPortNumber();
    return reply.Serialize(out) ? 0 : -1;
}

int CNetLogMgr::OnSessionTerminate(CArchiveBuffer& in, CArchiveBuffer& out)
{
    CLogSessionTerminate_Send request;
    if (!request.Serialize(in))
        return -1;

    CLock lock(m_mutexSessions);
    auto entry = m_sessions.extract(request.m_uiSessionId);
    lock.unlock();
    if (!entry)
        return -1;

    DeleteLogSession(std::move(entry.mapped()));
    return CLogSessionTerminate_Recv().Serialize(out) ? 0 : -1;
}

CLogSession* CNetLogMgr::CreateLogSession(bool isSession, const char* name)
{
    auto session = std::make_unique<CLogSession>(this);

    CLock lock(m_mutexSessions);
    if (m_sessions.size() >= MaxOpenSessions)
    {
        LogWarn("CNetLogMgr::CreateLogSession Refused: %zu sessions are open", m_sessions.size());
        return nullptr;
    }
    const std::string remote = m_pRequestSocket ? m_pRequestSocket->GetRemoteAddr() : "";
    session->SetSessionId(m_uiNextSessionId++);
    session->SetPortNumber(static_cast<unsigned short>(m_uiNextPort++));
    lock.unlock();

    if (session->Initialize(remote.c_str(), name, isSession) != 0)
        return nullptr;

    CLogSession* created = session.get();
    lock.lock();
    m_sessions[created->GetSessionId()].swap(session);
    return created;
}

CLogSession* CNetLogMgr::RetrieveLogSession(unsigned int id)
{
    CLock lock(m_mutexSessions);
    const auto entry = m_sessions.find(id);
    return entry == m_sessions.end() ? nullptr : entry->second.get();
}

void CNetLogMgr::DeleteLogSession(std::unique_ptr<CLogSession> session)
{
    session.reset();
    std::puts("Log Session Terminated");
}

int CNetLogMgr::OnErrorDetected(int)
{
    return 0;
}

void CNetLogMgr::OnConnect(const char*) {}

int CNetLogMgr::OnErrorDetected(unsigned int sessionId, unsigned int error)
{
    CLock lock(m_mutexSessions);
    if (m_bShutdownInProgress || m_sessions.count(sessionId) == 0)
    {
        CVCILogger::Debug("CNetLogMgr::m_bShutdownInProgress = true\n");
        return 1;
    }
    if (error != SessionLost)
        return 0;

    std::unique_ptr<CLogSession>& session = m_sessions.at(sessionId);
    m_removalThreads.emplace_back(CNLM_ThreadAdapter(session.get()));
    // The removal thread deletes the session from here on.
    static_cast<void>(session.release());
    m_sessions.erase(sessionId);
    return 1;
}
