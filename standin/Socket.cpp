#include "standin/Socket.h"

#include "common/records/Serialize.h"

#include <cerrno>
#include <string>
#include <system_error>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

namespace standin
{
namespace
{

// Bounds what a received length word can make `ReceiveFrame` allocate.
constexpr UNUM32 LargestFrame = 256 * 1024 * 1024;

sockaddr_in Loopback(UNUM16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

void SwitchOn(int socket, int level, int option)
{
    const int on = 1;
    setsockopt(socket, level, option, &on, sizeof on);
}

bool ReceiveAll(int socket, UNUM8* bytes, std::size_t count)
{
    while (count != 0)
    {
        const ssize_t received = recv(socket, bytes, count, 0);
        if (received < 0 && errno == EINTR)
            continue;
        // A result of 0 means that the peer has closed, so a partly filled buffer counts as a
        // failure.
        if (received <= 0)
            return false;
        bytes += received;
        count -= received;
    }
    return true;
}

} // namespace

CFileDescriptor Listen(UNUM16& port)
{
    CFileDescriptor listener(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    SwitchOn(listener.Get(), SOL_SOCKET, SO_REUSEADDR);

    sockaddr_in address = Loopback(port);
    socklen_t length = sizeof address;
    auto* const generic = reinterpret_cast<sockaddr*>(&address);
    // `getsockname` overwrites `address` with what was really bound, which is how port 0 turns
    // into a number.
    if (bind(listener.Get(), generic, length) != 0 || listen(listener.Get(), SOMAXCONN) != 0 ||
        getsockname(listener.Get(), generic, &length) != 0)
    {
        // Saved at once, because building the message could change `errno`.
        const int error = errno;
        throw std::system_error(error, std::generic_category(), "cannot listen on port " + std::to_string(port));
    }
    port = ntohs(address.sin_port);
    return listener;
}

CFileDescriptor Accept(int listener)
{
    int connection = -1;
    // A client that gave up while it was queued shows as `ECONNABORTED`; it is passed over and not
    // taken for the end of the listener.
    do
        connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    while (connection < 0 && (errno == EINTR || errno == ECONNABORTED));

    if (connection >= 0)
        SwitchOn(connection, IPPROTO_TCP, TCP_NODELAY);
    return CFileDescriptor(connection);
}

bool SendAll(int socket, const UNUM8* bytes, std::size_t count)
{
    while (count != 0)
    {
        // Without `MSG_NOSIGNAL`, sending to a closed peer would raise SIGPIPE, which by default
        // ends the process. `send` may also take only part of the bytes, hence the loop.
        const ssize_t sent = send(socket, bytes, count, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0)
            return false;
        bytes += sent;
        count -= sent;
    }
    return true;
}

bool ReceiveFrame(int socket, CArchiveBuffer& frame)
{
    UNUM32 length = 0;
    if (!ReceiveAll(socket, reinterpret_cast<UNUM8*>(&length), sizeof length))
        return false;
    // The lower bound also keeps the subtraction below from wrapping round.
    if (length < sizeof length + CArchiveBuffer::ID_SIZE || length > LargestFrame)
        return false;

    frame.Reset(false);
    if (!frame.AllocateData(length - sizeof length))
        return false;
    UNUM8* const data = frame.GetData(length);
    return ReceiveAll(socket, data, length);
}

bool EndsWithin(int socket, int milliseconds)
{
    // Data that waits to be read does not count, as only `POLLRDHUP` is asked for; `poll` reports
    // errors and hang-ups unasked. A time-out gives 0 and a failure -1, so both return false.
    pollfd watched{socket, POLLRDHUP, 0};
    return poll(&watched, 1, milliseconds) > 0;
}

void ResetOnClose(int socket)
{
    // Lingering for zero seconds makes `close` discard unsent data and send a reset.
    const linger atOnce{1, 0};
    setsockopt(socket, SOL_SOCKET, SO_LINGER, &atOnce, sizeof atOnce);
}

Bytes FrameOf(CSerialize& record)
{
    CArchiveBuffer archive(true, RecordArchiveSize);
    if (!record.Serialize(archive))
        return {};
    unsigned int length = 0;
    const UNUM8* const frame = archive.GetSerializationStart(length);
    return Bytes(frame, frame + length);
}

CPushConnection::CPushConnection(UNUM16 port) : m_socket(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
{
    SwitchOn(m_socket.Get(), IPPROTO_TCP, TCP_NODELAY);

    const sockaddr_in address = Loopback(port);
    int result = 0;
    do
        result = connect(m_socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    while (result != 0 && errno == EINTR);

    // A connect that a signal interrupted goes on by itself, so the repeated call may find it
    // finished: `EISCONN` is a success.
    if (result != 0 && errno != EISCONN)
        m_socket.Close();
}

bool CPushConnection::IsOpen() const
{
    const CLock lock(m_mutexSocket);
    return m_socket.IsOpen() && !EndsWithin(m_socket.Get(), 0);
}

bool CPushConnection::Push(CSerialize& record)
{
    const Bytes frame = FrameOf(record);
    return !frame.empty() && Push(frame);
}

bool CPushConnection::Push(const Bytes& bytes)
{
    const CLock lock(m_mutexPush);
    return SendAll(m_socket.Get(), bytes.data(), bytes.size());
}

std::size_t CPushConnection::TryPush(const Bytes& bytes)
{
    const CLock lock(m_mutexPush);
    const ssize_t sent = send(m_socket.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    // A full send buffer and an error both give 0. A smaller count than `bytes.size()` means that
    // a frame was cut there.
    return sent > 0 ? static_cast<std::size_t>(sent) : 0;
}

void CPushConnection::Close()
{
    {
        // Shutting down without the push mutex makes a blocked `send` fail, and its thread then
        // releases that mutex. Waiting for both mutexes first could last as long as the client
        // does not read.
        const CLock lock(m_mutexSocket);
        shutdown(m_socket.Get(), SHUT_RDWR);
    }
    const CLock pushLock(m_mutexPush);
    const CLock socketLock(m_mutexSocket);
    m_socket.Close();
}

void CPushConnection::Reset()
{
    // Unlike `Close`, this waits for a push in progress and does not cut it off.
    const CLock pushLock(m_mutexPush);
    const CLock socketLock(m_mutexSocket);
    ResetOnClose(m_socket.Get());
    m_socket.Close();
}

} // namespace standin
