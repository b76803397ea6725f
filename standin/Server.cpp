#include "standin/Server.h"

#include "common/core/ExportGuard.h"

#include <sys/socket.h>

namespace standin
{
namespace
{

/// Stays silent while `condition` holds. False when the connection ends first.
template <typename TCondition>
bool StaySilentWhile(int socket, TCondition condition)
{
    constexpr int SliceMs = 2;
    while (condition())
    {
        if (EndsWithin(socket, SliceMs))
            return false;
    }
    return true;
}

} // namespace

CServer::CServer(CTraffic& traffic, UNUM16 port, Connections connections)
    : m_traffic(traffic), m_usPort(port), m_connectionKind(connections)
{
}

CServer::~CServer()
{
    GuardDestructor("CServer::~CServer", [this] { Stop(); });
}

void CServer::OnRaw(UNUM32 id, Handler handler)
{
    const CLock lock(m_mutex);
    m_mapHandlers[id] = std::move(handler);
}

CServer::Handler CServer::FindHandler(UNUM32 id)
{
    const CLock lock(m_mutex);
    const auto found = m_mapHandlers.find(id);
    return found != m_mapHandlers.end() ? found->second : nullptr;
}

bool CServer::WriteResult(CResponse& blank, SNUM32 result, CArchiveBuffer& archive)
{
    blank.m_iRet = result;
    if (blank.Serialize(archive))
        return true;
    archive.Reset(true);
    return archive.Write(blank.m_uiCmd) && archive.Write(result) && archive.Write(UNUM32{0});
}

void CServer::Start()
{
    if (m_listener.IsOpen())
        return;
    m_listener = Listen(m_usPort);
    m_acceptor = boost::thread([this] { AcceptConnections(); });
}

void CServer::Stop()
{
    if (!m_listener.IsOpen())
        return;
    shutdown(m_listener.Get(), SHUT_RDWR);
    m_acceptor.join();
    m_listener.Close();

    {
        const CLock lock(m_mutex);
        for (const Connection& connection : m_connections)
            shutdown(connection.socket.Get(), SHUT_RDWR);
    }
    for (Connection& connection : m_connections)
        connection.thread.join();
    m_connections.clear();
}

void CServer::AcceptConnections()
{
    for (CFileDescriptor socket = Accept(m_listener.Get()); socket.IsOpen(); socket = Accept(m_listener.Get()))
    {
        const CLock lock(m_mutex);
        m_connections.remove_if([](Connection& connection) {
            if (connection.socket.IsOpen())
                return false;
            connection.thread.join();
            return true;
        });

        Connection& connection = m_connections.emplace_back();
        connection.socket = std::move(socket);
        connection.thread = boost::thread([this, &connection] { Serve(connection); });
    }
}

void CServer::Serve(Connection& connection)
{
    const int socket = connection.socket.Get();
    CArchiveBuffer frame(false, CArchiveBuffer::GROW_SIZE);
    while (ReceiveFrame(socket, frame))
    {
        const bool enciphered = frame.IsEncrypted();
        if (enciphered && !m_traffic.Decipher(frame))
            break;

        unsigned int size = 0;
        const UNUM8* const data = frame.GetData(size);
        const Request request{m_usPort, frame.GetObjectId(), enciphered, Bytes(data, data + size)};
        if (!Answer(socket, request) || m_connectionKind == Connections::OneRequest)
            break;
    }

    const CLock lock(m_mutex);
    connection.socket.Close();
}

/// False when the connection is to be closed.
bool CServer::Answer(int socket, const Request& request)
{
    // Counted before the request is listed, so that a release by whoever waits for it cannot be missed.
    const UNUM32 releases = m_traffic.CountReleases();
    const std::optional<Fault> fault = m_traffic.Admit(request);
    if (!fault)
        return Reply(socket, request, std::nullopt, Cut::Nothing);

    switch (fault->kind)
    {
    case Fault::Kind::Result:
        return Reply(socket, request, fault->value, Cut::Nothing);
    case Fault::Kind::Reply:
        return SendAll(socket, fault->bytes.data(), fault->bytes.size());
    case Fault::Kind::Delay: {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(fault->value);
        return StaySilentWhile(socket, [end] { return std::chrono::steady_clock::now() < end; }) &&
               Reply(socket, request, std::nullopt, Cut::Nothing);
    }
    case Fault::Kind::Hold:
        return StaySilentWhile(socket, [&] { return m_traffic.CountReleases() == releases; }) &&
               Reply(socket, request, std::nullopt, Cut::Nothing);
    case Fault::Kind::HalfFrame:
        return Reply(socket, request, 0, Cut::Half) && StaySilentWhile(socket, [] { return true; });
    case Fault::Kind::Truncated:
        return Reply(socket, request, 0, Cut::AfterId);
    case Fault::Kind::Reset:
        ResetOnClose(socket);
        break;
    case Fault::Kind::Close:
        break;
    }
    return false;
}

bool CServer::Reply(int socket, const Request& request, std::optional<SNUM32> scriptedResult, Cut cut)
{
    CArchiveBuffer reply(true, CArchiveBuffer::GROW_SIZE);
    Call call{request, reply, scriptedResult, nullptr};
    const Handler handler = FindHandler(request.id);
    if (!handler || !handler(call))
    {
        reply.Reset(true);
        reply.Write(CSerialize::SID_UNRECOGNIZED_OBJECT);
    }

    if (cut == Cut::AfterId && reply.GetObjectId() != 0)
    {
        const UNUM32 id = reply.GetObjectId();
        reply.Reset(true);
        reply.Write(id);
    }

    bool sent = true;
    if (reply.GetObjectId() != 0)
    {
        if (request.enciphered && !m_traffic.Encipher(reply))
            return false;
        unsigned int length = 0;
        const UNUM8* const frame = reply.GetSerializationStart(length);
        sent = SendAll(socket, frame, cut == Cut::Half ? length / 2 : length);
    }
    if (call.afterReply)
        call.afterReply();
    return sent;
}

} // namespace standin
