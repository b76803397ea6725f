#pragma once

#include "common/core/Locks.h"
#include "qorn/Types.h"

#include <boost/thread/condition_variable.hpp>

#include <map>

enum class CopOutcome
{
    Pending, ///< it has not ended yet
    Finished,
    Cancelled,
    Failed,    ///< the device reported an error for it
    Abandoned, ///< the channel's link was closed before its end was seen
    DeviceLost
};

/// Where a channel's callers wait for the end of their ComPrimitives. Each waits for its own handle, so the end of
/// one ComPrimitive is never taken for that of another.
class CCopCondition
{
public:
    /// The outcome is kept until Wait collects it. The condition is touched after a waiter may have returned, so it
    /// must outlive the call.
    void Signal(UNUM32 hCop, CopOutcome outcome);
    CopOutcome Wait(UNUM32 hCop, UNUM32 milliseconds);

    /// While the device is lost, no wait blocks.
    void SetDeviceLost(bool lost);

private:
    boost::mutex m_mutex;
    boost::condition_variable m_cndEnded;
    std::map<UNUM32, CopOutcome> m_mapOutcomes;
    bool m_bDeviceLost = false;
};
