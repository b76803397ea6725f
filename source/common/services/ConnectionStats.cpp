#include "common/services/ConnectionStats.h"

namespace
{

bool IsDirection(unsigned int direction)
{
    return direction == CConnectionStats::ToDevice || direction == CConnectionStats::FromDevice;
}

} // namespace

int CConnectionStats::SetStats(unsigned int direction, CTransportStats_Recv& stats)
{
    if (IsDirection(direction))
        m_directions[direction - 1] = stats;
    return 0;
}

int CConnectionStats::GetTransportBuckets(unsigned int direction, unsigned int& count, stTransportBuckets_t*& buckets)
{
    if (IsDirection(direction))
    {
        std::vector<stTransportBuckets_t>& table = m_directions[direction - 1].m_buckets;
        count = static_cast<unsigned int>(table.size());
        buckets = table.empty() ? nullptr : table.data();
    }
    return 0;
}

UNUM32 CConnectionStats::Get(unsigned int direction, UNUM32 CTransportStats_Recv::*field) const
{
    return IsDirection(direction) ? m_directions[direction - 1].*field : 0;
}

UNUM32 CConnectionStats::GetTotalTime(unsigned int direction) const
{
    return Get(direction, &CTransportStats_Recv::m_uiTotalTime);
}

UNUM32 CConnectionStats::GetThroughput(unsigned int direction) const
{
    return Get(direction, &CTransportStats_Recv::m_uiThroughput);
}

UNUM32 CConnectionStats::GetTotalBytes(unsigned int direction) const
{
    return Get(direction, &CTransportStats_Recv::m_uiTotalBytes);
}

UNUM32 CConnectionStats::GetMinLatency(unsigned int direction) const
{
    return Get(direction, &CTransportStats_Recv::m_uiMinGap);
}

UNUM32 CConnectionStats::GetMaxLatency(unsigned int direction) const
{
    return Get(direction, &CTransportStats_Recv::m_uiMaxGap);
}
