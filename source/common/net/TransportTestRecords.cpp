#include "common/net/TransportTestRecords.h"

#include "common/records/Transfer.h"

namespace
{
constexpr UNUM32 BucketWireSize = 28;

bool TransferBucket(CArchiveBuffer& archive, stTransportBuckets_t& bucket)
{
    const bool transferred = Transfer(archive, RawBlock(bucket.szLabel), bucket.uiUpperBound, bucket.uiCount);
    bucket.szLabel[sizeof bucket.szLabel - 1] = '\0';
    return transferred;
}
} // namespace

int CTestTransport_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, SizedBytes(m_payload));
}

int CTransportStats_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_uiSessionId);
}

CTransportStats_Recv& CTransportStats_Recv::operator=(const CTransportStats_Recv& other)
{
    m_uiFormat = other.m_uiFormat;
    m_uiMinGap = other.m_uiMinGap;
    m_uiMaxGap = other.m_uiMaxGap;
    m_uiThroughput = other.m_uiThroughput;
    m_uiTotalBytes = other.m_uiTotalBytes;
    m_uiTotalTime = other.m_uiTotalTime;
    m_buckets = other.m_buckets;
    return *this;
}

int CTransportStats_Recv::Serialize(CArchiveBuffer& archive)
{
    if (archive.IsStoring() && m_buckets.empty())
        return 0;
    return TransferHeader(archive) &&
           TransferValid(archive, m_uiFormat, m_uiMinGap, m_uiMaxGap, m_uiThroughput, m_uiTotalBytes, m_uiTotalTime,
                         Counted(m_buckets, BucketWireSize, TransferBucket));
}
