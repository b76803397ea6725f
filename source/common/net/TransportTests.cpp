#include "common/net/TransportTests.h"

#include "common/core/Locks.h"
#include "common/core/Log.h"
#include "common/core/VCITime.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <numeric>

namespace
{
constexpr int Refused = -1;
/// Added to the size of every packet.
constexpr UNUM32 PacketOverhead = 16;
constexpr UNUM32 WindowMs = 5000;

constexpr stTransportBuckets_t EmptyBuckets[] = {
    {"100 uS", 100, 0},    {"1 mS", 1000, 0},     {"10 mS", 10000, 0},   {"100 mS", 100000, 0},
    {"200 mS", 200000, 0}, {"500 mS", 500000, 0}, {"1.0 S", 1000000, 0}, {"1.5 S", 1500000, 0},
    {"2.0 S", 2000000, 0}, {"2.5 S", 2500000, 0}, {"3.0 S", 3000000, 0},
};

bool WriteTestPacket(CArchiveBuffer& archive, UNUM32 payloadSize)
{
    try
    {
        CTestTransport_Send packet;
        packet.m_payload.resize(payloadSize);
        std::iota(packet.m_payload.begin(), packet.m_payload.end(), UNUM8{0});
        return packet.Serialize(archive) != 0;
    }
    catch (const std::exception&)
    {
        return false;
    }
}
} // namespace

CTransportTests::~CTransportTests()
{
    ShutdownClient();
    m_pServerSocket.reset();
}

int CTransportTests::InitializeServer(int type)
{
    if (m_pServerSocket)
        return Refused;
    {
        CLock lock(m_mutexStatistics);
        m_statistics = {};
        m_statistics.buckets.assign(std::begin(EmptyBuckets), std::end(EmptyBuckets));
    }

    auto socket = std::make_unique<CServerSocket>(this, false);
    if (const int result = socket->Initialize(type, 0, true))
        return result;
    m_pServerSocket = std::move(socket);
    m_bServerStarted = true;
    return 0;
}

int CTransportTests::ShutdownServer()
{
    if (!m_bServerStarted)
        return Refused;
    if (const int result = m_pServerSocket->Shutdown())
        return result;
    m_pServerSocket.reset();
    m_bServerStarted = false;
    return 0;
}

unsigned short CTransportTests::GetServerPort() const
{
    return m_pServerSocket ? m_pServerSocket->GetPort() : 0;
}

int CTransportTests::InitializeClient(int type, const char* remote, const char* bind, unsigned int port,
                                      unsigned int packetSize)
{
    if (m_bClientRunning || packetSize == 0)
        return Refused;

    auto socket = std::make_unique<CClientSocket>(true);
    if (const UNUM32 result = socket->Initialize(nullptr, type, remote, bind, port, false))
        return static_cast<int>(result);
    m_pClientSocket = std::move(socket);
    m_uiPacketSize = packetSize;

    ThreadStartup(0, nullptr);
    if (m_bClientRunning)
        return 0;
    ThreadShutdown();
    m_pClientSocket.reset();
    return Refused;
}

int CTransportTests::ShutdownClient()
{
    if (!m_bClientRunning)
        return Refused;
    ThreadShutdown();
    if (const UNUM32 result = m_pClientSocket->Shutdown(false))
        return static_cast<int>(result);
    m_pClientSocket.reset();
    m_bClientRunning = false;
    return 0;
}

int CTransportTests::Run(int, char**)
{
    CArchiveBuffer frame(true, CArchiveBuffer::GROW_SIZE);
    const bool ready = WriteTestPacket(frame, m_uiPacketSize);
    m_bClientRunning = ready;
    ThreadStartupSync();

    while (ready && !GetShutdownFlag())
    {
        if (const UNUM32 result = m_pClientSocket->SendOnly_ArchiveBuffer(frame))
        {
            LogError("CTransportTests::SendOnly Fail iRet = %d", result);
            break;
        }
    }
    return 0;
}

int CTransportTests::GetTransportStats(CTransportStats_Recv& stats)
{
    if (!m_bServerStarted)
        return 0;

    // Read under the lock, or a packet could open a window that lies after this time.
    CLock lock(m_mutexStatistics);
    const UNUM32 nowMs = IVCITime::GetVCITime()->GetTime() / 1000;
    stats.m_uiMaxGap = m_statistics.maxGapUs;
    stats.m_uiMinGap = m_statistics.minGapUs;
    stats.m_uiThroughput = m_statistics.throughput;
    stats.m_uiTotalBytes = m_statistics.totalBytes;
    stats.m_uiTotalTime = m_statistics.lastPacketUs / 1000 - m_statistics.firstPacketMs;
    stats.m_buckets = m_statistics.buckets;

    if (nowMs - m_statistics.windowStartMs > WindowMs)
    {
        m_statistics.windowStartMs = 0;
        m_statistics.windowBytes = 0;
    }
    return 0;
}

int CTransportTests::OnDataReceived(CArchiveBuffer& in, CArchiveBuffer&, const char*, const char*)
{
    const UNUM32 nowUs = IVCITime::GetVCITime()->GetTime();
    unsigned int size = 0;
    in.GetData(size);
    if (size < CArchiveBuffer::ID_SIZE)
        return -1;
    in.Reset(false);
    if (in.GetObjectId() != CSerialize::SID_TEST_PACKET_SEND)
        return 0;

    CLock lock(m_mutexStatistics);
    m_statistics.CountPacket(size + PacketOverhead, nowUs);
    return 0;
}

int CTransportTests::OnErrorDetected(int)
{
    return 1;
}

void CTransportTests::OnConnect(const char*) {}

void CTransportTests::Statistics::CountPacket(UNUM32 bytes, UNUM32 nowUs)
{
    const UNUM32 nowMs = nowUs / 1000;
    windowBytes += bytes;
    totalBytes += bytes;
    if (windowStartMs == 0)
        windowStartMs = nowMs;
    if (firstPacketMs == 0)
        firstPacketMs = nowMs;

    if (++packetCount > 1)
    {
        if (nowMs != windowStartMs)
        {
            const std::uint64_t bitsPerSecond = windowBytes / (nowMs - windowStartMs) * 8000;
            throughput = static_cast<UNUM32>(std::min<std::uint64_t>(bitsPerSecond, 0xFFFFFFFF));
        }
        CountGap(nowUs - lastPacketUs);
    }
    lastPacketUs = nowUs;
}

void CTransportTests::Statistics::CountGap(UNUM32 gapUs)
{
    maxGapUs = std::max(maxGapUs, gapUs);
    minGapUs = std::min(minGapUs, gapUs);
    if (buckets.empty())
        return;

    // The last bucket takes every gap that no other does.
    const auto holdsGap = [gapUs](const stTransportBuckets_t& bucket) { return gapUs < bucket.uiUpperBound; };
    ++std::find_if(buckets.begin(), buckets.end() - 1, holdsGap)->uiCount;
}
