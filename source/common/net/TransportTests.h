#pragma once

#include "common/core/Thread.h"
#include "common/net/ClientSocket.h"
#include "common/net/ServerSocket.h"
#include "common/net/TransportTestRecords.h"

#include <boost/thread/mutex.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

/// Measures the path to a device: a server that takes statistics of the test packets it receives, and a client that
/// sends them without pause. One thread at a time starts and stops the two. Results are 0, -1 for a refused call, or
/// the socket's code.
class CTransportTests : public IServerEvent, private IThread
{
public:
    CTransportTests() = default;
    ~CTransportTests() override;

    /// Listens on the next dynamic port, with fresh statistics.
    int InitializeServer(int type);
    int ShutdownServer();
    bool IsServerStarted() const { return m_bServerStarted; }
    /// 0 without a server.
    unsigned short GetServerPort() const;

    int InitializeClient(int type, const char* remote, const char* bind, unsigned int port, unsigned int packetSize);
    int ShutdownClient();
    /// Stays true after a send has failed, until `ShutdownClient`.
    bool IsClientRunning() const { return m_bClientRunning; }

    /// Leaves `stats` as it is when no server is started. Opens a new throughput window when the last is 5 s old.
    int GetTransportStats(CTransportStats_Recv& stats);

    int OnDataReceived(CArchiveBuffer& in, CArchiveBuffer& out, const char* remote, const char* local) override;
    int OnErrorDetected(int code) override;
    void OnConnect(const char* remote) override;

private:
    /// Times are VCI time.
    struct Statistics
    {
        void CountPacket(UNUM32 bytes, UNUM32 nowUs);
        void CountGap(UNUM32 gapUs);

        UNUM32 totalBytes = 0;
        UNUM32 packetCount = 0;
        UNUM32 firstPacketMs = 0;
        UNUM32 lastPacketUs = 0;
        std::uint64_t windowBytes = 0; ///< A fast link passes 4 GiB within one window.
        UNUM32 windowStartMs = 0;
        UNUM32 throughput = 0;
        UNUM32 minGapUs = 0xFFFFFFFF;
        UNUM32 maxGapUs = 0;
        std::vector<stTransportBuckets_t> buckets;
    };

    int Run(int argc, char** argv) override;

    boost::mutex m_mutexStatistics;
    Statistics m_statistics;
    std::unique_ptr<CServerSocket> m_pServerSocket;
    std::atomic<bool> m_bServerStarted{false};

    std::unique_ptr<CClientSocket> m_pClientSocket;
    UNUM32 m_uiPacketSize = 0;
    std::atomic<bool> m_bClientRunning{false};
};
