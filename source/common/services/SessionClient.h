#pragma once

#include "common/core/SingleThreadSync.h"
#include "common/core/Thread.h"
#include "common/net/ServerSocket.h"
#include "common/net/TransportTests.h"
#include "common/services/SessionServiceClient.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CSessionStart_Recv;
class CSessionStart_Send;
class CTransportTests_Recv;
class CTransportTests_Send;

/// One session with the device. It uses three connections:
/// - its own, which stays open to the port that the service gives the session;
/// - its parent's, opened to the session service for each keep-alive, logging request and the stop;
/// - the upstream connection, on which the device pushes events and expects no answers.
///
/// Lock order: `m_mutexSession` or `m_mutexTests`, then the request lock of one connection.
class CSessionServiceClient::CSessionClient : public CPlatformServiceClient, public IThread, public IServerEvent
{
public:
    /// Switches the session's cipher off while it lives, and keeps the session's other requests out for that time.
    class CCipherOff
    {
    public:
        /// The session has `parms` afterwards.
        CCipherOff(CSessionClient& session, const TransferParms& parms);
        ~CCipherOff();

    private:
        CSessionClient& m_session;
        const TransferParms m_parms;
        const CRecursiveLock m_lockSession;
        const CRecursiveLock m_lockRequest;
    };

    CSessionClient(IEvent* eventSink, CPlatformServiceClient* parent, CSharedError& sharedError);
    ~CSessionClient() override;

    /// Starts the session. A failure leaves no thread, no socket, and no session that the service has named.
    int Initialize(unsigned int port, unsigned int& sessionId, std::string& text1, std::string& text2,
                   std::string& text3, std::string& text4, bool noKeepAlive, unsigned int uiUniqueId,
                   unsigned int uiClientType, unsigned int uiIfType);

    // Both join the session's threads, so neither may be called from the event sink.
    /// Stops the session, and tells the device unless the shared error is set.
    int Uninitialize(unsigned int sessionId, unsigned int shutdownOpts);
    /// Ends the session on this side alone, without a request and without touching the shared error.
    void Abandon();

    int AbortCommunication();

    /// For tests: `gate` runs on the keep-alive thread of every session, with the session's lock held, once the thread
    /// has found the shared error clear and before it sends the keep-alive. An empty one lets the keep-alives go.
    static void SetKeepAliveGate(std::function<void()> gate);

    /// Empty unless the session is started.
    std::string GetRemoteAddr() const;
    std::string GetBindAddr() const;

    int GetConfig(unsigned int group, CConfig& config);
    int RunSelfTest(CGetSelfTestResults_Recv& results);
    int CheckReproItem(unsigned int item, unsigned int& status, std::string& error);
    int SetLogging(unsigned int mask);
    int GetLogging(unsigned int* mask);
    int GetLogFiles(unsigned int which, CLogFiles_Recv& files);
    int GetA2D(CReadA2D_Send& request, CReadA2D_Recv& reply);
    int ConfigureA2DStreaming(CConfigureA2DStreaming_Send& request, CConfigureA2DStreaming_Recv& reply);
    int GetDlcPinVoltages(CGetA2dPinVoltages_Send& request, CGetA2dPinVoltages_Recv& reply);
    int GetConnectionStats(CConnectionStats& stats);
    int TestConnection(unsigned int mask, int socketType, unsigned int packetSize);

    // On the upstream socket's thread.
    int OnDataReceived(CArchiveBuffer& in, CArchiveBuffer& out, const char* remote, const char* local) override;
    int OnErrorDetected(int error) override;
    void OnConnect(const char* remote) override;

private:
    int OpenUpstream(CSessionStart_Send& request);
    int RequestStart(unsigned int port, CSessionStart_Send& request, CSessionStart_Recv& reply, unsigned int ifType);
    int RequestStop(unsigned int sessionId, unsigned int shutdownOpts);
    void CloseUpstream();
    void Release();
    void SetSessionAddresses(const std::string& remote, const std::string& bind);

    using Loss = CSharedError::Loss;

    /// The keep-alive thread.
    int Run(int argc, char** argv) override;
    std::optional<Loss> WaitForKeepAliveTime();
    Loss SendKeepAlive(int& result);
    static void PassKeepAliveGate();
    void RaiseEvent(unsigned int type, unsigned int subType);
    /// The broken connection, raised once for the session: a failed keep-alive and the lost upstream connection that
    /// follows it are one loss.
    void RaiseLoss();

    int ExchangeTraced(const char* operation, CSerialize& request, CResponse& reply);

    CTransportTests& GetTransportTests();
    int StartTestSender(const CTransportTests_Recv& reply, int socketType, unsigned int packetSize);
    int EndTests(CTransportTests_Send& request);
    void ReleaseTransportTests();

    CPlatformServiceClient* const m_pParentClient;
    std::atomic<IEvent*> m_pEventSink;
    std::atomic<UNUM32> m_uiSessionId{0};

    /// Lets the session send one thing at a time: its start, a request, a keep-alive or its stop.
    boost::recursive_mutex m_mutexSession;

    // Only for the one thread that starts or ends the session.
    std::unique_ptr<CServerSocket> m_pUpstreamSocket;
    bool m_bSessionInitialized = false;
    bool m_bOwnConnection = false;

    std::atomic<bool> m_bShutdownInProgress{false};
    std::atomic<bool> m_bLossRaised{false};
    CSingleThreadSync m_upstreamClosed;

    mutable boost::mutex m_mutexAddresses;
    std::string m_strSessionRemoteAddr;
    std::string m_strSessionBindAddr;

    boost::mutex m_mutexTests;
    std::unique_ptr<CTransportTests> m_pTransportTests;
    UNUM32 m_uiTestMask = 0;
};
