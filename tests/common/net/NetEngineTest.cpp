#include "common/net/NetEngine.h"
#include "tests/support/Waiting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <arpa/inet.h>
#include <netinet/ip_icmp.h>
#include <poll.h>

namespace
{

const int Loopback = static_cast<int>(htonl(INADDR_LOOPBACK));
const int OtherLoopback = static_cast<int>(htonl(INADDR_LOOPBACK + 1));

class NetEngine : public testing::Test, public ITraceEvent
{
protected:
    void SetUp() override
    {
        if (m_engine.Preopen(100, 1) != 0)
            GTEST_SKIP() << "raw sockets are not allowed here";
        m_engine.Open(Loopback, Loopback, false, this);
    }

    void OnTraceEvent(int event) override { m_iEvent = event; }

    int ProcessNext()
    {
        pollfd readable{static_cast<int>(m_engine.GetWaitFd()), POLLIN, 0};
        EXPECT_EQ(poll(&readable, 1, 20000), 1);
        return readable.revents ? m_engine.ProcessReturn() : -1;
    }

    /// Hands the engine an error message of `size` bytes that quotes a probe.
    int Answer(UNUM8 type, UNUM8 code, UNUM32 sequence, int size = 36, int identifier = getpid())
    {
        UNUM16 message[18] = {htons(type << 8 | code)};
        message[16] = static_cast<UNUM16>(identifier);
        message[17] = static_cast<UNUM16>(sequence);
        message[1] = static_cast<UNUM16>(CNetEngine::Checksum(message, size));
        const sockaddr_in target{AF_INET, 0, {htonl(INADDR_LOOPBACK)}, {}};
        const CFileDescriptor sender(socket(AF_INET, SOCK_RAW, IPPROTO_ICMP));
        EXPECT_EQ(sendto(sender.Get(), message, size, 0, reinterpret_cast<const sockaddr*>(&target), sizeof target),
                  size);
        return ProcessNext();
    }

    std::string Name(int hop)
    {
        char name[256];
        m_engine.GetName(hop, name);
        return name;
    }

    CNetEngine m_engine;
    std::atomic<int> m_iEvent{-1};
};

TEST_F(NetEngine, LoopbackIsReachedAtTheFirstHop)
{
    EXPECT_EQ(m_engine.SendBatch(), 0);
    EXPECT_EQ(ProcessNext(), 0) << "loopback shows the request too";
    EXPECT_EQ(ProcessNext(), 1);

    EXPECT_EQ(m_engine.GetMax(), 1);
    EXPECT_EQ(m_engine.GetAddr(0), 0x7F000001);
    EXPECT_EQ(Name(0), "127.0.0.1");
    EXPECT_EQ(m_engine.SendBatch(), 1);
    EXPECT_EQ(m_engine.CalcDeltatime(1), 500000);
}

TEST_F(NetEngine, PacketSizeIsKeptWithinItsLimits)
{
    for (const auto& [size, sent] : {std::pair{100, 80}, {10, 44}, {5000, 4076}, {65, 45}})
    {
        m_engine.Preopen(size, 1);
        EXPECT_EQ(m_engine.SendQuery(0), sent);
        ProcessNext();
        EXPECT_EQ(ProcessNext(), 1) << "only a request with the right checksum is answered";
    }
}

TEST_F(NetEngine, BatchEndsAfterElevenSilentHops)
{
    for (int hop = 0; hop < 11; ++hop)
        ASSERT_EQ(m_engine.SendBatch(), 0);
    EXPECT_EQ(m_engine.SendBatch(), 1);
}

TEST_F(NetEngine, StatisticsFollowTheAnswers)
{
    // A probe that is only booked counts as sent at time 0.
    const int lost = m_engine.GetNewSequence(2);
    const int second = m_engine.GetNewSequence(2);
    EXPECT_EQ(m_engine.ProcessPing(second, OtherLoopback, {2000, 0}), 0);
    m_engine.ProcessPing(second, OtherLoopback, {0, 1});
    EXPECT_EQ(m_engine.GetPercent(2), 50U);
    EXPECT_EQ(m_engine.GetMax(), 4);

    m_engine.GetNewSequence(2);
    m_engine.ProcessPing(lost, Loopback, {1000, 0});
    EXPECT_EQ(m_engine.GetAvg(2), 1500000000U);
    EXPECT_EQ(m_engine.GetBest(2), 1000000000);
    EXPECT_EQ(m_engine.GetWorst(2), 2000000000);
    const int* history = m_engine.GetSavedPings(2);
    EXPECT_EQ(std::vector<int>(history + 96, history + 100), (std::vector<int>{-2, 1000000000, 2000000000, -1}));

    EXPECT_EQ(m_engine.ProcessPing(m_engine.GetNewSequence(254), Loopback, {}), 1) << "the last hop that is probed";
}

TEST_F(NetEngine, ErrorMessagesAreMatchedOnlyWhenWholeAndOurs)
{
    m_engine.Open(OtherLoopback, Loopback, false, nullptr);
    const UNUM32 sequence = m_engine.GetNewSequence(1);

    Answer(ICMP_TIME_EXCEEDED, 0, sequence, 36, getpid() + 1);
    Answer(ICMP_TIME_EXCEEDED, 0, sequence, 35);
    Answer(ICMP_DEST_UNREACH, 3, sequence, 35);
    Answer(ICMP_DEST_UNREACH, 3, 40000);
    EXPECT_EQ(Name(1), "");

    Answer(ICMP_TIME_EXCEEDED, 0, sequence);
    EXPECT_EQ(Name(1), "127.0.0.1");
    Answer(ICMP_DEST_UNREACH, 3, sequence);
    EXPECT_EQ(Name(1), "Port unreachable");
    EXPECT_EQ(m_engine.GetAddr(1), 0);
    Answer(ICMP_DEST_UNREACH, 20, sequence);
    EXPECT_EQ(Name(1), "ICMP_HOST_UNREACHABLE(20)");
}

TEST_F(NetEngine, WatcherReportsTheRouteOnceItIsComplete)
{
    m_engine.m_uiGatewayPeriodMs = 1;
    std::thread watcher(CNetEngine::GatewayResolverThread, &m_engine);
    m_engine.ProcessPing(m_engine.GetNewSequence(0), Loopback, {});
    watcher.join();
    EXPECT_EQ(m_iEvent, 0);

    m_engine.Open(Loopback, Loopback, false, nullptr);
    m_engine.ProcessPing(m_engine.GetNewSequence(0), Loopback, {});
    CNetEngine::GatewayResolverThread(&m_engine);
}

TEST_F(NetEngine, ThreadsStopInMidSleep)
{
    const CStopwatch stopwatch;
    std::thread watcher(CNetEngine::GatewayResolverThread, &m_engine);
    std::thread resolver(CNetEngine::DnsResolverThread, &m_engine);
    m_engine.StopThreads();
    watcher.join();
    resolver.join();
    EXPECT_LT(stopwatch.Elapsed(), std::chrono::seconds(10));
    EXPECT_EQ(m_iEvent, -1);
}

} // namespace
