#include "common/net/NetEngine.h"

#include "common/core/FormatText.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/ip_icmp.h>

namespace
{

constexpr int MinPacketSize = 64;
constexpr int MaxPacketSize = 4096;
constexpr int LastBatchPosition = 254;
constexpr int MaxUnknownHops = 10;
constexpr std::size_t MaxNameLength = 255;

// Byte offsets in an answer. Neither its IP header nor the quoted one has options.
constexpr int IpHeaderSize = 20;
constexpr int IcmpHeaderSize = 8;
constexpr int QuotedRequestOffset = IpHeaderSize + IcmpHeaderSize + IpHeaderSize;

constexpr const char* UnreachableTexts[] = {
    "Network Unreachable",
    "Host Unreachable",
    "Protocol unreachable",
    "Port unreachable",
    "Fragmentation needed but the DF bit was set",
    "Source route failed",
    "Destination network unknown",
    "Destination host unknown",
    "Source host isolated",
    "Destination network administratively prohibited",
    "Destination host administratively prohibited",
    "Network unreachable for this type of service",
    "Host unreachable for this type of service",
    "Communication administratively prohibited by filtering",
    "Host precedence violation",
    "Precedence cutoff in effect ",
};

/// Identifier and sequence number travel in host byte order: only this process reads them.
UNUM16 GetIdentifier()
{
    return static_cast<UNUM16>(getpid());
}

icmphdr ReadIcmpHeader(const UNUM8* bytes)
{
    icmphdr header;
    std::memcpy(&header, bytes, sizeof header);
    return header;
}

sockaddr_in MakeAddress(UNUM32 address)
{
    sockaddr_in socketAddress{};
    socketAddress.sin_family = AF_INET;
    socketAddress.sin_addr.s_addr = address;
    return socketAddress;
}

std::string ToDotted(UNUM32 address)
{
    const UNUM32 host = ntohl(address);
    return FormatText("%d.%d.%d.%d", host >> 24, host >> 16 & 0xFF, host >> 8 & 0xFF, host & 0xFF);
}

} // namespace

UNUM32 CNetEngine::Preopen(int packetSize, float interval)
{
    const CRecursiveLock lock(m_mutexTables);
    m_iPacketSize = packetSize;
    m_fInterval = interval;
    m_iHostCount = InitialHostCount;
    m_resetTime = {};
    m_iBatchPosition = 0;
    m_socket.Reset(socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP));
    return m_socket.IsOpen() ? 0 : -1;
}

UNUM32 CNetEngine::Open(int remoteAddress, int localAddress, bool /*unused*/, ITraceEvent* sink)
{
    const CRecursiveLock lock(m_mutexTables);
    Reset();
    m_remote = MakeAddress(remoteAddress);
    m_local = MakeAddress(localAddress);
    m_pSink = sink;
    return 0;
}

SNUM32 CNetEngine::Reset()
{
    const CRecursiveLock lock(m_mutexTables);
    m_iHostCount = InitialHostCount;
    m_iBatchPosition = 0;
    m_bBatchDone = false;
    for (CHop& hop : m_hops)
    {
        const int last = hop.iLast;
        hop = {};
        hop.iLast = last;
        hop.history.fill(NeverSent);
    }
    for (CSequence& sequence : m_sequences)
        sequence.bInTransit = false;
    return TRgettimeofday(&m_resetTime, nullptr);
}

SNUM32 CNetEngine::Close()
{
    return m_socket.Close();
}

UNUM32 CNetEngine::GetWaitFd() const
{
    return m_socket.Get();
}

SNUM32 CNetEngine::SendBatch()
{
    const CRecursiveLock lock(m_mutexTables);
    SendQuery(m_iBatchPosition);

    const auto current = m_hops.begin() + m_iBatchPosition;
    const bool reached = std::any_of(m_hops.begin(), current + 1, [this](const CHop& hop) { return IsRemote(hop); });
    const auto unknown = std::count_if(m_hops.begin(), current, [](const CHop& hop) { return hop.uiAddress == 0; });
    if (!reached && unknown <= MaxUnknownHops && m_iBatchPosition < LastBatchPosition)
    {
        ++m_iBatchPosition;
        return 0;
    }

    m_iHostCount = m_iBatchPosition + 1;
    m_iBatchPosition = 0;
    m_bBatchDone = true;
    return 1;
}

SNUM32 CNetEngine::SendQuery(int hop)
{
    const CRecursiveLock lock(m_mutexTables);
    m_iPacketSize = std::clamp(m_iPacketSize, MinPacketSize, MaxPacketSize);
    const int length = m_iPacketSize - IpHeaderSize;

    const int timeToLive = hop + 1;
    setsockopt(m_socket.Get(), IPPROTO_IP, IP_TTL, &timeToLive, sizeof timeToLive);

    const auto sequence = static_cast<UNUM16>(GetNewSequence(hop));
    UNUM16 message[MaxPacketSize / 2] = {htons(ICMP_ECHO << 8), 0, GetIdentifier(), sequence};
    message[1] = static_cast<UNUM16>(Checksum(message, length));

    TRgettimeofday(&m_sequences[sequence].sendTime, nullptr);
    return static_cast<SNUM32>(TEMP_FAILURE_RETRY(
        sendto(m_socket.Get(), message, length, 0, reinterpret_cast<const sockaddr*>(&m_remote), sizeof m_remote)));
}

UNUM32 CNetEngine::GetNewSequence(int hop)
{
    static std::atomic<UNUM32> next{0};
    UNUM32 sequence = next;
    while (!next.compare_exchange_weak(sequence, (sequence + 1) % SequenceCount))
    {
    }

    const CRecursiveLock lock(m_mutexTables);
    CHop& record = m_hops.at(hop);
    record.iInTransit = 1;
    m_sequences[sequence] = {hop, true, ++record.iSent, {}};
    SaveXmit(hop);
    return sequence;
}

void CNetEngine::SaveXmit(int hop)
{
    const CRecursiveLock lock(m_mutexTables);
    auto& history = m_hops.at(hop).history;
    std::copy(history.begin() + 1, history.end(), history.begin());
    history.back() = NotAnswered;
}

SNUM32 CNetEngine::ProcessReturn()
{
    UNUM8 packet[2048];
    sockaddr_in sender{};
    socklen_t senderSize = sizeof sender;
    const ssize_t size =
        recvfrom(m_socket.Get(), packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&sender), &senderSize);
    timeval now{};
    TRgettimeofday(&now, nullptr);
    if (size < IpHeaderSize + IcmpHeaderSize)
        return 0;

    const icmphdr answer = ReadIcmpHeader(packet + IpHeaderSize);
    const bool quotesRequest = answer.type == ICMP_TIME_EXCEEDED || answer.type == ICMP_DEST_UNREACH;
    if (quotesRequest ? size < QuotedRequestOffset + IcmpHeaderSize : answer.type != ICMP_ECHOREPLY)
        return 0;

    const auto echo = (quotesRequest ? ReadIcmpHeader(packet + QuotedRequestOffset) : answer).un.echo;
    if (echo.id != GetIdentifier())
        return 0;
    if (answer.type != ICMP_DEST_UNREACH)
        return ProcessPing(echo.sequence, static_cast<int>(sender.sin_addr.s_addr), now);
    MarkUnreachable(echo.sequence, answer.code);
    return 0;
}

void CNetEngine::MarkUnreachable(UNUM16 sequence, UNUM8 code)
{
    if (sequence >= SequenceCount)
        return;
    const CRecursiveLock lock(m_mutexTables);
    CHop& hop = m_hops[m_sequences[sequence].iHop];
    hop.uiAddress = 0;
    hop.strName =
        code < std::size(UnreachableTexts) ? UnreachableTexts[code] : FormatText("ICMP_HOST_UNREACHABLE(%d)", code);
}

SNUM32 CNetEngine::ProcessPing(int sequence, int address, timeval now)
{
    const CRecursiveLock lock(m_mutexTables);
    if (sequence < 0 || sequence >= SequenceCount || !m_sequences[sequence].bInTransit)
        return 0;

    CSequence& probe = m_sequences[sequence];
    probe.bInTransit = false;
    const auto time = static_cast<int>(std::int64_t{now.tv_sec - probe.sendTime.tv_sec} * 1000000 +
                                       (now.tv_usec - probe.sendTime.tv_usec));

    CHop& hop = m_hops[probe.iHop];
    if (hop.uiAddress == 0)
        hop.uiAddress = address;
    hop.iBest = hop.iReturned == 0 ? time : std::min(hop.iBest, time);
    hop.iWorst = hop.iReturned == 0 ? time : std::max(hop.iWorst, time);
    hop.iLast = time;
    hop.iInTransit = 0;
    ++hop.iReturned;
    hop.llTotal += time;

    SaveReturn(probe.iHop, probe.iPosition, time);
    return CheckForDone();
}

void CNetEngine::SaveReturn(int hop, int position, int microseconds)
{
    const CRecursiveLock lock(m_mutexTables);
    CHop& record = m_hops.at(hop);
    const int index = SavedPings - 1 - record.iSent + position;
    if (index >= 0 && index < SavedPings)
        record.history[index] = microseconds;
}

SNUM32 CNetEngine::CheckForDone() const
{
    const CRecursiveLock lock(m_mutexTables);
    return std::any_of(m_hops.begin(), m_hops.begin() + GetMax(), [this](const CHop& hop) { return IsRemote(hop); });
}

void CNetEngine::EndTransit()
{
    const CRecursiveLock lock(m_mutexTables);
    for (CHop& hop : m_hops)
        hop.iInTransit = 0;
}

SNUM32 CNetEngine::GetMax() const
{
    const CRecursiveLock lock(m_mutexTables);
    int shown = 0;
    for (int index = 0; index < MaxHops; ++index)
    {
        if (IsRemote(m_hops[index]))
            return index + 1;
        // The silent hop behind the last that answered is shown too.
        if (m_hops[index].uiAddress != 0 && index < LastBatchPosition)
            shown = index + 2;
    }
    return shown;
}

CNetEngine::CHop CNetEngine::GetHop(int hop) const
{
    const CRecursiveLock lock(m_mutexTables);
    return m_hops.at(hop);
}

SNUM32 CNetEngine::GetAddr(int hop) const
{
    return static_cast<SNUM32>(ntohl(GetHop(hop).uiAddress));
}

UNUM32 CNetEngine::GetName(int hop, char* name) const
{
    const CHop record = GetHop(hop);
    const std::string text = record.strName.empty() && record.uiAddress ? ToDotted(record.uiAddress) : record.strName;
    name[text.copy(name, MaxNameLength)] = '\0';
    return 0;
}

const char* CNetEngine::SetName(int hop, const char* name)
{
    const CRecursiveLock lock(m_mutexTables);
    return m_hops.at(hop).strName.assign(name, strnlen(name, MaxNameLength)).c_str();
}

UNUM32 CNetEngine::GetPercent(int hop) const
{
    const CHop record = GetHop(hop);
    const int settled = record.iSent - record.iInTransit;
    return settled == 0 ? 0 : static_cast<UNUM32>(100 - std::int64_t{record.iReturned} * 100 / settled);
}

UNUM32 CNetEngine::GetAvg(int hop) const
{
    const CHop record = GetHop(hop);
    return record.iReturned == 0 ? 0 : static_cast<UNUM32>(record.llTotal / record.iReturned);
}

SNUM32 CNetEngine::CalcDeltatime(float seconds) const
{
    const CRecursiveLock lock(m_mutexTables);
    return static_cast<SNUM32>(seconds / static_cast<float>(m_iHostCount) * 1000000);
}

SNUM32 CNetEngine::Checksum(const unsigned short* data, int size)
{
    std::uint64_t sum = 0;
    for (; size > 1; size -= 2)
        sum += *data++;
    if (size == 1)
        sum += *reinterpret_cast<const UNUM8*>(data);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<UNUM16>(~sum);
}

SNUM32 CNetEngine::TRgettimeofday(timeval* now, struct timezone* /*zone*/)
{
    gettimeofday(now, nullptr);
    return 0;
}

void CNetEngine::StopThreads()
{
    const CRecursiveLock lock(m_mutexTables);
    m_bStop = true;
    m_cndStop.notify_all();
}

bool CNetEngine::Sleep(unsigned int milliseconds)
{
    CRecursiveLock lock(m_mutexTables);
    return !m_cndStop.wait_for(lock, boost::chrono::milliseconds(milliseconds), [this] { return m_bStop; });
}

void CNetEngine::GatewayResolverThread(void* engine)
{
    auto& self = *static_cast<CNetEngine*>(engine);
    while (self.Sleep(self.m_uiGatewayPeriodMs))
    {
        CRecursiveLock lock(self.m_mutexTables);
        if (!self.CheckForDone())
            continue;
        ITraceEvent* const sink = self.m_pSink;
        lock.unlock();
        if (sink)
            sink->OnTraceEvent(0);
        return;
    }
}

SNUM32 CNetEngine::DnsResolverThread(void* engine)
{
    auto& self = *static_cast<CNetEngine*>(engine);
    // There is one pass: the first that finds any hop.
    while (self.Sleep(self.m_uiResolverPeriodMs))
    {
        const int hops = self.GetMax();
        for (int hop = 0; hop < hops && self.Sleep(0); ++hop)
        {
            const sockaddr_in address = MakeAddress(self.GetHop(hop).uiAddress);
            if (address.sin_addr.s_addr == 0)
                continue;
            char name[NI_MAXHOST];
            const bool found = getnameinfo(reinterpret_cast<const sockaddr*>(&address), sizeof address, name,
                                           sizeof name, nullptr, 0, NI_NAMEREQD) == 0;
            self.SetName(hop, found ? name : ToDotted(address.sin_addr.s_addr).c_str());
        }
        if (hops > 0)
            break;
    }
    return 0;
}
