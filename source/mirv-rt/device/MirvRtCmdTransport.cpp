// The runtime transport's session and its keep-alive.
#include "mirv-rt/device/MirvRtCmdTransport.h"

#include "common/core/FormatText.h"
#include "common/core/Log.h"
#include "common/records/ControlRecords.h"
#include "common/services/IdentClient.h"
#include "common/transport/Exchange.h"
#include "common/transport/TextField.h"
#include "pdu-data/VCIFirmwareRecords.h"
#include "pdu-data/VCISessionRecords.h"

#include <ctime>
#include <new>

using namespace TransportError;

namespace
{

constexpr UNUM32 MainPort = 10123;
constexpr UNUM32 FallbackMainPort = 8080;
constexpr unsigned short NextDynamicPort = 0;

constexpr UNUM32 RecoverySessionId = 0xDEAD;
constexpr UNUM32 SessionTimeoutMs = 10000;

constexpr std::chrono::milliseconds KeepAlivePeriod{1000};
constexpr boost::chrono::seconds EventCloseTimeout{10};

/// The VCI sets its clock by this item.
bool AddDateTime(CConfigList& list)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (now == -1 || localtime_r(&now, &local) == nullptr)
        return false;

    VCI_CONFIG_ITEM item{VCI_CFG_DATE_TIME, {}};
    SetTextField(item.szValue, FormatText("%02d/%02d/%04d, %02d:%02d.%02d", local.tm_mon + 1, local.tm_mday,
                                          local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec));
    list.m_items.push_back(item);
    return true;
}

} // namespace

CMirvRtCmdTransport::~CMirvRtCmdTransport()
{
    m_pEventSink = nullptr;
    ThreadShutdown();
    CloseAllSockets();
}

int CMirvRtCmdTransport::Resolve(UNUM32 serialNumber, UNUM32 ifType, Route& route)
{
    CIdentClient& identification = *CIdentClient::GetIdentClient();
    CVCIStatus status;
    if (const int result = identification.GetModuleInfo(serialNumber, status))
        return result;
    route.moduleState = status.m_eModuleState;
    route.addr = status.GetAddr(ifType);
    if (route.addr.empty())
        return Failed;

    const char* bindAddr = nullptr;
    const int result = identification.GetBindAddr(route.addr.c_str(), bindAddr);
    if (result == 0)
        route.bindAddr = bindAddr;
    return result;
}

int CMirvRtCmdTransport::OpenSocket(SocketPtr& socket, bool persistent, const Route& route, UNUM32 port, int notCreated)
{
    socket.reset(new (std::nothrow) CClientSocket(persistent));
    if (!socket)
        return notCreated;

    const int result =
        socket->Initialize(nullptr, CIFTypes::TCP_SOCKET, route.addr.c_str(), route.bindAddr.c_str(), port, false);
    if (result != 0)
        socket.reset();
    return result;
}

void CMirvRtCmdTransport::CloseSocket(SocketPtr& socket, bool abort)
{
    if (socket)
        socket->Shutdown(abort);
    socket.reset();
}

void CMirvRtCmdTransport::CloseEventSocket()
{
    if (m_pServerSocketSession)
        m_pServerSocketSession->Shutdown();
    m_pServerSocketSession.reset();
}

void CMirvRtCmdTransport::CloseAllSockets()
{
    CloseEventSocket();
    for (SocketPtr* socket : {&m_pClientSocketSession, &m_pClientSocket, &m_pReproClientSocket})
        CloseSocket(*socket, true);
}

int CMirvRtCmdTransport::SessionConnect(IEvent* sink, UNUM32 serialNumber, UNUM32 ifType)
{
    const CRecursiveLock lock(m_mtxTransport);
    LogInfo("CMirvRtCmdTransport::SessionConnect Entering uiSN = %d", serialNumber);
    if (m_bSessionUsed)
        return Failed;

    Route route;
    int result = Resolve(serialNumber, ifType, route);
    LogWarn("CMirvRtCmdTransport::SessionConnect GetBindAddr = %d", result);
    if (result == 0)
        result = OpenSession(route);

    if (result == 0)
    {
        LogInfo("CMirvRtCmdTransport::SessionConnect ThreadStartup Before");
        ThreadStartup(0, nullptr);
        LogInfo("CMirvRtCmdTransport::SessionConnect ThreadStartup After");
        m_uiIFType = ifType;
        m_uiSN = serialNumber;
        m_bSessionUsed = m_bConnected = true;
        m_pEventSink = sink;
    }
    else
    {
        CloseAllSockets();
        m_uiSessionId = 0;
        m_iConnectionError = 0;
    }

    if (result != LegacyConnect.notWritten && result != LegacyConnect.notRead)
        LogInfo("CMirvRtCmdTransport::SessionConnect  Leaving iRet = %d", result);
    return result;
}

int CMirvRtCmdTransport::OpenSession(const Route& route)
{
    if (const int result = OpenEventSocket(route))
        return result;
    CSessionConnect_Recv reply;
    if (const int result = RequestSession(route, reply))
        return result;

    m_uiSessionId = reply.m_uiSessionId;
    m_bRecoverySession = m_uiSessionId == RecoverySessionId;
    if (m_bRecoverySession)
        return 0;

    const int result = OpenSocket(m_pClientSocketSession, true, route, reply.m_uiCommandPort, CommandSocketNotCreated);
    LogInfo("CMirvRtCmdTransport::SessionConnect  m_pClientSocketSession->Initialize iRet = %d", result);
    return result;
}

int CMirvRtCmdTransport::OpenEventSocket(const Route& route)
{
    m_pServerSocketSession.reset(new (std::nothrow) CServerSocket(this, false));
    if (!m_pServerSocketSession)
        return EventSocketNotCreated;

    m_pServerSocketSession->ServeOnly(route.addr);
    m_pServerSocketSession->LimitFrames(MaxPushedFrameLength);
    const int result = m_pServerSocketSession->Initialize(CIFTypes::TCP_SOCKET, NextDynamicPort, true);
    LogInfo("CMirvRtCmdTransport::SessionConnect iRet = %d m_pServerSocketSession->Initialize uiPortNumber = %d",
            result, NextDynamicPort);
    return result;
}

int CMirvRtCmdTransport::OpenMainSocket(const Route& route, UNUM32 port, int notCreated)
{
    const int result = OpenSocket(m_pClientSocket, false, route, port, notCreated);
    LogInfo("CMirvRtCmdTransport::SessionConnect iRet = %d m_pClientSocket->Initialize Addr = %s", result,
            route.addr.c_str());
    return result;
}

/// The main socket is left at the port that has answered.
int CMirvRtCmdTransport::RequestSession(const Route& route, CSessionConnect_Recv& reply)
{
    if (const int result = OpenMainSocket(route, MainPort, ControlSocketNotCreated))
        return result;

    CSessionConnect_Send request;
    request.m_uiEventPort = m_pServerSocketSession->GetPort();
    request.m_uiTimeoutMs = SessionTimeoutMs;
    if (!AddDateTime(request.m_configList))
        return Failed;

    const auto send = [&] {
        const ExchangeResult sent = ExchangeRecords(m_pClientSocket.get(), request, reply, LegacyConnect);
        LogInfo("CMirvRtCmdTransport::SessionConnect  m_pClientSocket->SendRecv_ArchiveBuffer iRet = %d",
                sent.GetSocketResult());
        return sent;
    };
    if (const ExchangeResult first = send(); first.stage != ExchangeStage::NotExchanged)
        return first.code;
    const int result = OpenMainSocket(route, FallbackMainPort, Failed);
    return result != 0 ? result : send().code;
}

int CMirvRtCmdTransport::SessionDisconnect()
{
    const CRecursiveLock lock(m_mtxTransport);
    if (m_bDisconnectDone)
    {
        if (m_bReproMode.exchange(false))
        {
            m_bConnected = false;
            CloseSocket(m_pReproClientSocket, false);
        }
        return 0;
    }
    if (!m_bConnected)
        return 0;
    m_bDisconnectDone = true;

    int result = 0;
    bool closedByDevice = false;
    if (!m_bRecoverySession && m_iConnectionError == 0)
    {
        CSessionDisconnect_Send request(m_uiSessionId);
        CSessionDisconnect_Recv reply;
        const ExchangeResult sent = ExchangeRecords(m_pClientSocket.get(), request, reply, LegacyDisconnect);
        if (sent.IsRecordFailure())
            return sent.code;
        result = sent.code;
        closedByDevice = result == 0 && WaitForEventConnectionClose();
    }

    CloseSocket(m_pClientSocketSession, !closedByDevice);
    CloseEventSocket();
    m_uiSessionId = 0;
    m_bConnected = false;
    return result;
}

bool CMirvRtCmdTransport::WaitForEventConnectionClose()
{
    CLock lock(m_mtxDisconnect);
    return m_cndDisconnect.wait_for(lock, EventCloseTimeout, [this] { return m_bEventConnectionClosed; });
}

int CMirvRtCmdTransport::OnDataReceived(CArchiveBuffer&, CArchiveBuffer&, const char*, const char*)
{
    return 0;
}

int CMirvRtCmdTransport::OnErrorDetected(int error)
{
    constexpr int EndSocketThread = 1;
    if (error == CServerSocket::iCONNECTION_LOST)
        m_iConnectionError = error;
    else if (error != CServerSocket::iREMOTE_SHUTDOWN)
        return EndSocketThread;

    if (m_bDisconnectDone)
    {
        const CLock lock(m_mtxDisconnect);
        m_bEventConnectionClosed = true;
        m_cndDisconnect.notify_all();
    }
    else if (!m_bReproMode)
    {
        ReportLoss();
    }
    return EndSocketThread;
}

void CMirvRtCmdTransport::OnConnect(const char*) {}

void CMirvRtCmdTransport::ReportLoss()
{
    if (IEvent* const sink = m_pEventSink)
        sink->OnEvent(QUV_RT_CON_MGT_EVT, QUV_RT_CON_MGT_EVT_BROKEN_CONNECTION);
}

int CMirvRtCmdTransport::Run(int, char**)
{
    ThreadStartupSync();
    CArchiveBuffer keepAlive(true, CArchiveBuffer::GROW_SIZE);
    CArchiveBuffer statusQuery(true, CArchiveBuffer::GROW_SIZE);
    CVCIKeepAlive_Send().Serialize(keepAlive);
    CFirmwareUpdateStatus_Send().Serialize(statusQuery);

    while (WaitForKeepAliveTime())
    {
        CRecursiveLock lock(m_mtxTransport);
        if (KeepSessionAlive(keepAlive) == 0 && KeepReproAlive(keepAlive, statusQuery) == 0)
        {
            m_tLastExchange = std::chrono::steady_clock::now();
            continue;
        }

        LogInfo("CMirvRtCmdTransport::Run Before OnEvent");
        if (m_bFirmwareWait)
            EndFirmwareWait(LostDuringScript);
        m_iConnectionError = CServerSocket::iCONNECTION_LOST;
        m_bConnected = false;
        lock.unlock();
        ReportLoss();
        break;
    }
    LogInfo("CMirvRtCmdTransport::Run Leaving");
    return 0;
}

/// False when the thread is to end.
bool CMirvRtCmdTransport::WaitForKeepAliveTime()
{
    using namespace std::chrono;
    CRecursiveLock lock(m_mutexThread);
    while (!GetShutdownFlag())
    {
        const auto left = ceil<milliseconds>(m_tLastExchange + KeepAlivePeriod - steady_clock::now()).count();
        if (left <= 0)
            return true;
        WaitForSomeTime(static_cast<unsigned int>(left), lock);
    }
    return false;
}

int CMirvRtCmdTransport::KeepSessionAlive(CArchiveBuffer& keepAlive)
{
    CClientSocket* const socket = (m_bRecoverySession ? m_pClientSocket : m_pClientSocketSession).get();
    if (!m_bConnected || socket == nullptr)
        return 0;

    const char* const step = m_bRecoverySession ? "Recovery Main Send" : "SendRecv_ArchiveBuffer";
    LogInfo("CMirvRtCmdTransport::Run Before %s", step);
    CVCIKeepAlive_Recv reply;
    const ExchangeResult sent = ExchangeFrame(socket, keepAlive, reply, KeepAliveNotRead);
    LogInfo("CMirvRtCmdTransport::Run After %s", step);
    return sent.GetFailure();
}

int CMirvRtCmdTransport::KeepReproAlive(CArchiveBuffer& keepAlive, CArchiveBuffer& statusQuery)
{
    if (!m_bReproMode || !m_pReproClientSocket)
        return 0;

    LogInfo("CMirvRtCmdTransport::Run Before Sending KeepAlive [%s]", m_strReproAddr.c_str());
    CVCIKeepAlive_Recv alive;
    CFirmwareUpdateStatus_Recv status;
    const ExchangeResult sent =
        m_bFirmwareWait ? ExchangeFrame(m_pReproClientSocket.get(), statusQuery, status, FirmwareStatusNotRead)
                        : ExchangeFrame(m_pReproClientSocket.get(), keepAlive, alive, KeepAliveNotRead);
    LogInfo("CMirvRtCmdTransport::Run After After Sending KeepAlive [%s] iRet = %d", m_strReproAddr.c_str(),
            sent.GetSocketResult());
    if (!sent.IsAnswered() || !m_bFirmwareWait)
        return sent.GetFailure();

    if (status.m_uiStatus == CFirmwareUpdateStatus_Recv::StatusDone)
        EndFirmwareWait(0);
    else if (status.m_uiStatus == CFirmwareUpdateStatus_Recv::StatusFailed)
        EndFirmwareWait(status.m_iRet != 0 ? status.m_iRet : Failed);
    return 0;
}

void CMirvRtCmdTransport::EndFirmwareWait(int result)
{
    m_iFirmwareResult = result;
    m_bFirmwareWait = false;
    m_cndFirmware.notify_all();
}
