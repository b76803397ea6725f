// The runtime transport's firmware update.
#include "mirv-rt/device/MirvRtCmdTransport.h"

#include "common/core/Log.h"
#include "common/records/ControlRecords.h"
#include "common/transport/Exchange.h"
#include "mirv-rt/device/Device.h"
#include "pdu-data/VCIFirmwareRecords.h"
#include "pdu-data/VCISessionRecords.h"

#include <cstring>
#include <thread>

using namespace TransportError;

namespace
{

constexpr UNUM32 ReproPort = 8090;
constexpr UNUM32 ControlTimeoutMs = 20000;
constexpr UNUM32 ScriptReplyTimeoutMs = 1000;

// The two run on the VCI before an update, and leave an empty stop script there.
constexpr char RemoveScript[] = "#!/bin/sh\nrm /usr/local/bin/stop_ethernet.sh\n";
constexpr char CreateScript[] =
    "#!/bin/sh\ntouch /usr/local/bin/stop_ethernet.sh\nchmod 755 /usr/local/bin/stop_ethernet.sh\n";
constexpr std::chrono::seconds PauseBetweenScripts{3};

/// A file or script whose reply is missing or unreadable.
constexpr int NotAnswered = FirmwareFile.exchange.notRead;

ExchangeResult SendOwnScript(CClientSocket* socket, const char* name, const char* text)
{
    CFirmwareUpdate_Send request(name, reinterpret_cast<const UNUM8*>(text), static_cast<UNUM32>(std::strlen(text)));
    CFirmwareUpdate_Recv reply;
    return ExchangeRecords(socket, request, reply, FirmwareFile.exchange, ControlTimeoutMs);
}

} // namespace

int CMirvRtCmdTransport::BeginFirmwareUpdate()
{
    LogInfo("CMirvRtCmdTransport::BeginFirmwareUpdate Entering");
    CRecursiveLock lock(m_mtxTransport);
    if (!m_pClientSocket)
        return BeginFirmware.notReady;
    if (m_bReproMode)
        return FirmwareInProgress;

    Route route;
    if (const int result = Resolve(m_uiSN, m_uiIFType, route))
        return result;
    if (const int result = OpenReproConnection(route))
        return result;

    LogInfo("CMirvRtCmdTransport::BeginFirmwareUpdate Before SessionDisconnect");
    int result = SessionDisconnect();
    LogInfo("CMirvRtCmdTransport::BeginFirmwareUpdate After SessionDisconnect iRet = %d", result);
    if (result == 0)
        result = RequestReprogramming(lock);
    LogInfo("CMirvRtCmdTransport::BeginFirmwareUpdate SessionDisconnect iRet = %d", result);
    return result;
}

/// A VCI that refuses the connection is told to begin all the same.
int CMirvRtCmdTransport::OpenReproConnection(const Route& route)
{
    const int result = OpenSocket(m_pReproClientSocket, true, route, ReproPort, FirmwareSocketNotCreated);
    if (result == FirmwareSocketNotCreated)
        return result;
    LogInfo("CMirvRtCmdTransport::BeginFirmwareUpdate Creating Connection to repro-main "
            "m_pReproClientSocket->Initialize Port = %d, iRet = %d",
            ReproPort, result);
    if (result != 0)
        return 0;

    m_strReproAddr = route.addr;
    m_bReproMode = true;
    return route.moduleState != ModuleStateNotReady ? SendPreparationScripts() : 0;
}

/// A script that the VCI refuses does not stop the update; one that it does not answer does.
int CMirvRtCmdTransport::SendPreparationScripts()
{
    LogInfo("CMirvRtCmdTransport::BeginFirmwareUpdate m_pReproClientSocket Sending %s", RemoveScript);
    const ExchangeResult removed = SendOwnScript(m_pReproClientSocket.get(), "special.sc", RemoveScript);
    if (!removed.IsAnswered())
        return NotAnswered;
    LogInfo("CMirvRtCmdTransport::BeginFirmwareUpdate m_pReproClientSocket iRet %d", removed.code);
    if (removed.code != 0)
        return 0;

    std::this_thread::sleep_for(PauseBetweenScripts);
    LogInfo("CMirvRtCmdTransport::BeginFirmwareUpdate m_pReproClientSocket Sending special2.sc %s", CreateScript);
    const ExchangeResult created = SendOwnScript(m_pReproClientSocket.get(), "special2.sc", CreateScript);
    if (!created.IsAnswered())
        return NotAnswered;
    for (const int outcome : {created.GetSocketResult(), created.code})
        LogInfo("CMirvRtCmdTransport::BeginFirmwareUpdate m_pReproClientSocket special2.sc iRet %d", outcome);
    return 0;
}

/// Lets go of `lock` for the exchange, so that the keep-alives on the reprogramming connection go on.
int CMirvRtCmdTransport::RequestReprogramming(CRecursiveLock& lock)
{
    SocketPtr mainSocket = std::move(m_pClientSocket);
    lock.unlock();

    LogInfo("CMirvRtCmdTransport::BeginFirmwareUpdate Before CBeginReprogramming_Send");
    CBeginReprogramming_Send request;
    CBeginReprogramming_Recv reply;
    const ExchangeResult sent =
        ExchangeRecords(mainSocket.get(), request, reply, BeginFirmware.exchange, ControlTimeoutMs);
    LogInfo("CMirvRtCmdTransport::BeginFirmwareUpdate Before CBeginReprogramming_Send iRet = %d",
            sent.GetSocketResult());
    if (sent.IsAnswered())
        CloseSocket(mainSocket, false);

    lock.lock();
    m_pClientSocket = std::move(mainSocket);
    return sent.code;
}

int CMirvRtCmdTransport::FirmwareUpdate(std::string& name, UNUM8* data, UNUM32 size, UNUM32 milliseconds)
{
    CRecursiveLock lock(m_mtxTransport);
    if (!m_pReproClientSocket)
        return FirmwareFile.notReady;

    CArchiveBuffer request(true, CArchiveBuffer::GROW_SIZE);
    if (!CFirmwareUpdate_Send(name, data, size).Serialize(request))
        return FirmwareFile.exchange.notWritten;
    return name.find(".sc") != std::string::npos ? SendScript(request, milliseconds, lock)
                                                 : SendFile(request, milliseconds);
}

int CMirvRtCmdTransport::SendScript(CArchiveBuffer& request, UNUM32 milliseconds, CRecursiveLock& lock)
{
    CFirmwareUpdate_Recv reply;
    if (!ExchangeFrame(m_pReproClientSocket.get(), request, reply, NotAnswered, ScriptReplyTimeoutMs).IsAnswered())
        return NotAnswered;
    if (reply.m_iRet != 0 || milliseconds == 0)
        return reply.m_iRet;

    // The keep-alive thread asks for the outcome.
    m_bFirmwareWait = true;
    if (!m_cndFirmware.wait_for(lock, boost::chrono::milliseconds(milliseconds), [this] { return !m_bFirmwareWait; }))
        EndFirmwareWait(FirmwareStatusMissing);
    return m_iFirmwareResult;
}

int CMirvRtCmdTransport::SendFile(CArchiveBuffer& request, UNUM32 milliseconds)
{
    // No keep-alive can pass while the file is on its way.
    CSuspendKeepAlive_Send suspend(milliseconds);
    CSuspendKeepAlive_Recv suspended;
    const ExchangeResult sent = ExchangeRecords(m_pReproClientSocket.get(), suspend, suspended, SuspendKeepAlive);
    if (!sent.IsAnswered())
        return sent.code;

    CFirmwareUpdate_Recv reply;
    if (!ExchangeFrame(m_pReproClientSocket.get(), request, reply, NotAnswered, milliseconds).IsAnswered())
        return NotAnswered;
    return reply.m_iRet;
}

int CMirvRtCmdTransport::EndFirmwareUpdate()
{
    const CRecursiveLock lock(m_mtxTransport);
    if (!m_pReproClientSocket)
        return EndFirmware.notReady;

    CShutdown_Send request(false);
    CShutdown_Recv reply;
    const ExchangeResult sent =
        ExchangeRecords(m_pReproClientSocket.get(), request, reply, EndFirmware.exchange, ControlTimeoutMs);
    if (sent.IsAnswered())
        CloseSocket(m_pReproClientSocket, false);
    return sent.code;
}
