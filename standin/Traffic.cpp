/*
 * Records the requests that arrive and decides which fault a request or a pushed record suffers.
 * Tests fill the scripts; `Admit` and `AdmitPush` each take the next place number, look for a
 * fault and use it up. One mutex guards the log, the counters and the scripts, and a listed
 * arrival wakes `WaitFor`.
 */
#include "standin/Traffic.h"

#include <algorithm>
#include <iterator>

namespace standin
{

bool Request::Read(CSerialize& record) const
{
    const auto size = static_cast<UNUM32>(bytes.size());
    // Each read has an archive of its own, so a request can be read repeatedly.
    CArchiveBuffer archive(false, size);
    return archive.SetData(bytes.data(), size) && record.Serialize(archive);
}

CTraffic::CTraffic(UNUM32 keySet, UNUM32 keyIndex, bool keepRequests)
    : m_uiKeySet(keySet), m_uiKeyIndex(keyIndex), m_bKeepRequests(keepRequests)
{
}

void CTraffic::Script(UNUM32 id, const Fault& fault, std::size_t times, UNUM16 port)
{
    const CLock lock(m_mutex);
    // An entry with 0 times must not get in: the countdown in `Admit` would wrap it round to
    // `Always`.
    if (times != 0)
        m_script.push_back({id, port, times, fault});
}

void CTraffic::ScriptAt(std::size_t place, const Fault& fault)
{
    const CLock lock(m_mutex);
    // A second fault for the same place replaces the first.
    m_mapPlacedFaults.insert_or_assign(place, fault);
}

void CTraffic::ScriptPushAt(std::size_t place, const Fault& fault)
{
    if (fault.kind != Fault::Kind::Reset && fault.kind != Fault::Kind::HalfFrame && fault.kind != Fault::Kind::Reply)
        throw std::invalid_argument("a pushed record can only be reset, halved or replaced");
    const CLock lock(m_mutex);
    m_mapPushFaults.insert_or_assign(place, fault);
}

void CTraffic::ClearScript()
{
    const CLock lock(m_mutex);
    m_script.clear();
    m_mapPlacedFaults.clear();
    m_mapPushFaults.clear();
}

std::vector<Request> CTraffic::Requests() const
{
    const CLock lock(m_mutex);
    return m_requests;
}

std::vector<Request> CTraffic::Requests(UNUM32 id) const
{
    const CLock lock(m_mutex);
    std::vector<Request> requests;
    std::copy_if(m_requests.begin(), m_requests.end(), std::back_inserter(requests),
                 [id](const Request& request) { return request.id == id; });
    return requests;
}

std::size_t CTraffic::Count(UNUM32 id) const
{
    const CLock lock(m_mutex);
    return CountLocked(id);
}

std::size_t CTraffic::CountLocked(UNUM32 id) const
{
    // The caller holds `m_mutex`, which is not recursive; `WaitFor` relies on this while it waits.
    return std::count_if(m_requests.begin(), m_requests.end(),
                         [id](const Request& request) { return request.id == id; });
}

bool CTraffic::WaitFor(UNUM32 id, std::size_t count, std::chrono::seconds limit) const
{
    CLock lock(m_mutex);
    // Requests listed before the call count too. When requests are not kept, none is listed, and a
    // wait for one or more runs out of time.
    return m_cndArrival.wait_for(lock, boost::chrono::seconds(limit.count()), [&] { return CountLocked(id) >= count; });
}

void CTraffic::ClearRequests()
{
    const CLock lock(m_mutex);
    m_requests.clear();
    // Places start from 0 again but scripted faults stay, so one left at place 2 meets the third
    // new arrival.
    m_uiArrivals = 0;
    m_uiPushes = 0;
}

std::size_t CTraffic::CountPushes() const
{
    const CLock lock(m_mutex);
    return m_uiPushes;
}

std::optional<Fault> CTraffic::AdmitPush()
{
    const CLock lock(m_mutex);
    // The place advances whether or not a fault is found there.
    const auto placed = m_mapPushFaults.find(m_uiPushes++);
    if (placed == m_mapPushFaults.end())
        return std::nullopt;
    const Fault fault = placed->second;
    m_mapPushFaults.erase(placed);
    return fault;
}

std::optional<Fault> CTraffic::Admit(const Request& request)
{
    const CLock lock(m_mutex);
    if (m_bKeepRequests)
    {
        m_requests.push_back(request);
        m_cndArrival.notify_all();
    }

    // Places are counted even when requests are not kept. A placed fault returns before the script
    // is searched, so a fault scripted for the identifier keeps its turn.
    if (const auto placed = m_mapPlacedFaults.find(m_uiArrivals++); placed != m_mapPlacedFaults.end())
    {
        const Fault fault = placed->second;
        m_mapPlacedFaults.erase(placed);
        return fault;
    }

    // The first match in script order wins: after A twice and B once for one identifier, its
    // requests suffer A, A, B.
    const auto scripted = std::find_if(m_script.begin(), m_script.end(), [&](const ScriptedFault& entry) {
        return entry.id == request.id && (entry.port == AnyPort || entry.port == request.port);
    });
    if (scripted == m_script.end())
        return std::nullopt;

    // Copied first, as the erase destroys the entry.
    const Fault fault = scripted->fault;
    // An `Always` entry is not counted down; until `ClearScript` it keeps later entries for the
    // same requests from their turn.
    if (scripted->times != Always && --scripted->times == 0)
        m_script.erase(scripted);
    return fault;
}

} // namespace standin
