#pragma once

#include "common/core/Locks.h"
#include "platform/FileDescriptor.h"
#include "qorn/Types.h"

#include <boost/thread/condition_variable.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <netinet/in.h>
#include <sys/time.h>

class ITraceEvent
{
public:
    /// Called with 0, on the gateway watcher's thread, once the route has reached the remote address.
    virtual void OnTraceEvent(int event) = 0;
    virtual ~ITraceEvent() = default;
};

/// Measures a route with ICMP echo requests of rising time to live.
///
/// Its user calls `SendBatch` every `CalcDeltatime` microseconds, and `ProcessReturn` whenever `GetWaitFd` is readable.
/// Hop 0 is the one at time to live 1; addresses are in network byte order and times in microseconds. One lock guards
/// the tables, so the two thread functions may run beside the user.
class CNetEngine
{
public:
    static constexpr int MaxHops = 256;
    static constexpr int SavedPings = 100;
    /// What the history holds in place of a time.
    static constexpr int NeverSent = -2;
    static constexpr int NotAnswered = -1;

    /// Opens the raw socket; 0 or -1. `packetSize` counts the IP header and is used within 64 to 4096.
    UNUM32 Preopen(int packetSize, float interval);
    UNUM32 Open(int remoteAddress, int localAddress, bool unused, ITraceEvent* sink);
    SNUM32 Reset();
    SNUM32 Close();
    UNUM32 GetWaitFd() const;

    /// Sends the next probe; 1 when that completed a batch.
    SNUM32 SendBatch();
    SNUM32 SendQuery(int hop);
    /// Takes the process's next sequence number and books a probe of the hop under it.
    UNUM32 GetNewSequence(int hop);
    void SaveXmit(int hop);

    /// Reads and books one answer, waiting for it; 1 when the route has now reached the remote address.
    SNUM32 ProcessReturn();
    SNUM32 ProcessPing(int sequence, int address, timeval now);
    void SaveReturn(int hop, int position, int microseconds);
    SNUM32 CheckForDone() const;
    void EndTransit();

    /// The number of hops worth showing.
    SNUM32 GetMax() const;
    /// In host byte order.
    SNUM32 GetAddr(int hop) const;
    /// `name` has room for 256 characters.
    UNUM32 GetName(int hop, char* name) const;
    const char* SetName(int hop, const char* name);
    /// The loss; a probe that is still in transit does not count.
    UNUM32 GetPercent(int hop) const;
    SNUM32 GetLast(int hop) const { return GetHop(hop).iLast; }
    SNUM32 GetBest(int hop) const { return GetHop(hop).iBest; }
    SNUM32 GetWorst(int hop) const { return GetHop(hop).iWorst; }
    SNUM32 GetReturned(int hop) const { return GetHop(hop).iReturned; }
    SNUM32 GetXmit(int hop) const { return GetHop(hop).iSent; }
    SNUM32 GetTransit(int hop) const { return GetHop(hop).iInTransit; }
    UNUM32 GetAvg(int hop) const;
    /// `SavedPings` values, oldest first. They change with the user's next probe or answer.
    int* GetSavedPings(int hop) { return m_hops.at(hop).history.data(); }

    /// The microseconds between two probes, for a batch that is to take `seconds`.
    SNUM32 CalcDeltatime(float seconds) const;
    static SNUM32 Checksum(const unsigned short* data, int size);
    static SNUM32 TRgettimeofday(timeval* now, struct timezone* zone);

    // Thread functions; the argument is the engine. The user starts them, and joins them after `StopThreads`.
    /// Tells the sink, once, that the route has reached the remote address.
    static void GatewayResolverThread(void* engine);
    /// Replaces the hops' addresses by their host names.
    static SNUM32 DnsResolverThread(void* engine);
    void StopThreads();

    // How long the thread functions sleep before each pass. Change them only before the threads start.
    unsigned int m_uiGatewayPeriodMs = 20000;
    unsigned int m_uiResolverPeriodMs = 100000;

private:
    static constexpr int SequenceCount = 32767;
    static constexpr int InitialHostCount = 10;

    struct CHop
    {
        UNUM32 uiAddress = 0; ///< the first that answered
        int iSent = 0;
        int iReturned = 0;
        std::int64_t llTotal = 0;
        int iLast = 0;
        int iBest = 0;
        int iWorst = 0;
        int iInTransit = 0;
        std::array<int, SavedPings> history{};
        std::string strName;
    };

    struct CSequence
    {
        int iHop = 0;
        bool bInTransit = false;
        int iPosition = 0; ///< the hop's sent count, this probe included
        timeval sendTime{};
    };

    CHop GetHop(int hop) const;
    bool IsRemote(const CHop& hop) const { return hop.uiAddress == m_remote.sin_addr.s_addr; }
    void MarkUnreachable(UNUM16 sequence, UNUM8 code);
    /// False when the threads are to stop.
    bool Sleep(unsigned int milliseconds);

    mutable boost::recursive_mutex m_mutexTables;
    boost::condition_variable_any m_cndStop;
    bool m_bStop = false;

    float m_fInterval = 0;
    sockaddr_in m_remote{};
    sockaddr_in m_local{};
    ITraceEvent* m_pSink = nullptr;
    int m_iPacketSize = 0;
    std::vector<CHop> m_hops = std::vector<CHop>(MaxHops);
    std::vector<CSequence> m_sequences = std::vector<CSequence>(SequenceCount);
    timeval m_resetTime{};
    CFileDescriptor m_socket;
    int m_iBatchPosition = 0;
    int m_iHostCount = InitialHostCount;
    bool m_bBatchDone = false;
};
