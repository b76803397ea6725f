#pragma once

#include "common/net/TransportTestRecords.h"
#include "qorn/Types.h"

#include <array>

/// The outcome of a session's transport tests. A direction other than the two gives 0 and changes nothing.
class CConnectionStats
{
public:
    /// Measured by the device, on the packets that this host sent.
    static constexpr unsigned int ToDevice = 1;
    /// Measured by this host, on the packets that the device sent.
    static constexpr unsigned int FromDevice = 2;

    virtual ~CConnectionStats() = default;

    int SetStats(unsigned int direction, CTransportStats_Recv& stats);

    /// `buckets` points into this object, until the next `SetStats` of that direction.
    int GetTransportBuckets(unsigned int direction, unsigned int& count, stTransportBuckets_t*& buckets);

    UNUM32 GetTotalTime(unsigned int direction) const;  ///< Milliseconds.
    UNUM32 GetThroughput(unsigned int direction) const; ///< Bits a second.
    UNUM32 GetTotalBytes(unsigned int direction) const;
    UNUM32 GetMinLatency(unsigned int direction) const; ///< The smallest gap between two packets, in microseconds.
    UNUM32 GetMaxLatency(unsigned int direction) const;

private:
    UNUM32 Get(unsigned int direction, UNUM32 CTransportStats_Recv::*field) const;

    std::array<CTransportStats_Recv, 2> m_directions;
};
