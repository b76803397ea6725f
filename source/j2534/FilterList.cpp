#include "j2534/FilterList.h"

#include "j2534/Operation.h"

#include <algorithm>

namespace
{

/// A list that holds this many filters, of all types together, still admits one more.
constexpr std::size_t FilterLimit = 64;

constexpr const char* DownloadFailed = "Could not download filters into PDU API.";

} // namespace

J2534_LONG CJ2534FilterList::Initialize(CJ2534Channel* pChannel)
{
    CJ2534Operation op("CJ2534FilterList::Initialize()", 0x0F040004);
    if (pChannel == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x0F040001, "Invalid J2534 Channel pointer.");
    m_pChannel = pChannel;
    if (const J2534_LONG status = ClearJ2534Filters())
        return op.Pass(status, 0x0F040002, "Error clearing a J2534 Filter List.");
    return STATUS_NOERROR;
}

J2534_LONG CJ2534FilterList::StartJ2534Filter(std::unique_ptr<CJ2534Filter> pFilter)
{
    CJ2534Operation op("CJ2534FilterList::StartJ2534Filter()", 0x0F050008);
    if (!pFilter)
        return op.Fail(ERR_NULL_PARAMETER, 0x0F050001, "Invalid filter pointer.");
    if (pFilter->GetFilterType() < PASS_FILTER || pFilter->GetFilterType() > FLOW_CONTROL_FILTER)
        return op.Fail(ERR_FAILED, 0x0F050005, "Invalid Filter Type");

    const CRecursiveLock lock(m_mutex);
    if (m_mapFilters.size() > FilterLimit)
        return pFilter->IsFlowControl() ? op.Pass(ERR_EXCEEDED_LIMIT, 0x0F050003, "Too many ISO15765 Filters.")
                                        : op.Pass(ERR_EXCEEDED_LIMIT, 0x0F050002, "Too many non-ISO15765 Filters.");

    bool duplicate = false;
    for (const auto& [id, pOther] : m_mapFilters)
    {
        if (const J2534_LONG status = pFilter->IsUnique(pOther.get()))
            return op.Pass(status, 0x0F050004, "Filter is not unique.");
        duplicate |= pFilter->IsSameAs(*pOther);
    }

    const UNUM32 filterId = LowestFreeId();
    m_bPassBlockDue |= !pFilter->IsFlowControl() && !duplicate;
    pFilter->Admit(filterId, duplicate);
    m_mapFilters.emplace(filterId, std::move(pFilter));
    return STATUS_NOERROR;
}

UNUM32 CJ2534FilterList::LowestFreeId() const
{
    UNUM32 filterId = 1;
    while (m_mapFilters.count(filterId) != 0)
        ++filterId;
    return filterId;
}

J2534_LONG CJ2534FilterList::StopJ2534Filter(UNUM32 filterId)
{
    CJ2534Operation op("CJ2534FilterList::StopJ2534Filter()", 0x0F060005);
    const CRecursiveLock lock(m_mutex);
    const auto stopped = m_mapFilters.extract(filterId);
    if (!stopped)
        return op.Pass(ERR_INVALID_FILTER_ID, 0x0F060001, "Invalid FilterID.");

    const bool flowControl = stopped.mapped()->IsFlowControl();
    m_bPassBlockDue |= !flowControl;
    if (const J2534_LONG status = DownloadJ2534Filters(!flowControl, flowControl, true))
        return op.Pass(status, 0x0F060003, DownloadFailed);
    return STATUS_NOERROR;
}

J2534_LONG CJ2534FilterList::ClearJ2534PassBlockFilters()
{
    CJ2534Operation op("CJ2534FilterList::ClearJ2534PassBlockFilters()", 0x0F060005);
    const CRecursiveLock lock(m_mutex);
    const std::size_t count = m_mapFilters.size();
    for (auto it = m_mapFilters.begin(); it != m_mapFilters.end();)
        it = it->second->IsFlowControl() ? std::next(it) : m_mapFilters.erase(it);
    m_bPassBlockDue |= m_mapFilters.size() != count;

    if (!m_bPassBlockDue)
        return STATUS_NOERROR;
    if (const J2534_LONG status = DownloadJ2534Filters(true, false, true))
        return op.Pass(status, 0x0F060003, DownloadFailed);
    return STATUS_NOERROR;
}

J2534_LONG CJ2534FilterList::ClearJ2534Filters()
{
    CJ2534Operation op("CJ2534FilterList::ClearJ2534Filters()", 0x0F070003);
    const CRecursiveLock lock(m_mutex);
    for (const auto& [id, pFilter] : m_mapFilters)
        m_bPassBlockDue |= !pFilter->IsFlowControl();
    m_mapFilters.clear();

    if (const J2534_LONG status = DownloadJ2534Filters(true, true, true))
        return op.Pass(status, 0x0F070001, DownloadFailed);
    return STATUS_NOERROR;
}

bool CJ2534FilterList::FindJ2534FlowControlFilters(const UNUM8* pData)
{
    const CRecursiveLock lock(m_mutex);
    return std::any_of(m_mapFilters.begin(), m_mapFilters.end(),
                       [pData](const auto& entry) { return entry.second->IsFlowControlFor(pData); });
}

bool CJ2534FilterList::IsPassBlockDownloadDue()
{
    const CRecursiveLock lock(m_mutex);
    return m_bPassBlockDue;
}
