#include "common/net/ClientSocket.h"

#include "common/core/Locks.h"
#include "common/core/Log.h"
#include "common/net/SocketSupport.h"

#include <algorithm>
#include <memory>
#include <new>

// No transfer here blocks: each is tried first, and the sliced wait comes only when it would.

using namespace ClientSocketError;

namespace
{
constexpr unsigned int SendWaitMs = 10000;
constexpr unsigned int BlockReplyWaitMs = 10000;
constexpr UNUM32 LengthSize = CArchiveBuffer::SERIALIZATION_SIZE;

void TraceRecord(const char* operation, const std::string& remote, const char* direction, const CArchiveBuffer& archive)
{
    if (!IsLogged(LogLevel::Info))
        return;
    unsigned int size = 0;
    const unsigned char* record = archive.GetData(size);
    const RecordName name(record, size);
    LogInfo("CliSkt::%s [%s] %s ID = %d [%s]", operation, remote.c_str(), direction, name.id, name.text);
}
} // namespace

/// What to return and log when one part of a reply does not come.
struct CClientSocket::RecvCodes
{
    UNUM32 failed;
    const char* failedText;
    UNUM32 closed;
    const char* closedText;
};

UNUM32 CClientSocket::SendRecv_ArchiveBuffer(CArchiveBuffer& out, CArchiveBuffer& in, unsigned int timeoutMs)
{
    CRecursiveLock lock(m_mutexSocket);

    unsigned int length = 0;
    out.GetSerializationStart(length);
    if (length == 0)
        return EmptyFrame;

    UNUM32 result = SendFrame("SendRecv_ArchiveBuffer", out);
    if (result == 0)
        result = RecvFrame(in, timeoutMs);
    if (result != 0)
    {
        DropConnection();
        return result;
    }

    TraceRecord("SendRecv_ArchiveBuffer", m_strRemoteAddr, "Recv", in);
    if (!in.IsEncrypted())
        in.Reset(false);
    return m_bPersistent ? 0 : _Shutdown(false);
}

UNUM32 CClientSocket::SendOnly_ArchiveBuffer(CArchiveBuffer& out)
{
    CRecursiveLock lock(m_mutexSocket);

    const UNUM32 result = SendFrame("SendOnly_ArchiveBuffer", out);
    if (m_iSocketType != CIFTypes::TCP_SOCKET || result == NothingToSend)
        return result;
    if (result != 0)
    {
        DropConnection();
        return result;
    }
    return m_bPersistent ? 0 : _Shutdown(false);
}

UNUM32 CClientSocket::SendRecv_Bytes(unsigned char* data, unsigned int length, unsigned char*& reply,
                                     unsigned int& replyLength)
{
    CRecursiveLock lock(m_mutexSocket);
    reply = nullptr;

    UNUM32 result = length == 0 ? EmptyFrame : BringUp();
    if (result == 0)
        result = SendOnly_Bytes(data, length);
    if (result == 0)
    {
        const RecordName name =
            length > LengthSize ? RecordName(data + LengthSize, length - LengthSize) : RecordName(data, 0);
        LogInfo("CliSkt::SendRecv_Bytes Send ID = %d [%s]", name.id, name.text);
        result = RecvBlock(reply, replyLength);
    }

    if (result == 0)
        return m_bPersistent ? 0 : _Shutdown(false);
    if (m_socket.IsOpen())
        _Shutdown(true);
    return result;
}

UNUM32 CClientSocket::SendOnly_Bytes(const unsigned char* data, unsigned int length)
{
    CRecursiveLock lock(m_mutexSocket);

    if (!data || length == 0)
        return NothingToSend;
    if (m_iSocketType == CIFTypes::UNDEF_SOCKET)
        return Fail(WrongSocketType, "SendOnly_Bytes Wrong Socket Type");
    if (m_state == State::Uninitialised)
        return NotInitialised;
    return m_iSocketType == CIFTypes::TCP_SOCKET ? SendStream(data, length) : SendDatagram(data, length);
}

UNUM32 CClientSocket::BringUp()
{
    if (m_state == State::Uninitialised)
        return NotInitialised;
    if (m_state == State::Closed)
    {
        if (const UNUM32 result = CreateSocket(m_iSocketType))
            return result;
    }
    return m_state == State::Created && m_iSocketType == CIFTypes::TCP_SOCKET ? Connect() : 0;
}

UNUM32 CClientSocket::SendFrame(const char* operation, CArchiveBuffer& out)
{
    if (const UNUM32 result = BringUp())
        return result;

    unsigned int length = 0;
    const unsigned char* frame = out.GetSerializationStart(length);
    if (const UNUM32 result = SendOnly_Bytes(frame, length))
        return result;
    TraceRecord(operation, m_strRemoteAddr, "Send", out);
    return 0;
}

UNUM32 CClientSocket::SendStream(const unsigned char* data, unsigned int length)
{
    // Nothing leaves a socket that has been aborted: the wait says so at once.
    if (m_bAbort)
        return WaitForWriteable(SendWaitMs);

    for (unsigned int done = 0; done < length;)
    {
        const ssize_t sent =
            send(m_socket.Get(), data + done, length - done, MSG_DONTROUTE | MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent >= 0)
        {
            done += static_cast<unsigned int>(sent);
        }
        else if (errno == EAGAIN || errno == EINPROGRESS)
        {
            const UNUM32 waited = WaitForWriteable(SendWaitMs);
            if (waited != 0)
                return waited == WaitUnknown ? waited : Fail(SendTimeout, "SendOnly_Bytes TIMEOUT");
        }
        else if (errno != EINTR)
        {
            return Fail(Failed, "SendOnly_Bytes Send " + std::to_string(errno));
        }
    }
    return 0;
}

UNUM32 CClientSocket::SendDatagram(const unsigned char* data, unsigned int length)
{
    const ssize_t sent = RepeatInterrupted(
        [&] { return sendto(m_socket.Get(), data, length, 0, AsSockaddr(m_remote), sizeof m_remote); });
    if (sent < 0 && errno == EWOULDBLOCK)
    {
        // The datagram is dropped. Should the new socket fail, the next frame tries again and reports it.
        LogError("SendOnly_Bytes sendto failed: EWOULDBLOCK");
        RecreateSocket();
        return 0;
    }
    if (sent < 0)
        return Fail(SendToFailed, "SendOnly_Bytes sendto failed");
    if (static_cast<unsigned int>(sent) != length)
        return Fail(ShortDatagram, "SendOnly_Bytes [" + m_strRemoteAddr + "] iBytesSent = " + std::to_string(sent) +
                                       ", should be " + std::to_string(length));
    return 0;
}

UNUM32 CClientSocket::RecvFrame(CArchiveBuffer& in, unsigned int timeoutMs)
{
    static constexpr RecvCodes LengthCodes{LengthRecvFailed, "SendRecv_ArchiveBuffer recv", ClosedBeforeLength,
                                           "SendRecv_ArchiveBuffer Unexpected Shutdown"};
    static constexpr RecvCodes BodyCodes{BodyRecvFailed, "SendRecv_ArchiveBuffer recv 2", ClosedDuringBody,
                                         "SendRecv_ArchiveBuffer Unexpected Shutdown 2"};

    UNUM32 length = 0;
    if (const UNUM32 result = RecvLength(length, timeoutMs, LengthCodes))
        return result;
    if (length >= LengthSize && length < LengthSize + CArchiveBuffer::ID_SIZE)
        return Fail(BodyCodes.closed, BodyCodes.closedText);
    // Allocating no bytes empties `in`, and fails unless it is new or reset.
    UNUM32 result = length < LengthSize || length > MaxFrameLength || !in.AllocateData(0)
                        ? BadReplyLength
                        : RecvParts(in, length - LengthSize, timeoutMs, BodyCodes);
    if (result == BadReplyLength)
        result = Fail(BadReplyLength, "SendRecv_ArchiveBuffer uiMsgSize = " + std::to_string(length));
    return result;
}

UNUM32 CClientSocket::RecvBlock(unsigned char*& reply, unsigned int& replyLength)
{
    static constexpr RecvCodes LengthCodes{LengthRecvFailed, "SendRecv_Bytes recv", ClosedBeforeLength,
                                           "SendRecv_Bytes Unexpected Shutdown"};
    static constexpr RecvCodes BodyCodes{BodyRecvFailed, "SendRecv_Bytes recv 2", ClosedDuringBody,
                                         "SendRecv_Bytes Unexpected Shutdown"};

    UNUM32 length = 0;
    if (const UNUM32 result = RecvLength(length, BlockReplyWaitMs, LengthCodes))
        return result;
    replyLength = length;
    if (length > MaxFrameLength)
        return Fail(BadReplyLength, "SendRecv_Bytes uiMsgSize = " + std::to_string(length));

    CArchiveBuffer in(false, std::min(length, CArchiveBuffer::GROW_SIZE));
    if (const UNUM32 result = RecvParts(in, length, BlockReplyWaitMs, BodyCodes))
        return result == BadReplyLength ? Failed : result;

    std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[length]);
    if (!block)
        return Failed;
    unsigned int size = 0;
    std::copy_n(in.GetData(size), length, block.get());
    reply = block.release();
    return 0;
}

/// Places `count` bytes in `in` behind those it holds, growing it as they arrive. `BadReplyLength`, unlogged, tells
/// that it could not grow.
UNUM32 CClientSocket::RecvParts(CArchiveBuffer& in, UNUM32 count, unsigned int timeoutMs, const RecvCodes& codes)
{
    for (UNUM32 missing = count; missing > 0;)
    {
        const UNUM32 part = NextFramePart(in, missing);
        unsigned char* const bytes = in.ExtendData(part);
        if (!bytes)
            return BadReplyLength;
        if (const UNUM32 result = Recv(bytes, part, timeoutMs, codes))
            return result;
        missing -= part;
    }
    return 0;
}

UNUM32 CClientSocket::RecvLength(UNUM32& length, unsigned int timeoutMs, const RecvCodes& codes)
{
    // A reply is seldom there the moment its request has left, so here the wait comes first.
    if (const UNUM32 result = WaitForDataInd(timeoutMs))
        return result;

    unsigned char word[LengthSize];
    if (const UNUM32 result = Recv(word, sizeof word, timeoutMs, codes))
        return result;
    length = ReadWireWord(word);
    return 0;
}

UNUM32 CClientSocket::Recv(unsigned char* data, unsigned int length, unsigned int timeoutMs, const RecvCodes& codes)
{
    for (unsigned int done = 0; done < length;)
    {
        const ssize_t received = recv(m_socket.Get(), data + done, length - done, MSG_DONTWAIT);
        if (received > 0)
        {
            done += static_cast<unsigned int>(received);
        }
        else if (received == 0)
        {
            return Fail(codes.closed, codes.closedText);
        }
        else if (errno == EAGAIN)
        {
            if (const UNUM32 result = WaitForDataInd(timeoutMs))
                return result;
        }
        else if (errno != EINTR)
        {
            return Fail(codes.failed, codes.failedText);
        }
    }
    return 0;
}
