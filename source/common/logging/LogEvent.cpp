#include "common/logging/LogEvent.h"

#include <cstring>

#include <pthread.h>
#include <sys/time.h>

namespace
{
template <std::size_t Size>
void CopyCut(char (&destination)[Size], const char* text)
{
    const std::size_t length = text ? strnlen(text, Size - 1) : 0;
    if (length != 0)
        std::memcpy(destination, text, length);
    destination[length] = '\0';
}
} // namespace

LogTime LogTime::Now()
{
    timeval now{};
    gettimeofday(&now, nullptr);
    return {now.tv_sec, static_cast<UNUM32>(now.tv_usec) * 1000};
}

CLogEvent::CLogEvent(const char* message, const char* loggerName, UNUM16 category)
    : m_usCategory(category), m_uiThreadId(static_cast<UNUM32>(pthread_self())), m_timeEvent(LogTime::Now())
{
    CopyCut(m_szMessage, message);
    CopyCut(m_szLoggerName, loggerName);
}
