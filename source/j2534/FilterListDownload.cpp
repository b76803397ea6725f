// How a channel's filters reach its link: as message filters, or as the table of unique response identifiers.
#include "j2534/FilterList.h"

#include "j2534/Channel.h"
#include "j2534/Operation.h"
#include "j2534/Protocols.h"

#include <algorithm>
#include <iterator>

namespace
{

/// Where a J1850 header holds the target address.
constexpr std::size_t J1850TargetByte = 1;

struct UridComParam
{
    ComParam comParam;
    J2534_LONG (CJ2534Filter::*getValue)(UNUM32*) const;
};

/// What the table holds for each flow-control filter.
constexpr UridComParam UridComParams[] = {
    {ComParam::CP_CanRespUSDTId, &CJ2534Filter::GetPduRespCanId},
    {ComParam::CP_CanRespUSDTFormat, &CJ2534Filter::GetPduRespCanFormat},
    {ComParam::CP_CanRespUSDTExtAddr, &CJ2534Filter::GetPduRespCanExtAddr},
    {ComParam::CP_CanPhysReqId, &CJ2534Filter::GetPduFlowControlCanId},
    {ComParam::CP_CanPhysReqFormat, &CJ2534Filter::GetPduRespCanFormat},
    {ComParam::CP_CanPhysReqExtAddr, &CJ2534Filter::GetPduFlowControlExtAddr},
};
constexpr UNUM32 UridComParamCount = std::size(UridComParams);

/// The storage that one entry of the table points into.
struct UridRecord
{
    PDU_ECU_UNIQUE_RESP_DATA Fill(const CJ2534Filter& filter)
    {
        for (UNUM32 i = 0; i < UridComParamCount; ++i)
        {
            const auto [comParam, getValue] = UridComParams[i];
            (filter.*getValue)(&values[i]);
            items[i] = {PDU_IT_PARAM, CJ2534Parameter::IdOf(comParam), PDU_PT_UNUM32, PDU_PC_UNIQUE_ID, &values[i]};
        }
        return {0, UridComParamCount, items};
    }

    PDU_PARAM_ITEM items[UridComParamCount];
    UNUM32 values[UridComParamCount];
};

template <class T>
bool Reserve(std::vector<T>& elements, std::size_t count)
{
    try
    {
        elements.reserve(count);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

PDU_IO_FILTER_DATA ToPduFilter(const CJ2534Filter& filter)
{
    PDU_IO_FILTER_DATA data{};
    filter.GetPduFilterType(data.FilterType);
    filter.GetPduFilterNumber(data.FilterNumber);
    filter.GetPduFilterCompareSize(data.FilterCompareSize);
    filter.GetPduFilterMask(data.FilterMaskMessage);
    filter.GetPduFilterPattern(data.FilterPatternMessage);
    return data;
}

PDU_IO_FILTER_DATA WithTarget(PDU_IO_FILTER_DATA filter, UNUM32 address)
{
    filter.FilterMaskMessage[J1850TargetByte] = 0xFF;
    filter.FilterPatternMessage[J1850TargetByte] = static_cast<UNUM8>(address);
    return filter;
}

} // namespace

J2534_LONG CJ2534FilterList::DownloadJ2534Filters(bool passBlock, bool flowControl, bool onlyWhenConnected)
{
    CJ2534Operation op("CJ2534FilterList::DownloadJ2534Filters()", 0x0F0A0006);
    if (m_pChannel == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x0F0A0001, "Invalid J2534 Channel pointer.");
    // Filters started before the link exists go to it when it connects; once the device is lost, no link will.
    if (onlyWhenConnected && !m_pChannel->IsDeviceConnected())
    {
        if (!m_pChannel->IsDeviceLost())
            return STATUS_NOERROR;
        return CJ2534::SetLastError(op.Fail(ERR_DEVICE_NOT_CONNECTED, 0x0F0A0002, "The Device is not connected."));
    }

    const CRecursiveLock lock(m_mutex);
    const UNUM32 protocolType = m_pChannel->GetProtocolType();
    if (IsIso15765Type(protocolType))
    {
        if (const J2534_LONG status = SetPduUridTable(passBlock, flowControl))
            return op.Pass(status, 0x0F0A0003, "Error setting PDU URID Table.");
    }
    else if (const J2534_LONG status =
                 protocolType == J1850PWM ? StartJ1850PduFilters(passBlock) : StartPduFilters(passBlock))
    {
        return op.Pass(status, 0x0F0A0004, "Error starting PDU Filters.");
    }
    return STATUS_NOERROR;
}

J2534_LONG CJ2534FilterList::StartPduFilters(bool start)
{
    CJ2534Operation op("CJ2534FilterList::StartPduFilters()", 0x0F090007);
    if (!start)
        return STATUS_NOERROR;

    std::vector<PDU_IO_FILTER_DATA> filters;
    if (!Reserve(filters, m_mapFilters.size()))
        return op.Fail(ERR_FAILED, 0x0F090002, "Error allocating memory for PDU Filters.");
    for (const auto& [id, pFilter] : m_mapFilters)
    {
        if (!pFilter->IsFlowControl())
            filters.push_back(ToPduFilter(*pFilter));
    }
    return SendPduFilters(op, filters);
}

J2534_LONG CJ2534FilterList::StartJ1850PduFilters(bool start)
{
    CJ2534Operation op("CJ2534FilterList::StartPduFilters()", 0x0F090007);
    if (!start)
        return STATUS_NOERROR;

    UNUM32 nodeAddress = 0;
    m_pChannel->GetJ2534ParameterValue(NODE_ADDRESS, &nodeAddress);
    const std::vector<UNUM8> functionalAddresses = m_pChannel->GetFunctMsgTable();

    std::vector<PDU_IO_FILTER_DATA> filters;
    if (!Reserve(filters, m_mapFilters.size() * (1 + functionalAddresses.size())))
        return op.Fail(ERR_FAILED, 0x0F090002, "Error allocating memory for PDU Filters.");

    // An expanded filter applies to each of the tester's addresses, whatever target the application named.
    for (const auto& [id, pFilter] : m_mapFilters)
    {
        PDU_IO_FILTER_DATA filter = ToPduFilter(*pFilter);
        const UNUM8* pMask = filter.FilterMaskMessage;
        const bool anyTarget = pMask[J1850TargetByte] == 0 && (pMask[0] != 0 || pMask[2] != 0);
        filters.push_back(anyTarget || !functionalAddresses.empty() ? WithTarget(filter, nodeAddress) : filter);

        for (const UNUM8 address : functionalAddresses)
        {
            filter.FilterNumber += static_cast<UNUM32>(m_mapFilters.size());
            filters.push_back(WithTarget(filter, address));
        }
    }
    return SendPduFilters(op, filters);
}

J2534_LONG CJ2534FilterList::SendPduFilters(CJ2534Operation& op, std::vector<PDU_IO_FILTER_DATA>& filters)
{
    T_PDU_ERROR result = PDU_STATUS_NOERROR;
    bool cleared = false;
    const J2534_LONG status = ReplacePduFilters(*m_pChannel, filters, result, cleared);
    m_bPassBlockDue = status != STATUS_NOERROR;
    if (status == STATUS_NOERROR)
        return STATUS_NOERROR;
    return cleared ? op.Fail(status, 0x0F090005, "Error starting filters in PDU API.", result)
                   : op.Fail(status, 0x0F090004, "Error clearing filters in PDU API.", result);
}

J2534_LONG CJ2534FilterList::ReplacePduFilters(const CJ2534Channel& channel, std::vector<PDU_IO_FILTER_DATA>& filters,
                                               T_PDU_ERROR& result, bool& cleared)
{
    result = channel.LinkIoCtl(CJ2534Channel::PDU_IOCTL_CLEAR_MSG_FILTER);
    cleared = result == PDU_STATUS_NOERROR;
    if (cleared && !filters.empty())
    {
        PDU_IO_FILTER_LIST list{static_cast<UNUM32>(filters.size()), filters.data()};
        PDU_DATA_ITEM item{PDU_IT_IO_FILTER, &list};
        result = channel.LinkIoCtl(CJ2534Channel::PDU_IOCTL_START_MSG_FILTER, &item);
    }
    if (result == PDU_STATUS_NOERROR)
        return STATUS_NOERROR;
    return MapPduError(result, {{PDU_ERR_PDUAPI_NOT_CONSTRUCTED, ERR_DEVICE_NOT_CONNECTED},
                                {PDU_ERR_INVALID_HANDLE, ERR_INVALID_CHANNEL_ID},
                                {PDU_ERR_COMM_PC_TO_VCI_FAILED, ERR_NOT_SUPPORTED},
                                {PDU_ERR_ID_NOT_SUPPORTED, ERR_NOT_SUPPORTED}});
}

J2534_LONG CJ2534FilterList::SetPduUridTable(bool passBlock, bool flowControl)
{
    CJ2534Operation op("CJ2534FilterList::SetPduUridTable()", 0x0F080013);
    if (flowControl)
    {
        if (const J2534_LONG status = SendUridTable(op))
            return status;
    }

    const bool filtersLeft = std::any_of(m_mapFilters.begin(), m_mapFilters.end(), [flowControl](const auto& entry) {
        return !flowControl || !entry.second->IsFlowControl();
    });
    if (filtersLeft || m_bPassBlockDue)
    {
        if (const J2534_LONG status = StartPduFilters(passBlock))
            return op.Pass(status, 0x0F080011, "Error starting PDU Filters.");
    }
    return STATUS_NOERROR;
}

J2534_LONG CJ2534FilterList::SendUridTable(CJ2534Operation& op)
{
    // With room for all, the records do not move while the entries point into them.
    std::vector<PDU_ECU_UNIQUE_RESP_DATA> entries;
    std::vector<UridRecord> records;
    if (!Reserve(entries, m_mapFilters.size()))
        return op.Fail(ERR_FAILED, 0x0F080007, "Error allocating memory for PDU URIDs.");
    if (!Reserve(records, m_mapFilters.size()))
        return op.Fail(ERR_FAILED, 0x0F080009, "Error allocating memory for URID Record ComParameters.");

    for (const auto& [id, pFilter] : m_mapFilters)
    {
        if (pFilter->IsFlowControl())
            entries.push_back(records.emplace_back().Fill(*pFilter));
        else if (pFilter->IsStrict())
            return op.Pass(ERR_INVALID_FILTER_ID, 0x0F080008, "Invalid FilterID.");
    }

    PDU_UNIQUE_RESP_ID_TABLE_ITEM table{PDU_IT_UNIQUE_RESP_ID_TABLE, static_cast<UNUM32>(entries.size()),
                                        entries.empty() ? nullptr : entries.data()};
    if (const T_PDU_ERROR result = CPDUAPILoader::m_fnPDUSetUniqueRespIdTable(m_pChannel->GetModuleHandle(),
                                                                              m_pChannel->GetLinkHandle(), &table))
    {
        const J2534_LONG status = MapPduError(result, {{PDU_ERR_PDUAPI_NOT_CONSTRUCTED, ERR_DEVICE_NOT_CONNECTED},
                                                       {PDU_ERR_INVALID_HANDLE, ERR_INVALID_CHANNEL_ID},
                                                       {PDU_ERR_COMPARAM_NOT_SUPPORTED, ERR_NOT_SUPPORTED}});
        return op.Fail(status, 0x0F080010, "Error updating URID Table in the PDU API.", result);
    }
    // Until this update the link still has its old table, so a failure must not pass for success.
    if (const J2534_LONG status = m_pChannel->SendUpdateComPrimitive(false))
        return op.Pass(status, 0x0F080012, "Error committing the URID Table.");
    return STATUS_NOERROR;
}
