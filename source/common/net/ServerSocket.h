#pragma once

#include "common/core/ArchiveBuffer.h"
#include "common/core/Thread.h"
#include "common/records/IFTypes.h"
#include "platform/FileDescriptor.h"
#include "qorn/Types.h"

#include <boost/thread/mutex.hpp>

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <netinet/in.h>

namespace ServerSocketError
{
constexpr int InitializeRefused = 0x2201; ///< Wrong state or socket type.
constexpr int CreateFailed = 0x2204;
constexpr int BroadcastFailed = 0x2205;
constexpr int BindFailed = 0x2206;
constexpr int ThreadNotStarted = 0x220E;
constexpr int AcceptEnded = 0x2210; ///< By `Shutdown`.
constexpr int RecvFailed = 0x2213;
constexpr int CloseFailed = 0x2215;
constexpr int SendFailed = 0x2216;
constexpr int CloseWaitFailed = 0x2218;
constexpr int CloseWaitTimeout = 0x2219;
constexpr int CloseWaitException = 0x221A;
constexpr int CloseWaitUnknown = 0x221B;
constexpr int CloseRecvFailed = 0x221C;
constexpr int AcceptFailed = 0x221D;
constexpr int ReuseFailed = 0x221E;
constexpr int DataInsteadOfClose = 0x2220;
constexpr int Failed = -1;
} // namespace ServerSocketError

/// The longest frame that the device pushes to a library, with a wide margin; docs/device.md works it out.
constexpr UNUM32 MaxPushedFrameLength = 16 * 1024 * 1024;

/// The sink of a server socket. Every call comes on the socket's thread, and none may shut that socket down.
class IServerEvent
{
public:
    virtual ~IServerEvent() = default;

    /// One frame, under the socket's mutex. The cursor of `in` stands behind the received bytes: `GetData` gives their
    /// number (without the length word), and the sink rewinds before it reads. `out` is empty and takes the reply.
    /// Anything but 0 counts as a failure of the connection.
    virtual int OnDataReceived(CArchiveBuffer& in, CArchiveBuffer& out, const char* remote, const char* local) = 0;

    /// `CServerSocket::iREMOTE_SHUTDOWN` or `iCONNECTION_LOST`, once for each failure. 0 lets a TCP socket go on;
    /// anything else ends its thread. A datagram socket's thread ends in any case.
    virtual int OnErrorDetected(int error) = 0;

    virtual void OnConnect(const char* remote) = 0;
};

/// A listening IPv4 endpoint with a thread that hands each frame to a sink. Over TCP it serves one peer at a time.
/// Results are 0 or a `ServerSocketError`.
class CServerSocket : public IThread
{
public:
    static constexpr int iREMOTE_SHUTDOWN = -1;
    static constexpr int iCONNECTION_LOST = -2;

    /// Without `replyFlag`, what the sink writes into its reply is never sent.
    explicit CServerSocket(IServerEvent* sink, bool replyFlag = true);
    ~CServerSocket() override;

    /// Before `Initialize`: serves only a peer at this dotted address or at a loopback address. Any other connection is
    /// closed, and any other datagram dropped, without a call of the sink.
    void ServeOnly(const std::string& peerAddress);

    /// Before `Initialize`: listens on this address in place of all; for multicast, the interface to join on.
    void SetLocalAddr(const std::string& localAddress);

    /// Before `Initialize`: a TCP frame whose length word is above `maxLength` ends its connection as a broken one.
    void LimitFrames(UNUM32 maxLength) { m_uiMaxFrameLength = maxLength; }

    /// Before `Initialize`: lets a fixed port be bound again while connections that it has ended still linger, as the
    /// ports of the device's services are.
    void ReuseAddress() { m_bReuseAddress = true; }

    /// Binds and starts the thread. Port 0 takes the next free port of 9006 to 9099. A socket that is not `persistent`
    /// handles one request on each connection and then waits for the peer to close it.
    int Initialize(int socketType, unsigned short port, bool persistent);
    int Initialize(int socketType, unsigned short port, bool persistent, unsigned int threadConfigId);

    /// Waits for a running call of the sink, ends the thread and closes the socket, which can be initialised again.
    /// The caller must hold no lock that the sink takes.
    int Shutdown();

    /// The port that `Initialize` bound.
    unsigned short GetPort() const { return m_usPort; }

    /// The two ends of the current connection or datagram, for use within a call of the sink.
    const char* GetRemoteAddr() const { return m_strRemoteAddr.c_str(); }
    const char* GetLocalAddr() const { return m_strLocalAddr.c_str(); }

    /// Logs `what` with the local address and `errno`.
    void LogError(const char* what) const;

    /// The next dynamic port of the process.
    static std::atomic<unsigned short> m_usNextPortNumber;

private:
    enum class State
    {
        Uninitialised,
        Listening = 2,
        Accepting,
        Connected,
        AwaitingClose,
        PeerClosed,
        ShuttingDown,
        RecvFailed
    };

    struct Fault;

    int Open(unsigned short port);
    /// A new descriptor, with the options of the socket's type and port.
    int CreateDescriptor(unsigned short port);
    /// Takes the port, or the next free dynamic one; a TCP socket listens on it from here on.
    int Bind(unsigned short port);
    int JoinGroup();
    void LeaveGroup();
    bool StartThread();

    // The receive thread.
    int Run(int argc, char** argv) override;
    void RunTCP();
    void RunUDP();
    int Accept();
    bool AdoptConnection(CFileDescriptor connection, const sockaddr_in& remote);
    const Fault* RecvFrame(CArchiveBuffer& in);
    const Fault* HandleRequest(CArchiveBuffer& in, CArchiveBuffer& out);
    bool HandleDatagram();
    bool Report(const Fault& fault);
    int RecvFromRemote(char* buffer, unsigned int length);
    int SendReply(CArchiveBuffer& out);
    int SendToRemote(const char* buffer, unsigned int length);
    int WaitForRemoteShutdown();
    int AwaitPeerClose();
    bool CloseConnection(const std::string& operation, State next);

    bool IsAllowed(const sockaddr_in& peer) const;
    bool SetState(State state);
    IServerEvent* GetSink() const;
    int Fail(int code, const std::string& what) const;

    IServerEvent* const m_pSink;
    const bool m_bReply;
    bool m_bPersistent = false;
    int m_iSocketType = CIFTypes::UNDEF_SOCKET;
    unsigned short m_usPort = 0;
    UNUM32 m_uiThreadConfigId = 0;
    std::string m_strBindAddr;
    std::optional<in_addr_t> m_allowedPeer;
    UNUM32 m_uiMaxFrameLength;
    bool m_bReuseAddress = false;
    bool m_bThreadStarted = false;

    /// Held while the sink handles a frame and, once the thread runs, for every change of the five members below.
    /// The thread closes only the connection; whatever is open after it has ended, `Shutdown` closes.
    boost::mutex m_mutexSocket;
    std::atomic<State> m_state{State::Uninitialised};
    CFileDescriptor m_socket;
    CFileDescriptor m_connection;
    std::string m_strRemoteAddr;
    std::string m_strLocalAddr;

    /// Set by `Shutdown` before it asks for the mutex, which neither a flood nor a stalled peer can then keep from it.
    /// The sink is out of reach while this is set.
    std::atomic<bool> m_bStopping{false};

    /// Bytes read ahead of the current frame, so that a burst of small frames costs one system call; or the
    /// current datagram.
    std::vector<char> m_readAhead;
    std::size_t m_uiReadBegin = 0;
    std::size_t m_uiReadEnd = 0;
};
