#pragma once

#include "common/core/Locks.h"
#include "j2534/Filter.h"
#include "j2534/J2534.h"
#include "qorn/PDUTypes.h"

#include <map>
#include <memory>
#include <vector>

class CJ2534Channel;

/// The filters of a channel. Every download rebuilds the link's filters from the whole list, and a failed one does
/// not undo the change of the list.
///
/// Its lock is held across the download and comes before m_mutexVCICallback; the event thread never takes it.
class CJ2534FilterList : public CJ2534
{
public:
    explicit CJ2534FilterList(CJ2534Channel* pChannel = nullptr) : m_pChannel(pChannel) {}

    J2534_LONG Initialize(CJ2534Channel* pChannel);

    /// Gives the filter the lowest free FilterID and keeps it. The caller downloads.
    J2534_LONG StartJ2534Filter(std::unique_ptr<CJ2534Filter> pFilter);
    J2534_LONG StopJ2534Filter(UNUM32 filterId);
    J2534_LONG ClearJ2534Filters();
    J2534_LONG ClearJ2534PassBlockFilters();

    /// Whether a flow-control filter serves a message to be sent; `pData` holds at least 12 bytes of it.
    bool FindJ2534FlowControlFilters(const UNUM8* pData);

    /// Whether the link's pass and block filters still lag behind the list.
    bool IsPassBlockDownloadDue();
    J2534_LONG DownloadJ2534Filters(bool passBlock, bool flowControl, bool onlyWhenConnected);

    /// Replaces the message filters of the channel's link with `filters`. Reports nothing: a failure leaves the D-PDU
    /// result in `result`, and `cleared` tells whether the old filters are gone.
    static J2534_LONG ReplacePduFilters(const CJ2534Channel& channel, std::vector<PDU_IO_FILTER_DATA>& filters,
                                        T_PDU_ERROR& result, bool& cleared);

private:
    J2534_LONG StartPduFilters(bool start);
    J2534_LONG StartJ1850PduFilters(bool start);
    J2534_LONG SetPduUridTable(bool passBlock, bool flowControl);
    J2534_LONG SendPduFilters(CJ2534Operation& op, std::vector<PDU_IO_FILTER_DATA>& filters);
    J2534_LONG SendUridTable(CJ2534Operation& op);
    UNUM32 LowestFreeId() const;

    CJ2534Channel* m_pChannel;
    boost::recursive_mutex m_mutex;
    std::map<UNUM32, std::unique_ptr<CJ2534Filter>> m_mapFilters;
    bool m_bPassBlockDue = false;
};
