// A channel's ioctls and filter calls.
#include "j2534/Channel.h"

#include "j2534/EventProcessor.h"

namespace
{

constexpr const char* NoPinsSet = "J1962 Pins has not been set.";

/// In a FilterType: bits 16 to 30 hold a number of filters to be started, and bits 0 to 15 their type.
constexpr UNUM32 PackedFilterRequest = 0x80000000;

bool IsRepeatedOnCompanion(UNUM32 ioctlId)
{
    return ioctlId == SET_CONFIG || ioctlId == CLEAR_RX_BUFFER || ioctlId == CLEAR_PERIODIC_MSGS ||
           ioctlId == SW_CAN_HS || ioctlId == SW_CAN_NS;
}

J2534_LONG MapClearError(T_PDU_ERROR result)
{
    return MapPduError(result, {{PDU_ERR_COMM_PC_TO_VCI_FAILED, ERR_DEVICE_NOT_CONNECTED},
                                {PDU_ERR_PDUAPI_NOT_CONSTRUCTED, ERR_DEVICE_NOT_CONNECTED},
                                {PDU_ERR_INVALID_HANDLE, ERR_INVALID_CHANNEL_ID},
                                {PDU_ERR_ID_NOT_SUPPORTED, ERR_NOT_SUPPORTED}});
}

J2534_LONG NotSupported(const char* function, UNUM32 location)
{
    return CJ2534Operation(function).Pass(ERR_NOT_SUPPORTED, location, "Not Supported.");
}

J2534_LONG PassFilterRefusal(CJ2534Operation& op, J2534_LONG status)
{
    switch (status)
    {
    case ERR_INVALID_FILTER_ID:
        return op.Pass(status, 0x022A0004, "Invalid Filter ID.");
    case ERR_NULL_PARAMETER:
        return op.Pass(status, 0x022A0005, "NULL Pointer in argument list.");
    case ERR_INVALID_MSG:
        return op.Pass(status, 0x022A0006, "Invalid PASSTHRU_MSG.");
    case ERR_MSG_PROTOCOL_ID:
        return op.Pass(status, 0x022A0007, "Invalid ProtocolID in PASSTHRU_MSG.");
    default:
        return op.Pass(ERR_FAILED, 0x022A0008, "Error Initializing J2534 Filter.");
    }
}

} // namespace

J2534_LONG CJ2534Channel::PassThruIoctl(UNUM32 ioctlId, void* pInput, void* pOutput)
{
    CJ2534Operation op("CJ2534Channel::PassThruIoctl()", 0x02270003);
    J2534_LONG status = DispatchIoctl(ioctlId, pInput, pOutput);
    const std::shared_ptr<CJ2534Channel> pCompanion = IsRepeatedOnCompanion(ioctlId) ? GetCompanion() : nullptr;
    if (pCompanion)
    {
        // The periodic messages are all on the companion, so for them its answer is the one that counts.
        const J2534_LONG companionStatus = pCompanion->DispatchIoctl(ioctlId, pInput, pOutput);
        if (ioctlId == CLEAR_PERIODIC_MSGS && status == STATUS_NOERROR)
            status = companionStatus;
    }
    if (status != STATUS_NOERROR)
        return op.Pass(status, 0x02270001, "Error performing IOCTL");
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel::DispatchIoctl(UNUM32 ioctlId, void* pInput, void* pOutput)
{
    switch (ioctlId)
    {
    case GET_CONFIG:
        return PassThruIoctl_GET_CONFIG(pInput);
    case SET_CONFIG:
        return PassThruIoctl_SET_CONFIG(pInput);
    case FIVE_BAUD_INIT:
        return PassThruIoctl_FIVE_BAUD_INIT(pInput, pOutput);
    case FAST_INIT:
        return PassThruIoctl_FAST_INIT(pInput, pOutput);
    case CLEAR_TX_BUFFER:
        return PassThruIoctl_CLEAR_TX_BUFFER();
    case CLEAR_RX_BUFFER:
        return PassThruIoctl_CLEAR_RX_BUFFER();
    case CLEAR_PERIODIC_MSGS:
        return PassThruIoctl_CLEAR_PERIODIC_MSGS();
    case CLEAR_MSG_FILTERS:
        return PassThruIoctl_CLEAR_MSG_FILTERS();
    case CLEAR_FUNCT_MSG_LOOKUP_TABLE:
        return PassThruIoctl_CLEAR_FUNCT_MSG_LOOKUP_TABLE();
    case ADD_TO_FUNCT_MSG_LOOKUP_TABLE:
        return PassThruIoctl_ADD_TO_FUNCT_MSG_LOOKUP_TABLE(pInput);
    case DELETE_FROM_FUNCT_MSG_LOOKUP_TABLE:
        return PassThruIoctl_DELETE_FROM_FUNCT_MSG_LOOKUP_TABLE(pInput);
    case SW_CAN_HS:
        return PassThruIoctl_SW_CAN_HS();
    case SW_CAN_NS:
        return PassThruIoctl_SW_CAN_NS();
    case SET_POLL_RESPONSE:
        return PassThruIoctl_SET_POLL_RESPONSE(pInput);
    case BECOME_MASTER:
        return PassThruIoctl_BECOME_MASTER(pInput);
    case START_REPEAT_MESSAGE:
        return PassThruIoctl_START_REPEAT_MESSAGE(pInput, pOutput);
    case QUERY_REPEAT_MESSAGE:
        return PassThruIoctl_QUERY_REPEAT_MESSAGE(pInput, pOutput);
    case STOP_REPEAT_MESSAGE:
        return PassThruIoctl_STOP_REPEAT_MESSAGE(pInput);
    case PROTECT_J1939_ADDR:
        return PassThruIoctl_PROTECT_J1939_ADDR(pInput);
    case J1850PWM_TERMINATION:
        return PassThruIoctl_J1850PWM_TERMINATION(pInput);
    default:
        return ERR_INVALID_IOCTL_ID;
    }
}

J2534_LONG CJ2534Channel::PassThruIoctl_CLEAR_TX_BUFFER()
{
    CJ2534Operation op("CJ2534Channel::PassThruIoctl_CLEAR_TX_BUFFER()", 0x02110004);
    if (m_ulJ1962Pins == 0)
        return op.Fail(ERR_PIN_INVALID, 0x02110001, NoPinsToUse);
    const std::shared_ptr<CJ2534EventProcessor> pProcessor = GetEventProcessor();
    if (!pProcessor || pProcessor->GetSendCopConditionCount() == 0)
        return STATUS_NOERROR;
    if (const T_PDU_ERROR result = LinkIoCtl(PDU_IOCTL_CLEAR_TX_PENDING))
        return op.Fail(MapClearError(result), 0x02110002, "Error Clearing TX Buffer.", result);
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel::PassThruIoctl_CLEAR_RX_BUFFER()
{
    CJ2534Operation op("CJ2534Channel::PassThruIoctl_CLEAR_RX_BUFFER()", 0x02120005);
    if (m_ulJ1962Pins == 0)
        return op.Fail(ERR_PIN_INVALID, 0x02120001, NoPinsToUse);
    if (const T_PDU_ERROR result = LinkIoCtl(PDU_IOCTL_CLEAR_RX_QUEUE))
        return op.Fail(MapClearError(result), 0x02120002, "Error clearing PDU Receive Queue.", result);

    // In this order, no message stays in the buffer without its signal. A loss that came meanwhile signals again,
    // since the blocked readers must end.
    m_pReadCon->Clear();
    if (const J2534_LONG status = m_pReceiveBuffer->Clear())
        return op.Pass(status, 0x02120003, "Error clearing J2534 Receive Buffer.");
    if (m_bDeviceLost)
        m_pReadCon->Signal();
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel::PassThruIoctl_CLEAR_MSG_FILTERS()
{
    CJ2534Operation op("CJ2534Channel::PassThruIoctl_CLEAR_MSG_FILTERS()", 0x02140004);
    if (m_ulJ1962Pins == 0)
        return op.Fail(ERR_PIN_INVALID, 0x02140001, NoPinsToUse);
    if (const J2534_LONG status = m_pFilterList->ClearJ2534Filters())
        return op.Pass(status, 0x02140002, "Error clearing J2534 filters.");
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel::PassThruStartMsgFilter(UNUM32 filterType, PASSTHRU_MSG* pMask, PASSTHRU_MSG* pPattern,
                                                 PASSTHRU_MSG* pFlowControl, J2534_ULONG* pFilterId)
{
    CJ2534Operation op("CJ2534Channel::PassThruStartMsgFilter()", 0x022A000C);
    if (m_ulJ1962Pins == 0)
        return op.Fail(ERR_PIN_INVALID, 0x022A0001, NoPinsSet);
    if (pFilterId == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x022A0002, "NULL Filter ID pointer.");

    const bool packed = (filterType & PackedFilterRequest) != 0;
    const UNUM32 count = packed ? (filterType & ~PackedFilterRequest) >> 16 : 1;
    const UNUM32 type = packed ? filterType & 0xFFFF : filterType;
    if (count == 0)
        return PassFilterRefusal(op, ERR_INVALID_FILTER_ID);

    bool duplicate = false;
    for (UNUM32 i = 0; i < count; ++i)
    {
        auto pFilter = MakeOrNull<CJ2534Filter>();
        if (!pFilter)
            return op.Fail(ERR_FAILED, 0x022A0003, "to create filter");
        if (const J2534_LONG status =
                pFilter->Initialize(m_ulChannelProtocolID, type, pMask, pPattern, pFlowControl, !IsMixedFormat()))
            return PassFilterRefusal(op, status);

        const CJ2534Filter& filter = *pFilter;
        if (const J2534_LONG status = m_pFilterList->StartJ2534Filter(std::move(pFilter)))
            return op.Pass(status, 0x022A0009, "Error starting filter.");
        pFilterId[i] = filter.GetID();
        duplicate = filter.IsDuplicate();
    }

    // The link has a duplicate already, unless the download of the original failed or the device is lost.
    if (count == 1 && duplicate && !m_pFilterList->IsPassBlockDownloadDue() && !m_bDeviceLost)
        return STATUS_NOERROR;
    const bool flowControl = type == FLOW_CONTROL_FILTER;
    if (const J2534_LONG status = m_pFilterList->DownloadJ2534Filters(!flowControl, flowControl, true))
        return op.Pass(status, 0x022A000A, "Could not download filters into PDU API.");
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel::PassThruStopMsgFilter(UNUM32 filterId)
{
    CJ2534Operation op("CJ2534Channel::PassThruStopMsgFilter()", 0x022B0005);
    if (m_ulJ1962Pins == 0)
        return op.Fail(ERR_PIN_INVALID, 0x022B0001, NoPinsSet);
    if (filterId == 0)
        return op.Fail(ERR_INVALID_FILTER_ID, 0x022B0002, "Invalid Filter ID.");
    if (const J2534_LONG status = m_pFilterList->StopJ2534Filter(filterId))
        return op.Pass(status, 0x022B0003, "Filter ID Not Found.");
    return STATUS_NOERROR;
}

// The ioctls of single protocols, as every other protocol answers them.

J2534_LONG CJ2534Channel::PassThruIoctl_FIVE_BAUD_INIT(void*, void*)
{
    return ERR_INVALID_IOCTL_ID;
}

J2534_LONG CJ2534Channel::PassThruIoctl_FAST_INIT(void*, void*)
{
    return ERR_INVALID_IOCTL_ID;
}

J2534_LONG CJ2534Channel::PassThruIoctl_CLEAR_FUNCT_MSG_LOOKUP_TABLE()
{
    return ERR_INVALID_IOCTL_ID;
}

J2534_LONG CJ2534Channel::PassThruIoctl_ADD_TO_FUNCT_MSG_LOOKUP_TABLE(void*)
{
    return ERR_INVALID_IOCTL_ID;
}

J2534_LONG CJ2534Channel::PassThruIoctl_DELETE_FROM_FUNCT_MSG_LOOKUP_TABLE(void*)
{
    return ERR_INVALID_IOCTL_ID;
}

J2534_LONG CJ2534Channel::PassThruIoctl_SW_CAN_HS()
{
    return ERR_INVALID_IOCTL_ID;
}

J2534_LONG CJ2534Channel::PassThruIoctl_SW_CAN_NS()
{
    return ERR_INVALID_IOCTL_ID;
}

J2534_LONG CJ2534Channel::PassThruIoctl_SET_POLL_RESPONSE(void*)
{
    return ERR_INVALID_IOCTL_ID;
}

J2534_LONG CJ2534Channel::PassThruIoctl_BECOME_MASTER(void*)
{
    return ERR_INVALID_IOCTL_ID;
}

J2534_LONG CJ2534Channel::PassThruIoctl_START_REPEAT_MESSAGE(void*, void*)
{
    return NotSupported("CJ2534Channel::PassThruIoctl_START_REPEAT_MESSAGE()", 0x022C0000);
}

J2534_LONG CJ2534Channel::PassThruIoctl_QUERY_REPEAT_MESSAGE(void*, void*)
{
    return NotSupported("CJ2534Channel::PassThruIoctl_QUERY_REPEAT_MESSAGE()", 0x022D0000);
}

J2534_LONG CJ2534Channel::PassThruIoctl_STOP_REPEAT_MESSAGE(void*)
{
    return NotSupported("CJ2534Channel::PassThruIoctl_STOP_REPEAT_MESSAGE()", 0x022E0000);
}

J2534_LONG CJ2534Channel::PassThruIoctl_PROTECT_J1939_ADDR(void*)
{
    return NotSupported("CJ2534Channel::PassThruIoctl_PROTECT_J1939_ADDR()", 0x02300000);
}

J2534_LONG CJ2534Channel::PassThruIoctl_J1850PWM_TERMINATION(void*)
{
    return NotSupported("CJ2534Channel::PassThruIoctl_J1850PWM_TERMINATION()", 0x02300000);
}
