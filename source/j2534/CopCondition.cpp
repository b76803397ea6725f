#include "j2534/CopCondition.h"

void CCopCondition::Signal(UNUM32 hCop, CopOutcome outcome)
{
    {
        const CLock lock(m_mutex);
        m_mapOutcomes[hCop] = outcome;
    }
    // Woken under the lock, a waiter would only block on it again.
    m_cndEnded.notify_all();
}

CopOutcome CCopCondition::Wait(UNUM32 hCop, UNUM32 milliseconds)
{
    CLock lock(m_mutex);
    if (milliseconds != 0)
        m_cndEnded.wait_for(lock, boost::chrono::milliseconds(milliseconds),
                            [&] { return m_bDeviceLost || m_mapOutcomes.count(hCop) != 0; });

    if (const auto ended = m_mapOutcomes.extract(hCop))
        return ended.mapped();
    return m_bDeviceLost ? CopOutcome::DeviceLost : CopOutcome::Pending;
}

void CCopCondition::SetDeviceLost(bool lost)
{
    const CLock lock(m_mutex);
    m_bDeviceLost = lost;
    m_cndEnded.notify_all();
}
