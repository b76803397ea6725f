#pragma once

#include "common/logging/LogEvent.h"

#include <cstddef>

/// Turns an event into one line of text.
class CLayout
{
public:
    /// Room for the longest line and its terminator.
    static constexpr std::size_t LineBufferSize = 264 + 1;

    virtual ~CLayout() = default;

    /// Writes a terminated line into `line`, which holds at least LineBufferSize characters.
    virtual void Format(const CLogEvent& event, char* line) = 0;
};

/// Thread id, seconds since the reference time, category, logger name and message, separated by tabs.
class CBasicLayout : public CLayout
{
public:
    void Format(const CLogEvent& event, char* line) override;
};
