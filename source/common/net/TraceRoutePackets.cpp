#include "common/net/TraceRoutePackets.h"

#include "common/net/SocketSupport.h"

#include <cstddef>
#include <cstring>

#include <netinet/ip_icmp.h>
#include <sys/time.h>

int DESTINATION_UNREACHABLE = 0;

namespace
{
constexpr int HeaderSize = sizeof(_IPHeader);
constexpr int FirstUdpPort = 33434;
constexpr int LastUdpPortOffset = 100;

int icmpSequence = 1;
int udpPortOffset = 0;

struct UdpProbe
{
    UNUM16 sourcePort = 0;
    UNUM16 destinationPort = 0;
    UNUM16 length = 0;
    UNUM16 checksum = 0;
    char text[36] = "Hello there!";
};

struct IcmpProbe
{
    UNUM8 type = ICMP_ECHO;
    UNUM8 code = 0;
    UNUM16 checksum = 0;
    UNUM16 id = 0;
    UNUM16 sequence = 0;
    UNUM32 milliseconds = 0;
    char text[36] = "Hello there!";
};

struct PseudoHeader
{
    in_addr_t source;
    in_addr_t destination;
    UNUM8 zero;
    UNUM8 protocol;
    UNUM16 length;
};

UNUM16 Checksum(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const UNUM8*>(data);
    UNUM32 sum = 0;
    for (; size > 1; size -= 2, bytes += 2)
    {
        UNUM16 word = 0;
        std::memcpy(&word, bytes, sizeof word);
        sum += word;
    }
    if (size == 1)
        sum += *bytes;

    sum = (sum >> 16) + (sum & 0xFFFF);
    sum += sum >> 16;
    return static_cast<UNUM16>(~sum);
}

UdpProbe NextUdpProbe(const traceinfo& info)
{
    if (udpPortOffset > LastUdpPortOffset)
        udpPortOffset = 0;

    UdpProbe probe;
    probe.destinationPort = htons(static_cast<UNUM16>(FirstUdpPort + udpPortOffset++));
    probe.length = htons(sizeof probe);
    probe.checksum = static_cast<UNUM16>(
        CalculatePseudoChecksum(reinterpret_cast<const char*>(&probe), sizeof probe, info.destination, info.source));
    return probe;
}

IcmpProbe NextIcmpProbe()
{
    timeval now{};
    gettimeofday(&now, nullptr);

    IcmpProbe probe;
    probe.id = probe.sequence = static_cast<UNUM16>(icmpSequence++);
    probe.milliseconds = static_cast<UNUM32>(now.tv_usec / 1000);
    probe.checksum = Checksum(&probe, sizeof probe);
    return probe;
}

template <typename Probe>
UNUM32 Assemble(char* packet, const traceinfo& info, const Probe& probe)
{
    construct_ip_hdr(packet, info);
    // In host byte order; the kernel writes this field anew.
    const UNUM16 size = HeaderSize + sizeof probe;
    std::memcpy(packet + offsetof(_IPHeader, totalLength), &size, sizeof size);
    std::memcpy(packet + HeaderSize, &probe, sizeof probe);
    return size;
}
} // namespace

void BeginTrace()
{
    DESTINATION_UNREACHABLE = 0;
    icmpSequence = 1;
}

void settraceinfo(traceinfo& info, int id, int ttl, int protocol, in_addr_t destination, in_addr_t source, int length)
{
    info = {id, ttl, protocol, length, source, destination};
}

void construct_ip_hdr(char* packet, traceinfo info)
{
    _IPHeader header{};
    header.versionAndLength = 0x45;
    header.totalLength = htons(static_cast<UNUM16>(info.length));
    header.id = htons(static_cast<UNUM16>(info.id));
    header.ttl = static_cast<UNUM8>(info.ttl);
    header.protocol = static_cast<UNUM8>(info.protocol);
    header.source = info.source;
    header.destination = info.destination;

    std::memset(packet, 0, static_cast<std::size_t>(info.length));
    std::memcpy(packet, &header, sizeof header);
}

UNUM32 construct_proto_pack(char* packet, traceinfo info)
{
    if (info.protocol == IPPROTO_UDP)
        return Assemble(packet, info, NextUdpProbe(info));
    if (info.protocol == IPPROTO_ICMP)
        return Assemble(packet, info, NextIcmpProbe());
    return 0xFFFFFFFF;
}

UNUM32 CalculateChecksum(const unsigned short* data, int size)
{
    return Checksum(data, static_cast<std::size_t>(size));
}

SNUM32 CalculatePseudoChecksum(const char* data, int size, in_addr_t destination, in_addr_t source)
{
    const PseudoHeader header{source, destination, 0, IPPROTO_UDP, htons(static_cast<UNUM16>(size))};
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes.append(data, static_cast<std::size_t>(size));
    return Checksum(bytes.data(), bytes.size());
}

SNUM32 ProcessPacket(const char* packet, int size, in_addr_t target, std::list<std::string>& hops)
{
    if (size < HeaderSize || packet[offsetof(_IPHeader, protocol)] != IPPROTO_ICMP)
        return -1;
    return ProcessIcmpPacket(packet, size, target, hops);
}

SNUM32 ProcessIcmpPacket(const char* packet, int size, in_addr_t target, std::list<std::string>& hops)
{
    if (size < HeaderSize)
        return -1;
    _IPHeader header{};
    std::memcpy(&header, packet, sizeof header);

    const int typeOffset = (header.versionAndLength & 0x0F) * 4;
    if (typeOffset < HeaderSize || typeOffset >= size)
        return -1;
    if (packet[typeOffset] == ICMP_DEST_UNREACH)
        DESTINATION_UNREACHABLE = 1;
    return static_cast<SNUM32>(ProcessIpPacket(&header, target, hops));
}

UNUM32 ProcessIpPacket(const _IPHeader* header, in_addr_t target, std::list<std::string>& hops)
{
    const bool arrived = header->source == target;
    if (arrived || DESTINATION_UNREACHABLE == 0)
        hops.push_back(DottedAddress(header->source));
    return arrived ? 1 : 0;
}
