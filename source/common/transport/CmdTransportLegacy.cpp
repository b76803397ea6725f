// The older session protocol. Such a VCI has no services: it is reached at its USB address, and its session port, on
// which the control socket talks, opens the session and the command connection in one step.
#include "common/transport/CmdTransport.h"

#include "common/logging/Context.h"
#include "common/records/ControlRecords.h"
#include "common/transport/Exchange.h"
#include "common/transport/TextField.h"
#include "pdu-data/VCIFirmwareRecords.h"
#include "pdu-data/VCISessionRecords.h"

#include <boost/format.hpp>

#include <ctime>

namespace
{

constexpr unsigned int SessionPort = 8080;
/// The id of a session that has no command connection.
constexpr UNUM32 NoCommandSessionId = 0xDEAD;
constexpr unsigned int LegacyEventCloseSeconds = 1;
constexpr std::chrono::milliseconds LegacyKeepAliveIdleTime{1000};

/// The point before the seconds is what the device expects.
VCI_CONFIG_ITEM MakeDateItem()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);

    VCI_CONFIG_ITEM item{VCI_CFG_DATE_TIME, {}};
    SetTextField(item.szValue, (boost::format("%02d/%02d/%04d, %02d:%02d.%02d") % (local.tm_mon + 1) % local.tm_mday %
                                (local.tm_year + 1900) % local.tm_hour % local.tm_min % local.tm_sec)
                                   .str());
    return item;
}

} // namespace

int CCmdTransport::SessionConnectLegacy(const CContext& context, const CVCIStatus& status, unsigned int moduleId,
                                        std::string& address, unsigned int& sessionId)
{
    Route route;
    if (const int result = FindUsbRoute(status, route))
        return result;

    CloseLeftoverSockets();
    if (const int result = CreateEventSocket(route))
        return result;
    if (const int result = m_pServerSocketSession->Initialize(CIFTypes::TCP_SOCKET, 0, true))
        return result;
    if (const int result = OpenLegacySession(context, route))
        return result;

    m_uiModuleId = moduleId;
    sessionId = m_uiSessionId;
    address = route.m_strVCIAddress;
    ThreadStartup();
    return 0;
}

int CCmdTransport::OpenLegacySession(const CContext& context, const Route& route)
{
    const CRecursiveLock lock(m_mutexCommand);
    m_pClientSocket = CreateClientSocket(false);
    if (!m_pClientSocket)
        return TransportError::ControlSocketNotCreated;
    if (const int result = InitializeSocket(*m_pClientSocket, route, SessionPort))
        return result;

    CSessionConnect_Send request;
    request.m_uiEventPort = m_pServerSocketSession->GetPort();
    request.m_strLogServer = context.GetLoggerHost();
    request.m_uiTimeoutMs = DeviceTimeoutMs;
    request.m_uiLogServerPort = context.GetLoggerPort();
    request.m_uiLogSessionPort = context.GetLoggerSessionPort();
    request.m_uiUniqueId = m_uiUniqueId;
    request.m_configList.m_items.push_back(MakeDateItem());
    CSessionConnect_Recv reply;
    if (const int result = ExchangeRecords(m_pClientSocket.get(), request, reply, TransportError::LegacyConnect).code)
        return result;

    m_uiSessionId = reply.m_uiSessionId;
    m_bNoCommandSession = m_uiSessionId == NoCommandSessionId;
    if (!m_bNoCommandSession)
    {
        if (const int result = CreateCommandSocket())
            return result;
        if (const int result = InitializeSocket(*m_pClientSocketSession, route, reply.m_uiCommandPort))
            return result;
    }
    m_bSessionActive = true;
    m_bSessionConnected = true;
    return 0;
}

/// Leaves the control socket, the thread and `m_bDisconnectPending` as they are, since a firmware update may follow.
int CCmdTransport::SessionDisconnectLegacy()
{
    CRecursiveLock lock(m_mutexCommand);
    if (m_bDisconnectPending)
        return FinishPendingDisconnect();
    if (!m_bSessionActive)
        return TransportError::NoSession;
    m_bDisconnectPending = true;

    int result = 0;
    const bool tellDevice = !m_bNoCommandSession && m_uiStatus == 0;
    if (tellDevice)
    {
        CSessionDisconnect_Send request(m_uiSessionId);
        CSessionDisconnect_Recv reply;
        const ExchangeResult ended =
            ExchangeRecords(m_pClientSocket.get(), request, reply, TransportError::LegacyDisconnect);
        if (ended.IsRecordFailure())
            return ended.code;
        result = ended.code;
    }

    m_bSessionActive = false;
    m_bSessionConnected = false;
    m_bLegacy = false;
    m_uiSessionId = 0;
    std::unique_ptr<CClientSocket> commandSocket = TakeCommandSocket();
    // The event thread is awaited next, and it may be waiting for a thread that wants to send a command.
    lock.unlock();

    const bool closedByDevice = tellDevice && result == 0 && WaitForEventSocketClose(LegacyEventCloseSeconds);
    CloseSocket(std::move(commandSocket), !closedByDevice);
    CloseEventSocket();
    m_eIfType = VCI_IF_NONE;
    m_uiProtocolSessionId = 0;
    m_uiModuleId = 0;
    return result;
}

void CCmdTransport::RunLegacy()
{
    CArchiveBuffer keepAlive(true, CArchiveBuffer::GROW_SIZE);
    CArchiveBuffer statusRequest(true, CArchiveBuffer::GROW_SIZE);
    CVCIKeepAlive_Send().Serialize(keepAlive);
    CFirmwareUpdateStatus_Send().Serialize(statusRequest);

    while (WaitForTick())
    {
        CRecursiveLock lock(m_mutexCommand);
        if (!IsIdleFor(LegacyKeepAliveIdleTime))
            continue;
        if (SendLegacyRound(keepAlive, statusRequest) == 0)
        {
            NoteActivity();
            continue;
        }

        if (m_bFirmwareStatusPending)
            FinishScript(TransportError::LostDuringScript);
        MarkLost();
        m_bSessionConnected = false;
        m_bSessionActive = false;
        lock.unlock();
        ReportLoss();
        return;
    }
}

/// Keeps alive whichever connection is in use, or asks how a firmware script is doing. 0 also when there is none.
int CCmdTransport::SendLegacyRound(CArchiveBuffer& keepAlive, CArchiveBuffer& statusRequest)
{
    CClientSocket* socket = nullptr;
    if (m_bSessionActive)
    {
        socket = m_bNoCommandSession ? m_pClientSocket.get() : m_pClientSocketSession.get();
    }
    else if (m_bFirmwareUpdate && m_pReproClientSocket)
    {
        if (m_bFirmwareStatusPending)
            return PollFirmwareStatus(statusRequest);
        socket = m_pReproClientSocket.get();
    }

    CVCIKeepAlive_Recv reply;
    return socket ? ExchangeFrame(socket, keepAlive, reply, TransportError::KeepAliveNotRead).GetFailure() : 0;
}
