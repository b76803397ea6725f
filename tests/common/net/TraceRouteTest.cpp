/*
 * Checks the packets of a route trace byte by byte and how a trace reacts to answers. Probes carry
 * their own IP header, so they can travel as the payload of ordinary UDP sockets, with one thread
 * playing the network while the test's thread traces. The port counter outlives a trace, so the
 * layout test must be the first in the process to build UDP probes.
 */
#include "common/net/TraceRoute.h"

#include "common/net/SocketTime.h"
#include "common/net/TraceRoutePackets.h"
#include "tests/support/OwnNetwork.h"
#include "tests/support/RawSocket.h"

#include <gmock/gmock.h>

#include <future>

#include <arpa/inet.h>
#include <sched.h>

using namespace std::chrono_literals;
using testing::ElementsAre;

namespace
{
constexpr int EchoReply = 0;
constexpr int Unreachable = 3;
constexpr int TimeExceeded = 11;

/// An ICMP answer from 127.0.0.`host`.
Bytes Answer(int host, int type)
{
    // An IP header of 20 bytes and an ICMP header of 8. Byte 15 ends the source address, and byte
    // 20 is the ICMP type.
    Bytes bytes = WireBytes("45 00*8 01 00 00 7F 00 00 00 00*12");
    bytes[15] = static_cast<UNUM8>(host);
    bytes[20] = static_cast<UNUM8>(type);
    return bytes;
}

Bytes Probe(int protocol)
{
    traceinfo info{};
    settraceinfo(info, 0x1234, 7, protocol, inet_addr("10.0.0.2"), inet_addr("10.0.0.1"), 64);
    // The 0xEE filling makes a byte that the packing leaves unwritten show up in the comparison.
    Bytes bytes(100, 0xEE);
    bytes.resize(construct_proto_pack(reinterpret_cast<char*>(bytes.data()), info));
    return bytes;
}

struct Trace
{
    UNUM32 result;
    std::list<std::string> hops;
    std::vector<std::string> probes;
};

/// Traces to 127.0.0.1 over plain UDP, with a network that answers the probes in turn; an empty answer is none.
Trace TraceThrough(const std::vector<Bytes>& answers)
{
    const CRawSocket network = CRawSocket::Bound(SOCK_DGRAM);
    const CRawSocket tracer = CRawSocket::Bound(SOCK_DGRAM);
    const sockaddr_in back = MakeSocketAddress(Loopback, tracer.Port());

    Trace trace{};
    auto answering = std::async(std::launch::async, [&] {
        for (const Bytes& answer : answers)
        {
            const Bytes probe = network.Recv(100);
            // Byte 9 is the protocol, byte 8 the time to live. at() throws on a short probe, and
            // get() below passes that on.
            trace.probes.push_back((probe.at(9) == IPPROTO_UDP ? "udp " : "icmp ") + std::to_string(probe.at(8)));
            if (!answer.empty())
                sendto(network.Get(), answer.data(), answer.size(), 0, AsSockaddr(back), sizeof back);
        }
    });
    trace.result = TraceOnSocket(tracer.Get(), MakeSocketAddress(Loopback, network.Port()), 0, trace.hops);
    answering.get();
    return trace;
}
} // namespace

TEST(TraceRoute, ProbesAreLaidOutAsTheNetworkExpects)
{
    EXPECT_EQ(Probe(IPPROTO_UDP), WireBytes("45 00 40 00 12 34 00 00 07 11 00 00 0A 00 00 01 0A 00 00 02 "
                                            "00 00 82 9A 00 2C 06 0B 'Hello there!' 00*24"));
    for (int count = 1; count < 100; ++count)
        Probe(IPPROTO_UDP);
    BeginTrace();
    // The 100 probes so far used ports 33434 to 33533. The next gets 33534 despite BeginTrace(),
    // then the ports start over.
    EXPECT_EQ(Probe(IPPROTO_UDP)[23], 0x9A + 100);
    EXPECT_EQ(Probe(IPPROTO_UDP)[23], 0x9A);

    Bytes echo = Probe(IPPROTO_ICMP);
    EXPECT_EQ(CalculateChecksum(reinterpret_cast<const unsigned short*>(&echo[20]), 48), 0u);
    for (const int varying : {22, 23, 28, 29})
        echo[varying] = 0;
    EXPECT_EQ(echo, WireBytes("45 00 44 00 12 34 00 00 07 01 00 00 0A 00 00 01 0A 00 00 02 "
                              "08 00 00 00 01 00 01 00 #0 'Hello there!' 00*24"));

    // With the low byte first in memory, the three bytes sum to 0x0045 + 0x01 = 0x0046, inverted
    // 0xFFB9. The 0xFF behind them must not count.
    const unsigned short odd[] = {0x0045, 0xFF01};
    EXPECT_EQ(CalculateChecksum(odd, 3), 0xFFB9u);
}

// An unreachable answer from a host other than the destination switches to ICMP at the next time
// to live, while silence repeats the same one with ICMP. A malformed answer, such as 28 bytes
// whose 4F announces a 60-byte header, ends the trace with 0 and no hops.
TEST(TraceRoute, FollowsTheAnswersOfTheNetwork)
{
    const struct
    {
        std::vector<Bytes> answers;
        Trace expected;
    } cases[] = {
        {{Answer(7, Unreachable), Answer(8, Unreachable)}, {1, {}, {"udp 1", "icmp 2"}}},
        // The trace before this one ended on an unreachable destination.
        {{Answer(7, TimeExceeded), Answer(1, Unreachable)}, {0, {"127.0.0.7", "127.0.0.1"}, {"udp 1", "udp 2"}}},
        {{Answer(7, Unreachable), Answer(1, EchoReply)}, {0, {"127.0.0.1"}, {"udp 1", "icmp 2"}}},
        {{WireBytes("4F 00*8 01 00*18")}, {0, {}, {"udp 1"}}},
        {{WireBytes("45 00")}, {0, {}, {"udp 1"}}},
        {{{}, {}, {}}, {1, {}, {"udp 1", "icmp 1", "icmp 2"}}},
    };

    for (const auto& [answers, expected] : cases)
    {
        // The silent case has to run into its timeouts, so they are kept short there.
        SetSocketSecond(answers.front().empty() ? 10ms : TestDeadline);
        const Trace trace = TraceThrough(answers);
        EXPECT_EQ(trace.result, expected.result);
        EXPECT_EQ(trace.hops, expected.hops);
        EXPECT_EQ(trace.probes, expected.probes);
    }
}

TEST(TraceRoute, RoutingLoopEndsAtTheLargestTimeToLive)
{
    SetSocketSecond(TestDeadline);
    const Trace trace = TraceThrough(std::vector<Bytes>(255, Answer(7, TimeExceeded)));
    EXPECT_EQ(trace.result, 1u);
    EXPECT_EQ(trace.hops.size(), 255u);
}

// unshare() must come before sethostname(), or the machine itself would be renamed.
TEST(TraceRoute, LoopbackIsOneHopAway)
{
    // The probes come from the address of the machine's name.
    if (!HasOwnNetwork() || unshare(CLONE_NEWUTS) != 0 || sethostname(Loopback, 9) != 0)
        GTEST_SKIP() << "needs a network and a host name of its own";

    std::list<std::string> hops;
    EXPECT_EQ(TraceRoute_fn("127.0.0.5", hops), 0u);
    EXPECT_THAT(hops, ElementsAre("127.0.0.5"));
}
