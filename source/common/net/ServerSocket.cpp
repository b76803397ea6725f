#include "common/net/ServerSocket.h"

#include "common/core/ExportGuard.h"
#include "common/core/Locks.h"
#include "common/core/Log.h"
#include "common/core/Utilities.h"
#include "common/net/SocketSupport.h"

#include <boost/format.hpp>
#include <boost/thread/exceptions.hpp>

#include <arpa/inet.h>

using namespace ServerSocketError;

namespace
{
constexpr unsigned short FirstDynamicPort = 9006;
constexpr unsigned short LastDynamicPort = 9099;
constexpr int BindAttempts = 93;
constexpr int MulticastBindAttempts = 100;
constexpr int ListenBacklog = 128;
constexpr std::size_t ReadAheadSize = std::size_t{32} * 1024;

/// The ports of the device's services and of the PDU application.
bool IsServicePort(unsigned short port)
{
    return (port >= 9000 && port <= 9005) || port == 10123;
}

unsigned short TakeDynamicPort()
{
    unsigned short port = CServerSocket::m_usNextPortNumber;
    unsigned short next = 0;
    do
        next = port >= LastDynamicPort ? FirstDynamicPort : static_cast<unsigned short>(port + 1);
    while (!CServerSocket::m_usNextPortNumber.compare_exchange_weak(port, next));
    return port;
}

int CreateSocket(int socketType)
{
    if (socketType == CIFTypes::RAW_SOCKET)
        return socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_UDP);
    return socket(AF_INET, (socketType == CIFTypes::TCP_SOCKET ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC, 0);
}

ip_mreq GroupMembership(const std::string& interfaceAddress)
{
    return {MakeSocketAddress(MulticastGroup, 0).sin_addr, MakeSocketAddress(interfaceAddress, 0).sin_addr};
}
} // namespace

std::atomic<unsigned short> CServerSocket::m_usNextPortNumber{FirstDynamicPort};

CServerSocket::CServerSocket(IServerEvent* sink, bool replyFlag)
    : m_pSink(sink), m_bReply(replyFlag), m_uiMaxFrameLength(MaxFrameLength)
{
}

CServerSocket::~CServerSocket()
{
    GuardDestructor("CServerSocket::~CServerSocket", [this] { Shutdown(); });
}

void CServerSocket::ServeOnly(const std::string& peerAddress)
{
    m_allowedPeer = inet_addr(peerAddress.c_str());
}

void CServerSocket::SetLocalAddr(const std::string& localAddress)
{
    m_strBindAddr = localAddress;
}

int CServerSocket::Initialize(int socketType, unsigned short port, bool persistent, unsigned int threadConfigId)
{
    if (m_state != State::Uninitialised)
        return InitializeRefused;
    m_uiThreadConfigId = threadConfigId;
    return Initialize(socketType, port, persistent);
}

int CServerSocket::Initialize(int socketType, unsigned short port, bool persistent)
{
    if (m_state != State::Uninitialised || socketType < CIFTypes::TCP_SOCKET || socketType > CIFTypes::MULTICAST_SOCKET)
        return InitializeRefused;

    m_iSocketType = socketType;
    m_bPersistent = persistent;
    m_strLocalAddr = m_strBindAddr;
    m_readAhead.resize(socketType == CIFTypes::TCP_SOCKET ? ReadAheadSize : CArchiveBuffer::GROW_SIZE);
    m_bStopping = false;

    int result = Open(port);
    if (result == 0 && !StartThread())
        result = Fail(ThreadNotStarted, "Initialize Thread startup unsuccessful");
    if (result != 0)
    {
        ThreadShutdown();
        if (m_socket.Close() != 0)
            LogError("Initialize closesocket");
    }
    return result;
}

int CServerSocket::Open(unsigned short port)
{
    m_usPort = port;
    if (const int result = CreateDescriptor(port))
        return result;
    if (const int result = Bind(port))
        return result;
    return m_iSocketType == CIFTypes::MULTICAST_SOCKET ? JoinGroup() : 0;
}

int CServerSocket::CreateDescriptor(unsigned short port)
{
    const bool stream = m_iSocketType == CIFTypes::TCP_SOCKET;
    const bool multicast = m_iSocketType == CIFTypes::MULTICAST_SOCKET;
    const bool broadcast = m_iSocketType == CIFTypes::UDP_SOCKET || m_iSocketType == CIFTypes::RAW_SOCKET;
    // Over TCP a dynamic port is reused too: the connections of a session that has ended linger on its port for a
    // minute, and a few dozen sessions in that time would otherwise leave no port for the next one. Bind then listens
    // at once, so that a port on which another socket listens is still skipped.
    const bool reuse = port == 0 ? stream : multicast || m_bReuseAddress || IsServicePort(port);

    m_socket.Reset(CreateSocket(m_iSocketType));
    if (!m_socket.IsOpen())
        return Fail(CreateFailed, "Initialize socket");
    if (broadcast && !SetSocketOption(m_socket.Get(), SOL_SOCKET, SO_BROADCAST, 1))
        return Fail(BroadcastFailed, "Initialize setsockopt SO_BROADCAST");
    if (reuse && !SetSocketOption(m_socket.Get(), SOL_SOCKET, SO_REUSEADDR, 1))
        return Fail(ReuseFailed, "Initialize SO_REUSEADDR");
    // Connections take the receive buffer from the listening socket, so they have it from the handshake on. Set only
    // by Accept, after the handshake, the same buffer halves the rate at which small records arrive. Accept still
    // sets it, and reports a failure.
    if (stream)
        SetSocketOption(m_socket.Get(), SOL_SOCKET, SO_RCVBUF, SocketBufferSize);
    return 0;
}

int CServerSocket::Bind(unsigned short port)
{
    // A socket that is bound to an interface's address gets nothing that was sent to a group.
    const bool multicast = m_iSocketType == CIFTypes::MULTICAST_SOCKET;
    const bool stream = m_iSocketType == CIFTypes::TCP_SOCKET;
    const std::string address = multicast ? "" : m_strBindAddr;

    for (int attempts = multicast ? MulticastBindAttempts : BindAttempts; attempts > 0; --attempts)
    {
        m_usPort = port != 0 ? port : TakeDynamicPort();
        const sockaddr_in local = MakeSocketAddress(address, m_usPort);
        if (bind(m_socket.Get(), AsSockaddr(local), sizeof local) != 0)
            continue;
        if (!stream || listen(m_socket.Get(), ListenBacklog) == 0)
            return 0;
        if (errno != EADDRINUSE)
        {
            LogError("Run listen");
            return Fail(ThreadNotStarted, "Initialize Thread startup unsuccessful");
        }
        // Another socket that reuses the port bound it too, and listened first. A bound socket cannot bind again, so a
        // new one takes the next attempt.
        if (const int result = CreateDescriptor(port))
            return result;
    }
    return Fail(BindFailed, "Initialize bind");
}

int CServerSocket::JoinGroup()
{
    const ip_mreq membership = GroupMembership(m_strBindAddr);
    if (SetSocketOption(m_socket.Get(), IPPROTO_IP, IP_ADD_MEMBERSHIP, membership))
        return 0;
    LogError("Initialize setsockopt IP_ADD_MEMBERSHIP");

    SetSocketOption(m_socket.Get(), SOL_SOCKET, SO_SNDBUF, SocketBufferSize);
    return SetSocketOption(m_socket.Get(), IPPROTO_IP, IP_ADD_MEMBERSHIP, membership) ? 0 : Failed;
}

void CServerSocket::LeaveGroup()
{
    if (SetSocketOption(m_socket.Get(), IPPROTO_IP, IP_DROP_MEMBERSHIP, GroupMembership(m_strBindAddr)))
        return;
    boost::format what("Shutdown IP_DROP_MEMBERSHIP Addr = %s, SocketState = %d, m_socket = %X");
    LogError((what % m_strBindAddr % static_cast<int>(m_state.load()) % m_socket.Get()).str().c_str());
}

bool CServerSocket::StartThread()
{
    m_bThreadStarted = false;
    try
    {
        ThreadStartup(0, nullptr);
    }
    catch (const boost::thread_resource_error&)
    {
        return false;
    }
    return m_bThreadStarted;
}

int CServerSocket::Run(int, char**)
{
    CUtilities::InitializeThread(m_uiThreadConfigId);

    // A TCP socket listens from Bind on.
    const bool stream = m_iSocketType == CIFTypes::TCP_SOCKET;
    SetState(State::Listening);
    m_bThreadStarted = true;
    ThreadStartupSync();

    if (stream)
        RunTCP();
    else
        RunUDP();
    return 0;
}

int CServerSocket::Shutdown()
{
    m_bStopping = true;
    {
        CLock lock(m_mutexSocket);
        if (m_state == State::Uninitialised)
            return 0;
        if (m_iSocketType == CIFTypes::MULTICAST_SOCKET)
            LeaveGroup();
        m_state = State::ShuttingDown;

        if (m_connection.IsOpen() && shutdown(m_connection.Get(), SHUT_RDWR) != 0)
            LogError("Shutdown shutdown");
        // On a datagram socket this fails with ENOTCONN, and still wakes the thread.
        shutdown(m_socket.Get(), SHUT_RDWR);
    }

    ThreadShutdown();

    CLock lock(m_mutexSocket);
    m_connection.Close();
    const int result = m_socket.Close() == 0 ? 0 : Fail(Failed, "Shutdown closesocket");
    m_state = State::Uninitialised;
    return result;
}

bool CServerSocket::IsAllowed(const sockaddr_in& peer) const
{
    const bool loopback = ntohl(peer.sin_addr.s_addr) >> IN_CLASSA_NSHIFT == IN_LOOPBACKNET;
    return !m_allowedPeer || loopback || peer.sin_addr.s_addr == *m_allowedPeer;
}

/// False once the socket is shutting down, a state that only `Shutdown` leaves.
bool CServerSocket::SetState(State state)
{
    CLock lock(m_mutexSocket);
    if (m_state == State::ShuttingDown)
        return false;
    m_state = state;
    return true;
}

/// Null from the moment `Shutdown` is called. A sink that was read before stays valid, since `Shutdown` joins.
IServerEvent* CServerSocket::GetSink() const
{
    return m_bStopping ? nullptr : m_pSink;
}

void CServerSocket::LogError(const char* what) const
{
    const int error = errno;
    const char* local = m_strLocalAddr.empty() ? "No Addr" : m_strLocalAddr.c_str();
    if (const char* description = DescribeErrno(error))
        ::LogError("SrvSkt::%s [%s][%d] Error = %d ExtrInfo = %s", what, local, m_usPort, error, description);
    else
        ::LogError("SrvSkt::%s [%s][%d] Error = %d", what, local, m_usPort, error);
}

int CServerSocket::Fail(int code, const std::string& what) const
{
    LogError(what.c_str());
    return code;
}
