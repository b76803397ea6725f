#include "common/logging/Context.h"

#include <new>

int CContext::Initialize(bool)
{
    m_pSystemLogger = CVCILogger::GetLogger(SystemLoggerName);
    return 0;
}

int CContext::SetLoggerInfo(const char* host, UNUM16 port, UNUM16 sessionPort,
                            std::unique_ptr<CSessionAppender> appender)
{
    if (!host)
        return -1;
    try
    {
        m_strLoggerHost = host;
    }
    catch (const std::bad_alloc&)
    {
        return -1;
    }

    m_usLoggerPort = port;
    m_usSessionPort = sessionPort;
    SetLoggerNetworkAppender(std::move(appender));
    return 0;
}

void CContext::SetLoggerNetworkAppender(std::unique_ptr<CSessionAppender> appender)
{
    m_pNetworkAppender = std::move(appender);
}

UNUM32 CContext::GetLoggerSessionID() const
{
    return m_pNetworkAppender ? m_pNetworkAppender->GetSessionId() : 0;
}
