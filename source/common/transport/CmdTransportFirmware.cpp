// The firmware update. Only the thread of the older protocol keeps its connection alive and asks for a script's
// outcome; on any other session a script's wait runs out.
#include "common/transport/CmdTransport.h"

#include "common/records/ControlRecords.h"
#include "common/services/IdentClient.h"
#include "common/transport/Exchange.h"
#include "pdu-data/VCIFirmwareRecords.h"
#include "pdu-data/VCISessionRecords.h"

namespace
{

constexpr unsigned int FirmwarePort = 8090;
constexpr unsigned int BeginTimeoutMs = 20000;
constexpr unsigned int ScriptTimeoutMs = 1000;
constexpr unsigned int EndTimeoutMs = 10000;

bool IsScript(const std::string& name)
{
    return name.find(".sc") != std::string::npos;
}

/// No keep-alive can be sent while a file travels, so the device is asked to do without for the time the file may take.
int SuspendKeepAlive(CClientSocket& socket, unsigned int durationMs)
{
    CSuspendKeepAlive_Send request(durationMs);
    CSuspendKeepAlive_Recv reply;
    return ExchangeRecords(&socket, request, reply, TransportError::SuspendKeepAlive).GetFailure();
}

} // namespace

int CCmdTransport::BeginFirmwareUpdate()
{
    const CRecursiveLock sessionLock(m_mutexSession);
    CVCIStatus status;
    Route route;
    if (const UNUM32 result = CIdentClient::GetIdentClient()->GetModuleInfo(m_uiModuleId, status))
        return static_cast<int>(result);
    if (const int result = FindUsbRoute(status, route))
        return result;

    if (!m_bSessionActive)
        return TransportError::BeginFirmware.notReady;
    if (m_bFirmwareUpdate)
        return TransportError::FirmwareInProgress;
    if (const int result = SessionDisconnect(0))
        return result;

    const CRecursiveLock lock(m_mutexCommand);
    CBeginReprogramming_Send request;
    CBeginReprogramming_Recv reply;
    const ExchangeResult announced =
        ExchangeRecords(m_pClientSocket.get(), request, reply, TransportError::BeginFirmware.exchange, BeginTimeoutMs);
    if (!announced.IsAnswered())
        return announced.code;
    CloseSocket(std::move(m_pClientSocket), false);

    m_pReproClientSocket = CreateClientSocket(true);
    if (!m_pReproClientSocket)
        return TransportError::FirmwareSocketNotCreated;
    const int result = InitializeSocket(*m_pReproClientSocket, route, FirmwarePort);
    m_bFirmwareUpdate = result == 0;
    return result;
}

int CCmdTransport::FirmwareUpdate(const std::string& name, const unsigned char* data, unsigned int size,
                                  unsigned int timeoutMs)
{
    // Keeps the next file out while this one gives up the command lock to wait for its outcome.
    const CRecursiveLock sessionLock(m_mutexSession);
    CRecursiveLock lock(m_mutexCommand);
    m_iFirmwareStatus = 0;
    m_bFirmwareStatusPending = false;
    if (!(m_bSessionActive || m_bFirmwareUpdate) || !m_pReproClientSocket)
        return TransportError::FirmwareFile.notReady;

    const ExchangeCodes& codes = TransportError::FirmwareFile.exchange;
    CArchiveBuffer request(true, CArchiveBuffer::GROW_SIZE);
    if (!CFirmwareUpdate_Send(name, data, size).Serialize(request))
        return codes.notWritten;

    const bool script = IsScript(name);
    if (const int result = script ? 0 : SuspendKeepAlive(*m_pReproClientSocket, timeoutMs))
        return result;
    CFirmwareUpdate_Recv reply;
    const ExchangeResult sent =
        ExchangeFrame(m_pReproClientSocket.get(), request, reply, codes.notRead, script ? ScriptTimeoutMs : timeoutMs);
    if (!sent.IsAnswered())
        return codes.notRead;
    return script && sent.code == 0 && timeoutMs != 0 ? AwaitScript(lock, timeoutMs) : sent.code;
}

/// `lock` is this thread's only hold on `m_mutexCommand`, which the transport thread needs meanwhile.
int CCmdTransport::AwaitScript(CRecursiveLock& lock, unsigned int timeoutMs)
{
    m_bFirmwareStatusPending = true;
    const bool finished = m_condFirmware.wait_for(lock, boost::chrono::milliseconds(timeoutMs),
                                                  [this] { return !m_bFirmwareStatusPending; });
    return finished ? m_iFirmwareStatus : TransportError::FirmwareStatusMissing;
}

/// On the transport thread, under `m_mutexCommand`. The result tells only whether the device answered.
int CCmdTransport::PollFirmwareStatus(CArchiveBuffer& request)
{
    CFirmwareUpdateStatus_Recv reply;
    const ExchangeResult result =
        ExchangeFrame(m_pReproClientSocket.get(), request, reply, TransportError::FirmwareStatusNotRead);
    if (!result.IsAnswered())
        return result.code;

    if (reply.m_uiStatus == CFirmwareUpdateStatus_Recv::StatusDone)
        FinishScript(0);
    else if (reply.m_uiStatus == CFirmwareUpdateStatus_Recv::StatusFailed)
        FinishScript(reply.m_iRet != 0 ? reply.m_iRet : TransportError::Failed);
    return 0;
}

void CCmdTransport::FinishScript(int status)
{
    m_iFirmwareStatus = status;
    m_bFirmwareStatusPending = false;
    m_condFirmware.notify_all();
}

/// The update stays in progress until the session is disconnected.
int CCmdTransport::EndFirmwareUpdate()
{
    const CRecursiveLock sessionLock(m_mutexSession);
    const CRecursiveLock lock(m_mutexCommand);
    if (!m_bFirmwareUpdate || !m_pReproClientSocket)
        return TransportError::EndFirmware.notReady;

    CShutdown_Send request(false);
    CShutdown_Recv reply;
    const ExchangeResult result =
        ExchangeRecords(m_pReproClientSocket.get(), request, reply, TransportError::EndFirmware.exchange, EndTimeoutMs);
    if (result.IsAnswered())
        CloseSocket(std::move(m_pReproClientSocket), false);
    return result.code;
}
