#include "common/net/ClientSocket.h"

#include "common/core/Locks.h"
#include "common/core/Log.h"
#include "common/net/SocketSupport.h"

#include <algorithm>

#include <poll.h>

using namespace ClientSocketError;

namespace
{
constexpr unsigned int MinReplyWaitMs = 10000;
constexpr unsigned int CloseWaitSeconds = 10;
} // namespace

CClientSocket::CClientSocket(bool bPersistent) : m_bPersistent(bPersistent) {}

UNUM32 CClientSocket::Initialize(IClientSocketEvent* sink, int socketType, const char* remoteAddress,
                                 const char* localAddress, unsigned int port, bool nonBlocking)
{
    const bool knownType = socketType == CIFTypes::TCP_SOCKET || socketType == CIFTypes::UDP_SOCKET ||
                           socketType == CIFTypes::MULTICAST_SOCKET;
    if ((m_state != State::Uninitialised && m_state != State::Closed) || !remoteAddress || !localAddress || !knownType)
        return InitializeRefused;

    m_pSink = sink;
    m_iSocketType = socketType;
    m_strRemoteAddr = remoteAddress;
    m_strLocalAddr = localAddress;
    m_uiPort = port;
    m_bNonBlocking = nonBlocking;

    UNUM32 result = CreateSocket(socketType);
    if (result == 0 && m_bPersistent && socketType == CIFTypes::TCP_SOCKET)
        result = Connect();
    if (result != 0)
    {
        m_socket.Close();
        m_state = State::Uninitialised;
        m_strRemoteAddr.clear();
        m_strLocalAddr.clear();
        m_uiPort = 0;
    }
    return result;
}

UNUM32 CClientSocket::Shutdown(bool bAbort)
{
    if (bAbort)
        m_bAbort = true;
    CRecursiveLock lock(m_mutexSocket);

    UNUM32 result = 0;
    if (!bAbort && m_state == State::Connected)
        _Shutdown(false);
    else if (m_socket.Close() != 0)
        result = bAbort ? Fail(AbortCloseFailed, "Shutdown closesocket") : Fail(CloseFailed, "Shutdown closesocket 2");
    m_state = State::Uninitialised;
    return result;
}

UNUM32 CClientSocket::_Shutdown(bool bImmediate)
{
    m_state = State::ShuttingDown;

    UNUM32 result = 0;
    if (shutdown(m_socket.Get(), SHUT_WR) != 0)
        result = Fail(HalfCloseFailed, "_Shutdown shutdown");
    else if (!bImmediate)
        result = AwaitPeerClose();

    if (m_socket.Close() != 0)
        LogError("_Shutdown closesocket");
    m_state = State::Closed;
    return result;
}

UNUM32 CClientSocket::AwaitPeerClose()
{
    switch (Select(POLLIN, CloseWaitSeconds))
    {
    case SocketWait::Failed:
        return Fail(CloseWaitFailed, "_Shutdown Error Select");
    case SocketWait::TimedOut:
        return Fail(CloseWaitTimeout, "_Shutdown Select Timeout");
    case SocketWait::Exceptional:
        return Fail(CloseWaitException, "_Shutdown Select Exception");
    case SocketWait::Aborted:
        return Fail(CloseWaitUnknown, "_Shutdown Select Unknown");
    case SocketWait::Ready:
        break;
    }

    char rest[10];
    const ssize_t received = recv(m_socket.Get(), rest, sizeof rest, MSG_DONTWAIT);
    if (received < 0)
        return Fail(CloseRecvFailed, "_Shutdown recv");
    if (received > 0)
        return Fail(DataInsteadOfClose, "_Shutdown recv iBytesRecv = " + std::to_string(received));
    return 0;
}

/// Gives up a connection whose stream may stand in the middle of a frame.
void CClientSocket::DropConnection()
{
    m_socket.Close();
    if (m_state != State::Uninitialised)
        m_state = m_bPersistent ? State::Uninitialised : State::Closed;
}

SocketWait CClientSocket::Select(short events, unsigned int seconds)
{
    const SocketWait outcome = WaitForSocket(m_socket.Get(), events, seconds, m_bAbort);
    if (outcome == SocketWait::Aborted)
        LogInfo("CliClt:Select [%s][%d] Communication Aborted uiTimeout = %d iRet = 0x%08X", m_strRemoteAddr.c_str(),
                m_uiPort, seconds, Aborted);
    return outcome;
}

UNUM32 CClientSocket::WaitForWriteable(unsigned int timeoutMs)
{
    return timeoutMs == 0 ? Failed : WaitFor("WaitForWriteable", POLLOUT, timeoutMs);
}

UNUM32 CClientSocket::WaitForDataInd(unsigned int timeoutMs)
{
    return WaitFor("WaitForDataInd", POLLIN, std::max(timeoutMs, MinReplyWaitMs));
}

UNUM32 CClientSocket::WaitFor(const char* operation, short events, unsigned int timeoutMs)
{
    const auto fail = [&](UNUM32 code, const std::string& what) { return Fail(code, operation + what); };

    switch (Select(events, timeoutMs / 1000))
    {
    case SocketWait::Ready:
        return 0;
    case SocketWait::Failed:
        return fail(WaitFailed, " Select");
    case SocketWait::TimedOut:
        return fail(WaitTimeout, " [" + m_strRemoteAddr + "] Timeout = " + std::to_string(timeoutMs));
    case SocketWait::Exceptional:
        return fail(WaitException, " Exception");
    case SocketWait::Aborted:
        break;
    }
    return fail(WaitUnknown, " Unknown");
}

void CClientSocket::LogError(const char* what) const
{
    const int error = errno;
    if (const char* description = DescribeErrno(error))
        ::LogError("CliClt::%s [%s %s %d] [error code = %d, error string = %s]", what, m_strRemoteAddr.c_str(),
                   m_strLocalAddr.c_str(), m_uiPort, error, description);
    else
        ::LogError("CliClt::%s [%s %s %d] [error code = %d]", what, m_strRemoteAddr.c_str(), m_strLocalAddr.c_str(),
                   m_uiPort, error);
}

UNUM32 CClientSocket::Fail(UNUM32 code, const std::string& what) const
{
    LogError(what.c_str());
    return code;
}
