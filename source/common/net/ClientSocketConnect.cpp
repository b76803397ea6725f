#include "common/net/ClientSocket.h"

#include "common/core/Log.h"
#include "common/net/SocketSupport.h"
#include "common/net/SocketTime.h"

#include <chrono>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>

using namespace ClientSocketError;

namespace
{
constexpr int ConnectAttempts = 20;
/// With no more attempts left than this, each one begins with a long pause.
constexpr int SlowAttempts = 9;
constexpr unsigned int ConnectWaitSeconds = 20;
constexpr int ShortPauseMs = 10;
constexpr int LongPauseMs = 250;
constexpr unsigned char MulticastTtl = 5;

void Pause(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::microseconds(GetSocketSecond()) * milliseconds / 1000);
}

bool SetNonBlocking(int socket, bool nonBlocking)
{
    const int flags = fcntl(socket, F_GETFL);
    return flags != -1 && fcntl(socket, F_SETFL, nonBlocking ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) == 0;
}

int PendingError(int socket)
{
    int error = 0;
    socklen_t size = sizeof error;
    return getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) == 0 ? error : errno;
}
} // namespace

struct CClientSocket::ConnectProgress
{
    int attemptsLeft = ConnectAttempts;
    bool refused = false; ///< The latest attempt was.
};

UNUM32 CClientSocket::CreateSocket(int socketType)
{
    if (m_state != State::Uninitialised && m_state != State::Closed)
        return Failed;

    const bool stream = socketType == CIFTypes::TCP_SOCKET;
    if (!stream)
        m_bNonBlocking = true;
    m_socket.Reset(socket(AF_INET, (stream ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC, 0));
    if (!m_socket.IsOpen())
        return Fail(CreateFailed, "CreateSocket socket");

    const UNUM32 result = ConfigureSocket(socketType);
    if (result == 0)
        m_state = State::Created;
    else
        m_socket.Close();
    return result;
}

UNUM32 CClientSocket::ConfigureSocket(int socketType)
{
    const int socket = m_socket.Get();
    m_remote = MakeSocketAddress(m_strRemoteAddr, m_uiPort);
    if (m_strRemoteAddr.empty()) // Names no peer, whereas "any address" would reach this machine.
        m_remote.sin_addr.s_addr = INADDR_NONE;

    if (socketType == CIFTypes::TCP_SOCKET)
    {
        if (!SetSocketOption(socket, SOL_SOCKET, SO_SNDBUF, SocketBufferSize))
            return Fail(Failed, "CreateSocket setsockopt SO_SNDBUF");
#ifdef IP_BIND_ADDRESS_NO_PORT
        // Lets `connect` choose the port, so that a caller who polls does not run out of them. Older kernels refuse.
        SetSocketOption(socket, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, 1);
#endif
    }
    else if (socketType == CIFTypes::MULTICAST_SOCKET)
    {
        if (!SetSocketOption(socket, IPPROTO_IP, IP_MULTICAST_TTL, MulticastTtl))
            return Fail(MulticastTtlFailed, "CreateSocket setsockopt IP_MULTICAST_TTL");
        // For multicast, the remote address names the sending interface.
        if (!SetSocketOption(socket, IPPROTO_IP, IP_MULTICAST_IF, m_remote.sin_addr))
            return Fail(MulticastInterfaceFailed, "CreateSocket setsockopt IP_MULTICAST_IF");
        m_remote = MakeSocketAddress(MulticastGroup, m_uiPort);
    }
    else if (!SetSocketOption(socket, SOL_SOCKET, SO_BROADCAST, 1))
    {
        return Fail(BroadcastFailed, "CreateSocket setsockopt SO_BROADCAST");
    }

    const sockaddr_in local = MakeSocketAddress(m_strLocalAddr, 0);
    if (bind(socket, AsSockaddr(local), sizeof local) != 0)
        return Fail(BindFailed, "CreateSocket Socket bind addr " + m_strLocalAddr);
    if (m_bNonBlocking && !SetNonBlocking(socket, true))
        return Fail(BlockingModeFailed, "CreateSocket fcntl F_SETFL");
    return 0;
}

UNUM32 CClientSocket::RecreateSocket()
{
    m_socket.Close();
    m_state = State::Closed;
    return CreateSocket(m_iSocketType);
}

UNUM32 CClientSocket::Connect()
{
    if (m_iSocketType == CIFTypes::UDP_SOCKET)
        return ConnectOnUdp;
    if (m_state != State::Created)
        return ConnectWrongState;

    ConnectProgress progress;
    while (progress.attemptsLeft > 0)
    {
        --progress.attemptsLeft;
        progress.refused = false;
        if (const Attempt result = TryConnect(progress))
            return *result;
    }
    return Fail(progress.refused ? ConnectionRefused : ConnectAttemptsUsed, "Connect MAX Connection Attempts Exceeded");
}

CClientSocket::Attempt CClientSocket::TryConnect(ConnectProgress& progress)
{
    if (m_bAbort)
    {
        LogWarn("CliSkt::Connect [%s][%d] TransportError Detected Abort Connection Attempt", m_strRemoteAddr.c_str(),
                m_uiPort);
        return Aborted;
    }
    if (!SetNonBlocking(m_socket.Get(), true))
        return Fail(BlockingModeFailed, "Connect fcntl F_SETFL");
    if (connect(m_socket.Get(), AsSockaddr(m_remote), sizeof m_remote) == 0)
        return FinishConnect();

    const int error = errno;
    switch (error)
    {
    case EINPROGRESS:
    case EAGAIN:
    case EINTR:
        return AwaitConnection(progress);
    case EADDRINUSE:
        LogError("Connect WSAEADDRINUSE");
        progress.attemptsLeft = ConnectAttempts - 1;
        return RetryOnNewSocket();
    case ECONNREFUSED:
        return OnRefused(progress, "Connect WSAECONNREFUSED");
    case ECONNABORTED:
        LogError(("Connect ECONNREFUSED || WSAECONNABORTED " + std::to_string(error)).c_str());
        Pause(ShortPauseMs);
        return RetryOnNewSocket();
    default:
        LogError(("Connect Unknown " + std::to_string(error)).c_str());
        return std::nullopt;
    }
}

CClientSocket::Attempt CClientSocket::AwaitConnection(ConnectProgress& progress)
{
    if (progress.attemptsLeft <= SlowAttempts)
    {
        LogWarn("CliSkt::Connect [%s][%d] sleeping iSockRet = %d, iConnectAttempts = %d", m_strRemoteAddr.c_str(),
                m_uiPort, -1, progress.attemptsLeft);
        Pause(LongPauseMs);
    }

    const SocketWait outcome = Select(POLLOUT, ConnectWaitSeconds);
    if (outcome == SocketWait::Aborted)
        return Fail(Aborted, "Connect Unknown");
    if (outcome == SocketWait::Failed)
        return Fail(ConnectWaitFailed, "Connect Select");
    if (outcome == SocketWait::TimedOut)
        return Fail(ConnectTimeout, "Connect Select Timeout");

    // Linux shows a failed connection as writable, so the pending error decides, however the wait ended.
    const int error = errno = PendingError(m_socket.Get());
    switch (error)
    {
    case ECONNREFUSED:
        return OnRefused(progress, "Connect Select ECONNREFUSED");
    case EADDRINUSE:
        LogError("Connect Select WSAEADDRINUSE");
        return RetryOnNewSocket();
    case ETIMEDOUT:
        ::LogError("CliSkt::Connect [%s][%d] WSAETIMEDOUT", m_strRemoteAddr.c_str(), m_uiPort);
        return Aborted;
    case EHOSTUNREACH:
        ::LogError("CliSkt::Connect [%s][%d] WSAENETUNREACH", m_strRemoteAddr.c_str(), m_uiPort);
        return Failed;
    default:
        break;
    }
    if (outcome == SocketWait::Exceptional)
        return Fail(Failed, "Connect Select UNKNOWN");
    if (error == 0)
        return FinishConnect();
    LogError(("Connect Unknown Error iRet = " + std::to_string(error)).c_str());
    return std::nullopt;
}

/// A persistent socket gives its peer time to start listening; the users of the others retry by themselves.
CClientSocket::Attempt CClientSocket::OnRefused(ConnectProgress& progress, const char* what)
{
    if (!m_bPersistent)
    {
        ::LogError("CliSkt::Connect [%s][%d] WSAECONNREFUSED", m_strRemoteAddr.c_str(), m_uiPort);
        DropConnection();
        return ConnectionRefused;
    }
    LogError(what);
    progress.refused = true;
    Pause(ShortPauseMs);
    return RetryOnNewSocket();
}

CClientSocket::Attempt CClientSocket::RetryOnNewSocket()
{
    if (const UNUM32 result = RecreateSocket())
        return result;
    return std::nullopt;
}

UNUM32 CClientSocket::FinishConnect()
{
    if (!m_bNonBlocking && !SetNonBlocking(m_socket.Get(), false))
        return Fail(BlockingModeFailed, "Connect fcntl F_SETFL");
    if (!SetSocketOption(m_socket.Get(), IPPROTO_TCP, TCP_NODELAY, 1))
        return Fail(Failed, "Connect setsockopt TCP_NODELAY");
    m_state = State::Connected;
    return 0;
}
