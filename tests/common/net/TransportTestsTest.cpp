/*
 * Exercises the network throughput test from the receiving side, the sending side and both
 * together. The fixture puts a counter it owns behind the global clock, so the timing tests choose
 * the arrival time of a packet and can predict gaps, total time and throughput exactly enough to
 * compare. Those tests hand records straight to OnDataReceived, while the sender and two-sided
 * tests run over real loopback sockets. In each case the server or client has to be initialized
 * first, and has to be shut down before it can be initialized again.
 */
#include "common/net/TransportTests.h"

#include "common/core/VCITime.h"
#include "common/net/SocketTime.h"
#include "platform/Platform.h"
#include "tests/support/Feed.h"
#include "tests/support/RawSocket.h"
#include "tests/support/Resources.h"

#include <gmock/gmock.h>

using namespace std::chrono_literals;

namespace
{
// The destructor body runs before the members are destroyed, so the clock has let go of
// m_uiCounter before m_tests and the counter itself disappear.
class TransportTests : public testing::Test
{
protected:
    TransportTests() { IVCITime::GetVCITime()->SetTimeStampAddr(&m_uiCounter); }
    ~TransportTests() override { IVCITime::GetVCITime()->SetTimeStampAddr(nullptr); }

    /// The clock runs on from there.
    void SetTime(UNUM32 microseconds) { platform::WriteTimeCounter(&m_uiCounter, microseconds); }

    // The time is set last before the call, because the clock keeps running and filling a large
    // buffer first would shift the arrival time.
    int Receive(const Bytes& record, UNUM32 atMicroseconds)
    {
        CArchiveBuffer in(false, 0);
        CArchiveBuffer out(true, 0);
        FillAsReceived(in, record);
        SetTime(atMicroseconds);
        return m_tests.OnDataReceived(in, out, Loopback, Loopback);
    }

    // Starts with the four-byte record id and pads with zeros to the wanted size. A size below 4
    // cuts the id itself, which gives an unreadable record.
    static Bytes Packet(std::size_t size)
    {
        Bytes record = WireBytes("#" + std::to_string(CSerialize::SID_TEST_PACKET_SEND));
        record.resize(size);
        return record;
    }

    CTransportStats_Recv Stats()
    {
        CTransportStats_Recv stats;
        EXPECT_EQ(m_tests.GetTransportStats(stats), 0);
        return stats;
    }

    unsigned int m_uiCounter = 0;
    CTransportTests m_tests;
};

std::string Id(UNUM32 id)
{
    return "#" + std::to_string(id);
}
} // namespace

TEST(TransportTestRecords, MatchTheirWireBytes)
{
    // In the notation "#n" is a number and "[n]" a length or count. The bucket label has no length
    // in front: '1 mS' and 16 zero bytes fill a fixed field of 20 bytes.
    ExpectWireCases({
        WireCase<CTestTransport_Send>(
            [](auto& record) {
                record.m_payload = {7, 8, 9};
            },
            Id(CSerialize::SID_TEST_PACKET_SEND) + " #1 [3] 07 08 09"),
        WireCase<CTransportStats_Send>([](auto& record) { record.m_uiSessionId = 5; },
                                       Id(CSerialize::SID_TRANSPORT_STATS_SEND) + " #1 #5"),
        WireCase<CTransportStats_Recv>(
            [](auto& record) {
                record.m_iRet = -2;
                record.m_uiMinGap = 3;
                record.m_uiMaxGap = 4;
                record.m_uiThroughput = 5;
                record.m_uiTotalBytes = 6;
                record.m_uiTotalTime = 7;
                record.m_buckets = {{"1 mS", 1000, 8}};
            },
            Id(CSerialize::SID_TRANSPORT_STATS_RECV) + " #-2 #1 #3 #4 #5 #6 #7 [1] '1 mS' 00*16 #1000 #8"),
    });

    CTransportStats_Recv empty;
    // Without buckets there is nothing to write, yet a reply whose second number is 0 can still be
    // read and ends there.
    EXPECT_EQ(Written(empty), Bytes{});
    EXPECT_TRUE(Reads(empty, WireBytes(Id(CSerialize::SID_TRANSPORT_STATS_RECV) + " #0 #0")));
}

TEST_F(TransportTests, CountsPacketsAndTheGapsBetweenThem)
{
    EXPECT_TRUE(Stats().m_buckets.empty());
    ASSERT_EQ(m_tests.InitializeServer(CIFTypes::TCP_SOCKET), 0);
    // Three bytes cannot hold the id, so this fails, while the complete record of another id on
    // the next line is accepted without being counted.
    EXPECT_EQ(Receive(Packet(3), 0), -1);
    EXPECT_EQ(Receive(WireBytes("#1505 #0"), 0), 0);
    EXPECT_EQ(Receive(Packet(1012), 1'000'000), 0);
    // One packet has no gap yet, so the minimum still holds its starting value, the largest 32-bit
    // number.
    EXPECT_EQ(Stats().m_uiMinGap, 0xFFFFFFFF);

    Receive(Packet(1012), 1'750'000);
    Receive(Packet(1012), 11'000'000);
    const CTransportStats_Recv stats = Stats();
    // A packet counts with 16 bytes more than its record: 1012 + 16 = 1028. The arrivals at 1,
    // 1.75 and 11 seconds give gaps of 750,000 and 9,250,000 microseconds and a total time of
    // 10,000 milliseconds.
    EXPECT_EQ(stats.m_uiTotalBytes, 3 * 1028u);
    EXPECT_NEAR(stats.m_uiTotalTime, 10'000, 200);
    EXPECT_NEAR(stats.m_uiMinGap, 750'000, 200'000);
    EXPECT_NEAR(stats.m_uiMaxGap, 9'250'000, 200'000);
    ASSERT_EQ(stats.m_buckets.size(), 11u);
    for (const stTransportBuckets_t& bucket : stats.m_buckets)
    {
        const std::string label = bucket.szLabel;
        // Two gaps were measured, so two buckets hold 1 and the other nine hold 0.
        EXPECT_EQ(bucket.uiCount, label == "1.0 S" || label == "3.0 S" ? 1u : 0u) << label;
    }

    // Reading has closed the old window: 1.5 MB in the second of the new one.
    Receive(Packet(750'000), 20'000'000);
    Receive(Packet(750'000), 21'000'000);
    // Throughput is in bits per second: 2 * 750,000 bytes * 8 = 12,000,000.
    EXPECT_NEAR(Stats().m_uiThroughput, 12e6, 3e6);

    EXPECT_EQ(m_tests.ShutdownServer(), 0);
    ASSERT_EQ(m_tests.InitializeServer(CIFTypes::TCP_SOCKET), 0);
    EXPECT_EQ(Stats().m_uiTotalBytes, 0u);
    EXPECT_EQ(Stats().m_buckets.back().uiCount, 0u);
}

TEST_F(TransportTests, ThroughputStopsAtTheLargestNumber)
{
    ASSERT_EQ(m_tests.InitializeServer(CIFTypes::TCP_SOCKET), 0);
    CArchiveBuffer in(false, 0);
    CArchiveBuffer out(true, 0);
    FillAsReceived(in, Packet(10'000'000));

    // 10 GB in two seconds.
    for (UNUM32 count = 0; count < 1000; ++count)
    {
        in.Reset(false);
        in.AllocateData(10'000'000);
        SetTime(1'000'000 + count * 2000);
        m_tests.OnDataReceived(in, out, Loopback, Loopback);
    }
    // About 40 billion bits per second do not fit in 32 bits, so the result has to stop at the
    // maximum instead of wrapping to a small number.
    EXPECT_EQ(Stats().m_uiThroughput, 0xFFFFFFFF);
}

TEST_F(TransportTests, SenderRepeatsItsPacketAndStaysRunningAfterAFailure)
{
    const CRawSocket listener = CRawSocket::Bound();
    ASSERT_EQ(m_tests.InitializeClient(CIFTypes::TCP_SOCKET, Loopback, Loopback, listener.Port(), 300), 0);
    CRawSocket peer = listener.Accept();

    // Four numbers of four bytes and 300 payload bytes make the 316 that the frame announces as
    // its own length. The payload counts upwards and wraps to 0 after 255.
    Bytes frame = WireBytes("#316 " + Id(CSerialize::SID_TEST_PACKET_SEND) + " #1 #300");
    for (int index = 0; index < 300; ++index)
        frame.push_back(static_cast<UNUM8>(index));
    EXPECT_EQ(peer.Recv(316), frame);
    EXPECT_EQ(peer.Recv(316), frame);

    peer.Reset();
    // A broken connection does not end the client's run, so a new start is refused until
    // ShutdownClient has been called, which still succeeds.
    EXPECT_EQ(m_tests.InitializeClient(CIFTypes::TCP_SOCKET, Loopback, Loopback, listener.Port(), 300), -1);
    EXPECT_EQ(m_tests.ShutdownClient(), 0);
}

TEST_F(TransportTests, BothSidesRunAgainstEachOtherAndStop)
{
    for (const int type : {CIFTypes::TCP_SOCKET, CIFTypes::UDP_SOCKET})
    {
        ASSERT_EQ(m_tests.InitializeServer(type), 0);
        EXPECT_EQ(m_tests.InitializeServer(type), -1);
        // The client asks the server for its port, so the server has to be up first.
        ASSERT_EQ(m_tests.InitializeClient(type, Loopback, Loopback, m_tests.GetServerPort(), 1000), 0);
        EXPECT_TRUE(WaitUntil([&] { return Stats().m_uiTotalBytes > 100'000; }));

        EXPECT_EQ(m_tests.ShutdownClient(), 0);
        // A payload of 1000 bytes makes a record of 1012 and a count of 1028, so a remainder would
        // mean that part of a packet was counted.
        EXPECT_EQ(Stats().m_uiTotalBytes % 1028, 0u);
        EXPECT_EQ(m_tests.ShutdownServer(), 0);
        EXPECT_EQ(m_tests.GetServerPort(), 0);
    }
}

TEST_F(TransportTests, FailedStartsLeaveNothingRunning)
{
    SetSocketSecond(10ms);
    // Taken before the first attempt, so that whatever a failed start leaves behind shows up as a
    // difference at the end.
    const CResourceCheck resources;
    EXPECT_EQ(m_tests.InitializeServer(77), ServerSocketError::InitializeRefused);
    EXPECT_EQ(m_tests.InitializeClient(CIFTypes::TCP_SOCKET, Loopback, Loopback, 9050, 0), -1);
    EXPECT_EQ(m_tests.InitializeClient(CIFTypes::TCP_SOCKET, Loopback, Loopback, 9050, 100), 0x2434);
    // Shutting down reports -1 because neither failed start counts as running.
    EXPECT_EQ(m_tests.ShutdownClient(), -1);
    EXPECT_EQ(m_tests.ShutdownServer(), -1);
    EXPECT_TRUE(resources.NothingLeft());
}
