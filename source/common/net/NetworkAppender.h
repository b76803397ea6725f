#pragma once

#include "common/logging/Appender.h"
#include "common/logging/Context.h"
#include "common/net/ClientSocket.h"

#include <deque>
#include <memory>
#include <string>

class CResponse;
class CSerialize;

/// Sends each event as one datagram to a network log service. It has no lock: its owner calls it only while no event
/// is being delivered. Results are 0, the socket's code, the service's result, or -1.
class CNetworkAppender : public CSessionAppender
{
public:
    static constexpr UNUM32 MAX_LOG_EVENT_COUNT = 40000;

    /// `name` names the session. A `buffered` appender keeps the newest events and sends them when it is closed.
    CNetworkAppender(const std::string& name, bool buffered);
    /// Closes the appender but leaves its session open.
    ~CNetworkAppender() override;

    /// With `requestSession`, `port` is the service's request port; without, the datagrams go straight to it.
    int Initialize(CContext* context, const char* host, unsigned short port, bool isSession, bool requestSession);

    void DoAppend(const CLogEvent& event) override;
    void Close() override;
    int NetworkCommit(const CLogEvent& event);
    int TerminateSession(unsigned int sessionId);

    /// Where the datagrams go.
    virtual unsigned short GetPortNumber() { return m_usPort; }
    UNUM32 GetSessionId() const override { return m_uiSessionId; }

private:
    int RequestSession(const char* host, bool isSession);
    int Exchange(CSerialize& request, CResponse& reply);
    int OpenSocket(std::unique_ptr<CClientSocket>& socket, int type, const char* host) const;
    void CloseSockets();

    const bool m_bBuffered;
    std::unique_ptr<CClientSocket> m_pDataSocket;
    std::unique_ptr<CClientSocket> m_pRequestSocket; ///< Connects anew for each request.
    unsigned short m_usPort = 0;
    UNUM32 m_uiSessionId = 0;
    UNUM32 m_uiSequence = 0;
    std::deque<CLogEvent> m_events;
};
