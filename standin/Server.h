#pragma once

#include "standin/Traffic.h"

#include <boost/thread/thread.hpp>

#include <functional>
#include <list>
#include <map>
#include <type_traits>

namespace standin
{

/// One request on its way through a handler.
struct Call
{
    const Request& request;
    /// Takes the reply, which travels as the request did, clear or enciphered. Nothing is sent when it stays empty.
    CArchiveBuffer& reply;
    /// Set when a fault is scripted: the handler changes nothing and replies with this result.
    std::optional<SNUM32> scriptedResult;
    /// Runs once the reply has been sent.
    std::function<void()> afterReply;
};

/// A port of the device, on loopback, with a thread for each connection. Handlers therefore run side by side and guard
/// their own state. A request that no handler knows or can read is answered with `SID_UNRECOGNIZED_OBJECT`.
class CServer
{
public:
    enum class Connections
    {
        OneRequest, ///< Closed after the reply.
        Persistent  ///< Closed when the client closes its side.
    };

    using Handler = std::function<bool(Call&)>;

    /// Port 0 takes a free port at the first start.
    CServer(CTraffic& traffic, UNUM16 port, Connections connections);
    ~CServer();

    /// `handler(TRequest&, TReply&)` fills the reply; it may take the `Call&` as a third argument.
    template <typename TRequest, typename TReply, typename THandler>
    void On(THandler handler)
    {
        OnRaw(TRequest().m_uiCmd, [handler](Call& call) {
            TRequest request;
            TReply reply;
            if (call.scriptedResult)
                return WriteResult(reply, *call.scriptedResult, call.reply);
            if (!call.request.Read(request))
                return false;

            if constexpr (std::is_invocable_v<THandler, TRequest&, TReply&, Call&>)
                handler(request, reply, call);
            else
                handler(request, reply);
            return reply.Serialize(call.reply) != 0;
        });
    }

    /// For a request that is only listed and answered with success.
    template <typename TRequest, typename TReply>
    void Acknowledge()
    {
        On<TRequest, TReply>([](TRequest&, TReply&) {});
    }

    /// For records that `On` cannot build or read. The handler returns false for a request that it cannot read, and
    /// replaces an earlier handler of that request.
    void OnRaw(UNUM32 id, Handler handler);

    /// Writes a blank reply with this result, ending it at the format word if it cannot be written blank.
    static bool WriteResult(CResponse& blank, SNUM32 result, CArchiveBuffer& archive);

    /// Throws `std::system_error` when the port is taken.
    void Start();
    /// Closes the port and every connection and waits for the handlers, so none of those may call it. The server can be
    /// started again.
    void Stop();

    UNUM16 GetPort() const { return m_usPort; }

private:
    struct Connection
    {
        CFileDescriptor socket; ///< Closed under `m_mutex`, as the last act of the thread.
        boost::thread thread;
    };

    void AcceptConnections();
    void Serve(Connection& connection);
    bool Answer(int socket, const Request& request);
    /// What a fault leaves of a reply.
    enum class Cut
    {
        Nothing,
        Half,   ///< the first half of its frame, length word included
        AfterId ///< its identifier, in a frame of its own
    };

    bool Reply(int socket, const Request& request, std::optional<SNUM32> scriptedResult, Cut cut);
    Handler FindHandler(UNUM32 id);

    CTraffic& m_traffic;
    UNUM16 m_usPort;
    const Connections m_connectionKind;
    CFileDescriptor m_listener;
    boost::thread m_acceptor;

    boost::mutex m_mutex;
    std::map<UNUM32, Handler> m_mapHandlers;
    std::list<Connection> m_connections;
};

} // namespace standin
