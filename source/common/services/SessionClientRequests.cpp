// The requests that belong to one session, its transport tests among them.
#include "common/services/SessionClient.h"

#include "common/core/Log.h"
#include "common/core/ServiceUtilities.h"
#include "common/records/A2DRecords.h"
#include "common/records/ConfigRecords.h"
#include "common/records/LogFileRecords.h"
#include "common/records/ReproRecords.h"
#include "common/records/SessionRecords.h"
#include "common/services/ConnectionStats.h"
#include "common/services/InProcessServices.h"
#include "qorn/RuntimeTypes.h"

namespace
{

// RunSelfTest holds the session lock for up to these two minutes, and the keep-alive thread waits
// behind it for as long.
constexpr unsigned int SessionSelfTestTimeoutMs = 120000;

namespace TestOption
{
constexpr UNUM32 ServerPort = 1; ///< This host's in a request, the device's in a reply.
constexpr UNUM32 SocketType = 2;
constexpr UNUM32 PacketSize = 3;
} // namespace TestOption

} // namespace

using CSessionClient = CSessionServiceClient::CSessionClient;

// The request lock is for the transport tests, which do without the session lock.
CSessionClient::CCipherOff::CCipherOff(CSessionClient& session, const TransferParms& parms)
    : m_session(session), m_parms(parms), m_lockSession(session.m_mutexSession), m_lockRequest(session.m_mutexRequest)
{
    // Members are initialized before the body runs, so both locks are held by now and no other
    // thread's request can be under way while the parameters change.
    m_session.SetTransferParms(m_parms.m_strRemoteAddress.c_str(), m_parms.m_strBindAddress.c_str(), 0, 0);
}

CSessionClient::CCipherOff::~CCipherOff()
{
    // The body runs before the members are destroyed, so the keys are restored with both locks
    // still held. These are then released in reverse order, the request lock first.
    m_session.SetTransferParms(m_parms.m_strRemoteAddress.c_str(), m_parms.m_strBindAddress.c_str(), m_parms.m_uiKeySet,
                               m_parms.m_uiKeyIndex);
}

int CSessionClient::GetConfig(unsigned int group, CConfig& config)
{
    const CRecursiveLock lock(m_mutexSession);
    // Cleared before anything can fail, so an error does not leave the values of an earlier call
    // behind.
    config.Clear();
    // With client and server in one process the service is called directly, and nothing is sent.
    if (g_bCombinedClientServer)
        return CConfigService::GetConfigService()->OnSID_GET_CONFIG_SEND(group, config);

    CGetConfigNEW_Send request(group);
    return Exchange(request, config);
}

int CSessionClient::RunSelfTest(CGetSelfTestResults_Recv& results)
{
    const CRecursiveLock lock(m_mutexSession);
    if (g_bCombinedClientServer)
        return QUV_RT_ERR_API_NOT_AVAILABLE;

    CStartSelfTest_Send request(m_uiSessionId);
    return Exchange(request, results, SessionSelfTestTimeoutMs);
}

// The entry is logged before the lock is taken, so time spent waiting for another request shows
// between the two lines. The address is copied once and is the same in both.
int CSessionClient::ExchangeTraced(const char* operation, CSerialize& request, CResponse& reply)
{
    const std::string remote = GetRemoteAddr();
    LogInfo("CSessionServiceClient::CSessionClient::%s [%s] Entering", operation, remote.c_str());
    const CRecursiveLock lock(m_mutexSession);
    const int result = Exchange(request, reply);
    LogInfo("CSessionServiceClient::CSessionClient::%s [%s] Leaving iRet = %d", operation, remote.c_str(), result);
    return result;
}

int CSessionClient::CheckReproItem(unsigned int item, unsigned int& status, std::string& error)
{
    CCheckReproItem_Send request(m_uiSessionId, item);
    CCheckReproItem_Recv reply;
    const int result = ExchangeTraced("CheckReproItem", request, reply);
    // On failure the caller's status and error text keep their earlier values.
    if (result == 0)
    {
        status = reply.m_uiStatus;
        error = reply.m_strError;
        LogInfo("CSessionServiceClient::CSessionClient::CheckReproItem [%s] uiStatus = %d, strError = %s",
                GetRemoteAddr().c_str(), status, error.c_str());
    }
    return result;
}

int CSessionClient::GetA2D(CReadA2D_Send& request, CReadA2D_Recv& reply)
{
    return ExchangeTraced("GetA2D", request, reply);
}

int CSessionClient::ConfigureA2DStreaming(CConfigureA2DStreaming_Send& request, CConfigureA2DStreaming_Recv& reply)
{
    return ExchangeTraced("ConfigureA2DStreaming", request, reply);
}

int CSessionClient::GetDlcPinVoltages(CGetA2dPinVoltages_Send& request, CGetA2dPinVoltages_Recv& reply)
{
    return ExchangeTraced("GetDlcPinVoltages", request, reply);
}

// Logging belongs to the session service, so this and the next two requests use the parent's
// connection. The session lock keeps them apart from the keep-alives, which use it too.
int CSessionClient::SetLogging(unsigned int mask)
{
    const CRecursiveLock lock(m_mutexSession);
    CSetLogging_Send request(mask);
    CSetLogging_Recv reply;
    return m_pParentClient->Request(ServicePort::Session, request, reply);
}

int CSessionClient::GetLogging(unsigned int* mask)
{
    // Refused before the lock is taken and before anything is sent.
    if (mask == nullptr)
        return ServiceError::Failed;

    const CRecursiveLock lock(m_mutexSession);
    CGetLogging_Send request;
    return m_pParentClient->Fetch(ServicePort::Session, request, &CGetLogging_Recv::m_uiLoggingMask, *mask);
}

int CSessionClient::GetLogFiles(unsigned int which, CLogFiles_Recv& files)
{
    const CRecursiveLock lock(m_mutexSession);
    files.Clean();
    CLogFile_Send request;
    // Fills the request with the file names that belong to `which`; the service gets names, not
    // the number.
    CServiceUtilities::GetServiceUtilities()->GetLogFileNames(which, request);
    return m_pParentClient->Request(ServicePort::Session, request, files);
}

// Each direction is measured where the data arrives: from the device by this host's test server,
// to the device by the device, which has to be asked. With neither bit in the last mask the result
// is 0 and `stats` stays untouched.
int CSessionClient::GetConnectionStats(CConnectionStats& stats)
{
    const CLock lock(m_mutexTests);
    // The bit alone is not enough, because TestConnection stores the mask before it creates the
    // tests.
    if ((m_uiTestMask & CConnectionStats::FromDevice) != 0 && m_pTransportTests)
    {
        CTransportStats_Recv measured;
        m_pTransportTests->GetTransportStats(measured);
        stats.SetStats(CConnectionStats::FromDevice, measured);
    }
    if ((m_uiTestMask & CConnectionStats::ToDevice) == 0)
        return 0;

    CTransportStats_Send request(m_uiSessionId);
    CTransportStats_Recv reply;
    const int result = Exchange(request, reply);
    stats.SetStats(CConnectionStats::ToDevice, reply);
    return result;
}

// A mask of 0 ends the tests. Otherwise this host's server starts first, then the device is asked,
// and this host's sender comes last, because it needs the port from the device's reply.
int CSessionClient::TestConnection(unsigned int mask, int socketType, unsigned int packetSize)
{
    const CLock lock(m_mutexTests);
    m_uiTestMask = mask;
    CTransportTests_Send request;
    request.m_uiSessionId = m_uiSessionId;
    request.m_uiTestMask = mask;
    if (mask == 0)
        return EndTests(request);

    if ((mask & CConnectionStats::FromDevice) != 0)
    {
        CTransportTests& tests = GetTransportTests();
        // A server that already runs is kept. It has to be listening before the request goes out,
        // since the request names its port.
        if (const int result = tests.IsServerStarted() ? 0 : tests.InitializeServer(socketType))
            return result;
        request.AddOption(CTransportOption(TestOption::ServerPort, tests.GetServerPort()));
    }
    request.AddOption(CTransportOption(TestOption::SocketType, socketType));
    request.AddOption(CTransportOption(TestOption::PacketSize, packetSize));

    CTransportTests_Recv reply;
    const int result = Exchange(request, reply);
    // A test from the device only is complete here, as this host merely receives.
    if (result != 0 || (mask & CConnectionStats::ToDevice) == 0)
        return result;
    return StartTestSender(reply, socketType, packetSize);
}

int CSessionClient::StartTestSender(const CTransportTests_Recv& reply, int socketType, unsigned int packetSize)
{
    // Made even when the reply names no port, since only a session that has it can end the device's side of the test.
    CTransportTests& tests = GetTransportTests();
    const auto port = reply.m_options.find(TestOption::ServerPort);
    if (port == reply.m_options.end())
        return ServiceError::Failed;
    // A running sender is kept, so another socket type or packet size takes effect only after the
    // tests have been ended.
    if (tests.IsClientRunning())
        return 0;
    return tests.InitializeClient(socketType, GetRemoteAddr().c_str(), GetBindAddr().c_str(), port->second.m_uiValue,
                                  packetSize);
}

// This host's sender stops while the device still reads, and this host's server closes only once
// the device has agreed to stop. If the request fails the server stays open, and the call can be
// repeated.
int CSessionClient::EndTests(CTransportTests_Send& request)
{
    if (!m_pTransportTests)
        return ServiceError::Failed;
    if (m_pTransportTests->IsClientRunning())
        m_pTransportTests->ShutdownClient();

    CTransportTests_Recv reply;
    const int result = Exchange(request, reply);
    return result == 0 && m_pTransportTests->IsServerStarted() ? m_pTransportTests->ShutdownServer() : result;
}

// Callers hold m_mutexTests. The reference is good only that long, because ReleaseTransportTests
// destroys the object under the same lock.
CTransportTests& CSessionClient::GetTransportTests()
{
    if (!m_pTransportTests)
        m_pTransportTests = std::make_unique<CTransportTests>();
    return *m_pTransportTests;
}

// Ends this host's side without telling the device, the sender before the server. The mutex is not
// recursive, so a caller must not hold it already.
void CSessionClient::ReleaseTransportTests()
{
    const CLock lock(m_mutexTests);
    if (!m_pTransportTests)
        return;
    m_pTransportTests->ShutdownClient();
    m_pTransportTests->ShutdownServer();
    m_pTransportTests.reset();
}
