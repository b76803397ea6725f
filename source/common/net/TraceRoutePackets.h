#pragma once

#include "qorn/Types.h"

#include <list>
#include <string>

#include <netinet/in.h>

// The probes and answers of a trace route. Addresses are in network byte order.

/// The parameters of one probe's IPv4 header.
struct traceinfo
{
    int id;
    int ttl;
    int protocol;
    int length;
    in_addr_t source;
    in_addr_t destination;
};

struct _IPHeader
{
    UNUM8 versionAndLength;
    UNUM8 typeOfService;
    UNUM16 totalLength;
    UNUM16 id;
    UNUM16 fragment;
    UNUM8 ttl;
    UNUM8 protocol;
    UNUM16 checksum;
    in_addr_t source;
    in_addr_t destination;
};

/// 1 once a destination-unreachable answer has arrived.
extern int DESTINATION_UNREACHABLE;

/// Clears `DESTINATION_UNREACHABLE` and numbers the echo requests from 1 again. The UDP ports go on.
void BeginTrace();

void settraceinfo(traceinfo& info, int id, int ttl, int protocol, in_addr_t destination, in_addr_t source, int length);

/// Clears `info.length` bytes of `packet` and writes the header.
void construct_ip_hdr(char* packet, traceinfo info);

/// Builds the next UDP probe (64 bytes) or echo request (68) and gives its size; -1 for any other protocol.
UNUM32 construct_proto_pack(char* packet, traceinfo info);

/// The Internet checksum of `size` bytes, to be stored as it is.
UNUM32 CalculateChecksum(const unsigned short* data, int size);
SNUM32 CalculatePseudoChecksum(const char* data, int size, in_addr_t destination, in_addr_t source);

// These append the sender of an answer to `hops`, unless it is a router that reports an unreachable destination.
// They give 1 when the sender is `target`, 0 when it is not, and -1 for a datagram that is no whole ICMP answer.
SNUM32 ProcessPacket(const char* packet, int size, in_addr_t target, std::list<std::string>& hops);
SNUM32 ProcessIcmpPacket(const char* packet, int size, in_addr_t target, std::list<std::string>& hops);
UNUM32 ProcessIpPacket(const _IPHeader* header, in_addr_t target, std::list<std::string>& hops);
