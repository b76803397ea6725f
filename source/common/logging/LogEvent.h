#pragma once

#include "qorn/Types.h"

#include <cstdint>

/// A moment since 1970-01-01 00:00:00 UTC.
struct LogTime
{
    /// The present, to the microsecond.
    static LogTime Now();

    std::int64_t seconds = 0;
    UNUM32 nanoseconds = 0;
};

/// One message on its way from a logger to the appenders.
class CLogEvent
{
public:
    /// Stamps the event with the present time and the calling thread. Texts that are too long are cut.
    CLogEvent(const char* message, const char* loggerName, UNUM16 category);
    virtual ~CLogEvent() = default;

    char m_szMessage[192];
    char m_szLoggerName[32];
    UNUM16 m_usCategory;
    UNUM32 m_uiThreadId;
    LogTime m_timeEvent;
    LogTime m_timeReference; ///< what a layout counts the event's time from; set by whoever builds the event
};
