#include "common/net/ServerSocket.h"

#include "common/core/Locks.h"
#include "common/core/Log.h"
#include "common/net/SocketSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <netinet/tcp.h>
#include <poll.h>

using namespace ServerSocketError;

namespace
{
constexpr UNUM32 LengthSize = CArchiveBuffer::SERIALIZATION_SIZE;
constexpr unsigned int PeerWaitSeconds = 30;
constexpr unsigned int AcceptPauseMs = 100;
} // namespace

/// One way in which serving a peer can go wrong.
struct CServerSocket::Fault
{
    int error;         ///< What the sink is told.
    const char* trace; ///< Logged with the sink's answer, unless null.
    int exit;          ///< Numbers the trace with which the thread ends.
};

void CServerSocket::RunTCP()
{
    static constexpr Fault NoPeer{iCONNECTION_LOST, nullptr, 1};

    LogInfo("SrvSkt::RunTCP Entering");
    CArchiveBuffer in(false, CArchiveBuffer::GROW_SIZE);
    CArchiveBuffer out(true, CArchiveBuffer::GROW_SIZE);

    while (GetSink())
    {
        try
        {
            const Fault* fault = m_state == State::Connected || Accept() == 0 ? RecvFrame(in) : &NoPeer;
            if (!fault)
                fault = HandleRequest(in, out);
            if (fault && !Report(*fault))
            {
                LogInfo("SrvSkt::RunTCP Leaving %d", fault->exit);
                return;
            }
            KeepWorkingSize(in);
            KeepWorkingSize(out);
            if (fault == &NoPeer)
            {
                // What made `accept` fail, such as a lack of descriptors, seldom passes at once.
                CRecursiveLock lock(m_mutexThread);
                WaitForSomeTime(AcceptPauseMs, lock);
            }
        }
        catch (...)
        {
            LogError("RunTCP Exception");
            std::puts("Exception Caught in CServerSocket::RunTCP");
        }
    }
    LogInfo("SrvSkt::RunTCP Leaving");
}

/// False when the sink wants the thread to end. What `Shutdown` has caused is not reported.
bool CServerSocket::Report(const Fault& fault)
{
    IServerEvent* sink = GetSink();
    if (!sink)
        return true;

    const int answer = sink->OnErrorDetected(fault.error);
    if (fault.trace)
        LogInfo("%s %d", fault.trace, answer);
    return answer == 0;
}

int CServerSocket::Accept()
{
    if (m_connection.IsOpen())
        return Failed;
    if (!SetState(State::Accepting))
        return AcceptEnded;

    CFileDescriptor connection;
    sockaddr_in remote{};
    do
    {
        socklen_t size = sizeof remote;
        connection.Reset(
            RepeatInterrupted([&] { return accept4(m_socket.Get(), AsSockaddr(remote), &size, SOCK_CLOEXEC); }));
        if (!connection.IsOpen())
            return m_bStopping ? AcceptEnded : Fail(AcceptFailed, "Accept accept");
        if (!IsAllowed(remote))
            connection.Close();
    } while (!connection.IsOpen());

    if (!SetSocketOption(connection.Get(), SOL_SOCKET, SO_RCVBUF, SocketBufferSize))
        return Fail(Failed, "Accept setsockopt SO_RCVBUF");
    if (!SetSocketOption(connection.Get(), IPPROTO_TCP, TCP_NODELAY, 1))
        return Fail(Failed, "Accept setsockopt TCP_NODELAY");
    if (!AdoptConnection(std::move(connection), remote))
        return AcceptEnded;

    if (IServerEvent* sink = GetSink())
        sink->OnConnect(GetRemoteAddr());
    return 0;
}

/// False when `Shutdown` came first and so could not end this connection.
bool CServerSocket::AdoptConnection(CFileDescriptor connection, const sockaddr_in& remote)
{
    sockaddr_in local{};
    socklen_t size = sizeof local;
    getsockname(connection.Get(), AsSockaddr(local), &size);

    CLock lock(m_mutexSocket);
    if (m_state == State::ShuttingDown)
        return false;
    m_strRemoteAddr = DottedAddress(remote.sin_addr.s_addr);
    m_strLocalAddr = DottedAddress(local.sin_addr.s_addr);
    m_uiReadBegin = m_uiReadEnd = 0;
    m_connection = std::move(connection);
    m_state = State::Connected;
    return true;
}

/// After any fault the connection is closed.
const CServerSocket::Fault* CServerSocket::RecvFrame(CArchiveBuffer& in)
{
    static constexpr Fault LengthLost{iCONNECTION_LOST, "RunTCP OnErrorDetected", 2};
    static constexpr Fault ClosedBetweenFrames{iREMOTE_SHUTDOWN, nullptr, 3};
    static constexpr Fault BodyLost{iCONNECTION_LOST, "RunTCP OnErrorDetected 3", 4};
    static constexpr Fault ClosedInFrame{iREMOTE_SHUTDOWN, "RunTCP OnErrorDetected 4", 5};

    char word[LengthSize] = {};
    if (RecvFromRemote(word, sizeof word) != 0)
        return &LengthLost;
    if (m_state != State::Connected)
        return &ClosedBetweenFrames;

    const UNUM32 length = ReadWireWord(word);
    in.Reset(false);
    if (length < LengthSize || length > m_uiMaxFrameLength || !in.AllocateData(0))
    {
        CloseConnection("RunTCP", State::RecvFailed);
        return &BodyLost;
    }

    for (UNUM32 missing = length - LengthSize; missing > 0;)
    {
        const UNUM32 count = NextFramePart(in, missing);
        UNUM8* const part = in.ExtendData(count);
        if (!part)
        {
            CloseConnection("RunTCP", State::RecvFailed);
            return &BodyLost;
        }
        if (RecvFromRemote(reinterpret_cast<char*>(part), count) != 0)
            return &BodyLost;
        if (m_state != State::Connected)
            return &ClosedInFrame;
        missing -= count;
    }

    if (IsLogged(LogLevel::Info))
    {
        unsigned int size = 0;
        const unsigned char* body = in.GetData(size);
        const RecordName name(body, size);
        LogInfo("SrvSkt::RunTCP Recv ID = %d [%s]", name.id, name.text);
    }
    return nullptr;
}

/// Also gives 0 when the peer has closed; the state tells that from a complete read.
int CServerSocket::RecvFromRemote(char* buffer, unsigned int length)
{
    std::size_t missing = length;
    while (missing > 0)
    {
        if (m_uiReadBegin < m_uiReadEnd)
        {
            const std::size_t count = std::min(missing, m_uiReadEnd - m_uiReadBegin);
            std::memcpy(buffer + (length - missing), &m_readAhead[m_uiReadBegin], count);
            m_uiReadBegin += count;
            missing -= count;
            continue;
        }

        const ssize_t received =
            RepeatInterrupted([&] { return recv(m_connection.Get(), m_readAhead.data(), m_readAhead.size(), 0); });
        if (received == 0)
            return CloseConnection("RecvFromRemote", State::PeerClosed) ? 0 : CloseFailed;
        if (received < 0)
        {
            if (!m_bStopping)
                LogError("RecvFromRemote recv");
            CloseConnection("RecvFromRemote", State::RecvFailed);
            return RecvFailed;
        }
        m_uiReadBegin = 0;
        m_uiReadEnd = static_cast<std::size_t>(received);
    }
    return 0;
}

/// A request that the sink refuses leaves the connection open; a reply that did not get out does not.
const CServerSocket::Fault* CServerSocket::HandleRequest(CArchiveBuffer& in, CArchiveBuffer& out)
{
    static constexpr Fault RequestFailed{iCONNECTION_LOST, "RunTCP OnErrorDetected 6", 6};

    int sendResult = 0;
    {
        CLock lock(m_mutexSocket);
        IServerEvent* sink = GetSink();
        if (!sink)
            return nullptr;

        out.Reset(true);
        if (sink->OnDataReceived(in, out, GetRemoteAddr(), GetLocalAddr()) != 0)
            return &RequestFailed;
        if (m_bReply)
            sendResult = SendReply(out);
    }

    if (sendResult != 0)
    {
        CloseConnection("SendToRemote", State::Listening);
        return &RequestFailed;
    }
    return m_bPersistent || WaitForRemoteShutdown() == 0 ? nullptr : &RequestFailed;
}

int CServerSocket::SendReply(CArchiveBuffer& out)
{
    unsigned int length = 0;
    const unsigned char* frame = out.GetSerializationStart(length);
    if (length <= LengthSize + CArchiveBuffer::ID_SIZE)
    {
        ::LogError("SrvSkt::RunTCP Message length too small %d", length);
        return 0;
    }

    const int result = SendToRemote(reinterpret_cast<const char*>(frame), length);
    if (result == 0 && IsLogged(LogLevel::Info))
    {
        const RecordName name(frame + LengthSize, length - LengthSize);
        LogInfo("SrvSkt::RunTCP Send ID = %d [%s] MsgLen = %d ", name.id, name.text, length);
    }
    return result;
}

/// Runs under the mutex, so it must not block on a peer that has stopped reading.
int CServerSocket::SendToRemote(const char* buffer, unsigned int length)
{
    for (unsigned int done = 0; done < length;)
    {
        const ssize_t sent = send(m_connection.Get(), buffer + done, length - done, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent >= 0)
        {
            done += static_cast<unsigned int>(sent);
        }
        else if (errno == EAGAIN)
        {
            if (WaitForSocket(m_connection.Get(), POLLOUT, PeerWaitSeconds, m_bStopping) != SocketWait::Ready)
                return Fail(Failed, "SendToRemote send 2");
        }
        else if (errno != EINTR)
        {
            return Fail(SendFailed, "SendToRemote send");
        }
    }
    return 0;
}

int CServerSocket::WaitForRemoteShutdown()
{
    SetState(State::AwaitingClose);
    const int result = AwaitPeerClose();
    CloseConnection("WaitForRemoteShutdown", State::Listening);
    return result;
}

int CServerSocket::AwaitPeerClose()
{
    if (m_uiReadBegin == m_uiReadEnd)
    {
        switch (WaitForSocket(m_connection.Get(), POLLIN, PeerWaitSeconds, m_bStopping))
        {
        case SocketWait::Failed:
            return Fail(CloseWaitFailed, "WaitForRemoteShutdown select");
        case SocketWait::TimedOut:
            return Fail(CloseWaitTimeout, "WaitForRemoteShutdown Timeout");
        case SocketWait::Exceptional:
            return Fail(CloseWaitException, "WaitForRemoteShutdown Exception");
        case SocketWait::Aborted:
            return Fail(CloseWaitUnknown, "WaitForRemoteShutdown Unknown");
        case SocketWait::Ready:
            break;
        }

        char rest[100];
        const ssize_t received = recv(m_connection.Get(), rest, sizeof rest, MSG_DONTWAIT);
        if (received <= 0)
            return received == 0 ? 0 : Fail(CloseRecvFailed, "WaitForRemoteShutdown recv");
    }
    return Fail(DataInsteadOfClose, "WaitForRemoteShutdown recv 2");
}

/// `operation` names the caller in the log. A connection that `Shutdown` has ended is left for it to close.
bool CServerSocket::CloseConnection(const std::string& operation, State next)
{
    CLock lock(m_mutexSocket);
    if (m_state == State::ShuttingDown)
        return true;
    m_state = next;

    if (shutdown(m_connection.Get(), SHUT_WR) != 0 && errno != ENOTCONN)
        LogError((operation + " shutdown").c_str());
    if (m_connection.Close() == 0)
        return true;
    LogError((operation + " closesocket").c_str());
    return false;
}
