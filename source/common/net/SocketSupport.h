#pragma once

#include "qorn/Types.h"

#include <atomic>
#include <cerrno>
#include <string>

#include <netinet/in.h>
#include <sys/socket.h>

class CArchiveBuffer;

// What the sockets of this folder have in common.

/// Far above the largest record. A buffer grows only with the bytes that arrive, whatever a length word announces.
constexpr UNUM32 MaxFrameLength = 256 * 1024 * 1024;
/// What a socket's own buffer keeps between frames; a larger frame's memory goes back when it has been handled.
constexpr UNUM32 WorkingFrameSize = 64 * 1024;
constexpr int SocketBufferSize = 1024 * 1024;
constexpr const char* MulticastGroup = "225.1.1.1";

/// How a wait on a socket ended.
enum class SocketWait
{
    Ready, ///< The transfer will not block; it may still fail.
    Exceptional,
    TimedOut,
    Aborted,
    Failed
};

/// Waits up to `seconds` (see `GetSocketSecond`) for the `poll` events, looking at `abort` at least once a second.
SocketWait WaitForSocket(int socket, short events, unsigned int seconds, const std::atomic<bool>& abort);

/// Repeats a system call that a signal has interrupted.
template <typename Call>
auto RepeatInterrupted(Call call)
{
    auto result = call();
    while (result == -1 && errno == EINTR)
        result = call();
    return result;
}

template <typename Value>
bool SetSocketOption(int socket, int level, int option, const Value& value)
{
    return setsockopt(socket, level, option, &value, sizeof value) == 0;
}

/// An empty text is any address.
sockaddr_in MakeSocketAddress(const std::string& dotted, UNUM32 port);
std::string DottedAddress(in_addr_t address);

inline const sockaddr* AsSockaddr(const sockaddr_in& address)
{
    return reinterpret_cast<const sockaddr*>(&address);
}

inline sockaddr* AsSockaddr(sockaddr_in& address)
{
    return reinterpret_cast<sockaddr*>(&address);
}

/// Null for a number that the system does not know.
const char* DescribeErrno(int error);

/// The little-endian word at `bytes`.
inline UNUM32 ReadWireWord(const void* bytes)
{
    const auto* byte = static_cast<const unsigned char*>(bytes);
    return UNUM32{byte[0]} | UNUM32{byte[1]} << 8 | UNUM32{byte[2]} << 16 | UNUM32{byte[3]} << 24;
}

/// How many of the `missing` bytes of a frame to place in `in` next: the room that is left, or as many as it holds
/// already. So the buffer grows with the bytes that have arrived, at most doubling at a time.
UNUM32 NextFramePart(const CArchiveBuffer& in, UNUM32 missing);

/// Gives back what a large frame made `archive` take, keeping the mode.
void KeepWorkingSize(CArchiveBuffer& archive);

/// A record's identifier, without the cipher bit, and its name, for log lines.
struct RecordName
{
    RecordName(const unsigned char* record, unsigned int size);

    UNUM32 id = 0;
    const char* text = "";
};
