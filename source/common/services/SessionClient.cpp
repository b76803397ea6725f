// The life of a session: its start and stop, its keep-alive and its upstream connection.
#include "common/services/SessionClient.h"

#include "common/core/ExportGuard.h"
#include "common/core/Log.h"
#include "common/records/A2DRecords.h"
#include "common/records/SessionRecords.h"
#include "qorn/RuntimeTypes.h"

#include <boost/format.hpp>

#include <ctime>
#include <functional>
#include <optional>
#include <utility>

namespace
{

// TakeStartTimeout picks one of these three limits, and it is handed to the start exchange alone,
// not to the opening of the connection before it.
constexpr unsigned int FirstStartTimeoutMs = 20000;
constexpr unsigned int WirelessStartTimeoutMs = 15000;
constexpr unsigned int StartTimeoutMs = 10000;

constexpr unsigned int TickMs = 1000;
// Three waits of 1000 ms put about three seconds, plus the exchange itself, between keep-alives.
// The shutdown flag and the shared error are looked at after each wait, so the thread need not sit
// out the whole interval.
constexpr unsigned int TicksPerKeepAlive = 3;
constexpr unsigned int KeepAliveTimeoutMs = 10000;
constexpr unsigned int UpstreamCloseTimeoutMs = 2000;

// The formats of the start reply from which on it carries these.
constexpr UNUM32 FormatWithSessionPort = 2;
// The formats are compared with >=, so a reply of format 3 brings a session port but no texts, and
// the caller's four strings then stay as they were.
constexpr UNUM32 FormatWithTexts = 4;

// Shared by the sessions of the whole process. It is atomic so that of several starts at the same
// time just one gets the long time-out.
std::atomic<bool> s_bFirstSessionStart{true};

// Guards the gate only while it is replaced or copied; it is not held while the gate runs.
boost::mutex s_mutexKeepAliveGate;
std::function<void()> s_keepAliveGate;

// A wireless start returns before the flag is touched and so does not use up the first start.
// Wireless, USB and USB again, in a fresh process, get 15000, 20000 and 10000 ms.
unsigned int TakeStartTimeout(unsigned int ifType)
{
    if (ifType == VCI_IF_WIRELESS)
        return WirelessStartTimeoutMs;
    return s_bFirstSessionStart.exchange(false) ? FirstStartTimeoutMs : StartTimeoutMs;
}

// Two digits each for weekday (Sunday is 0), month, day, hour and minute, then four for the year.
// With tm_wday 2, tm_mon 2, tm_mday 5, tm_hour 14, tm_min 7 and tm_year 124 the result is
// "02030514072024".
std::string FormatConnectTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The result goes into a local structure, since the static one of localtime would be shared by
    // starts on different threads.
    localtime_r(&now, &local);
    return (boost::format("%02d%02d%02d%02d%02d%04d") % local.tm_wday % (local.tm_mon + 1) % local.tm_mday %
            local.tm_hour % local.tm_min % (local.tm_year + 1900))
        .str();
}

} // namespace

using CSessionClient = CSessionServiceClient::CSessionClient;

// Sink and parent are kept as plain pointers and not owned. The parent has to live as long as
// keep-alives or a stop may go through it, the sink until Release has cleared it.
CSessionClient::CSessionClient(IEvent* eventSink, CPlatformServiceClient* parent, CSharedError& sharedError)
    : CPlatformServiceClient(sharedError), m_pParentClient(parent), m_pEventSink(eventSink)
{
}

CSessionClient::~CSessionClient()
{
    // The teardown has to happen here, while the members still exist, because the keep-alive and
    // upstream threads call into this object. Abandon sends nothing, so destroying a session that
    // was not stopped does not wait for a reply to a stop request.
    GuardDestructor("CSessionClient::~CSessionClient", [this] { Abandon(); });
}

// The outputs are written only after the last step that can fail, so a failed start leaves the
// caller's session id and texts alone.
int CSessionClient::Initialize(unsigned int port, unsigned int& sessionId, std::string& text1, std::string& text2,
                               std::string& text3, std::string& text4, bool noKeepAlive, unsigned int uiUniqueId,
                               unsigned int uiClientType, unsigned int uiIfType)
{
    const CRecursiveLock lock(m_mutexSession);
    return Traced("sesclt::Initialize", [&] {
        CSessionStart_Send request;
        request.m_strClientName = "no-name";
        // The same flag goes to the service and decides below whether the thread is started, so
        // both sides agree on whether keep-alives are to be expected.
        request.m_bNoKeepAlive = noKeepAlive || uiIfType == VCI_IF_USB;
        request.m_strConnectTime = FormatConnectTime();
        request.m_uiUniqueId = uiUniqueId;
        request.m_uiClientType = uiClientType;

        CSessionStart_Recv reply;
        int result = RequestStart(port, request, reply, uiIfType);
        if (result == 0 && reply.m_uiFormat >= FormatWithSessionPort)
        {
            // A failure here comes after the service has accepted the session, hence the stop
            // request that follows. Its result is dropped, and the caller gets the reason why the
            // connection failed.
            result = CPlatformServiceClient::Initialize(reply.m_uiSessionPort, true);
            m_bOwnConnection = result == 0;
            // The service holds the session from its reply on.
            if (result != 0)
                RequestStop(reply.m_uiSessionId, 0);
        }
        // The listener was opened before the request was sent, so each failure from there on has
        // to close it. Where the failure came earlier, CloseUpstream finds nothing to do.
        if (result != 0)
        {
            LogInfo("sesclt::Initialize Destructing upstream socket");
            CloseUpstream();
            return result;
        }

        if (reply.m_uiFormat >= FormatWithTexts)
        {
            text1 = reply.m_texts[0];
            text2 = reply.m_texts[1];
            text3 = reply.m_texts[2];
            text4 = reply.m_texts[3];
        }
        // The id and the addresses are set before the thread starts, because the keep-alive thread
        // sends the one and logs the other.
        sessionId = m_uiSessionId = reply.m_uiSessionId;
        const TransferParms parms = GetTransferParms();
        SetSessionAddresses(parms.m_strRemoteAddress, parms.m_strBindAddress);
        m_bSessionInitialized = true;
        if (!request.m_bNoKeepAlive)
            ThreadStartup();
        return 0;
    });
}

// WithConnection prepares the connection to the port and passes the outcome to the body, whose
// return value becomes the result. The listener comes first in the body because the request has to
// name its port.
int CSessionClient::RequestStart(unsigned int port, CSessionStart_Send& request, CSessionStart_Recv& reply,
                                 unsigned int ifType)
{
    return WithConnection(port, [&](int result) {
        if (result == 0)
            result = OpenUpstream(request);
        if (result != 0)
            return result;

        // The time-out is taken only now, so a start that fails while connecting or listening does
        // not use up the long first one.
        result = Exchange(request, reply, TakeStartTimeout(ifType));
        LogInfo("sesclt::Initialize SendRecvArchiveBuffer iRet = %d", result);
        if (result != 0)
            LogError("sesclt::Initialize Error Connecting to VCI iRet = %d", result);
        return result;
    });
}

/// Listens for the device and names the port in the request.
int CSessionClient::OpenUpstream(CSessionStart_Send& request)
{
    // The peer and the frame length are restricted before Initialize, so that the limits are in
    // place when listening begins. On failure the socket stays in the member, and the failure path
    // of Initialize closes it.
    m_pUpstreamSocket = std::make_unique<CServerSocket>(this, false);
    m_pUpstreamSocket->ServeOnly(GetRemoteAddress());
    m_pUpstreamSocket->LimitFrames(MaxPushedFrameLength);
    if (const int result = m_pUpstreamSocket->Initialize(CIFTypes::TCP_SOCKET, 0, true))
        return result;

    // The socket was initialized with port 0, so the actual port is known only afterwards and is
    // read back here.
    request.m_uiUpstreamPort = m_pUpstreamSocket->GetPort();
    LogInfo("sesclt::Initialize Upstream Port uiPort = %d", request.m_uiUpstreamPort);
    return 0;
}

// The order matters: first the keep-alive thread, then the tests and the session's own connection,
// then the stop request through the parent, and the listener last.
int CSessionClient::Uninitialize(unsigned int sessionId, unsigned int shutdownOpts)
{
    LogInfo("sesclt::Uninitialize Entering m_iTransportError = 0x%08X", m_riSharedError.Get());
    // Covers a session that did not start as well as a second call, since Release clears the flag.
    if (!m_bSessionInitialized)
        return ServiceError::Failed;

    // Joined without holding m_mutexSession. The thread takes that lock for each keep-alive, so
    // joining it under the lock could wait forever.
    ThreadShutdown();
    LogInfo("sesclt::Uninitialize After keepalive shutdown");

    // While the device still reads: once it has stopped, a sender would sit out its time-out.
    ReleaseTransportTests();

    // The exchange clears the flag along with reading it, so the connection is closed once. A
    // result from closing it reaches the caller only if the shared error is set; otherwise the
    // result of the stop request replaces it.
    int result = std::exchange(m_bOwnConnection, false) ? CPlatformServiceClient::Uninitialize() : 0;
    LogInfo("sesclt::Uninitialize Downstream Connection Uninitialized");

    if (m_riSharedError.IsSet())
        LogInfo("sesclt::Uninitialize Remote is disconnected");
    else
        result = RequestStop(sessionId, shutdownOpts);

    // Not earlier, because RequestStop waits for the upstream thread to see the device close its
    // end.
    CloseUpstream();
    LogInfo("sesclt::Uninitialize After Upstream Server shutdown");
    Release();
    LogInfo("sesclt::Uninitialize Leaving iRet = %d", result);
    return result;
}

// Goes through the parent's connection, as the session's own is closed by now or could not be
// opened. Initialize calls this with the session lock already held, which the recursive mutex
// permits.
int CSessionClient::RequestStop(unsigned int sessionId, unsigned int shutdownOpts)
{
    const CRecursiveLock lock(m_mutexSession);
    // Set before the request goes out. The device may close the upstream connection at once, and
    // OnErrorDetected signals that close only if it finds this flag set; otherwise the wait below
    // would run its full 2000 ms.
    m_bShutdownInProgress = true;

    const int result = m_pParentClient->WithConnection(ServicePort::Session, [&](int prepared) {
        if (prepared != 0)
            return prepared;
        LogInfo("sesclt::Uninitialize Sending shutdown request to VCI");
        CSessionStop_Send request(sessionId, shutdownOpts);
        CSessionStop_Recv reply;
        const int exchanged = m_pParentClient->Exchange(request, reply);
        LogInfo("sesclt::Uninitialize Received iRet = %d", exchanged);
        return exchanged;
    });
    if (result != 0)
        return result;

    // Whichever side closes first keeps the port out of use for a minute, and this side has few of them.
    LogInfo("sesclt::Uninitialize Before Wait");
    // A time-out still counts as a successful stop, since the service has accepted it. Both
    // callers close the upstream socket themselves afterwards.
    if (m_upstreamClosed.TimedWait(UpstreamCloseTimeoutMs))
        LogInfo("sesclt::Uninitialize Shutdown Complete");
    else
        LogInfo("sesclt::Uninitialize Shutdown of client session error. Forcing Shutdown");
    return 0;
}

// Does not ask whether the session was initialized, so it also serves after a failed start or
// after Uninitialize. The upstream goes first, which ends the device's events before the rest is
// taken down.
void CSessionClient::Abandon()
{
    CloseUpstream();
    ThreadShutdown();
    ReleaseTransportTests();
    CloseConnection(true);
    m_bOwnConnection = false;
    Release();
}

// The socket is shut down before it is destroyed because its thread calls back into this object.
// An empty pointer makes a repeated call do nothing.
void CSessionClient::CloseUpstream()
{
    if (m_pUpstreamSocket)
        m_pUpstreamSocket->Shutdown();
    m_pUpstreamSocket.reset();
}

/// What is left to do once the session's own threads have ended.
void CSessionClient::Release()
{
    m_pEventSink = nullptr;
    SetSessionAddresses({}, {});
    m_bSessionInitialized = false;
    m_uiSessionId = 0;
}

// Takes no session lock, so it does not have to wait for a request on another thread that holds
// the lock while it blocks.
int CSessionClient::AbortCommunication()
{
    LogInfo("sesclt::AbortCommunication Entering");
    CPlatformServiceClient::AbortCommunication();
    LogInfo("sesclt::AbortCommunication Leaving");
    return 0;
}

void CSessionClient::SetSessionAddresses(const std::string& remote, const std::string& bind)
{
    const CLock lock(m_mutexAddresses);
    m_strSessionRemoteAddr = remote;
    m_strSessionBindAddr = bind;
}

// Returns a copy under a lock of its own. Logging an address therefore does not wait for a running
// request, and the text outlives the release of the session.
std::string CSessionClient::GetRemoteAddr() const
{
    const CLock lock(m_mutexAddresses);
    return m_strSessionRemoteAddr;
}

std::string CSessionClient::GetBindAddr() const
{
    const CLock lock(m_mutexAddresses);
    return m_strSessionBindAddr;
}

// Each round waits, checks the shared error again under the session lock and then sends. A claimed
// loss matches neither exit below, so the thread goes back to waiting.
int CSessionClient::Run(int, char**)
{
    ThreadStartupSync();
    LogInfo("sesclt::Run Entering");

    // A loss that ends the thread is reported once: by whoever set the shared error, or else by this thread.
    for (std::optional<Loss> loss; (loss = WaitForKeepAliveTime());)
    {
        int result = 0;
        if (*loss == Loss::None)
        {
            const CRecursiveLock lock(m_mutexSession);
            // Looked at again because another request may have failed while this thread waited for
            // the session lock.
            loss = m_riSharedError.TakeLoss();
            if (*loss == Loss::Reported)
                LogInfo("sesclt::Run TRANSPORT ERROR [%s] Leaving 2", GetRemoteAddr().c_str());
            else if (*loss == Loss::None)
                loss = SendKeepAlive(result);
        }
        if (*loss == Loss::Reported)
            break;

        if (*loss == Loss::ToReport)
        {
            // Still 0 if the loss was found without sending a keep-alive; the log then shows the
            // shared error's value.
            if (result == 0)
                result = m_riSharedError.Get();
            LogError("CSessionClient::Run [%s] Diagnostic Session Timeout Send Session Id = 0x%08X, iRet = %d",
                     GetRemoteAddr().c_str(), m_uiSessionId.load(), result);
            // The session lock has been released by now, so the sink is not called with it held.
            RaiseLoss();
            break;
        }
    }
    return 0;
}

/// Empty when the thread is to end. While a claimed failure waits for its holder the ticks go on, and no keep-alive is
/// sent, since none could be.
std::optional<CSessionClient::Loss> CSessionClient::WaitForKeepAliveTime()
{
    Loss loss = Loss::None;
    for (unsigned int tick = 0; tick < TicksPerKeepAlive; ++tick)
    {
        {
            CRecursiveLock lock(m_mutexThread);
            WaitForSomeTime(TickMs, lock);
        }
        // Checked before the shared error, so a requested shutdown ends the thread without
        // reporting a loss.
        if (GetShutdownFlag())
            return std::nullopt;
        loss = m_riSharedError.TakeLoss();
        if (loss == Loss::Reported)
            LogInfo("sesclt::Run TRANSPORT ERROR [%s] Leaving", GetRemoteAddr().c_str());
        else if (loss == Loss::Claimed)
            LogInfo("sesclt::Run TRANSPORT ERROR [%s] Claimed", GetRemoteAddr().c_str());
        // None and Claimed let the ticks go on, and the last tick decides. Claimed, None, None
        // leads to a keep-alive; None, None, Claimed makes Run start another three ticks without
        // one.
        if (loss == Loss::Reported || loss == Loss::ToReport)
            return loss;
    }
    return loss;
}

/// Gives the keep-alive's result in `result`; any failure ends the keep-alives. The service's own refusal, and a
/// connection that cannot be prepared, are this session's loss. A failure on the wire, and the shared error that a
/// request of another part has set since the caller found it clear, are the shared error's to give out: they may belong
/// to the holder of a claim.
CSessionClient::Loss CSessionClient::SendKeepAlive(int& result)
{
    PassKeepAliveGate();
    const std::string remote = GetRemoteAddr();
    Loss loss = Loss::None;
    result = m_pParentClient->WithConnection(ServicePort::Session, [&](int sent) {
        LogInfo("CSessionClient::Run [%s] Diagnostic Keep Alive Init iRet = %d", remote.c_str(), sent);
        // Stays true if the connection could not be prepared, because then no exchange takes place
        // that could change it.
        bool ownFailure = true;
        if (sent == 0)
        {
            CSessionKeepAlive_Send request(m_uiSessionId);
            CSessionKeepAlive_Recv reply;
            // Only a CommunicationLost that the reply itself does not carry counts as a failure on
            // the wire. Any other nonzero result, or that same value read from the reply, is this
            // session's own.
            sent = m_pParentClient->Exchange(request, reply, KeepAliveTimeoutMs);
            // A reply that was read brings the service's own result, whatever its value.
            ownFailure = sent != ServiceError::CommunicationLost || reply.m_iRet == sent;
        }
        if (sent != 0)
        {
            LogError("sesclt::Run Error Transport Error %d", sent);
            if (ownFailure)
            {
                // The shared error is marked as reported because this session does the reporting:
                // ToReport makes Run raise the event.
                m_riSharedError.SetReported(ServiceError::CommunicationLost);
                loss = Loss::ToReport;
            }
            else
            {
                loss = m_riSharedError.TakeLoss();
            }
        }
        LogInfo("CSessionClient::Run [%s] Diagnostic Keep Alive Send iRet = %d", remote.c_str(), sent);
        return sent;
    });
    return loss;
}

void CSessionClient::SetKeepAliveGate(std::function<void()> gate)
{
    const CLock lock(s_mutexKeepAliveGate);
    s_keepAliveGate = std::move(gate);
}

void CSessionClient::PassKeepAliveGate()
{
    std::function<void()> gate;
    {
        const CLock lock(s_mutexKeepAliveGate);
        // Copied so that the gate runs unlocked. A gate that blocks would otherwise keep
        // SetKeepAliveGate from replacing it.
        gate = s_keepAliveGate;
    }
    if (gate)
        gate();
}

void CSessionClient::RaiseEvent(unsigned int type, unsigned int subType)
{
    // Read once into a local, since Release may clear the member between the test and the call.
    if (IEvent* const sink = m_pEventSink)
        sink->OnEvent(type, subType);
}

void CSessionClient::RaiseLoss()
{
    // The keep-alive thread and the upstream thread can both get here; the exchange lets only the
    // first one raise the event.
    if (!m_bLossRaised.exchange(true))
        RaiseEvent(QUV_RT_CON_MGT_EVT, QUV_RT_CON_MGT_EVT_BROKEN_CONNECTION);
}

// Returns 0 in each case. A record that cannot be read, or whose id is unknown, reaches neither
// the sink nor the code that writes a reply.
int CSessionClient::OnDataReceived(CArchiveBuffer& in, CArchiveBuffer& out, const char*, const char*)
{
    LogInfo("sesclt::OnDataReceived Entering");
    in.Reset(false);
    out.Reset(true);

    if (in.GetObjectId() == CSerialize::SID_VCI_EVENT_RT_SEND)
    {
        CVciEvent_Send event;
        if (!event.Serialize(in))
            return 0;
        LogInfo("sesclt::OnDataReceived SID_VCI_EVENT_RT_SEND uiEventType = 0x%08X uiSubEventType = 0x%08X",
                event.m_uiEvent, event.m_uiSubEvent);
        RaiseEvent(event.m_uiEvent, event.m_uiSubEvent);
        CVciEvent_Recv().Serialize(out);
    }
    else if (in.GetObjectId() == CSerialize::SID_A2D_STREAMING_VALUE_SEND)
    {
        CA2DStreamingValue_Send samples;
        if (!samples.Serialize(in))
            return 0;
        // The samples live on this stack frame, so the sink may use the pointer only during the
        // call.
        if (IEvent* const sink = m_pEventSink)
            sink->OnData(&samples);
        CA2DStreamingValue_Recv().Serialize(out);
    }
    else
    {
        LogWarn("sesclt::OnDataReceived Unknown ID = %u [0x%08X] MsgLen = %u", in.GetObjectId(), in.GetObjectId(),
                in.GetRemaining() + CArchiveBuffer::SERIALIZATION_SIZE);
    }

    LogInfo("sesclt::OnDataReceived Leaving");
    return 0;
}

int CSessionClient::OnErrorDetected(int error)
{
    LogInfo("sesclt::OnErrorDetected iError = %d", error);
    if (error == CServerSocket::iCONNECTION_LOST)
    {
        // Set before the event is raised, so a sink that looks at the session sees the loss, and
        // the keep-alive thread finds it already reported.
        m_riSharedError.SetReported(ServiceError::CommunicationLost);
        LogInfo("sesclt::OnErrorDetected Before CB");
        RaiseLoss();
        LogInfo("sesclt::OnErrorDetected After CB");
    }
    else if (error == CServerSocket::iREMOTE_SHUTDOWN && m_bShutdownInProgress)
    {
        LogInfo("sesclt::OnErrorDetected ShutdownInProcess");
        // Wakes RequestStop, which waits for this close after the service has accepted the stop.
        m_upstreamClosed.Signal();
    }
    else if (error == CServerSocket::iREMOTE_SHUTDOWN)
    {
        LogInfo("sesclt::OnErrorDetected Unexpected Remote Shutdown");
    }
    LogInfo("sesclt::OnErrorDetected Leaving");

    constexpr int EndUpstreamThread = 1;
    // Returned for each error, the expected close during a stop included.
    return EndUpstreamThread;
}

void CSessionClient::OnConnect(const char*) {}
