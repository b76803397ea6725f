#pragma once

#include "common/core/ArchiveBuffer.h"
#include "common/records/IFTypes.h"
#include "platform/FileDescriptor.h"
#include "qorn/Types.h"

#include <boost/thread/recursive_mutex.hpp>

#include <atomic>
#include <optional>
#include <string>

#include <netinet/in.h>

namespace ClientSocketError
{
constexpr UNUM32 CreateFailed = 0x2400;
constexpr UNUM32 InitializeRefused = 0x2401; ///< Wrong state or bad arguments.
constexpr UNUM32 AbortCloseFailed = 0x2403;
constexpr UNUM32 CloseFailed = 0x2404;
constexpr UNUM32 HalfCloseFailed = 0x2405;
constexpr UNUM32 CloseWaitFailed = 0x2406;
constexpr UNUM32 CloseWaitTimeout = 0x2407;
constexpr UNUM32 CloseWaitException = 0x2408;
constexpr UNUM32 CloseWaitUnknown = 0x2409;
constexpr UNUM32 DataInsteadOfClose = 0x240A;
constexpr UNUM32 BroadcastFailed = 0x240C;
constexpr UNUM32 MulticastTtlFailed = 0x240D;
constexpr UNUM32 MulticastInterfaceFailed = 0x240E;
constexpr UNUM32 BindFailed = 0x240F;
constexpr UNUM32 BlockingModeFailed = 0x2411;
constexpr UNUM32 ConnectOnUdp = 0x2412;
constexpr UNUM32 ConnectWrongState = 0x2413;
constexpr UNUM32 ConnectAttemptsUsed = 0x2415;
constexpr UNUM32 ConnectWaitFailed = 0x2416;
constexpr UNUM32 ConnectTimeout = 0x2418;
constexpr UNUM32 NotInitialised = 0x2420;
constexpr UNUM32 EmptyFrame = 0x2421;
constexpr UNUM32 WaitFailed = 0x2422;
constexpr UNUM32 WaitTimeout = 0x2423;
constexpr UNUM32 WaitException = 0x2424;
constexpr UNUM32 WaitUnknown = 0x2425; ///< Also how an abort ends an exchange.
constexpr UNUM32 LengthRecvFailed = 0x2426;
constexpr UNUM32 ClosedBeforeLength = 0x2427;
constexpr UNUM32 BadReplyLength = 0x2428;
constexpr UNUM32 BodyRecvFailed = 0x2429;
constexpr UNUM32 ClosedDuringBody = 0x242A;
constexpr UNUM32 NothingToSend = 0x242B;
constexpr UNUM32 SendTimeout = 0x242C;
constexpr UNUM32 ShortDatagram = 0x242F;
constexpr UNUM32 WrongSocketType = 0x2430;
constexpr UNUM32 SendToFailed = 0x2431;
constexpr UNUM32 CloseRecvFailed = 0x2432;
constexpr UNUM32 ConnectionRefused = 0x2434; ///< Nothing listens on the port.
constexpr UNUM32 Aborted = 0x5000200E;       ///< Only from connecting.
constexpr UNUM32 Failed = 0xFFFFFFFF;
} // namespace ClientSocketError

enum class SocketWait;

/// Given to a client socket, which keeps it but reports every error through its results.
class IClientSocketEvent
{
public:
    virtual ~IClientSocketEvent() = default;
    virtual int OnErrorDetected(int error) = 0;
};

/// An IPv4 TCP, UDP or multicast endpoint that sends frames and, over TCP, reads the reply.
///
/// Any thread may call it once it is initialised; sends and exchanges run one at a time. Results are 0 or a
/// `ClientSocketError`. No call raises SIGPIPE or is disturbed by the host's signals. Destroying it closes at once.
class CClientSocket
{
public:
    /// A persistent TCP socket connects in `Initialize` and stays connected; any other connects for each exchange.
    explicit CClientSocket(bool bPersistent);

    UNUM32 Initialize(IClientSocketEvent* sink, int socketType, const char* remoteAddress, const char* localAddress,
                      unsigned int port, bool nonBlocking);

    /// Closes the socket, which must then be initialised again. With `bAbort` it first ends an exchange that blocks in
    /// another thread; without, it gives a connected peer 10 s to close its side.
    UNUM32 Shutdown(bool bAbort);

    /// Sends the frame of `out` and reads one frame into `in`, which must be in loading mode and new or reset. A clear
    /// reply is rewound; an enciphered one is left for `Decrypt`. Each wait for the reply lasts at least 10 s.
    ///
    /// A failure closes the connection, so that a late reply cannot answer the next request; a persistent socket gives
    /// `NotInitialised` from then on.
    UNUM32 SendRecv_ArchiveBuffer(CArchiveBuffer& out, CArchiveBuffer& in, unsigned int timeoutMs);

    /// Leaves `out` as it is, so that it can be sent again. A TCP failure closes the connection as above.
    UNUM32 SendOnly_ArchiveBuffer(CArchiveBuffer& out);

    /// An exchange whose reply has a length word that does not count itself. The caller frees `reply` with
    /// `delete[]`; it is null unless the whole reply was read.
    UNUM32 SendRecv_Bytes(unsigned char* data, unsigned int length, unsigned char*& reply, unsigned int& replyLength);

    /// Sends on the socket as it is, without connecting.
    UNUM32 SendOnly_Bytes(const unsigned char* data, unsigned int length);

    // The steps of the operations above. They take no lock.
    UNUM32 CreateSocket(int socketType);
    UNUM32 Connect();
    /// Waits whole seconds, rounded down.
    UNUM32 WaitForWriteable(unsigned int timeoutMs);
    /// Waits whole seconds, rounded down, and at least ten.
    UNUM32 WaitForDataInd(unsigned int timeoutMs);

    /// Logs `what` with the addresses and `errno`.
    void LogError(const char* what) const;

    /// Any thread may set this to end the current wait within a second and every later one at once. Never cleared.
    std::atomic<bool> m_bAbort{false};

private:
    enum class State
    {
        Uninitialised,
        Closed,
        Created,
        Connected,
        ShuttingDown
    };

    /// How one attempt to connect ended: with the result of `Connect`, or with nothing when another may follow.
    using Attempt = std::optional<UNUM32>;
    struct ConnectProgress;
    struct RecvCodes;

    UNUM32 ConfigureSocket(int socketType);
    UNUM32 RecreateSocket();
    Attempt TryConnect(ConnectProgress& progress);
    Attempt AwaitConnection(ConnectProgress& progress);
    Attempt OnRefused(ConnectProgress& progress, const char* what);
    Attempt RetryOnNewSocket();
    UNUM32 FinishConnect();

    UNUM32 BringUp();
    UNUM32 SendFrame(const char* operation, CArchiveBuffer& out);
    UNUM32 SendStream(const unsigned char* data, unsigned int length);
    UNUM32 SendDatagram(const unsigned char* data, unsigned int length);
    UNUM32 RecvFrame(CArchiveBuffer& in, unsigned int timeoutMs);
    UNUM32 RecvBlock(unsigned char*& reply, unsigned int& replyLength);
    UNUM32 RecvLength(UNUM32& length, unsigned int timeoutMs, const RecvCodes& codes);
    UNUM32 Recv(unsigned char* data, unsigned int length, unsigned int timeoutMs, const RecvCodes& codes);
    UNUM32 RecvParts(CArchiveBuffer& in, UNUM32 count, unsigned int timeoutMs, const RecvCodes& codes);

    SocketWait Select(short events, unsigned int seconds);
    UNUM32 WaitFor(const char* operation, short events, unsigned int timeoutMs);
    UNUM32 AwaitPeerClose();
    UNUM32 _Shutdown(bool bImmediate);
    void DropConnection();
    UNUM32 Fail(UNUM32 code, const std::string& what) const;

    IClientSocketEvent* m_pSink = nullptr;
    CFileDescriptor m_socket;
    int m_iSocketType = CIFTypes::UNDEF_SOCKET;
    State m_state = State::Uninitialised;
    sockaddr_in m_remote{};
    std::string m_strRemoteAddr;
    std::string m_strLocalAddr;
    UNUM32 m_uiPort = 0;
    const bool m_bPersistent;
    bool m_bNonBlocking = false;
    boost::recursive_mutex m_mutexSocket;
};
