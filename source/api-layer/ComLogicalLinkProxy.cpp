// A link's operations for the application.

#include "api-layer/ComLogicalLinkProxy.h"

#include "api-layer/IoCtlIds.h"
#include "pdu-data/PDUDataItem.h"

UNUM32 CComLogicalLinkProxy::Initialize(IVehicleCommand& command, IPDUEventCallback& sink,
                                        const CPDUResourceData* resource, UNUM32 resourceId, void* linkTag,
                                        const CPDUFlagData* flags)
{
    m_pIVehicleCommand = &command;
    m_pEventSink = &sink;
    m_pTag = linkTag;
    m_hExternal = GetNewExtCLLHandle();
    return Record(command.CreateComLogicalLink(resource, resourceId, flags, m_hInternal));
}

UNUM32 CComLogicalLinkProxy::DestroyComLogicalLink()
{
    if (const UNUM32 result = m_pIVehicleCommand->DestroyComLogicalLink(m_hInternal))
        return Record(result);

    const CRecursiveLock lock(m_mutexLink);
    Clear();
    return PDU_STATUS_NOERROR;
}

void CComLogicalLinkProxy::Clear()
{
    m_EventQueue.Clear();
    SetErrorInfo(0, 0, 0, PDU_HANDLE_UNDEF);
    DestroyAllComPrimitives();
}

UNUM32 CComLogicalLinkProxy::Connect()
{
    if (!IsOffline())
        return Record(PDU_ERR_CLL_CONNECTED);
    UNUM32 timestamp = 0;
    if (const UNUM32 result = m_pIVehicleCommand->Connect(m_hInternal, timestamp))
        return Record(result, timestamp);

    const CRecursiveLock lock(m_mutexLink);
    ChangeState(PDU_CLLST_ONLINE, timestamp);
    if (m_bConnectionLost) // the loss has overtaken the reply
        ChangeState(PDU_CLLST_OFFLINE, 0);
    return PDU_STATUS_NOERROR;
}

UNUM32 CComLogicalLinkProxy::Disconnect()
{
    if (IsOffline())
        return Record(PDU_ERR_CLL_NOT_CONNECTED);
    UNUM32 timestamp = 0;
    if (const UNUM32 result = m_pIVehicleCommand->Disconnect(m_hInternal, timestamp))
        return Record(result, timestamp);

    const CRecursiveLock lock(m_mutexLink);
    CancelAllComPrimitives(timestamp);
    DestroyAllComPrimitives();
    ChangeState(PDU_CLLST_OFFLINE, timestamp);
    return PDU_STATUS_NOERROR;
}

UNUM32 CComLogicalLinkProxy::StartComPrimitive(T_PDU_COPT type, UNUM32 size, const UNUM8* data,
                                               const CPDUCoPCtrlData* control, void* copTag, UNUM32* phCoP)
{
    if (!phCoP)
        return Record(PDU_ERR_INVALID_PARAMETERS);

    // Held across the exchange, so that an event of the new ComPrimitive waits until that is registered.
    const CRecursiveLock lock(m_mutexLink);
    if (IsOffline())
        return Record(PDU_ERR_CLL_NOT_CONNECTED);

    const UNUM32 external = CComPrimitiveProxy::GetNewExtCoPHandle();
    *phCoP = external;
    UNUM32 internal = PDU_HANDLE_UNDEF;
    if (const UNUM32 result = m_pIVehicleCommand->StartComPrimitive(m_hInternal, type, size, data, control, internal))
        return Record(result);

    const auto& primitive = m_mapExtCoP[external] =
        std::make_unique<CComPrimitiveProxy>(type, copTag, external, internal);
    m_mapIntCoP[internal] = primitive.get();
    return PDU_STATUS_NOERROR;
}

UNUM32 CComLogicalLinkProxy::CancelComPrimitive(UNUM32 hCoP)
{
    if (IsOffline())
        return Record(PDU_ERR_CLL_NOT_CONNECTED);

    CRecursiveLock lock(m_mutexLink);
    const CComPrimitiveProxy* primitive = GetComPrimitiveOnExtHandle(hCoP);
    if (!primitive)
        return Record(PDU_ERR_INVALID_HANDLE, 0, hCoP);
    const UNUM32 internal = primitive->m_hInternal;
    lock.unlock();

    return Record(m_pIVehicleCommand->CancelComPrimitive(m_hInternal, internal), 0, hCoP);
}

UNUM32 CComLogicalLinkProxy::GetStatus(UNUM32 hCoP, UNUM32& status, UNUM32& timestamp, UNUM32& extra)
{
    if (hCoP == PDU_HANDLE_UNDEF)
    {
        GetStatusInfo(status, timestamp, extra);
        return PDU_STATUS_NOERROR;
    }

    const CRecursiveLock lock(m_mutexLink);
    const CComPrimitiveProxy* primitive = GetComPrimitiveOnExtHandle(hCoP);
    if (!primitive)
        return Record(PDU_ERR_INVALID_HANDLE, 0, hCoP);
    primitive->GetStatusInfo(status, timestamp, extra);
    return PDU_STATUS_NOERROR;
}

UNUM32 CComLogicalLinkProxy::IoCtl(UNUM32 ioctlId, const CPDUDataItem* input, std::unique_ptr<CPDUDataItem>& output)
{
    switch (ioctlId)
    {
    case IoCtlId::ClearTxQueue:
        return ClearTxQueue();
    case IoCtlId::ClearRxQueue:
        return ClearRxQueue();
    case IoCtlId::ClearTxPending:
        return ClearTxPending();
    case IoCtlId::SetEventQueueProperties:
        return SetEventQueueProperties(input);
    case IoCtlId::SuspendTxQueue:
    case IoCtlId::ResumeTxQueue:
    case IoCtlId::SetBufferSize:
    case IoCtlId::StartMsgFilter:
    case IoCtlId::StopMsgFilter:
    case IoCtlId::ClearMsgFilter:
    case IoCtlId::SendBreak: {
        UNUM32 timestamp = 0;
        return Record(m_pIVehicleCommand->IOCtl(m_hInternal, ioctlId, input, output, timestamp));
    }
    default:
        return PDU_ERR_ID_NOT_SUPPORTED;
    }
}

UNUM32 CComLogicalLinkProxy::IoCtlWithoutData(UNUM32 ioctlId)
{
    std::unique_ptr<CPDUDataItem> output;
    UNUM32 timestamp = 0;
    return Record(m_pIVehicleCommand->IOCtl(m_hInternal, ioctlId, nullptr, output, timestamp));
}

UNUM32 CComLogicalLinkProxy::ClearTxQueue()
{
    if (const UNUM32 result = IoCtlWithoutData(IoCtlId::ClearTxQueue))
        return result;

    const CRecursiveLock lock(m_mutexLink);
    CancelAllComPrimitives(0); // the reply to an IOCTL has no time stamp
    DestroyAllComPrimitives();
    return PDU_STATUS_NOERROR;
}

UNUM32 CComLogicalLinkProxy::ClearTxPending()
{
    return IoCtlWithoutData(IoCtlId::ClearTxPending);
}

UNUM32 CComLogicalLinkProxy::ClearRxQueue()
{
    const CRecursiveLock lock(m_mutexLink);
    m_EventQueue.Clear();
    return PDU_STATUS_NOERROR;
}

UNUM32 CComLogicalLinkProxy::SetEventQueueProperties(const CPDUDataItem* properties)
{
    if (!IsOffline())
        return Record(PDU_ERR_CLL_CONNECTED);
    if (!m_EventQueue.SetQueueProperties(properties))
        return Record(PDU_ERR_INVALID_PARAMETERS);
    return PDU_STATUS_NOERROR;
}

UNUM32 CComLogicalLinkProxy::GetComParam(UNUM32 id, std::unique_ptr<CPDUComParam>& comParam)
{
    return Record(m_pIVehicleCommand->GetComParam(m_hInternal, id, comParam));
}

UNUM32 CComLogicalLinkProxy::SetComParam(const CPDUComParam& comParam)
{
    return Record(m_pIVehicleCommand->SetComParam(m_hInternal, comParam));
}

UNUM32 CComLogicalLinkProxy::GetUniqueRespIdTable(std::unique_ptr<CPDUUniqueRespIdTable>& table)
{
    return Record(m_pIVehicleCommand->GetUniqueRespIdTable(m_hInternal, table));
}

UNUM32 CComLogicalLinkProxy::SetUniqueRespIdTable(const CPDUUniqueRespIdTable& table)
{
    return Record(m_pIVehicleCommand->SetUniqueRespIdTable(m_hInternal, table));
}

UNUM32 CComLogicalLinkProxy::LockResource(UNUM32 mask)
{
    return Record(m_pIVehicleCommand->LockRsc(m_hInternal, mask));
}

UNUM32 CComLogicalLinkProxy::UnLockResource(UNUM32 mask)
{
    return Record(m_pIVehicleCommand->UnlockRsc(m_hInternal, mask));
}

UNUM32 CComLogicalLinkProxy::RegisterEventCallback(CALLBACKFNC callback)
{
    const CRecursiveLock lock(m_mutexLink);
    // A link in PDU_CLLST_COMM_STARTED may change its callback.
    if (GetStatus() == PDU_CLLST_ONLINE)
        return Record(PDU_ERR_CLL_CONNECTED);
    m_pfnEventCallback = callback;
    return PDU_STATUS_NOERROR;
}

UNUM32 CComLogicalLinkProxy::GetEventItem(std::unique_ptr<CPDUEventItem>& item)
{
    const CRecursiveLock lock(m_mutexLink);
    item = m_EventQueue.GetCurrentItem();
    return item ? PDU_STATUS_NOERROR : PDU_ERR_EVENT_QUEUE_EMPTY;
}

UNUM32 CComLogicalLinkProxy::GetEventItems(UNUM32& count, EventItems& items)
{
    const CRecursiveLock lock(m_mutexLink);
    return Record(m_EventQueue.GetAllItems(count, items) ? PDU_STATUS_NOERROR : PDU_ERR_ARRAY_TOO_SMALL);
}

CComPrimitiveProxy* CComLogicalLinkProxy::GetComPrimitiveOnExtHandle(UNUM32 hCoP) const
{
    const auto found = m_mapExtCoP.find(hCoP);
    return found == m_mapExtCoP.end() ? nullptr : found->second.get();
}

CComPrimitiveProxy* CComLogicalLinkProxy::GetComPrimitiveOnIntHandle(UNUM32 hCoP) const
{
    const auto found = m_mapIntCoP.find(hCoP);
    return found == m_mapIntCoP.end() ? nullptr : found->second;
}
