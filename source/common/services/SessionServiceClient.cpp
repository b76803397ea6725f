#include "common/services/SessionServiceClient.h"

#include "common/core/ExportGuard.h"
#include "common/core/Log.h"
#include "common/records/SessionList.h"
#include "common/records/SessionRecords.h"
#include "common/services/InProcessServices.h"
#include "common/services/SessionClient.h"

CSessionServiceClient::CSessionServiceClient(CSharedError& sharedError) : CPlatformServiceClient(sharedError)
{
    Initialize();
}

CSessionServiceClient::~CSessionServiceClient()
{
    GuardDestructor("CSessionServiceClient::~CSessionServiceClient", [this] { Uninitialize(); });
}

int CSessionServiceClient::Initialize()
{
    const CRecursiveLock lock(m_mutexClient);
    if (m_bStarted)
        return ServiceError::Failed;

    m_bEventsEnabled = true;
    m_pEventListener = nullptr;
    m_bStarted = true;
    return 0;
}

int CSessionServiceClient::Uninitialize()
{
    const CRecursiveLock lock(m_mutexClient);
    // Also on a client that was stopped before, since nothing keeps it from opening sessions.
    for (auto first = FirstSession(); first.second; first = FirstSession())
        DeleteConnection(first.first, 0, 0);

    m_pEventListener = nullptr;
    return std::exchange(m_bStarted, false) ? 0 : ServiceError::Failed;
}

CSessionServiceClient::SessionPtr CSessionServiceClient::FindSession(unsigned int sessionId) const
{
    const CLock lock(m_mutexSessions);
    const auto found = m_mapSessions.find(sessionId);
    return found != m_mapSessions.end() ? found->second : nullptr;
}

CSessionServiceClient::SessionPtr CSessionServiceClient::TakeSession(unsigned int sessionId)
{
    const CLock lock(m_mutexSessions);
    auto node = m_mapSessions.extract(sessionId);
    return node ? std::move(node.mapped()) : nullptr;
}

std::pair<unsigned int, CSessionServiceClient::SessionPtr> CSessionServiceClient::FirstSession() const
{
    const CLock lock(m_mutexSessions);
    if (m_mapSessions.empty())
        return {};
    return *m_mapSessions.begin();
}

void CSessionServiceClient::StoreSession(unsigned int sessionId, SessionPtr session)
{
    {
        const CLock lock(m_mutexSessions);
        m_mapSessions[sessionId].swap(session);
    }
    // The service has handed an id out again. A stop request for the old session would end the new one.
    if (session)
        session->Abandon();
}

int CSessionServiceClient::CreateConnection(unsigned int& sessionId, IEvent* listener, std::string& text1,
                                            std::string& text2, std::string& text3, std::string& text4,
                                            unsigned int uiUniqueId, unsigned int uiClientType, unsigned int uiIfType)
{
    const TransferParms parms = GetTransferParms();
    const char* const remote = parms.m_strRemoteAddress.c_str();
    LogInfo("CSessionServiceClient::CreateConnection [%s] Entering", remote);

    const CRecursiveLock lock(m_mutexClient);
    m_pEventListener = listener;

    const auto session = std::make_shared<CSessionClient>(this, this, m_riSharedError);
    session->SetTransferParms(remote, parms.m_strBindAddress.c_str(), parms.m_uiKeySet, parms.m_uiKeyIndex);

    LogInfo("CSessionServiceClient::CreateConnection [%s] Before Initialize", remote);
    const int result = session->Initialize(ServicePort::Session, sessionId, text1, text2, text3, text4, m_bNoKeepAlive,
                                           uiUniqueId, uiClientType, uiIfType);
    LogInfo("CSessionServiceClient::CreateConnection [%s] After Initialize iRet = %d", remote, result);
    if (result == 0)
        StoreSession(sessionId, session);

    LogInfo("CSessionServiceClient::CreateConnection [%s] Leaving iRet = %d", remote, result);
    return result;
}

int CSessionServiceClient::DeleteConnection(unsigned int sessionId, unsigned int shutdownOpts, int error)
{
    const std::string remote = GetRemoteAddress();
    LogInfo("CSessionServiceClient::DeleteConnection [%s] Entering ShutdownOpts = %d", remote.c_str(), shutdownOpts);
    if (error != 0)
        m_riSharedError.SetReported(error);

    const SessionPtr session = TakeSession(sessionId);
    if (!session)
    {
        LogInfo("CSessionServiceClient::DeleteConnection [%s] Leaving Can't find SessionId", remote.c_str());
        return ServiceError::Failed;
    }

    const int result = session->Uninitialize(sessionId, shutdownOpts);
    LogInfo("CSessionServiceClient::DeleteConnection [%s] Leaving", remote.c_str());
    return result;
}

int CSessionServiceClient::StopConnection(unsigned int sessionId, unsigned int shutdownOpts,
                                          const std::function<bool()>& isLost)
{
    m_riSharedError.TakeBack();
    // A loss may have found the error already set, or no request to abort, and so have set nothing of its own: the
    // error is set for it, whatever the failed request left.
    return DeleteConnection(sessionId, shutdownOpts, isLost() ? ServiceError::CommunicationLost : 0);
}

int CSessionServiceClient::GetActiveSessions(CSessionList& list)
{
    const CRecursiveLock lock(m_mutexClient);
    list.Clear();
    if (g_bCombinedClientServer)
        return CSessionService::GetSessionService()->OnSID_GET_ACTIVE_SESSIONS_SEND(list);

    CGetActiveSessions_Send request;
    return Request(ServicePort::Session, request, list);
}

int CSessionServiceClient::AbortCommunication()
{
    const std::string remote = GetRemoteAddress();
    LogInfo("CSessionServiceClient::AbortCommunication [%s] Entering", remote.c_str());
    const SessionPtr session = FirstSession().second;
    if (!session)
        return ServiceError::Failed;

    session->AbortCommunication();
    const int result = CPlatformServiceClient::AbortCommunication();
    LogInfo("CSessionServiceClient::AbortCommunication [%s] Leaving", remote.c_str());
    return result;
}

template <typename TCall>
int CSessionServiceClient::CallSession(unsigned int sessionId, TCall call)
{
    const SessionPtr session = FindSession(sessionId);
    return session ? call(*session) : ServiceError::Failed;
}

template <typename TCall>
int CSessionServiceClient::CallSessionTraced(const char* operation, unsigned int sessionId, TCall call)
{
    const std::string remote = GetRemoteAddress();
    LogInfo("CSessionServiceClient::%s [%s] Entering uiSessionID 0x%08X", operation, remote.c_str(), sessionId);
    const int result = CallSession(sessionId, call);
    LogInfo("CSessionServiceClient::%s [%s] Leaving iRet = %d", operation, remote.c_str(), result);
    return result;
}

template <typename TCall>
int CSessionServiceClient::CallSessionInTheClear(const char* operation, unsigned int sessionId, TCall call)
{
    return CallSessionTraced(operation, sessionId, [&](CSessionClient& session) {
        const CSessionClient::CCipherOff cipherOff(session, GetTransferParms());
        return call(session);
    });
}

int CSessionServiceClient::GetConfigVs(unsigned int sessionId, unsigned int group, CConfig& config)
{
    return CallSession(sessionId, [&](CSessionClient& session) { return session.GetConfig(group, config); });
}

int CSessionServiceClient::RunSelfTestVs(unsigned int sessionId, CGetSelfTestResults_Recv& results)
{
    return CallSession(sessionId, [&](CSessionClient& session) { return session.RunSelfTest(results); });
}

int CSessionServiceClient::CheckReproItemVs(unsigned int sessionId, unsigned int item, unsigned int& status,
                                            std::string& error)
{
    status = 0;
    error.clear();
    return CallSessionTraced("CheckReproItemVs", sessionId,
                             [&](CSessionClient& session) { return session.CheckReproItem(item, status, error); });
}

int CSessionServiceClient::SetLogging(unsigned int sessionId, unsigned int mask)
{
    return CallSession(sessionId, [&](CSessionClient& session) { return session.SetLogging(mask); });
}

int CSessionServiceClient::GetLogging(unsigned int sessionId, unsigned int* mask)
{
    return CallSession(sessionId, [&](CSessionClient& session) { return session.GetLogging(mask); });
}

int CSessionServiceClient::GetLogFiles(unsigned int sessionId, unsigned int which, CLogFiles_Recv& files)
{
    const CRecursiveLock lock(m_mutexClient);
    return CallSession(sessionId, [&](CSessionClient& session) { return session.GetLogFiles(which, files); });
}

int CSessionServiceClient::TestConnection(unsigned int sessionId, unsigned int mask, int socketType,
                                          unsigned int packetSize)
{
    const CRecursiveLock lock(m_mutexClient);
    return CallSession(sessionId,
                       [&](CSessionClient& session) { return session.TestConnection(mask, socketType, packetSize); });
}

int CSessionServiceClient::GetConnectionStats(unsigned int sessionId, CConnectionStats& stats)
{
    const CRecursiveLock lock(m_mutexClient);
    return CallSession(sessionId, [&](CSessionClient& session) { return session.GetConnectionStats(stats); });
}

int CSessionServiceClient::GetA2D(unsigned int sessionId, CReadA2D_Send& request, CReadA2D_Recv& reply)
{
    return CallSessionInTheClear("GetA2D", sessionId,
                                 [&](CSessionClient& session) { return session.GetA2D(request, reply); });
}

int CSessionServiceClient::ConfigureA2DStreaming(unsigned int sessionId, CConfigureA2DStreaming_Send& request,
                                                 CConfigureA2DStreaming_Recv& reply)
{
    return CallSessionInTheClear("ConfigureA2DStreaming", sessionId, [&](CSessionClient& session) {
        return session.ConfigureA2DStreaming(request, reply);
    });
}

int CSessionServiceClient::GetDlcPinVoltages(unsigned int sessionId, CGetA2dPinVoltages_Send& request,
                                             CGetA2dPinVoltages_Recv& reply)
{
    return CallSessionInTheClear("GetDlcPinVoltages", sessionId,
                                 [&](CSessionClient& session) { return session.GetDlcPinVoltages(request, reply); });
}

int CSessionServiceClient::OnEvent(unsigned int type, unsigned int subType)
{
    LogInfo("CSessionServiceClient::OnEvent Entering");
    if (IEvent* const listener = m_pEventListener)
        listener->OnEvent(type, subType);
    LogInfo("CSessionServiceClient::OnEvent Leaving");
    return 0;
}

int CSessionServiceClient::OnData(CSerialize* record)
{
    LogInfo("CSessionServiceClient::OnData Entering ID = %d", record->m_uiCmd);
    if (IEvent* const listener = m_pEventListener)
        listener->OnData(record);
    LogInfo("CSessionServiceClient::OnData Leaving");
    return 0;
}

int CSessionServiceClient::EnableEvents(bool enable)
{
    if (!g_bCombinedClientServer)
        return ServiceError::Failed;
    m_bEventsEnabled = enable;
    return 0;
}

int CSessionServiceClient::NotifyEvent(unsigned int type, unsigned int subType)
{
    if (!g_bCombinedClientServer)
        return ServiceError::Failed;
    if (!m_bEventsEnabled)
        return 0;
    LogInfo("SesClt::NotifyEvent 0x%02X, 0x%02X", type, subType);
    return CSessionService::GetSessionService()->NotifyEvent(type, subType);
}

int CSessionServiceClient::NotifyData(CSerialize* record)
{
    if (!g_bCombinedClientServer)
        return ServiceError::Failed;
    if (!m_bEventsEnabled)
        return 0;
    LogInfo("SesClt::NotifyData ID = %d", record->m_uiCmd);
    return CSessionService::GetSessionService()->NotifyData(record);
}
