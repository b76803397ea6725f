#pragma once

#include "common/records/Serialize.h"
#include "qorn/Types.h"

#include <vector>

/// One bucket of the histogram of gaps between test packets.
struct stTransportBuckets_t
{
    char szLabel[20];
    UNUM32 uiUpperBound; ///< Microseconds, exclusive.
    UNUM32 uiCount;
};

class CTestTransport_Send : public CSerialize
{
public:
    CTestTransport_Send() : CSerialize(SID_TEST_PACKET_SEND) {}
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiFormat = 1;
    std::vector<UNUM8> m_payload;
};

class CTransportStats_Send : public CSerialize
{
public:
    explicit CTransportStats_Send(UNUM32 sessionId = 0) : CSerialize(SID_TRANSPORT_STATS_SEND), m_uiSessionId(sessionId)
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiFormat = 1;
    UNUM32 m_uiSessionId;
};

class CTransportStats_Recv : public CResponse
{
public:
    CTransportStats_Recv() : CResponse(SID_TRANSPORT_STATS_RECV) {}
    CTransportStats_Recv(const CTransportStats_Recv&) = default;
    /// Copies the statistics but not the result.
    CTransportStats_Recv& operator=(const CTransportStats_Recv& other);
    /// A record without buckets cannot be written.
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiFormat = 1;
    UNUM32 m_uiMinGap = 0;     ///< Microseconds.
    UNUM32 m_uiMaxGap = 0;     ///< Microseconds.
    UNUM32 m_uiThroughput = 0; ///< Bits a second.
    UNUM32 m_uiTotalBytes = 0;
    UNUM32 m_uiTotalTime = 0; ///< Milliseconds from the first packet to the latest.
    std::vector<stTransportBuckets_t> m_buckets;
};
