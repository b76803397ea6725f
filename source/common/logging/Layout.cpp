#include "common/logging/Layout.h"

#include "common/logging/VCILogger.h"

#include <cstdio>

namespace
{
constexpr std::int64_t NanosecondsPerSecond = 1'000'000'000;
}

void CBasicLayout::Format(const CLogEvent& event, char* line)
{
    UNUM32 seconds =
        static_cast<UNUM32>(event.m_timeEvent.seconds) - static_cast<UNUM32>(event.m_timeReference.seconds);
    std::int64_t nanoseconds = std::int64_t{event.m_timeEvent.nanoseconds} - event.m_timeReference.nanoseconds;
    if (nanoseconds < 0)
    {
        nanoseconds += NanosecondsPerSecond;
        --seconds;
    }

    char category[CVCILogger::CategoryBufferSize];
    CVCILogger::GetCategoryString(event.m_usCategory, category);

    const int microseconds = static_cast<int>(nanoseconds % NanosecondsPerSecond / 1000);
    std::snprintf(line, LineBufferSize, "%lu\t%d.%06d\t%s\t%s\t%s\n", static_cast<unsigned long>(event.m_uiThreadId),
                  static_cast<int>(seconds), microseconds, category, event.m_szLoggerName, event.m_szMessage);
}
