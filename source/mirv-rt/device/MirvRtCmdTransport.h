#pragma once

#include "common/core/Locks.h"
#include "common/core/Thread.h"
#include "common/net/ClientSocket.h"
#include "common/net/ServerSocket.h"
#include "common/services/Event.h"
#include "qorn/Types.h"

#include <boost/thread/condition_variable.hpp>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

class CSessionConnect_Recv;

/// The runtime library's connection to a VCI's main command service, which also carries a firmware update:
/// `SessionConnect`, `BeginFirmwareUpdate`, any number of `FirmwareUpdate`, `EndFirmwareUpdate`, `SessionDisconnect`.
///
/// An object serves one session and never reconnects. Any thread may call it; the operations block and take turns.
/// Results are 0, a `TransportError`, the VCI's own result, or a code of a socket or of the identification client.
class CMirvRtCmdTransport : public IServerEvent, public IThread
{
public:
    CMirvRtCmdTransport() = default;
    /// Closes whatever is still open without telling the VCI.
    ~CMirvRtCmdTransport() override;

    /// `sink` hears of a lost connection, on one of this object's threads, and must not call or destroy the object from
    /// there. A failure leaves no socket and may be tried again; once a session has been open, the result is -1.
    int SessionConnect(IEvent* sink, UNUM32 serialNumber, UNUM32 ifType);
    /// Only the first call ends the session; a later one closes the reprogramming connection.
    int SessionDisconnect();

    /// Opens the reprogramming connection, ends the session and tells the VCI to begin.
    int BeginFirmwareUpdate();
    /// Sends a file, which may take `milliseconds`. A name with ".sc" in it is a script: the VCI runs it, and the call
    /// waits that long for the outcome, or with 0 not at all.
    int FirmwareUpdate(std::string& name, UNUM8* data, UNUM32 size, UNUM32 milliseconds);
    /// Tells the VCI to shut down.
    int EndFirmwareUpdate();

    // On the event socket's thread, which never takes the transport lock.
    int OnDataReceived(CArchiveBuffer& in, CArchiveBuffer& out, const char* remote, const char* local) override;
    int OnErrorDetected(int error) override;
    void OnConnect(const char* remote) override;

    /// The keep-alive thread.
    int Run(int argc, char** argv) override;

private:
    using SocketPtr = std::unique_ptr<CClientSocket>;

    /// Where a VCI is reached.
    struct Route
    {
        std::string addr;
        std::string bindAddr;
        UNUM32 moduleState = 0;
    };

    static int Resolve(UNUM32 serialNumber, UNUM32 ifType, Route& route);
    /// `socket` is null after a failure, which is `notCreated` when memory is short.
    static int OpenSocket(SocketPtr& socket, bool persistent, const Route& route, UNUM32 port, int notCreated);
    static void CloseSocket(SocketPtr& socket, bool abort);

    int OpenSession(const Route& route);
    int OpenEventSocket(const Route& route);
    int OpenMainSocket(const Route& route, UNUM32 port, int notCreated);
    int RequestSession(const Route& route, CSessionConnect_Recv& reply);
    bool WaitForEventConnectionClose();
    void CloseEventSocket();
    void CloseAllSockets();

    bool WaitForKeepAliveTime();
    int KeepSessionAlive(CArchiveBuffer& keepAlive);
    int KeepReproAlive(CArchiveBuffer& keepAlive, CArchiveBuffer& statusQuery);
    void ReportLoss();

    int OpenReproConnection(const Route& route);
    int SendPreparationScripts();
    int RequestReprogramming(CRecursiveLock& lock);
    int SendScript(CArchiveBuffer& request, UNUM32 milliseconds, CRecursiveLock& lock);
    int SendFile(CArchiveBuffer& request, UNUM32 milliseconds);
    void EndFirmwareWait(int result);

    /// The transport lock: held by each operation and each keep-alive cycle. Guards the members up to the atomic ones.
    boost::recursive_mutex m_mtxTransport;
    UNUM32 m_uiSN = 0;
    UNUM32 m_uiIFType = 0;
    UNUM32 m_uiSessionId = 0;
    bool m_bSessionUsed = false;
    bool m_bConnected = false;
    /// The VCI has opened no session port: keep-alives go to its main port, and it expects no disconnect.
    bool m_bRecoverySession = false;

    std::unique_ptr<CServerSocket> m_pServerSocketSession;
    SocketPtr m_pClientSocket; ///< to the main port; connects for each exchange
    SocketPtr m_pClientSocketSession;
    SocketPtr m_pReproClientSocket;
    std::string m_strReproAddr;

    boost::condition_variable_any m_cndFirmware;
    bool m_bFirmwareWait = false; ///< a script's outcome is awaited
    int m_iFirmwareResult = 0;

    std::atomic<IEvent*> m_pEventSink{nullptr};
    std::atomic<int> m_iConnectionError{0};
    std::atomic<bool> m_bDisconnectDone{false};
    std::atomic<bool> m_bReproMode{false};

    boost::mutex m_mtxDisconnect;
    boost::condition_variable m_cndDisconnect;
    bool m_bEventConnectionClosed = false; ///< during the disconnect; under `m_mtxDisconnect`

    /// The keep-alive thread's alone. Its first cycle comes at once.
    std::chrono::steady_clock::time_point m_tLastExchange;
};
