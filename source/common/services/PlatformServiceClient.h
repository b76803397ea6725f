#pragma once

#include "common/core/ArchiveBuffer.h"
#include "common/core/ExportGuard.h"
#include "common/core/Locks.h"
#include "common/net/ClientSocket.h"
#include "common/services/SharedError.h"
#include "qorn/Types.h"
#include "qorn/VCITypes.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <utility>

class CResponse;
class CSerialize;

/// The TCP ports of the device's service programs.
namespace ServicePort
{
constexpr UNUM16 Application = 9000;
constexpr UNUM16 Session = 9002;
constexpr UNUM16 Reprogramming = 9003;
constexpr UNUM16 Configuration = 9004;
constexpr UNUM16 Identification = 9005;
} // namespace ServicePort

/// Any other result of a service client is 0, a socket's code or the service's own result.
namespace ServiceError
{
constexpr int Failed = -1;
constexpr int CommunicationLost = 0x5000200E;
} // namespace ServiceError

/// Makes the clients call the service singletons of this process in place of the device. Only a host program sets it.
QORN_EXPORT extern bool g_bCombinedClientServer;

/// What all clients of the device's services share: addresses, cipher, one connection and the exchange on it.
///
/// The clients of one owner share an error (`CSharedError`). A transport failure or an abort sets it to
/// `CommunicationLost`, which every later exchange returns without touching the network.
class CPlatformServiceClient : public IClientSocketEvent
{
public:
    /// A time-out derived from the request's length. The socket waits at least 10 s whatever it is given.
    static constexpr unsigned int ComputedTimeout = 0;

    struct TransferParms
    {
        std::string m_strRemoteAddress;
        std::string m_strBindAddress;
        /// Requests are enciphered unless one of these two is 0.
        UNUM32 m_uiKeySet = 0;
        UNUM32 m_uiKeyIndex = 0;
    };

    explicit CPlatformServiceClient(CSharedError& sharedError);
    ~CPlatformServiceClient() override;

    /// Leaves an open connection as it is.
    int SetTransferParms(const char* remote, const char* bind, unsigned int keySet, unsigned int keyIndex);
    TransferParms GetTransferParms() const;

    /// Prepares the connection. A persistent one connects here; any other connects for each exchange.
    int Initialize(unsigned int port, bool persistent);
    int Uninitialize();

    /// One exchange on the prepared connection, through a new storing buffer `out` and a new loading buffer `in`.
    /// Waits up to 5 s for a service that does not listen yet.
    int SendRecvArchiveBuffer(CArchiveBuffer& out, CArchiveBuffer& in, CSerialize& request, CResponse& response,
                              unsigned int timeoutMs);
    int SendRecvArchiveBuffer(CArchiveBuffer& out, CArchiveBuffer& in, CResponse& request, CResponse& response,
                              unsigned int timeoutMs);

    /// Any thread may call this at any time; it never waits for the network. If a connection exists, it sets the
    /// shared error and ends the exchange on it within a second.
    int AbortCommunication();

    /// Serves only between the caller's own `Initialize` and `Uninitialize`.
    int GetServiceVersion(VCI_VERSION_ITEM& item);

    /// Goes to the addresses of `SetTransferParms`; the two given here are not used.
    int ShutdownService(const char* remote, const char* bind, unsigned int port);

    /// Finds the local address through which `remote` is reached, and remembers it for `CheckAddress`.
    int TraceRoute(char* remote, std::string& local);
    int CheckAddress(const char* remote, std::string& local);

    int OnErrorDetected(int error) override;

    /// One exchange on the prepared connection.
    template <typename TRequest>
    int Exchange(TRequest& request, CResponse& response, unsigned int timeoutMs = ComputedTimeout)
    {
        CArchiveBuffer out(true, CArchiveBuffer::GROW_SIZE);
        CArchiveBuffer in(false, CArchiveBuffer::GROW_SIZE);
        return SendRecvArchiveBuffer(out, in, request, response, timeoutMs);
    }

    /// One exchange on a connection of its own, which no other thread can get between.
    template <typename TRequest>
    int Request(unsigned int port, TRequest& request, CResponse& response, unsigned int timeoutMs = ComputedTimeout)
    {
        return WithConnection(
            port, [&](int prepared) { return prepared != 0 ? prepared : Exchange(request, response, timeoutMs); });
    }

    /// A `Request` whose reply brings one field, which replaces `value` on success.
    template <typename TRequest, typename TReply, typename TValue>
    int Fetch(unsigned int port, TRequest& request, TValue TReply::*field, TValue& value,
              unsigned int timeoutMs = ComputedTimeout)
    {
        TReply reply;
        const int result = Request(port, request, reply, timeoutMs);
        if (result == 0)
            value = std::move(reply.*field);
        return result;
    }

    /// Prepares a connection, hands `use` the result of that, closes the connection and returns what `use` returned.
    template <typename TUse>
    int WithConnection(unsigned int port, TUse use)
    {
        struct Closer
        {
            ~Closer()
            {
                GuardDestructor("CPlatformServiceClient::WithConnection", [this] { client.Uninitialize(); });
            }
            CPlatformServiceClient& client;
        };
        const CRecursiveLock lock(m_mutexRequest);
        const Closer closer{*this};
        return use(Initialize(port, false));
    }

protected:
    /// With `force`, the peer gets no time to close its side.
    int CloseConnection(bool force);

    std::string GetRemoteAddress() const;

    CSharedError& m_riSharedError;

    /// Held for a whole exchange, and around the opening and closing that belong to it.
    boost::recursive_mutex m_mutexRequest;

private:
    struct ExchangeTexts;

    int SendRecv(CArchiveBuffer& out, CArchiveBuffer& in, CSerialize& request, CResponse& response,
                 unsigned int timeoutMs, const ExchangeTexts& texts);
    UNUM32 SendRecvWhenListening(CArchiveBuffer& out, CArchiveBuffer& in, unsigned int timeoutMs,
                                 const ExchangeTexts& texts, const char* remote);
    void SetSocket(std::unique_ptr<CClientSocket> socket);

    /// Guards the two members below it, and is never held across a wait. Taken after `m_mutexRequest`.
    mutable boost::mutex m_mutexSocket;
    TransferParms m_transferParms;
    /// Set while the client is initialised. Changes under both locks, so either one allows its use.
    std::unique_ptr<CClientSocket> m_pClientSocket;

    VCI_VERSION_ITEM m_ServiceVersion{};
    std::map<std::string, std::string> m_mapAddressCache;
};
