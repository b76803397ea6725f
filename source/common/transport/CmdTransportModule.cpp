// The protocol session with the PDU application.
#include "common/transport/CmdTransport.h"

#include "common/core/Log.h"
#include "common/net/IFMonitor.h"
#include "common/net/SocketTime.h"
#include "common/records/AppList.h"
#include "common/records/ArgList.h"
#include "common/transport/Exchange.h"
#include "pdu-data/VCISessionRecords.h"
#include "pdu-data/VehicleCommands.h"

#include <thread>

namespace
{

constexpr const char* ApplicationName = "PDU";
constexpr unsigned int ApplicationListMode = 2;
constexpr int ApplicationServiceBusy = 0x5000C006;
constexpr unsigned int PduApplicationPort = 10123;

constexpr int RetryPauseMs = 100;
constexpr int RefusalBudgetMs = 10000;
constexpr unsigned int ProtocolConnectTimeoutMs = 30000;
constexpr unsigned int EventCloseSeconds = 10;

void PauseBeforeRetry()
{
    std::this_thread::sleep_for(GetSocketSecond() * RetryPauseMs / 1000);
}

/// An application that has just been started takes a while to listen.
int ConnectWhenListening(CClientSocket& socket, CProtocolSesCon_Send& request, CProtocolSesCon_Recv& reply)
{
    constexpr int Refused = static_cast<int>(ClientSocketError::ConnectionRefused);
    for (int budgetMs = RefusalBudgetMs; budgetMs > 0; budgetMs -= RetryPauseMs)
    {
        const ExchangeResult result =
            ExchangeRecords(&socket, request, reply, TransportError::ProtocolConnect, ProtocolConnectTimeoutMs);
        if (result.GetFailure() != Refused)
            return result.code;
        LogInfo("CCmdTransport::AutoStart PduConnection Refused. Waiting iTimeout = %d", budgetMs);
        PauseBeforeRetry();
    }
    return Refused;
}

} // namespace

UNUM32 CCmdTransport::Initialize(CContext* /*context*/, IVehicleResponse* vehicleResponse)
{
    m_pVehicleResponse = vehicleResponse;
    if (!m_bMonitoring.exchange(true))
    {
        CIFList interfaces;
        CIFMonitor::GetIFMonitor()->Register(this, interfaces);
    }
    return 0;
}

UNUM32 CCmdTransport::StartPDU()
{
    LogInfo("CCmdTransport::AutoStart Entering");
    CRecursiveLock sessionLock(m_mutexSession);
    if (!m_bSessionConnected)
        return static_cast<UNUM32>(TransportError::Failed);
    // A request of the start that fails on the wire is dealt with below, not by the session's keep-alive.
    const CSharedError::CClaim claim = m_VCIServiceClient.ClaimFailures();

    unsigned int appHandle = 0;
    int result = StartApplication(appHandle);
    if (result == 0)
    {
        CloseLeftoverSockets();
        result = OpenProtocolSession(appHandle);
    }
    if (result == 0)
        ThreadStartup();
    m_bStartFailed = result != 0;

    // A request that has failed on the wire has stopped the service clients for good, and with them the session's
    // keep-alives: the device would drop the session on its own, and every later request would fail. So the session
    // ends here, as a clean disconnect ends it, and it is lost to its owner. A loss of the device that has been found
    // meanwhile has been reported by whoever found it, and the session is left to the device's timer.
    const bool servicesLost = result != 0 && m_uiStatus == 0 && m_VCIServiceClient.IsLost();
    if (servicesLost)
    {
        SessionDisconnect(0);
        MarkLost();
    }
    // The start's failure has been dealt with. A later disconnect is a plain one: a failure that it finds may be
    // another call's, which that call reports.
    m_bStartFailed = false;
    sessionLock.unlock();
    if (servicesLost)
        ReportLoss();

    LogInfo("CCmdTransport::AutoStart Leaving iRet = %d", result);
    return static_cast<UNUM32>(result);
}

int CCmdTransport::StartApplication(unsigned int& appHandle)
{
    CAppList applications;
    if (const int result = m_VCIServiceClient.GetApplications(applications, ApplicationListMode))
        return result;
    if (applications.GetAppHandle(ApplicationName, appHandle) != 0)
        return TransportError::Failed;
    return ControlApplicationWhenFree(appHandle, "START");
}

int CCmdTransport::ControlApplication(unsigned int appHandle, const char* command)
{
    CArgList arguments;
    arguments.SetNameValue("APP_NAME", ApplicationName);
    arguments.SetNameValue("COMMAND", command);
    const int result = m_VCIServiceClient.ControlApplication(m_uiSessionId, appHandle, arguments);
    LogInfo("CCmdTransport::AutoStart ControlApplication ARG_CMD_%s iRet = %d", command, result);
    return result;
}

/// Has no time limit: the service decides how long it is busy, and the loss of the session ends the wait.
int CCmdTransport::ControlApplicationWhenFree(unsigned int appHandle, const char* command)
{
    int result = 0;
    while ((result = ControlApplication(appHandle, command)) == ApplicationServiceBusy)
        PauseBeforeRetry();
    return result;
}

/// The socket does not connect yet, so the restart answers only a failure on this side.
int CCmdTransport::OpenControlSocket(unsigned int appHandle)
{
    m_pClientSocket = CreateClientSocket(false);
    if (!m_pClientSocket)
        return TransportError::ControlSocketNotCreated;

    int result = InitializeSocket(*m_pClientSocket, m_route, PduApplicationPort);
    LogInfo("CCmdTransport::AutoStart m_pClientSocket->Initialize iRet = %d", result);
    if (result == 0)
        return 0;

    result = ControlApplicationWhenFree(appHandle, "STOP");
    if (result == 0)
        result = ControlApplication(appHandle, "START");
    if (result != 0)
        return result;

    result = InitializeSocket(*m_pClientSocket, m_route, PduApplicationPort);
    LogInfo("CCmdTransport::AutoStart m_pClientSocket->Initialize_2 iRet = %d", result);
    return result;
}

int CCmdTransport::OpenProtocolSession(unsigned int appHandle)
{
    int result = CreateEventSocket(m_route);
    if (result != 0)
        return result;
    result = m_pServerSocketSession->Initialize(CIFTypes::TCP_SOCKET, 0, true);
    LogInfo("CCmdTransport::AutoStart m_pServerSocketSession->Initialize iRet = %d", result);
    if (result != 0)
        return result;

    const CRecursiveLock lock(m_mutexCommand);
    CProtocolSesCon_Send request(m_pServerSocketSession->GetPort(), m_eIfType == VCI_IF_USB ? 0 : DeviceTimeoutMs);
    CProtocolSesCon_Recv reply;
    result = OpenControlSocket(appHandle);
    if (result == 0)
        result = ConnectWhenListening(*m_pClientSocket, request, reply);
    if (result == 0)
        result = CreateCommandSocket();
    if (result != 0)
        return result;

    result = InitializeSocket(*m_pClientSocketSession, m_route, reply.m_uiCommandPort);
    LogInfo("CCmdTransport::AutoStart m_pClientSocketSession->Initialize iRet = %d", result);
    if (result != 0)
        return result;
    m_uiProtocolSessionId = reply.m_uiSessionId;
    m_bSessionActive = true;
    return 0;
}

UNUM32 CCmdTransport::ModuleDisconnect()
{
    LogInfo("CCmdTransport::ModuleDisconnect Entering");
    const CRecursiveLock sessionLock(m_mutexSession);
    ThreadShutdown();

    CRecursiveLock lock(m_mutexCommand);
    if (m_uiStatus != 0)
    {
        LogInfo("CCmdTransport::ModuleDisconnect Leaving 2");
        return m_uiStatus;
    }
    if (!m_bSessionConnected || !IsPduSessionReady())
    {
        LogInfo("CCmdTransport::ModuleDisconnect Leaving");
        return static_cast<UNUM32>(TransportError::Failed);
    }

    int result = 0;
    if (m_pClientSocketSession)
    {
        if (const int refusal = SendModuleDisconnect())
            return static_cast<UNUM32>(refusal);

        CProtocolSesDisc_Send request(m_uiProtocolSessionId);
        CProtocolSesDisc_Recv reply;
        const ExchangeResult ended =
            ExchangeRecords(m_pClientSocket.get(), request, reply, TransportError::ProtocolDisconnect);
        if (ended.IsRecordFailure())
            return static_cast<UNUM32>(ended.code);
        result = ended.code;
    }

    m_bSessionActive = false;
    std::unique_ptr<CClientSocket> commandSocket = TakeCommandSocket();
    // The event thread is awaited next, and it may be waiting for a thread that wants to send a command.
    lock.unlock();

    if (commandSocket)
    {
        const bool timedOut = result == 0 && !WaitForEventSocketClose(EventCloseSeconds);
        LogInfo("CCmdTransport::ModuleDisconnect bCondTimeoutReached = %d", timedOut);
        CloseSocket(std::move(commandSocket), timedOut);
    }
    CloseEventSocket();
    m_bDisconnectPending = false;
    m_uiProtocolSessionId = 0;
    LogInfo("CCmdTransport::ModuleDisconnect Leaving");
    return static_cast<UNUM32>(result);
}

/// A failed exchange is only returned: whoever is closing the module need not hear of a loss.
int CCmdTransport::SendModuleDisconnect()
{
    CModuleDisconnect_Send request;
    CModuleDisconnect_Recv reply;
    const ExchangeResult result =
        ExchangeRecords(m_pClientSocketSession.get(), request, reply, TransportError::ModuleDisconnect);
    if (result.HasReply())
        NoteActivity();
    if (result.code != 0)
    {
        if (!result.IsRecordFailure())
            LogInfo("CCmdTransport::ModuleDisconnect Leaving 3");
        return result.code;
    }

    m_bDisconnectPending = true;
    m_VersionInfo.lists[VCI_VERSION_LIST_FIRMWARE].clear();
    m_VersionInfo.lists[VCI_VERSION_LIST_HARDWARE].clear();
    return 0;
}
