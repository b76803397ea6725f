#pragma once

#include "common/records/ServiceRecord.h"

#include <array>
#include <map>
#include <string>

// The session service's records for sessions, logging, events and transport tests. See also A2DRecords.h.

class CSessionStart_Send : public CFormattedRequest
{
public:
    CSessionStart_Send() : CFormattedRequest(SID_SESSION_START_SEND, 4) {}
    int Serialize(CArchiveBuffer& archive) override;

    std::string m_strClientName;
    bool m_bNoKeepAlive = false;
    std::string m_strConnectTime;
    UNUM32 m_uiUniqueId = 0;
    UNUM32 m_uiUpstreamPort = 0; ///< The client's socket for pushed records, or 0.
    UNUM32 m_uiClientType = 0;   ///< 1 for the runtime library, 2 for the D-PDU library.
};

class CSessionStart_Recv : public CFormattedReply
{
public:
    CSessionStart_Recv() : CFormattedReply(SID_SESSION_START_RECV, 4) {}
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiSessionId = 0;
    UNUM32 m_uiSessionPort = 0;         ///< Where the session continues, from format 2 on.
    std::array<std::string, 4> m_texts; ///< From format 4 on.
};

class CSessionStop_Send : public CFormattedRequest
{
public:
    explicit CSessionStop_Send(UNUM32 sessionId = 0, UNUM32 shutdownOptions = 0)
        : CFormattedRequest(SID_SESSION_STOP_SEND), m_uiSessionId(sessionId), m_uiShutdownOptions(shutdownOptions)
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiSessionId;
    UNUM32 m_uiShutdownOptions;
};

using CSessionStop_Recv = CBareRecord<CFormattedReply, CSerialize::SID_SESSION_STOP_RECV>;

class CSessionKeepAlive_Send : public CFormattedRequest
{
public:
    explicit CSessionKeepAlive_Send(UNUM32 sessionId = 0)
        : CFormattedRequest(SID_SESSION_KEEP_ALIVE_SEND), m_uiSessionId(sessionId)
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiSessionId;
};

using CSessionKeepAlive_Recv = CBareRecord<CFormattedReply, CSerialize::SID_SESSION_KEEP_ALIVE_RECV>;

/// Answered by a CSessionList.
using CGetActiveSessions_Send = CBareRecord<CFormattedRequest, CSerialize::SID_GET_ACTIVE_SESSIONS_SEND>;

class CSetLogging_Send : public CFormattedRequest
{
public:
    explicit CSetLogging_Send(UNUM32 loggingMask = 0)
        : CFormattedRequest(SID_SET_LOGGING_SEND), m_uiLoggingMask(loggingMask)
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiLoggingMask;
};

using CSetLogging_Recv = CBareRecord<CFormattedReply, CSerialize::SID_SET_LOGGING_RECV>;

using CGetLogging_Send = CBareRecord<CFormattedRequest, CSerialize::SID_GET_LOGGING_SEND>;

class CGetLogging_Recv : public CFormattedReply
{
public:
    CGetLogging_Recv() : CFormattedReply(SID_GET_LOGGING_RECV) {}
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiLoggingMask = 0;
};

/// Pushed by the service to the client's upstream socket. CVCIEvent_Send is another record.
class CVciEvent_Send : public CFormattedRequest
{
public:
    explicit CVciEvent_Send(UNUM32 event = 0, UNUM32 subEvent = 0)
        : CFormattedRequest(SID_VCI_EVENT_RT_SEND), m_uiEvent(event), m_uiSubEvent(subEvent)
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiEvent;
    UNUM32 m_uiSubEvent;
};

using CVciEvent_Recv = CBareRecord<CFormattedReply, CSerialize::SID_VCI_EVENT_RT_RECV>;

class CTransportOption : public CFormattedRequest
{
public:
    explicit CTransportOption(UNUM32 id = 0, UNUM32 value = 0)
        : CFormattedRequest(SID_TRANSPORT_OPTION), m_uiId(id), m_uiValue(value)
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiId;
    UNUM32 m_uiValue;
};

/// Options by their id.
using TransportOptions = std::map<UNUM32, CTransportOption>;

class CTransportTests_Send : public CFormattedRequest
{
public:
    CTransportTests_Send() : CFormattedRequest(SID_TRANSPORT_TESTS_SEND) {}

    /// Replaces an option of the same id.
    void AddOption(const CTransportOption& option) { m_options[option.m_uiId] = option; }
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiSessionId = 0;
    UNUM32 m_uiTestMask = 0;
    TransportOptions m_options;
};

class CTransportTests_Recv : public CFormattedReply
{
public:
    CTransportTests_Recv() : CFormattedReply(SID_TRANSPORT_TESTS_RECV) {}
    int Serialize(CArchiveBuffer& archive) override;

    TransportOptions m_options;
};

class CEnableTransportLogging_Send : public CFormattedRequest
{
public:
    explicit CEnableTransportLogging_Send(bool enable = false, UNUM32 loggingValue = 0)
        : CFormattedRequest(SID_ENABLE_TRANSPORT_LOGGING_SEND), m_bEnable(enable), m_uiLoggingValue(loggingValue)
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    bool m_bEnable;
    UNUM32 m_uiLoggingValue;
};

using CEnableTransportLogging_Recv = CBareRecord<CFormattedReply, CSerialize::SID_ENABLE_TRANSPORT_LOGGING_RECV>;
