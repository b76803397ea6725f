#pragma once

#include "common/records/ServiceRecord.h"
#include "pdu-data/VCIConfigRecords.h"

#include <optional>
#include <string>

// The records that open, keep and end a session with the PDU application, or with a VCI that speaks the older session
// protocol.

class CSessionConnect_Send : public CPlainRequest
{
public:
    CSessionConnect_Send() : CPlainRequest(SID_SESSION_CONNECT_SEND) {}
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiEventPort = 0;
    std::optional<std::string> m_strLogServer;  ///< absent and empty differ on the wire
    std::optional<std::string> m_strSecondText; ///< the libraries send none
    UNUM32 m_uiTimeoutMs = 0;
    UNUM32 m_uiLogServerPort = 0;
    UNUM32 m_uiLogSessionPort = 0;
    UNUM32 m_uiUniqueId = 0;
    CConfigList m_configList;
};

class CSessionConnect_Recv : public CPlainReply
{
public:
    CSessionConnect_Recv() : CPlainReply(SID_SESSION_CONNECT_RECV) {}
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiSessionId = 0;
    UNUM32 m_uiCommandPort = 0;

    // The device's own values, which the libraries do not read.
    UNUM32 m_uiDeviceValue1 = 2;
    UNUM32 m_uiDeviceValue2 = 0;
    std::string m_strDeviceText;
    UNUM32 m_uiDeviceValue3 = 0;
    UNUM32 m_uiDeviceValue4 = 0;
};

class CSessionDisconnect_Send : public CPlainRequest
{
public:
    explicit CSessionDisconnect_Send(UNUM32 sessionId = 0)
        : CPlainRequest(SID_SESSION_DISCONNECT_SEND), m_uiSessionId(sessionId)
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiSessionId;
};

using CSessionDisconnect_Recv = CBareRecord<CPlainReply, CSerialize::SID_SESSION_DISCONNECT_RECV>;

class CProtocolSesCon_Send : public CPlainRequest
{
public:
    explicit CProtocolSesCon_Send(UNUM32 eventPort = 0, UNUM32 timeoutMs = 0)
        : CPlainRequest(SID_PROTOCOL_SESS_CON_SEND), m_uiEventPort(eventPort), m_uiTimeoutMs(timeoutMs)
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiEventPort;
    UNUM32 m_uiTimeoutMs; ///< 0 over USB
};

class CProtocolSesCon_Recv : public CPlainReply
{
public:
    CProtocolSesCon_Recv() : CPlainReply(SID_PROTOCOL_SESS_CON_RECV) {}
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiCommandPort = 0;
    UNUM32 m_uiSessionId = 0;
};

class CProtocolSesDisc_Send : public CPlainRequest
{
public:
    explicit CProtocolSesDisc_Send(UNUM32 sessionId = 0)
        : CPlainRequest(SID_PROTOCOL_SESS_DISC_SEND), m_uiSessionId(sessionId)
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiSessionId;
};

class CProtocolSesDisc_Recv : public CPlainReply
{
public:
    CProtocolSesDisc_Recv() : CPlainReply(SID_PROTOCOL_SESS_DISC_RECV) {}
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiValue = 0; ///< not interpreted
};

using CProtoKeepAlive_Send = CBareRecord<CPlainRequest, CSerialize::SID_PROTO_KEEP_ALIVE_SEND>;

using CProtoKeepAlive_Recv = CBareRecord<CPlainReply, CSerialize::SID_PROTO_KEEP_ALIVE_RECV>;

class CSuspendKeepAlive_Send : public CPlainRequest
{
public:
    explicit CSuspendKeepAlive_Send(UNUM32 durationMs = 0)
        : CPlainRequest(SID_SUSPEND_KEEPALIVE_SEND), m_uiDurationMs(durationMs)
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiDurationMs;
};

using CSuspendKeepAlive_Recv = CBareRecord<CPlainReply, CSerialize::SID_SUSPEND_KEEPALIVE_RECV>;

/// Pushed to the command transport's event socket. `CVciEvent_Send` is another record, of the session service.
class CVCIEvent_Send : public CPlainRequest
{
public:
    explicit CVCIEvent_Send(UNUM32 event = 0) : CPlainRequest(SID_VCI_STATUS_SEND), m_uiEvent(event) {}
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiEvent;
};

using CVCIEvent_Recv = CBareRecord<CPlainReply, CSerialize::SID_VCI_STATUS_RECV>;

using CGetTimestamp_Send = CBareRecord<CPlainRequest, CSerialize::SID_GET_TIMESTAMP_SEND>;

class CGetTimestamp_Recv : public CPlainReply
{
public:
    CGetTimestamp_Recv() : CPlainReply(SID_GET_TIMESTAMP_RECV) {}
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiTimestamp = 0;
};

using CProtoUnrecognizedObject = CBareRecord<CPlainRequest, CSerialize::SID_PROTO_UNRECOGNIZED_OBJECT>;

using CTerminateVCIMain_Send = CBareRecord<CPlainRequest, CSerialize::SID_TERMINATE_VCI_MAIN_SEND>;

using CShutdownVCIIdent_Send = CBareRecord<CPlainRequest, CSerialize::SID_SHUTDOWN_VCI_IDENT_SEND>;

using CShutdownVCIIdent_Recv = CBareRecord<CPlainReply, CSerialize::SID_SHUTDOWN_VCI_IDENT_RECV>;

using CFieldTests_Send = CBareRecord<CPlainRequest, CSerialize::SID_FIELD_TESTS_SEND>;

using CFieldTests_Recv = CBareRecord<CPlainReply, CSerialize::SID_FIELD_TESTS_RECV>;
