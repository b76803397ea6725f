#include "common/net/TraceRoute.h"

#include "common/net/SocketSupport.h"
#include "common/net/TraceRoutePackets.h"
#include "platform/FileDescriptor.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include <netdb.h>
#include <poll.h>
#include <unistd.h>

int latency = 0;

namespace
{
constexpr UNUM32 Ended = 0;
constexpr UNUM32 Failed = 1;
constexpr int MaxTtl = 255;
constexpr int MaxDatagramSize = 1500;
constexpr int MaxProbeSize = 100;
constexpr std::size_t MaxHostNameLength = 70;

UNUM32 Fail(const char* text)
{
    std::fputs(text, stdout);
    return Failed;
}

bool SendProbe(int socket, const sockaddr_in& destination, in_addr_t source, int protocol, int ttl)
{
    traceinfo info{};
    settraceinfo(info, getpid() + ttl - 1, ttl, protocol, destination.sin_addr.s_addr, source, MaxProbeSize);
    char packet[MaxProbeSize];
    const UNUM32 size = construct_proto_pack(packet, info);
    return RepeatInterrupted(
               [&] { return sendto(socket, packet, size, 0, AsSockaddr(destination), sizeof destination); }) >= 0;
}
} // namespace

UNUM32 TraceRoute_fn(const char* host, std::list<std::string>& hops)
{
    const CFileDescriptor raw(socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP));
    if (!raw.IsOpen())
        return Fail("\nCouldn't create socket");
    if (!SetSocketOption(raw.Get(), IPPROTO_IP, IP_HDRINCL, 1))
        return Fail("\nCouldn't set IP_HDRINCL");

    sockaddr_in destination{};
    if (gethostaddr(host, destination) != 0)
    {
        std::printf("\n Couldn't resolve host %s \n", host);
        return Failed;
    }

    char ownName[MaxHostNameLength + 1] = "";
    sockaddr_in source{};
    if (gethostname(ownName, MaxHostNameLength) != 0)
        return Fail("\nCannot retrieve hostname");
    if (gethostaddr(ownName, source) != 0)
        return Failed;
    return TraceOnSocket(raw.Get(), destination, source.sin_addr.s_addr, hops);
}

UNUM32 TraceOnSocket(int socket, const sockaddr_in& destination, in_addr_t source, std::list<std::string>& hops)
{
    using Clock = std::chrono::steady_clock;

    BeginTrace();
    int protocol = IPPROTO_UDP;
    int timeouts = 0;
    for (int ttl = 1; ttl <= MaxTtl;)
    {
        const Clock::time_point sent = Clock::now();
        if (!SendProbe(socket, destination, source, protocol, ttl))
            return Fail("\n Sending packet failed. Check permissions on this system\n Admin rights are required on XP");

        if (IsSocketReadible(socket) <= 0)
        {
            if (protocol == IPPROTO_UDP)
            {
                protocol = IPPROTO_ICMP;
                continue;
            }
            if (++timeouts == MAX_CONQ_ICMP_TIMEOUT)
            {
                std::printf("\n Request has timed out even after %d hops, so not proceeding further\n", timeouts);
                return Failed;
            }
            std::fputs("\n Request timed out", stdout);
            ++ttl;
            continue;
        }

        latency = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent).count());
        const SNUM32 answer = processResponse(socket, destination.sin_addr.s_addr, hops);
        if (DESTINATION_UNREACHABLE != 0)
        {
            if (protocol == IPPROTO_ICMP)
                return Fail("\n Destination unreachable, so cannot proceed further");
            protocol = IPPROTO_ICMP;
            DESTINATION_UNREACHABLE = 0;
        }
        if (answer != 0)
            return Ended;
        timeouts = 0;
        ++ttl;
    }
    return Failed;
}

UNUM32 IsAddressOnSubnet(const char*, std::string&)
{
    return 1;
}

SNUM32 gethostaddr(const char* host, sockaddr_in& address)
{
    address = {};
    addrinfo wanted{};
    wanted.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &wanted, &found) != 0)
    {
        std::printf("Failed to resolve %s\n", host);
        return -1;
    }
    std::memcpy(&address, found->ai_addr, sizeof address);
    freeaddrinfo(found);
    return 0;
}

SNUM32 IsSocketReadible(int socket)
{
    const std::atomic<bool> neverAborted{false};
    const SocketWait outcome = WaitForSocket(socket, POLLIN, 1, neverAborted);
    if (outcome == SocketWait::Failed)
        return -1;
    return outcome == SocketWait::TimedOut ? 0 : 1;
}

SNUM32 processResponse(int socket, in_addr_t target, std::list<std::string>& hops)
{
    char packet[MaxDatagramSize];
    const ssize_t received = recv(socket, packet, sizeof packet, MSG_DONTWAIT);
    if (received <= 0)
    {
        std::fputs("recvfrom() failed.", stdout);
        return -1;
    }
    return ProcessPacket(packet, static_cast<int>(received), target, hops);
}
