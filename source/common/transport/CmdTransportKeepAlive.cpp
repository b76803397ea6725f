// The transport thread, and the ways in which the device is found lost.
#include "common/transport/CmdTransport.h"

#include "common/core/Log.h"
#include "common/transport/Exchange.h"
#include "pdu-data/VCISessionRecords.h"
#include "qorn/RuntimeTypes.h"

namespace
{

constexpr unsigned int TickMs = 100;
constexpr std::chrono::milliseconds KeepAliveIdleTime{3000};
constexpr int EndEventThread = 1;

} // namespace

int CCmdTransport::Run(int /*argc*/, char** /*argv*/)
{
    LogInfo("CCmdTransport::Run Entering");
    const bool legacy = m_bLegacy;
    ThreadStartupSync();

    if (legacy)
    {
        RunLegacy();
        LogInfo("CCmdTransport::Run Leaving");
    }
    else
    {
        LogInfo("CCmdTransport::Run %s", RunKeepAlive());
    }
    return 0;
}

/// Returns the log text that tells why the thread ends.
const char* CCmdTransport::RunKeepAlive()
{
    CArchiveBuffer request(true, CArchiveBuffer::GROW_SIZE);
    CProtoKeepAlive_Send().Serialize(request);

    while (WaitForTick())
    {
        if (m_uiStatus != 0)
            return "Leaving 2";
        if (!IsIdleFor(KeepAliveIdleTime))
            continue;

        CRecursiveLock lock(m_mutexCommand);
        if (m_uiStatus != 0)
            return "Leaving 3";

        CProtoKeepAlive_Recv reply;
        int failure = 0;
        if (m_bSessionActive)
            failure = ExchangeFrame(m_pClientSocketSession.get(), request, reply, TransportError::KeepAliveNotRead)
                          .GetFailure();
        if (failure == 0)
        {
            NoteActivity();
        }
        else if (!GetShutdownFlag())
        {
            LogError("CCmdTransport::Run KeepAlive Error iRet = %d", failure);
            MarkLost();
            m_bSessionActive = false;
            lock.unlock();
            ReportLoss();
            return "Leaving 4";
        }
    }
    LogInfo("CCmdTransport::Run Thread Shutdown Signaled");
    return "Leaving 5";
}

/// False when the thread is to end.
bool CCmdTransport::WaitForTick()
{
    CRecursiveLock lock(m_mutexThread);
    WaitForSomeTime(TickMs, lock);
    return !GetShutdownFlag();
}

void CCmdTransport::NoteActivity()
{
    const CLock lock(m_mutexActivity);
    m_xtLastActivity = std::chrono::steady_clock::now();
}

/// A transport that has never been active counts as idle.
bool CCmdTransport::IsIdleFor(std::chrono::milliseconds time) const
{
    const CLock lock(m_mutexActivity);
    return !m_xtLastActivity || std::chrono::steady_clock::now() - *m_xtLastActivity >= time;
}

/// Makes every later command fail and ends the running ones. Never blocks, so any lock but `m_mutexActivity` may be
/// held.
void CCmdTransport::MarkLost()
{
    m_uiStatus = TransportError::CommunicationLost;
    m_VCIServiceClient.AbortCommunication();

    const CLock lock(m_mutexActivity);
    if (m_pClientSocketSession)
        m_pClientSocketSession->m_bAbort = true;
}

/// Only the first caller reports. It must hold no lock of the transport: the sink takes locks whose holders may be
/// waiting to send a command.
void CCmdTransport::ReportLoss()
{
    IVCIResponse* const sink = m_pVCIResponse;
    if (sink && !m_bLossReported.exchange(true))
        sink->OnVCIEvent(IVCIResponse::ConnectionLost);
}

void CCmdTransport::ReportFailedRequest()
{
    // The session's keep-alive, if it has one, may take the loss first and report it through `OnEvent`.
    if (m_VCIServiceClient.TakeLoss() != CSharedError::Loss::ToReport)
        return;
    LogInfo("CCmdTransport::ReportFailedRequest Service Request Failed");
    MarkLost();
    ReportLoss();
}

int CCmdTransport::OnEvent(unsigned int event, unsigned int subEvent)
{
    LogInfo("CCmdTransport::OnEvent Entering uiEvent = 0x%08X, uiSubEvent = 0x%08X", event, subEvent);
    if (event == QUV_RT_CON_MGT_EVT && subEvent == QUV_RT_CON_MGT_EVT_BROKEN_CONNECTION)
    {
        LogInfo("CCmdTransport::OnEvent QUV_RT_CON_MGT_EVT QUV_RT_CON_MGT_EVT_BROKEN_CONNECTION");
        MarkLost();
        ReportLoss();
    }
    LogInfo("CCmdTransport::OnEvent Leaving");
    return 0;
}

int CCmdTransport::OnErrorDetected(int error)
{
    LogInfo("CCmdTransport::OnErrorDetected() Entering iError = %d", error);
    const bool broken = error == CServerSocket::iCONNECTION_LOST;
    if (broken || error == CServerSocket::iREMOTE_SHUTDOWN)
    {
        if (broken)
            m_uiStatus = TransportError::CommunicationLost;
        {
            const CLock lock(m_mutexDisconnect);
            m_bEventSocketClosed = true;
            m_condDisconnect.notify_all();
        }

        if (!m_bDisconnectPending)
        {
            // A firmware update takes the PDU application down.
            if (m_bFirmwareUpdate)
                return EndEventThread;
            if (broken)
                LogInfo("CCmdTransport::OnErrorDetected() OnVCIEvent Before");
            MarkLost();
            ReportLoss();
            if (broken)
                LogInfo("CCmdTransport::OnErrorDetected() OnVCIEvent After");
        }
    }
    LogInfo("CCmdTransport::OnErrorDetected() Leaving");
    return EndEventThread;
}
