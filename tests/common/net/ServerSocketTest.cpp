/*
 * Runs real server sockets on loopback against raw peer sockets and checks what the sink hears and
 * what the peer gets back. The fixture is itself the sink: the socket's thread calls it, it stores
 * the record, then notes the call by name, and the test takes those names with Calls(). Waiting
 * for a name is what makes the matching record ready to read without the mutex. Hooks, limits and
 * answers are set before Start(), and TearDown() ends the thread.
 */
#include "common/net/ServerSocket.h"

#include "common/net/ClientSocket.h"
#include "common/net/SocketSupport.h"
#include "common/net/SocketTime.h"
#include "tests/support/Collector.h"
#include "tests/support/OwnNetwork.h"
#include "tests/support/Project.h"
#include "tests/support/RawSocket.h"
#include "tests/support/Resources.h"

#include <gmock/gmock.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <mutex>
#include <stdexcept>

#include <unistd.h>

using namespace ServerSocketError;
using namespace std::chrono_literals;
using testing::ElementsAre;

namespace
{
// The first field of statm is the total virtual size in pages. It grows once memory is reserved,
// touched or not.
std::size_t VirtualBytes()
{
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// What the sink does with a record, by its identifier. It echoes every other.
constexpr UNUM32 Refused = 1;
constexpr UNUM32 Throws = 2;
// Its reply grows by 24 MiB, so sending it to a peer that does not read keeps the thread waiting.
constexpr UNUM32 AnsweredHugely = 3;

class ServerSocket : public testing::Test, public IServerEvent
{
protected:
    // Stores the record before noting the call, so a test that has taken "data" finds it there.
    // The note also comes before the throw, so a throwing sink still shows up as "data".
    int OnDataReceived(CArchiveBuffer& in, CArchiveBuffer& out, const char* remote, const char* local) override
    {
        unsigned int size = 0;
        const UNUM8* record = in.GetData(size);
        {
            const std::lock_guard lock(m_mutex);
            m_records.emplace_back(record, record + size);
            m_strEnds = std::string(remote) + " to " + local;
            m_capacities.emplace_back(in.GetCapacity(), out.GetCapacity());
        }
        Note("data");

        const UNUM32 id = in.GetObjectId();
        if (id == Throws)
            throw std::runtime_error("sink");
        // Written for a refused record too, so that a missing answer shows the refusal at work.
        out.Write(record, size);
        if (id == AnsweredHugely)
            out.Pad(0, 24 * 1024 * 1024);
        return id == Refused ? -1 : 0;
    }

    // Runs the hook before noting the call, so its result is ready once the test has taken the
    // report. A nonzero answer ends the socket's thread.
    int OnErrorDetected(int error) override
    {
        if (m_atReport)
            m_atReport();
        Note(error == CServerSocket::iREMOTE_SHUTDOWN ? "closed" : "lost");
        return m_iAnswer;
    }

    void OnConnect(const char*) override { Note("connect"); }

    void Note(const char* call) { m_calls.Add(call); }

    /// Waits for `count` calls of the sink and takes all there are.
    std::vector<std::string> Calls(std::size_t count) { return m_calls.Take(count); }

    void Start(bool persistent, int type = CIFTypes::TCP_SOCKET)
    {
        ASSERT_EQ(m_server.Initialize(type, 0, persistent), 0);
    }

    CRawSocket Connect(const char* from = Loopback)
    {
        return CRawSocket::Connected(m_server.GetPort(), SOCK_STREAM, from);
    }

    CCollector<std::string> m_calls;
    std::mutex m_mutex; ///< guards the records and their ends
    std::vector<Bytes> m_records;
    std::string m_strEnds;
    std::vector<std::pair<UNUM32, UNUM32>> m_capacities; ///< of the two archives as each record came
    std::function<void()> m_atReport;                    ///< set before the socket starts
    std::atomic<int> m_iAnswer{0};
    // Declared last and so destroyed first, while the members its callbacks use still exist.
    CServerSocket m_server{this};

    // Has to return 0 also for a socket that never started or is already shut down, as some tests
    // leave it.
    void TearDown() override { EXPECT_EQ(m_server.Shutdown(), 0); }
};
} // namespace

// Expecting 9006 relies on no earlier test in the process having moved the static port counter on.
// After 9099 the search wraps to 9006, finds it held by m_server and takes 9007.
TEST_F(ServerSocket, DynamicPortsRunInTurnSkipBusyOnesAndWrap)
{
    Start(true);
    EXPECT_EQ(m_server.GetPort(), 9006);
    EXPECT_EQ(m_server.Initialize(CIFTypes::TCP_SOCKET, 0, true), InitializeRefused);

    CServerSocket::m_usNextPortNumber = 9099;
    CServerSocket last(this);
    CServerSocket wrapped(this);
    ASSERT_EQ(last.Initialize(CIFTypes::TCP_SOCKET, 0, true), 0);
    ASSERT_EQ(wrapped.Initialize(CIFTypes::TCP_SOCKET, 0, true), 0);
    EXPECT_EQ(last.GetPort(), 9099);
    EXPECT_EQ(wrapped.GetPort(), 9007);

    const CResourceCheck resources;
    CServerSocket fixed(this);
    EXPECT_EQ(fixed.Initialize(CIFTypes::TCP_SOCKET, 9006, true), BindFailed);
    EXPECT_EQ(fixed.Initialize(5, 0, true), InitializeRefused);
    EXPECT_TRUE(resources.NothingLeft());
}

TEST_F(ServerSocket, ADynamicPortIsTakenAgainWhileTheConnectionOfItsLastSocketLingers)
{
    // A socket that ends its connection first leaves it lingering on its port for a minute.
    const unsigned short next = CServerSocket::m_usNextPortNumber;
    CServerSocket::m_usNextPortNumber = 9050;
    CServerSocket ended(this);
    ASSERT_EQ(ended.Initialize(CIFTypes::TCP_SOCKET, 0, true), 0);
    CRawSocket peer = CRawSocket::Connected(ended.GetPort());
    EXPECT_THAT(Calls(1), ElementsAre("connect"));
    EXPECT_EQ(ended.Shutdown(), 0);
    EXPECT_TRUE(peer.SeesClose());
    peer.Close();

    // Points the counter at the same port again. If the lingering connection made it look busy,
    // the socket would move on to 9051.
    CServerSocket::m_usNextPortNumber = 9050;
    CServerSocket again(this);
    ASSERT_EQ(again.Initialize(CIFTypes::TCP_SOCKET, 0, true), 0);
    EXPECT_EQ(again.GetPort(), 9050);
    EXPECT_EQ(again.Shutdown(), 0);
    CServerSocket::m_usNextPortNumber = next;
}

// A length word counts its own 4 bytes: record 0 is two words and 1 byte of padding, 9 bytes, so
// its frame announces 13. Five records carry 100000 bytes of padding, the others 1 to 37.
TEST_F(ServerSocket, FramesArriveWholeAndInOrderHoweverTheStreamIsCut)
{
    std::vector<Bytes> records;
    Bytes stream;
    for (int i = 0; i < 500; ++i)
    {
        const int padding = i % 100 == 50 ? 100000 : i % 37 + 1;
        records.push_back(WireBytes("#1505 #" + std::to_string(i) + " AB*" + std::to_string(padding)));
        for (const Bytes& part : {WireBytes("#" + std::to_string(records.back().size() + 4)), records.back()})
            stream.insert(stream.end(), part.begin(), part.end());
    }

    CServerSocket silent(this, false);
    ASSERT_EQ(silent.Initialize(CIFTypes::TCP_SOCKET, 0, true), 0);
    const CRawSocket peer = CRawSocket::Connected(silent.GetPort(), SOCK_STREAM, "127.0.0.2");
    // The pieces are 1, 7, 49, 343, 2401, 1810 bytes and so on, cutting across frame borders. As
    // 4999 is prime, the remainder never becomes 0, which would stall the loop.
    for (std::size_t done = 0, piece = 1; done < stream.size(); done += piece, piece = piece * 7 % 4999)
        peer.Send(Bytes(&stream[done], stream.data() + std::min(done + piece, stream.size())));
    // Ends just the sending side, so the peer can still read and would notice an answer.
    shutdown(peer.Get(), SHUT_WR);

    EXPECT_EQ(peer.Recv(1), Bytes{}) << "a socket without the reply flag answered";
    EXPECT_EQ(Calls(502).back(), "closed");
    EXPECT_TRUE(m_records == records);
    EXPECT_EQ(m_strEnds, "127.0.0.2 to 127.0.0.1");
}

TEST_F(ServerSocket, FrameTakesMemoryOnlyAsItsBytesArriveAndGivesItBackOnceHandled)
{
    std::size_t virtualAtReport = 0;
    m_atReport = [&] { virtualAtReport = VirtualBytes(); };
    Start(true);
    CRawSocket peer = Connect();
    peer.Send("#12 #1505 #1");
    ASSERT_EQ(peer.Recv(12), WireBytes("#12 #1505 #1"));

    const Bytes large = WireBytes("#1505 #2 AB*2000000");
    peer.Send(WireBytes("#" + std::to_string(large.size() + 4)));
    peer.Send(large);
    EXPECT_EQ(peer.Recv(large.size() + 4).size(), large.size() + 4);
    peer.Send("#12 #1505 #3");
    EXPECT_EQ(peer.Recv(12), WireBytes("#12 #1505 #3"));
    ASSERT_THAT(Calls(4), ElementsAre("connect", "data", "data", "data"));
    // Index 2 is the small record after the one of 2000008 bytes; both archives must have shrunk
    // again by then.
    EXPECT_LE(m_capacities.at(2).first, WorkingFrameSize);
    EXPECT_LE(m_capacities.at(2).second, WorkingFrameSize);

    // The thread has made all its first allocations by now.
    const std::size_t before = VirtualBytes();
    // Announces 268435440 bytes, nearly 256 MiB, but sends 1004 after the length word. Reserving
    // the announced length would break the 128 MiB bound below.
    peer.Send("#0x0FFFFFF0 #1505 AB*1000");
    peer.Close();
    EXPECT_THAT(Calls(1), ElementsAre("closed"));
    EXPECT_LT(virtualAtReport, before + 128 * MiB) << "the announced length was allocated ahead of its bytes";
}

// The limit counts the length word: the frame of 16 bytes passes, the one of 17 never reaches the
// sink.
TEST_F(ServerSocket, FrameAboveItsLimitIsABrokenConnection)
{
    CServerSocket limited(this, false);
    limited.LimitFrames(16);
    ASSERT_EQ(limited.Initialize(CIFTypes::TCP_SOCKET, 0, true), 0);
    const CRawSocket peer = CRawSocket::Connected(limited.GetPort());
    peer.Send("#16 #1505 #1 #2   #17 #1505 #1 #2 00");
    EXPECT_TRUE(peer.SeesClose());
    EXPECT_THAT(Calls(3), ElementsAre("connect", "data", "lost"));
    EXPECT_THAT(m_records, ElementsAre(WireBytes("#1505 #1 #2")));
}

// The first 12 bytes back belong to the last request, so the three before it got no answer. A
// refusal is reported as "lost", an exception is not reported, and the connection goes on after
// either. The third reply is a bare identifier, which is not sent.
TEST_F(ServerSocket, OnlyAnAcceptedRequestWithAReplyBeyondItsIdentifierIsAnswered)
{
    Start(true);
    const CRawSocket peer = Connect();
    peer.Send("#12 #1 #0   #12 #2 #0   #8 #77   #12 #78 #5");
    EXPECT_EQ(peer.Recv(12), WireBytes("#12 #78 #5"));
    EXPECT_THAT(Calls(6), ElementsAre("connect", "data", "lost", "data", "data", "data"));
}

// An end of stream is "closed" even inside a frame, a reset is "lost". Of the bad lengths, 2 is
// less than the length word itself and 0x10000001 is just above 256 MiB. After -1 the complete
// frame behind it must not be served.
TEST_F(ServerSocket, EachBrokenConnectionIsReportedOnceAndClosed)
{
    const struct
    {
        const char* bytes;
        void (CRawSocket::*ending)();
        const char* report;
    } cases[] = {
        {"", &CRawSocket::Close, "closed"},
        {"#12 #77", &CRawSocket::Close, "closed"},
        {"", &CRawSocket::Reset, "lost"},
        {"#12 #77", &CRawSocket::Reset, "lost"},
        {"#2", nullptr, "lost"},
        {"#0x10000001", nullptr, "lost"},
        {"#-1 #12 #77 #0", nullptr, "lost"},
    };

    Start(true);
    const CResourceCheck resources;
    for (const auto& broken : cases)
    {
        SCOPED_TRACE(broken.bytes);
        CRawSocket peer = Connect();
        EXPECT_THAT(Calls(1), ElementsAre("connect"));
        peer.Send(broken.bytes);
        if (broken.ending)
            (peer.*broken.ending)();
        else
            EXPECT_TRUE(peer.SeesClose());
        EXPECT_THAT(Calls(1), ElementsAre(broken.report));
    }
    EXPECT_TRUE(resources.NothingLeft());
    m_server.Shutdown();
    EXPECT_THAT(Calls(0), ElementsAre());
}

TEST_F(ServerSocket, SinkCanEndTheThread)
{
    m_iAnswer = 1;
    Start(true);
    Connect().Close();
    EXPECT_THAT(Calls(2), ElementsAre("connect", "closed"));

    // Connecting still works because the kernel completes it for a listening socket, but no thread
    // is left to accept it.
    const CRawSocket unserved = Connect();
    unserved.Send("#12 #77 #0");
    m_server.Shutdown();
    EXPECT_THAT(Calls(0), ElementsAre());
}

TEST_F(ServerSocket, AnAcceptThatKeepsFailingDoesNotSpin)
{
    // The temporary socket closes at the end of this statement and frees its number, so nothing
    // may open or close a descriptor before Start().
    const int listener = CRawSocket::Bound().Get(); // The lowest free descriptor, which the server takes next.
    Start(true);

    const CStopwatch watch;
    // Makes accept fail at once from here on. Four reports in no less than 200 ms show a pause
    // between the attempts.
    ASSERT_EQ(shutdown(listener, SHUT_RDWR), 0);
    EXPECT_THAT(Calls(4), testing::Each("lost"));
    EXPECT_GE(watch.Elapsed(), 200ms);
}

TEST_F(ServerSocket, OneRequestPerConnectionUnlessPersistent)
{
    Start(false);
    CRawSocket polite = Connect();
    const CRawSocket chatty = Connect();
    // The first request is answered, so 12 of the 24 bytes asked for below arrive, and the second
    // is reported as "lost". The polite peer's close after its reply is not reported.
    chatty.Send("#12 #77 #2   #12 #77 #3");
    polite.Send("#12 #77 #1");
    EXPECT_EQ(polite.Recv(12), WireBytes("#12 #77 #1"));
    EXPECT_THAT(Calls(2), ElementsAre("connect", "data")) << "the second peer must wait for the first";
    polite.Close();
    EXPECT_EQ(chatty.Recv(24), WireBytes("#12 #77 #2"));
    EXPECT_THAT(Calls(3), ElementsAre("connect", "data", "lost"));

    // Shortens the socket's second, so the 150 ms below stand for 30 of them, spent waiting for
    // the peer to close.
    SetSocketSecond(5ms);
    const CRawSocket lingering = Connect();
    const CStopwatch watch;
    lingering.Send("#12 #77 #4");
    EXPECT_TRUE(lingering.SeesClose());
    EXPECT_GE(watch.Elapsed(), 150ms);
    EXPECT_THAT(Calls(3), ElementsAre("connect", "data", "lost"));
}

// The cases catch the thread before a frame, inside one, after the reply while it waits for the
// peer to close, and while sending a huge reply. An incomplete frame gives no "data", so its count
// stays at 1.
TEST_F(ServerSocket, ShutdownIsPromptAndSilentWhereverTheThreadWaits)
{
    const struct
    {
        const char* bytes;
        std::size_t calls;
    } cases[] = {{"", 1}, {"#12 #77", 1}, {"#12 #77 #0", 2}, {"#12 #3 #0", 2}};

    for (const auto& waiting : cases)
    {
        SCOPED_TRACE(waiting.bytes);
        Start(false);
        const CRawSocket peer = Connect();
        peer.Send(waiting.bytes);
        EXPECT_EQ(Calls(waiting.calls).size(), waiting.calls);

        const CStopwatch watch;
        EXPECT_EQ(m_server.Shutdown(), 0);
        EXPECT_LT(watch.Elapsed(), 10s);
        EXPECT_THAT(Calls(0), ElementsAre());
        EXPECT_TRUE(peer.SeesClose());
    }
}

// Nothing waits between connecting and Shutdown(), so the sink may hear of a peer or not. Each()
// accepts an empty list too, but a "closed" or "lost" fails.
TEST_F(ServerSocket, ShutdownRacingWithAPeerLeavesNothingBehind)
{
    const CResourceCheck resources;
    for (int round = 0; round < 200; ++round)
    {
        ASSERT_EQ(m_server.Initialize(CIFTypes::TCP_SOCKET, 9000, true), 0);
        const CRawSocket peer = Connect();
        if (round % 2)
            peer.Send("#12 #77 #0");
        ASSERT_EQ(m_server.Shutdown(), 0);
    }
    EXPECT_THAT(Calls(0), testing::Each(testing::AnyOf("connect", "data")));
    EXPECT_TRUE(resources.NothingLeft());
}

TEST_F(ServerSocket, OnlyTheNamedPeerAndLoopbackAreServed)
{
    if (!HasOwnNetwork())
        GTEST_SKIP() << "needs a network namespace";
    ASSERT_TRUE(RunIp("address add 192.0.2.1/32 dev lo"));
    ASSERT_TRUE(RunIp("address add 192.0.2.2/32 dev lo"));
    m_server.ServeOnly("192.0.2.1");
    Start(true);

    // The connection itself succeeds; the server then closes it without telling the sink.
    const CRawSocket stranger = Connect("192.0.2.2");
    stranger.Send("#12 #77 #0");
    EXPECT_TRUE(stranger.SeesClose());
    EXPECT_THAT(Calls(0), ElementsAre());

    for (const char* from : {"192.0.2.1", "127.0.0.9"})
    {
        Connect(from).Close();
        EXPECT_THAT(Calls(2), ElementsAre("connect", "closed")) << from;
    }
}

// The length word is dropped and need not match, as 999 shows. Datagrams shorter than that word
// give an empty record. The throwing record does not stop the socket but the refused one does, so
// the last datagram is not recorded.
TEST_F(ServerSocket, DatagramsReachTheSinkWithoutTheirLengthWordUntilOneIsRefused)
{
    Start(true, CIFTypes::UDP_SOCKET);
    const CRawSocket peer = CRawSocket::Connected(m_server.GetPort(), SOCK_DGRAM);
    for (const char* datagram : {"#999 #77 #5", "01 02", "", "#8 #2", "#8 #1", "#8 #78"})
        peer.Send(datagram);

    EXPECT_THAT(Calls(6), ElementsAre("data", "data", "data", "data", "data", "lost"));
    // Ends the thread first, so no record can be added while they are compared.
    EXPECT_EQ(m_server.Shutdown(), 0);
    EXPECT_THAT(m_records, ElementsAre(WireBytes("#77 #5"), Bytes{}, Bytes{}, WireBytes("#2"), WireBytes("#1")));
}

TEST_F(ServerSocket, MulticastFromAClientSocketArrives)
{
    if (IsEmulated)
        GTEST_SKIP() << "the emulator does not know IP_MULTICAST_IF";
    m_server.SetLocalAddr(Loopback);
    Start(true, CIFTypes::MULTICAST_SOCKET);
    CClientSocket client(false);
    ASSERT_EQ(client.Initialize(nullptr, CIFTypes::MULTICAST_SOCKET, Loopback, Loopback, m_server.GetPort(), false),
              0u);
    EXPECT_EQ(client.SendOnly_Bytes(WireBytes("#8 #77").data(), 8), 0u);

    EXPECT_THAT(Calls(1), ElementsAre("data"));
    EXPECT_EQ(m_server.Shutdown(), 0);
    EXPECT_THAT(Calls(0), ElementsAre());
}
