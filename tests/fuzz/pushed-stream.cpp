// The bytes that the PDU application pushes, from the event connection on: a stream that arrives over a loopback
// connection of this process at the library's own server socket, in writes whose sizes the input chooses. The socket
// cuts it into frames by their length words, and each frame goes to the command transport and on the way of
// tests/fuzz/PushedPath.h, down to PassThruReadMsgs.
//
// The first byte chooses. Its low six bits pick the channel's protocol, as the first byte does in pushed-events.cpp;
// the next bit ends the connection with a reset in place of a close. Without its top bit the rest is a series of
// writes, each a size byte and that many bytes of the stream (the last may fall short). With it, the stream is 1 to 16
// CAN results of one shape that carry their numbers, the next byte saying how many, and each further byte, plus one,
// is the size of a write, taken in turn until the stream is out.
//
// Beyond the sanitizers it checks that the socket hands on exactly the frames of the stream, whole, in order, none
// lost and none doubled, up to the first that the transport refuses or the first length word out of bounds; that the
// connection ends as the stream says it must; and that every numbered result comes out of PassThruReadMsgs, in order.
//
// One socket, with its thread and its read-ahead, and one transport serve all inputs; each input is a connection of
// its own, and meets a pass-thru path that no frame has reached. Each write waits until the socket's thread is back in
// recv, so that the input alone decides which bytes each recv returns. The event socket of a session ends its thread
// at the first fault; this one accepts the next input, and whatever follows a fault within a connection is kept from
// the transport.
#include "common/net/ServerSocket.h"
#include "common/net/SocketSupport.h"
#include "common/transport/CmdTransport.h"
#include "tests/fuzz/PushedPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

using Frame = std::vector<UNUM8>;

constexpr UNUM32 LengthSize = CArchiveBuffer::SERIALIZATION_SIZE;
constexpr unsigned int NumberedMode = 0x80;
constexpr unsigned int ResetMode = 0x40;
constexpr std::size_t MaxNumberedFrames = 16;
constexpr auto Patience = std::chrono::seconds(10);

/// A CAN result for link 7, from its identifier on: seven bytes of data, the CAN identifier 0x7E8 and then 01 and the
/// frame's number, low byte first, which take the place of `NumberAt`.
constexpr std::array<UNUM8, 65> NumberedResult{
    0xe1, 0x05, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x13, 0x00, 0x00, 0x00, 0x13, 0x00, 0x00, 0xff,
    0xff, 0xff, 0xff, 0x97, 0x1e, 0x8f, 0x7f, 0x01, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xfe,
    0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0xe8, 0x01, 0x02, 0x03};
constexpr std::size_t NumberAt = NumberedResult.size() - 2;
/// What PassThruReadMsgs gives for it: the data, without the number.
constexpr std::array<UNUM8, 5> NumberedMessage{0x00, 0x00, 0x07, 0xe8, 0x01};

/// What the socket should make of a stream: its whole frames, and the fault with which the connection ends.
struct CExpected
{
    std::vector<Frame> frames;
    int end = CServerSocket::iREMOTE_SHUTDOWN;
};

CExpected Expect(const Frame& stream)
{
    CExpected expected;
    for (std::size_t at = 0; stream.size() - at >= LengthSize;)
    {
        const UNUM32 length = ReadWireWord(&stream[at]);
        if (length < LengthSize || length > MaxFrameLength)
        {
            expected.end = CServerSocket::iCONNECTION_LOST;
            break;
        }
        if (stream.size() - at < length)
            break;
        expected.frames.emplace_back(stream.begin() + static_cast<std::ptrdiff_t>(at + LengthSize),
                                     stream.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    }
    return expected;
}

/// The input as a stream, the sizes of the writes that carry it, and how many numbered results it holds, if any.
struct CInput
{
    UNUM32 protocol = CAN;
    Frame stream;
    std::vector<std::size_t> writes;
    std::size_t numbered = 0;
    bool reset = false; ///< the device ends with a reset, not with a close
};

void AppendFrame(Frame& stream, const UNUM8* body, std::size_t size)
{
    const auto length = static_cast<UNUM32>(LengthSize + size);
    for (UNUM32 shift = 0; shift < 32; shift += 8)
        stream.push_back(static_cast<UNUM8>(length >> shift));
    stream.insert(stream.end(), body, body + size);
}

CInput Read(const std::uint8_t* data, std::size_t size)
{
    CInput input;
    input.protocol = Protocols[(data[0] & ~(NumberedMode | ResetMode)) % Protocols.size()];
    input.reset = (data[0] & ResetMode) != 0;
    if ((data[0] & NumberedMode) == 0)
    {
        for (std::size_t at = 1; at < size;)
        {
            const std::size_t count = std::min<std::size_t>(data[at], size - at - 1);
            input.stream.insert(input.stream.end(), data + at + 1, data + at + 1 + count);
            if (count != 0)
                input.writes.push_back(count);
            at += 1 + count;
        }
        return input;
    }

    input.protocol = CAN;
    input.numbered = size > 1 ? data[1] % MaxNumberedFrames + 1 : 1;
    for (std::size_t number = 0; number < input.numbered; ++number)
    {
        std::array<UNUM8, NumberedResult.size()> body = NumberedResult;
        body[NumberAt] = static_cast<UNUM8>(number);
        body[NumberAt + 1] = static_cast<UNUM8>(number >> 8);
        AppendFrame(input.stream, body.data(), body.size());
    }
    for (std::size_t written = 0, at = 2; written < input.stream.size(); at = at + 1 < size ? at + 1 : 2)
    {
        const std::size_t count =
            std::min<std::size_t>(size > 2 ? data[at] + 1U : input.stream.size(), input.stream.size() - written);
        input.writes.push_back(count);
        written += count;
    }
    return input;
}

/// Stands between the socket and the transport, and notes what the socket does. The socket's thread calls it; the
/// fuzzing thread waits on it.
class CWatchedSink : public IServerEvent
{
public:
    explicit CWatchedSink(IServerEvent& transport) : m_transport(transport) {}

    /// Forgets the last connection. Only between connections.
    void Begin()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_frames.clear();
        m_bRefused = m_bRefusalReported = m_bEnded = false;
        m_iEnd = 0;
    }

    /// Called as the socket's thread enters recv.
    void NoteRecv()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            ++m_uiRecvCalls;
        }
        m_changed.notify_all();
    }

    std::uint64_t RecvCalls()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_uiRecvCalls;
    }

    /// Waits until the socket's thread has entered recv once more since `recvCalls`, which it then counts. False once
    /// the connection is over for the transport: ended, or refused.
    bool AwaitReader(std::uint64_t& recvCalls)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        Require(m_changed.wait_for(lock, Patience, [&] { return m_bEnded || m_bRefused || m_uiRecvCalls > recvCalls; }),
                "the socket's thread neither read nor reported");
        recvCalls = m_uiRecvCalls;
        return !m_bEnded && !m_bRefused;
    }

    /// Waits until the socket has ended the connection, and gives what it reported.
    int AwaitEnd()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        Require(m_changed.wait_for(lock, Patience, [&] { return m_bEnded; }), "the connection never ended");
        return m_iEnd;
    }

    /// After `AwaitEnd`.
    const std::vector<Frame>& Frames() const { return m_frames; }
    bool Refused() const { return m_bRefused; }

    int OnDataReceived(CArchiveBuffer& in, CArchiveBuffer& out, const char* remote, const char* local) override
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bRefused)
            return 0;
        unsigned int size = 0;
        const UNUM8* body = in.GetData(size);
        m_frames.emplace_back(body, body + size);
        const int answer = m_transport.OnDataReceived(in, out, remote, local);
        m_bRefused = answer != 0;
        return answer;
    }

    int OnErrorDetected(int error) override
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            // The report of a refusal comes at once, and leaves the connection open.
            if (m_bRefused && !m_bRefusalReported)
            {
                Require(error == CServerSocket::iCONNECTION_LOST, "a refusal reported as a shutdown");
                m_bRefusalReported = true;
                return 0;
            }
            Require(!m_bEnded, "a connection that ended twice");
            m_bEnded = true;
            m_iEnd = error;
        }
        m_changed.notify_all();
        return 0;
    }

    void OnConnect(const char*) override {}

private:
    IServerEvent& m_transport;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::uint64_t m_uiRecvCalls = 0;
    std::vector<Frame> m_frames;
    bool m_bRefused = false;
    bool m_bRefusalReported = false;
    bool m_bEnded = false;
    int m_iEnd = 0;
};

CWatchedSink* g_pWatchedSink = nullptr;

/// The pass-thru path of the last input, kept for the next while no frame of an input has reached it, since only a
/// frame changes it, and while the protocol stays. Its setup costs far more than a connection.
std::optional<CPassThruPath> g_path;
UNUM32 g_uiPathProtocol = 0;

CPassThruPath& TakePath(CSession& session, UNUM32 protocol)
{
    if (g_path && g_uiPathProtocol == protocol)
        return *g_path;
    g_path.reset();
    g_path.emplace(session, protocol);
    g_uiPathProtocol = protocol;
    // Before the statics that the path uses are destroyed, which were made after this one.
    static const int atExit = std::atexit([] { g_path.reset(); });
    (void)atExit;
    return *g_path;
}

/// The device's end of the event connection.
class CDeviceEnd
{
public:
    explicit CDeviceEnd(unsigned short port) : m_iFd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        const sockaddr_in address = MakeSocketAddress("127.0.0.1", port);
        int error = m_iFd < 0 || connect(m_iFd, AsSockaddr(address), sizeof address) == 0 ? 0 : errno;
        // The fuzzer's timer interrupts a connect now and then; the handshake goes on without it.
        if (error == EINTR)
            error = AwaitConnection();
        if (m_iFd < 0 || error != 0)
        {
            std::fprintf(stderr, "fuzz: connect: %s\n", std::strerror(m_iFd < 0 ? errno : error));
            Require(false, "no connection");
        }
        SetSocketOption(m_iFd, IPPROTO_TCP, TCP_NODELAY, 1);
    }

    ~CDeviceEnd() { Reset(); }

    CDeviceEnd(const CDeviceEnd&) = delete;
    CDeviceEnd& operator=(const CDeviceEnd&) = delete;

    /// False when the socket has gone.
    bool Write(const UNUM8* bytes, std::size_t count)
    {
        for (std::size_t done = 0; done < count;)
        {
            const ssize_t sent =
                RepeatInterrupted([&] { return send(m_iFd, bytes + done, count - done, MSG_NOSIGNAL); });
            if (sent < 0)
                return false;
            done += static_cast<std::size_t>(sent);
        }
        return true;
    }

    void EndStream() { shutdown(m_iFd, SHUT_WR); }

    /// Resets the connection, which also leaves no port waiting on either end.
    void Reset()
    {
        if (m_iFd < 0)
            return;
        const linger reset{1, 0};
        setsockopt(m_iFd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        close(m_iFd);
        m_iFd = -1;
    }

private:
    /// The error with which the connection attempt ended, or 0.
    int AwaitConnection() const
    {
        pollfd writable{m_iFd, POLLOUT, 0};
        if (RepeatInterrupted(
                [&] { return poll(&writable, 1, static_cast<int>(Patience / std::chrono::milliseconds(1))); }) != 1)
            return ETIMEDOUT;
        int error = 0;
        socklen_t size = sizeof error;
        return getsockopt(m_iFd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 ? error : errno;
    }

    int m_iFd;
};

/// `reset` tells whether the device's end reset the connection.
void CheckFrames(const CInput& input, const CWatchedSink& sink, bool reset, int end)
{
    const CExpected expected = Expect(input.stream);
    const std::vector<Frame>& frames = sink.Frames();
    Require(frames.size() <= expected.frames.size(), "more frames than the stream holds");
    Require(std::equal(frames.begin(), frames.end(), expected.frames.begin()), "a frame that the stream does not hold");
    if (sink.Refused())
        return;
    Require(frames.size() == expected.frames.size(), "a frame of the stream lost");
    Require(end == (reset ? CServerSocket::iCONNECTION_LOST : expected.end),
            "the connection ended otherwise than its stream says");
}

void CheckNumbered(const CInput& input, const CWatchedSink& sink, const std::vector<PASSTHRU_MSG>& messages)
{
    Require(!sink.Refused(), "a numbered result refused");
    Require(messages.size() == input.numbered, "numbered results lost or doubled on the way");
    for (std::size_t number = 0; number < messages.size(); ++number)
    {
        const PASSTHRU_MSG& message = messages[number];
        Require(message.ProtocolID == CAN && message.DataSize == NumberedMessage.size() + 2 &&
                    std::equal(NumberedMessage.begin(), NumberedMessage.end(), message.Data) &&
                    message.Data[NumberedMessage.size()] == static_cast<UNUM8>(number) &&
                    message.Data[NumberedMessage.size() + 1] == static_cast<UNUM8>(number >> 8),
                "a numbered result out of order or changed");
    }
}

} // namespace

// The socket's thread is the only caller of recv in this process.
extern "C" ssize_t __real_recv(int fd, void* buffer, std::size_t size, int flags);
extern "C" ssize_t __wrap_recv(int fd, void* buffer, std::size_t size, int flags)
{
    if (g_pWatchedSink)
        g_pWatchedSink->NoteRecv();
    return __real_recv(fd, buffer, size, flags);
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A double release or a forgotten item in the fake is a finding.
    GTEST_FLAG_SET(break_on_failure, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CSession session;
    static CCmdTransport transport;
    static CWatchedSink sink(transport);
    static CServerSocket server(&sink, false);
    static const bool initialised = [] {
        transport.Initialize(nullptr, &session);
        g_pWatchedSink = &sink;
        server.SetLocalAddr("127.0.0.1");
        server.ServeOnly("127.0.0.1");
        return server.Initialize(CIFTypes::TCP_SOCKET, 0, true) == 0;
    }();
    Require(initialised, "no server socket");
    if (size < 1)
        return 0;

    const CInput input = Read(data, size);
    CPassThruPath& path = TakePath(session, input.protocol);
    sink.Begin();
    {
        std::uint64_t recvCalls = sink.RecvCalls();
        CDeviceEnd device(server.GetPort());
        std::size_t written = 0;
        bool open = true;
        for (const std::size_t count : input.writes)
        {
            open = sink.AwaitReader(recvCalls) && device.Write(&input.stream[written], count);
            if (!open)
                break;
            written += count;
        }
        // A reset finds every byte read, since it would throw away those that the socket has not yet taken.
        const bool reset = input.reset && open && sink.AwaitReader(recvCalls);
        if (reset)
            device.Reset();
        else
            device.EndStream();
        CheckFrames(input, sink, reset, sink.AwaitEnd());
    }

    const std::vector<PASSTHRU_MSG> messages = path.Deliver();
    if (input.numbered != 0)
        CheckNumbered(input, sink, messages);
    if (!sink.Frames().empty())
        g_path.reset();
    return 0;
}
