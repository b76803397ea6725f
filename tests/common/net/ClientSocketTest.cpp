#include "common/net/ClientSocket.h"

#include "common/net/SocketTime.h"
#include "tests/support/BusyHost.h"
#include "tests/support/DeviceRoot.h"
#include "tests/support/RawSocket.h"
#include "tests/support/Resources.h"

#include <gmock/gmock.h>

#include <csignal>
#include <functional>
#include <future>
#include <memory>

#include <pthread.h>

using namespace ClientSocketError;
using namespace std::chrono_literals;

namespace
{
const char* const Request = "#12 #1501 #7";
const char* const Reply = "#12 #1502 #9";

class ClientSocket : public testing::Test
{
protected:
    ClientSocket()
    {
        m_out.Write(UNUM32{1501});
        m_out.Write(UNUM32{7});
    }

    UNUM32 Open(CClientSocket& socket, int type = CIFTypes::TCP_SOCKET)
    {
        return socket.Initialize(nullptr, type, Loopback, Loopback, m_listener.Port(), false);
    }

    /// Takes the next connection and its request, on a thread of its own, and goes on with `script`.
    std::future<void> Serve(std::function<void(CRawSocket&)> script)
    {
        return std::async(std::launch::async, [this, script] {
            CRawSocket peer = m_listener.Accept();
            EXPECT_EQ(peer.Recv(12), WireBytes(Request));
            script(peer);
        });
    }

    UNUM32 Exchange(CClientSocket& socket)
    {
        m_in.Reset(false);
        return socket.SendRecv_ArchiveBuffer(m_out, m_in, 0);
    }

    Bytes Unread()
    {
        Bytes bytes(m_in.GetRemaining());
        m_in.Read(bytes.data(), m_in.GetRemaining());
        return bytes;
    }

    /// Makes the request larger than the kernel's buffers.
    void InflateRequest() { m_out.Pad(0, 24 * 1024 * 1024); }

    CRawSocket m_listener = CRawSocket::Bound();
    CArchiveBuffer m_out{true, CArchiveBuffer::GROW_SIZE};
    CArchiveBuffer m_in{false, CArchiveBuffer::GROW_SIZE};
};
} // namespace

TEST_F(ClientSocket, PersistentSocketKeepsItsConnectionAndRewindsOnlyClearReplies)
{
    StartFileLog();
    const auto peer = Serve([](CRawSocket& raw) {
        raw.Send(Reply);
        EXPECT_EQ(raw.Recv(12), WireBytes(Request));
        raw.Send("#16 #0x85DE #1 #2");
        EXPECT_TRUE(raw.SeesClose());
    });
    CClientSocket socket(true);
    ASSERT_EQ(Open(socket), 0u);
    EXPECT_EQ(Open(socket), InitializeRefused);

    ASSERT_EQ(Exchange(socket), 0u);
    EXPECT_EQ(Unread(), WireBytes("#1502 #9"));
    ASSERT_EQ(Exchange(socket), 0u);
    unsigned int cursor = 0;
    m_in.GetData(cursor);
    EXPECT_EQ(cursor, 12u);
    EXPECT_TRUE(m_in.IsEncrypted());

    EXPECT_EQ(socket.Shutdown(false), 0u);
    EXPECT_EQ(Exchange(socket), NotInitialised);
    EXPECT_THAT(ReadFileLog(), testing::HasSubstr("CliSkt::SendRecv_ArchiveBuffer [127.0.0.1] Send ID = 1501 []"));
}

TEST_F(ClientSocket, EachFaultOfThePeerGivesItsCodeAndTheNextExchangeConnectsAnew)
{
    enum Ending
    {
        Stall,
        Close,
        Reset
    };
    const struct
    {
        const char* answer;
        Ending ending;
        UNUM32 code;
    } cases[] = {
        {"", Stall, WaitTimeout},
        {"0C 00", Stall, WaitTimeout},
        {"#12 #1502", Stall, WaitTimeout},
        {"", Close, ClosedBeforeLength},
        {"#12 #1502", Close, ClosedDuringBody},
        {"", Reset, LengthRecvFailed},
        {"#12 #1502", Reset, BodyRecvFailed},
        {"#3", Stall, BadReplyLength},
        {"#0x10000001", Stall, BadReplyLength},
        {"#0xFFFFFFFF", Stall, BadReplyLength},
        {"#4", Stall, ClosedDuringBody},
        {"#7", Stall, ClosedDuringBody},
        {"#12 #1502 #9 01", Stall, DataInsteadOfClose},
        {Reply, Close, 0},
    };

    CClientSocket socket(false);
    ASSERT_EQ(Open(socket), 0u);
    for (const auto& fault : cases)
    {
        SetSocketSecond(fault.code == WaitTimeout ? 10ms : 1s);
        auto peer = Serve([&](CRawSocket& raw) {
            raw.Send(fault.answer);
            if (fault.ending == Stall)
                EXPECT_TRUE(raw.SeesClose());
            else if (fault.ending == Reset)
                raw.Reset();
        });
        EXPECT_EQ(Exchange(socket), fault.code) << fault.answer << ", ending " << fault.ending;
    }
}

TEST_F(ClientSocket, ReplyTakesMemoryOnlyAsItsBytesArrive)
{
    Bytes record = WireBytes("#1502");
    for (UNUM32 i = 0; i < 300000; ++i)
        record.push_back(static_cast<UNUM8>(i % 251));
    Bytes reply = WireBytes("#" + std::to_string(record.size() + 4));
    reply.insert(reply.end(), record.begin(), record.end());

    CClientSocket socket(false);
    ASSERT_EQ(Open(socket), 0u);
    for (const auto& [answer, code] :
         {std::pair{reply, 0u}, {WireBytes("#0x0FFFFFF0 #1502 AB*1000"), ClosedDuringBody}})
    {
        const auto peer = Serve([bytes = answer](CRawSocket& raw) { raw.Send(bytes); });
        EXPECT_EQ(Exchange(socket), code);
        EXPECT_LT(m_in.GetCapacity(), 2 * record.size());
        if (code == 0)
        {
            EXPECT_EQ(Unread(), record);
        }
    }
}

TEST_F(ClientSocket, PeerThatAnswersButStaysOpenIsAFailureAfterTenSeconds)
{
    SetSocketSecond(20ms);
    CClientSocket socket(false);
    ASSERT_EQ(Open(socket), 0u);
    ASSERT_EQ(socket.Connect(), 0u);
    const CRawSocket peer = m_listener.Accept();
    peer.Send(Reply);

    const CStopwatch watch;
    EXPECT_EQ(Exchange(socket), CloseWaitTimeout);
    EXPECT_GE(watch.Elapsed(), 200ms);
    EXPECT_EQ(Unread(), WireBytes("#1502 #9"));
}

TEST_F(ClientSocket, LateReplyNeverAnswersTheNextRequest)
{
    SetSocketSecond(10ms);
    CClientSocket socket(true);
    ASSERT_EQ(Open(socket), 0u);
    const CRawSocket peer = m_listener.Accept();

    const CStopwatch watch;
    EXPECT_EQ(socket.SendRecv_ArchiveBuffer(m_out, m_in, 15999), WaitTimeout);
    EXPECT_GE(watch.Elapsed(), 150ms);
    peer.Send(Reply);
    EXPECT_EQ(Exchange(socket), NotInitialised);
    EXPECT_TRUE(peer.SeesClose());
}

TEST_F(ClientSocket, RefusalIsToldAtOnceOrAfterTwentyAttempts)
{
    SetSocketSecond(10ms);
    StartFileLog();
    const unsigned short port = 9004;
    const CResourceCheck resources;

    CClientSocket perExchange(false);
    ASSERT_EQ(perExchange.Initialize(nullptr, CIFTypes::TCP_SOCKET, Loopback, Loopback, port, false), 0u);
    EXPECT_EQ(Exchange(perExchange), ConnectionRefused);
    EXPECT_THAT(ReadFileLog(), testing::Not(testing::HasSubstr("Attempts")));

    CClientSocket persistent(true);
    EXPECT_EQ(persistent.Initialize(nullptr, CIFTypes::TCP_SOCKET, Loopback, Loopback, port, false), ConnectionRefused);
    EXPECT_THAT(ReadFileLog(), testing::HasSubstr("Connect MAX Connection Attempts Exceeded"));
    EXPECT_TRUE(resources.NothingLeft());

    // Both can go on once something listens.
    SetSocketSecond(1s);
    m_listener = CRawSocket::Bound(SOCK_STREAM, port);
    const auto peer = Serve([](CRawSocket& raw) { raw.Send(Reply); });
    EXPECT_EQ(Exchange(perExchange), 0u);
    EXPECT_EQ(Open(persistent), 0u);
}

TEST_F(ClientSocket, SendToAPeerThatStallsOrHasGoneFailsWithoutASignal)
{
    SetSocketSecond(10ms);
    InflateRequest();
    CClientSocket socket(true);
    ASSERT_EQ(Open(socket), 0u);
    const CRawSocket stalled = m_listener.Accept();
    EXPECT_EQ(socket.SendOnly_ArchiveBuffer(m_out), SendTimeout);
    EXPECT_EQ(socket.SendOnly_ArchiveBuffer(m_out), NotInitialised) << "half a frame is on this connection";

    SetSocketSecond(1s);
    ASSERT_EQ(Open(socket), 0u);
    m_listener.Accept().Reset();
    const Bytes request = WireBytes(Request);
    EXPECT_TRUE(WaitUntil([&] { return socket.SendOnly_Bytes(request.data(), 12) == Failed; }));
    EXPECT_EQ(socket.SendOnly_Bytes(request.data(), 12), Failed) << "this is the send that would raise SIGPIPE";
}

TEST_F(ClientSocket, AbortEndsABlockedExchangeAndEveryLaterOne)
{
    SetSocketSecond(50ms);
    CClientSocket socket(true);
    ASSERT_EQ(Open(socket), 0u);
    const auto peer = Serve([&](CRawSocket& raw) {
        raw.Send("#12 #1502");
        EXPECT_EQ(socket.Shutdown(true), 0u);
    });
    EXPECT_EQ(socket.SendRecv_ArchiveBuffer(m_out, m_in, 3'600'000), WaitUnknown);
    peer.wait();
    EXPECT_EQ(Open(socket), Aborted);

    CClientSocket connected(true);
    ASSERT_EQ(Open(connected), 0u);
    connected.m_bAbort = true;
    EXPECT_EQ(Exchange(connected), WaitUnknown);
    EXPECT_EQ(m_listener.Accept().Recv(1), Bytes{}) << "an aborted socket sent its request";
}

TEST_F(ClientSocket, SignalsAndHighDescriptorsChangeNothing)
{
    const CBusyHost host;
    InflateRequest();
    unsigned int length = 0;
    const UNUM8* frame = m_out.GetSerializationStart(length);
    const Bytes request(frame, frame + length);
    const auto peer = std::async(std::launch::async, [&, caller = pthread_self()] {
        const CRawSocket raw = m_listener.Accept();
        for (auto next = request.begin(); next != request.end();)
        {
            pthread_kill(caller, SIGUSR1);
            const Bytes part = raw.Recv(std::min<std::size_t>(request.end() - next, 256 * 1024));
            ASSERT_TRUE(!part.empty() && std::equal(part.begin(), part.end(), next));
            next += part.size();
        }
        for (const UNUM8 byte : WireBytes(Reply))
        {
            pthread_kill(caller, SIGUSR1);
            raw.Send(Bytes{byte});
        }
    });

    CClientSocket socket(false);
    ASSERT_EQ(Open(socket), 0u);
    EXPECT_EQ(Exchange(socket), 0u);
    EXPECT_EQ(Unread(), WireBytes("#1502 #9"));
}

TEST_F(ClientSocket, BlockReplyHasALengthThatDoesNotCountItself)
{
    CClientSocket socket(false);
    ASSERT_EQ(Open(socket), 0u);
    Bytes request = WireBytes(Request);

    for (const auto& [answer, code] :
         {std::pair{"#3 'abc'", 0u}, {"#4 'abc'", ClosedDuringBody}, {"#-1", BadReplyLength}})
    {
        const auto peer = Serve([bytes = answer](CRawSocket& raw) { raw.Send(bytes); });
        unsigned char* reply = nullptr;
        unsigned int length = 0;
        EXPECT_EQ(socket.SendRecv_Bytes(request.data(), 12, reply, length), code);
        const std::unique_ptr<unsigned char[]> owner(reply);
        EXPECT_EQ(reply ? std::string(reply, reply + length) : "none", code == 0 ? "abc" : "none");
    }
}

TEST_F(ClientSocket, DatagramCarriesOneWholeFrame)
{
    m_listener = CRawSocket::Bound(SOCK_DGRAM);
    CClientSocket socket(false);
    ASSERT_EQ(Open(socket, CIFTypes::UDP_SOCKET), 0u);
    EXPECT_EQ(socket.Connect(), ConnectOnUdp);

    const Bytes oversized(70000);
    EXPECT_EQ(socket.SendOnly_Bytes(oversized.data(), 70000), SendToFailed);
    EXPECT_EQ(socket.SendOnly_ArchiveBuffer(m_out), 0u);
    EXPECT_EQ(m_listener.Recv(100), WireBytes(Request));
}

TEST_F(ClientSocket, MisuseIsRefused)
{
    CClientSocket socket(false);
    EXPECT_EQ(socket.SendOnly_ArchiveBuffer(m_out), NotInitialised);
    EXPECT_EQ(Open(socket, CIFTypes::RAW_SOCKET), InitializeRefused);
    EXPECT_EQ(socket.Initialize(nullptr, CIFTypes::TCP_SOCKET, Loopback, nullptr, 1, false), InitializeRefused);
    EXPECT_EQ(socket.Initialize(nullptr, CIFTypes::TCP_SOCKET, Loopback, "192.0.2.1", 1, false), BindFailed);
    EXPECT_EQ(Exchange(socket), NotInitialised);

    ASSERT_EQ(Open(socket), 0u);
    EXPECT_EQ(socket.SendOnly_Bytes(nullptr, 4), NothingToSend);
    EXPECT_EQ(socket.WaitForWriteable(0), Failed);
    EXPECT_EQ(socket.WaitForWriteable(500), WaitTimeout);
}
