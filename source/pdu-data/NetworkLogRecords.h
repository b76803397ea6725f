#pragma once

#include "common/records/ServiceRecord.h"

#include <string>
#include <utility>

// The records between a network log appender and the log service. A session is opened and ended over TCP; each
// message is one UDP datagram.

class CLogSessionInit_Send : public CPlainRequest
{
public:
    explicit CLogSessionInit_Send(bool sessionLog = false, std::string name = {})
        : CPlainRequest(SID_LOG_SESSION_INIT_SEND), m_bSessionLog(sessionLog), m_strName(std::move(name))
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    bool m_bSessionLog; ///< false for a system log
    std::string m_strName;
};

class CLogSessionInit_Recv : public CPlainReply
{
public:
    CLogSessionInit_Recv() : CPlainReply(SID_LOG_SESSION_INIT_RECV) {}
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiSessionId = 0;
    UNUM32 m_uiPort = 0; ///< the UDP port of the session
};

class CLogSessionTerminate_Send : public CPlainRequest
{
public:
    explicit CLogSessionTerminate_Send(UNUM32 sessionId = 0)
        : CPlainRequest(SID_LOG_SESSION_TERMINATE_SEND), m_uiSessionId(sessionId)
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiSessionId;
};

using CLogSessionTerminate_Recv = CBareRecord<CPlainReply, CSerialize::SID_LOG_SESSION_TERMINATE_RECV>;

class CLogMsg_Send : public CPlainRequest
{
public:
    explicit CLogMsg_Send(UNUM32 sequence = 0, std::string text = {})
        : CPlainRequest(SID_LOG_MSG_SEND), m_uiSequence(sequence), m_strText(std::move(text))
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiSequence;
    std::string m_strText; ///< every byte that was sent, also those behind a NUL
};
