#pragma once

#include "qorn/Types.h"

#include <list>
#include <string>

#include <netinet/in.h>

/// Appends the dotted address of every router that answers on the way to `host`, and of the host itself. 0 when the
/// trace ended, 1 on failure, with the reason on standard output. Needs a raw socket; one trace at a time.
UNUM32 TraceRoute_fn(const char* host, std::list<std::string>& hops);

/// Counts every address as local: always 1, with `local` unchanged. `CIFMonitor::IsAddressOnSubnet` really looks.
UNUM32 IsAddressOnSubnet(const char* address, std::string& local);

// The steps of a trace.

/// The trace gives up after this many echo requests in a row without an answer.
constexpr int MAX_CONQ_ICMP_TIMEOUT = 2;

/// Milliseconds between the last probe and its answer.
extern int latency;

/// Probes on `socket`, which sends whole IP datagrams and receives ICMP ones. The result is that of `TraceRoute_fn`.
UNUM32 TraceOnSocket(int socket, const sockaddr_in& destination, in_addr_t source, std::list<std::string>& hops);

/// Resolves a dotted address or a name; 0 or -1.
SNUM32 gethostaddr(const char* host, sockaddr_in& address);

/// Waits a second: above 0 when readable, 0 on time-out, -1 on failure.
SNUM32 IsSocketReadible(int socket);

/// Receives one datagram and gives the result of `ProcessPacket`, or -1.
SNUM32 processResponse(int socket, in_addr_t target, std::list<std::string>& hops);
