#pragma once

#include "common/logging/Appender.h"
#include "common/logging/VCILogger.h"

#include <memory>
#include <string>

/// The loggers and the log server of one API object. It has no lock: set it up before other threads see it.
/// The loggers belong to the log manager.
class CContext
{
public:
    static constexpr const char* SystemLoggerName = "client-system";

    /// Binds the system logger, or null if that has not been created. Returns 0.
    int Initialize(bool);

    CVCILogger* GetSystemLogger() const { return m_pSystemLogger; }
    CVCILogger* GetSessionLogger() const { return m_pSessionLogger; }
    void SetSessionLogger(CVCILogger* logger) { m_pSessionLogger = logger; }
    /// The session logger if there is one, else the system logger, which may be null too.
    CVCILogger* GetLogger() const { return m_pSessionLogger ? m_pSessionLogger : m_pSystemLogger; }

    /// Records the log server and its network appender, destroying any earlier appender. Returns 0, or -1 for a null
    /// host or lack of memory, which changes nothing and destroys `appender`.
    /// Read the session port from the appender before the call: an argument may be moved before another is evaluated.
    int SetLoggerInfo(const char* host, UNUM16 port, UNUM16 sessionPort, std::unique_ptr<CSessionAppender> appender);
    void SetLoggerNetworkAppender(std::unique_ptr<CSessionAppender> appender);

    /// Empty without a log server.
    const std::string& GetLoggerHost() const { return m_strLoggerHost; }
    UNUM16 GetLoggerPort() const { return m_usLoggerPort; }
    /// The UDP port that the log service granted.
    UNUM16 GetLoggerSessionPort() const { return m_usSessionPort; }
    /// 0 without a network appender.
    UNUM32 GetLoggerSessionID() const;

private:
    CVCILogger* m_pSystemLogger = nullptr;
    CVCILogger* m_pSessionLogger = nullptr;
    std::string m_strLoggerHost;
    UNUM16 m_usLoggerPort = 0;
    UNUM16 m_usSessionPort = 0;
    std::unique_ptr<CSessionAppender> m_pNetworkAppender;
};
