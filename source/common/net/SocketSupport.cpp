#include "common/net/SocketSupport.h"

#include "common/core/ArchiveBuffer.h"
#include "common/net/SocketTime.h"
#include "common/records/Serialize.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include <arpa/inet.h>
#include <poll.h>

SocketWait WaitForSocket(int socket, short events, unsigned int seconds, const std::atomic<bool>& abort)
{
    using Clock = std::chrono::steady_clock;

    const std::chrono::milliseconds slice = GetSocketSecond();
    std::chrono::milliseconds left = slice * seconds;
    const Clock::time_point deadline = Clock::now() + left;

    while (!abort && left.count() > 0)
    {
        pollfd entry{socket, static_cast<short>(events | POLLPRI), 0};
        const int ready = poll(&entry, 1, static_cast<int>(std::min(left, slice).count()));
        if (abort)
            break;
        if (socket < 0 || (entry.revents & POLLNVAL))
        {
            errno = EBADF;
            return SocketWait::Failed;
        }
        if (ready > 0)
            return (entry.revents & POLLPRI) ? SocketWait::Exceptional : SocketWait::Ready;
        if (ready < 0 && errno != EINTR)
            return SocketWait::Failed;
        left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    }
    return abort ? SocketWait::Aborted : SocketWait::TimedOut;
}

sockaddr_in MakeSocketAddress(const std::string& dotted, UNUM32 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<UNUM16>(port));
    address.sin_addr.s_addr = dotted.empty() ? htonl(INADDR_ANY) : inet_addr(dotted.c_str());
    return address;
}

std::string DottedAddress(in_addr_t address)
{
    char text[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

const char* DescribeErrno(int error)
{
    // The C library uses the buffer only to make up a text for an unknown number.
    char unknown[64];
    const char* text = strerror_r(error, unknown, sizeof unknown);
    return text == unknown ? nullptr : text;
}

UNUM32 NextFramePart(const CArchiveBuffer& in, UNUM32 missing)
{
    unsigned int held = 0;
    in.GetData(held);
    const UNUM32 room = in.GetCapacity() - held;
    return std::min(missing, std::max({room, held, CArchiveBuffer::GROW_SIZE}));
}

void KeepWorkingSize(CArchiveBuffer& archive)
{
    if (archive.GetCapacity() > WorkingFrameSize)
        archive.Reinit();
}

RecordName::RecordName(const unsigned char* record, unsigned int size)
{
    if (size < CArchiveBuffer::ID_SIZE)
        return;
    id = ReadWireWord(record);
    if (const char* name = GetTextID(id))
        text = name;
}
