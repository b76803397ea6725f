#include "common/net/NetworkAppender.h"

#include "common/logging/SelfLog.h"
#include "pdu-data/NetworkLogRecords.h"

namespace
{
constexpr const char* AnyLocalAddress = "0.0.0.0";
}

CNetworkAppender::CNetworkAppender(const std::string& name, bool buffered)
    : CSessionAppender(name), m_bBuffered(buffered)
{
}

CNetworkAppender::~CNetworkAppender()
{
    CSelfLog::Guard("Exception in CNetworkAppender::Close", [this] { CNetworkAppender::Close(); });
    CloseSockets();
}

int CNetworkAppender::Initialize(CContext*, const char* host, unsigned short port, bool isSession, bool requestSession)
{
    m_usPort = port;
    int result = requestSession ? RequestSession(host, isSession) : 0;
    if (result == 0)
        result = OpenSocket(m_pDataSocket, CIFTypes::UDP_SOCKET, host);
    if (result != 0)
        CloseSockets();
    return result;
}

int CNetworkAppender::RequestSession(const char* host, bool isSession)
{
    if (const int result = OpenSocket(m_pRequestSocket, CIFTypes::TCP_SOCKET, host))
        return result;

    CLogSessionInit_Send request(isSession, GetName());
    CLogSessionInit_Recv reply;
    if (const int result = Exchange(request, reply))
        return result;
    m_usPort = static_cast<unsigned short>(reply.m_uiPort);
    m_uiSessionId = reply.m_uiSessionId;
    return 0;
}

int CNetworkAppender::TerminateSession(unsigned int sessionId)
{
    CLogSessionTerminate_Send request(sessionId);
    CLogSessionTerminate_Recv reply;
    return Exchange(request, reply);
}

int CNetworkAppender::Exchange(CSerialize& request, CResponse& reply)
{
    CArchiveBuffer out(true, CArchiveBuffer::GROW_SIZE);
    CArchiveBuffer in(false, CArchiveBuffer::GROW_SIZE);
    if (!m_pRequestSocket || !request.Serialize(out))
        return -1;
    if (const UNUM32 result = m_pRequestSocket->SendRecv_ArchiveBuffer(out, in, 0))
        return static_cast<int>(result);
    return reply.Serialize(in) ? reply.m_iRet : -1;
}

int CNetworkAppender::OpenSocket(std::unique_ptr<CClientSocket>& socket, int type, const char* host) const
{
    socket = std::make_unique<CClientSocket>(false);
    return static_cast<int>(socket->Initialize(nullptr, type, host, AnyLocalAddress, m_usPort, false));
}

void CNetworkAppender::CloseSockets()
{
    m_pRequestSocket.reset();
    m_pDataSocket.reset();
}

void CNetworkAppender::DoAppend(const CLogEvent& event)
{
    CSelfLog::Guard("Exception in CNetworkAppender::DoAppend", [&] {
        if (!m_bBuffered)
        {
            NetworkCommit(event);
            return;
        }

        CLogEvent copy(event.m_szMessage, event.m_szLoggerName, event.m_usCategory);
        copy.m_timeReference = event.m_timeReference;
        if (m_events.size() == MAX_LOG_EVENT_COUNT)
            m_events.pop_front();
        m_events.push_back(copy);
    });
}

void CNetworkAppender::Close()
{
    for (; !m_events.empty(); m_events.pop_front())
        NetworkCommit(m_events.front());
}

int CNetworkAppender::NetworkCommit(const CLogEvent& event)
{
    char line[CLayout::LineBufferSize];
    GetLayout()->Format(event, line);

    CLogMsg_Send message(m_uiSequence++, line);
    CArchiveBuffer out(true, CArchiveBuffer::GROW_SIZE);
    if (!m_pDataSocket || !message.Serialize(out))
        return -1;
    return static_cast<int>(m_pDataSocket->SendOnly_ArchiveBuffer(out));
}
