// A module's operations for the application.

#include "api-layer/PDUModule.h"

#include "api-layer/IoCtlIds.h"

#include <functional>

template <typename Body>
UNUM32 CPDUModule::DeviceCall(Body&& body)
{
    const CScopedCallLock call(m_mutexAPI, m_CallCounter);
    if (const UNUM32 result = CanCommunicate())
        return result;
    return body();
}

template <typename Operation, typename... Args>
UNUM32 CPDUModule::ToLink(UNUM32 hCLL, Operation operation, Args&&... args)
{
    CComLogicalLinkProxy* link = GetComLogicalLinkOnExtHandle(hCLL);
    if (!link)
        return Record(PDU_ERR_INVALID_HANDLE);
    return std::invoke(operation, *link, args...);
}

template <typename Operation, typename... Args>
UNUM32 CPDUModule::LinkCall(UNUM32 hCLL, Operation operation, Args&&... args)
{
    return DeviceCall([&] { return ToLink(hCLL, operation, args...); });
}

void CPDUModule::Initialize(IPDUEventCallback& sink, IVehicleCommand& command)
{
    m_pPDUEventCallback = &sink;
    m_pIVehicleCommand = &command;
}

UNUM32 CPDUModule::CanCommunicate()
{
    switch (GetStatus())
    {
    case PDU_MODST_READY:
        return PDU_STATUS_NOERROR;
    case PDU_MODST_NOT_AVAIL:
        return Record(PDU_ERR_COMM_PC_TO_VCI_FAILED);
    default:
        return Record(PDU_ERR_FCT_FAILED);
    }
}

UNUM32 CPDUModule::PDUModuleDisconnect()
{
    CScopedCallLock call(m_mutexAPI, m_CallCounter);
    UNUM32 result = CanCommunicate();
    if (result != PDU_ERR_COMM_PC_TO_VCI_FAILED)
        result = Record(m_pIVehicleCommand->ModuleDisconnect());
    SetStatusInfo(PDU_MODST_NOT_AVAIL, 0, 0);
    call.Release();

    const CScopedExclusiveLock exclusive(m_mutexAPI, m_CallCounter);
    Clear();
    if (result == PDU_ERR_COMM_PC_TO_VCI_FAILED) // a device that is gone has no module left to end
        return PDU_STATUS_NOERROR;
    return result;
}

void CPDUModule::Clear()
{
    decltype(m_mapExtCLL) links;
    {
        const CLock lock(m_mutexCLLMaps);
        links.swap(m_mapExtCLL);
        m_mapIntCLL.clear();
    }
    m_CallCounter.Wait(); // for an event that has found its link just before
    m_EventQueue.Clear();
}

CComLogicalLinkProxy* CPDUModule::GetComLogicalLinkOnExtHandle(UNUM32 hCLL)
{
    const CLock lock(m_mutexCLLMaps);
    const auto found = m_mapExtCLL.find(hCLL);
    return found == m_mapExtCLL.end() ? nullptr : found->second.get();
}

CComLogicalLinkProxy* CPDUModule::GetComLogicalLinkOnIntHandle(UNUM32 hCLL)
{
    const CLock lock(m_mutexCLLMaps);
    const auto found = m_mapIntCLL.find(hCLL);
    return found == m_mapIntCLL.end() ? nullptr : found->second;
}

std::unique_ptr<CComLogicalLinkProxy> CPDUModule::TakeComLogicalLink(UNUM32 hCLL)
{
    const CLock lock(m_mutexCLLMaps);
    auto entry = m_mapExtCLL.extract(hCLL);
    if (!entry)
        return nullptr;

    // The device may have given its handle to a new link already.
    const auto internal = m_mapIntCLL.find(entry.mapped()->GetIntHandle());
    if (internal != m_mapIntCLL.end() && internal->second == entry.mapped().get())
        m_mapIntCLL.erase(internal);
    return std::move(entry.mapped());
}

UNUM32 CPDUModule::PDUCreateComLogicalLink(const CPDUResourceData* resource, UNUM32 resourceId, void* cllTag,
                                           UNUM32* phCLL, const CPDUFlagData* flags)
{
    if (!phCLL)
        return Record(PDU_ERR_INVALID_PARAMETERS);

    return DeviceCall([&]() -> UNUM32 {
        auto link = std::make_unique<CComLogicalLinkProxy>(m_hModule);
        if (const UNUM32 result = link->Initialize(*m_pIVehicleCommand, *this, resource, resourceId, cllTag, flags))
            return Record(result);

        const UNUM32 hCLL = link->GetExtHandle();
        *phCLL = hCLL;
        const CLock lock(m_mutexCLLMaps);
        const auto& entered = m_mapExtCLL[hCLL] = std::move(link);
        m_mapIntCLL[entered->GetIntHandle()] = entered.get();
        return PDU_STATUS_NOERROR;
    });
}

UNUM32 CPDUModule::PDUDestroyComLogicalLink(UNUM32 hCLL)
{
    if (const UNUM32 result = LinkCall(hCLL, &CComLogicalLinkProxy::DestroyComLogicalLink))
        return result;

    // Whoever has found the link before it is taken out is counted, and so has left before it is freed.
    const std::unique_ptr<CComLogicalLinkProxy> link = TakeComLogicalLink(hCLL);
    const CScopedExclusiveLock exclusive(m_mutexAPI, m_CallCounter);
    return PDU_STATUS_NOERROR;
}

UNUM32 CPDUModule::PDUConnect(UNUM32 hCLL)
{
    return LinkCall(hCLL, &CComLogicalLinkProxy::Connect);
}

UNUM32 CPDUModule::PDUDisconnect(UNUM32 hCLL)
{
    return LinkCall(hCLL, &CComLogicalLinkProxy::Disconnect);
}

UNUM32 CPDUModule::PDUStartComPrimitive(UNUM32 hCLL, T_PDU_COPT type, UNUM32 size, const UNUM8* data,
                                        const CPDUCoPCtrlData* control, void* copTag, UNUM32* phCoP)
{
    if (size == 0)
        data = nullptr;
    return LinkCall(hCLL, [&](CComLogicalLinkProxy& link) {
        // Only the control data may be missing: a size without its bytes is no empty ComPrimitive.
        if (size > MaxCoPDataSize || (!data && size != 0))
            return Record(PDU_ERR_INVALID_PARAMETERS);
        return link.StartComPrimitive(type, size, data, control, copTag, phCoP);
    });
}

UNUM32 CPDUModule::PDUCancelComPrimitive(UNUM32 hCLL, UNUM32 hCoP)
{
    return LinkCall(hCLL, &CComLogicalLinkProxy::CancelComPrimitive, hCoP);
}

UNUM32 CPDUModule::PDUSetComParam(UNUM32 hCLL, const CPDUComParam& comParam)
{
    return LinkCall(hCLL, &CComLogicalLinkProxy::SetComParam, comParam);
}

UNUM32 CPDUModule::PDUGetComParam(UNUM32 hCLL, UNUM32 id, std::unique_ptr<CPDUComParam>& comParam)
{
    return LinkCall(hCLL, &CComLogicalLinkProxy::GetComParam, id, comParam);
}

UNUM32 CPDUModule::PDULockResource(UNUM32 hCLL, UNUM32 mask)
{
    return LinkCall(hCLL, &CComLogicalLinkProxy::LockResource, mask);
}

UNUM32 CPDUModule::PDUUnlockResource(UNUM32 hCLL, UNUM32 mask)
{
    return LinkCall(hCLL, &CComLogicalLinkProxy::UnLockResource, mask);
}

UNUM32 CPDUModule::PDUGetUniqueRespIdTable(UNUM32 hCLL, std::unique_ptr<CPDUUniqueRespIdTable>& table)
{
    return LinkCall(hCLL, &CComLogicalLinkProxy::GetUniqueRespIdTable, table);
}

UNUM32 CPDUModule::PDUSetUniqueRespIdTable(UNUM32 hCLL, const CPDUUniqueRespIdTable& table)
{
    return LinkCall(hCLL, &CComLogicalLinkProxy::SetUniqueRespIdTable, table);
}

UNUM32 CPDUModule::PDUIoCtl(UNUM32 hCLL, UNUM32 ioctlId, const CPDUDataItem* input,
                            std::unique_ptr<CPDUDataItem>& output)
{
    return DeviceCall([&] {
        switch (ioctlId)
        {
        case IoCtlId::ClearTxQueue:
        case IoCtlId::SuspendTxQueue:
        case IoCtlId::ResumeTxQueue:
        case IoCtlId::ClearRxQueue:
        case IoCtlId::SetBufferSize:
        case IoCtlId::StartMsgFilter:
        case IoCtlId::StopMsgFilter:
        case IoCtlId::ClearMsgFilter:
        case IoCtlId::SetEventQueueProperties:
        case IoCtlId::SendBreak:
        case IoCtlId::ClearTxPending:
            return ToLink(hCLL, &CComLogicalLinkProxy::IoCtl, ioctlId, input, output);
        case IoCtlId::ReadVBatt:
        case IoCtlId::SetProgVoltage:
        case IoCtlId::ReadProgVoltage:
        case IoCtlId::Generic:
        case IoCtlId::GetCableId:
        case IoCtlId::ReadIgnitionSenseState: {
            // For these the device gets the link handle as the application gave it.
            UNUM32 timestamp = 0;
            const UNUM32 result = m_pIVehicleCommand->IOCtl(hCLL, ioctlId, input, output, timestamp);
            return Record(result, timestamp);
        }
        default:
            return Record(PDU_ERR_ID_NOT_SUPPORTED);
        }
    });
}

UNUM32 CPDUModule::PDUGetResourceStatus(CPDURscStatusItem& item)
{
    return DeviceCall([&] { return Record(m_pIVehicleCommand->GetResourceStatus(item)); });
}

UNUM32 CPDUModule::PDURegisterEventCallback(UNUM32 hCLL, CALLBACKFNC callback)
{
    const CScopedCallLock call(m_mutexAPI, m_CallCounter);
    if (hCLL != PDU_HANDLE_UNDEF)
        return ToLink(hCLL, &CComLogicalLinkProxy::RegisterEventCallback, callback);

    const CLock lock(m_mutexCallback);
    m_pfnEventCallback = callback;
    return PDU_STATUS_NOERROR;
}

UNUM32 CPDUModule::PDUGetEventItem(UNUM32 hCLL, std::unique_ptr<CPDUEventItem>& item)
{
    const CScopedCallLock call(m_mutexAPI, m_CallCounter);
    if (hCLL != PDU_HANDLE_UNDEF)
        return ToLink(hCLL, &CComLogicalLinkProxy::GetEventItem, item);

    item = m_EventQueue.GetCurrentItem();
    return item ? PDU_STATUS_NOERROR : PDU_ERR_EVENT_QUEUE_EMPTY;
}

UNUM32 CPDUModule::PDUGetEventItems(UNUM32 hCLL, UNUM32& count, EventItems& items)
{
    const CScopedCallLock call(m_mutexAPI, m_CallCounter);
    if (hCLL != PDU_HANDLE_UNDEF)
        return ToLink(hCLL, &CComLogicalLinkProxy::GetEventItems, count, items);
    return Record(m_EventQueue.GetAllItems(count, items) ? PDU_STATUS_NOERROR : PDU_ERR_ARRAY_TOO_SMALL);
}

UNUM32 CPDUModule::PDUGetLastError(UNUM32 hCLL, UNUM32& code, UNUM32& hCoP, UNUM32& timestamp, UNUM32& extra)
{
    const auto copyFrom = [&](const CPDUBase& object) -> UNUM32 {
        object.GetErrorInfo(code, timestamp, extra, hCoP);
        return PDU_STATUS_NOERROR;
    };
    const CScopedCallLock call(m_mutexAPI, m_CallCounter);
    return hCLL == PDU_HANDLE_UNDEF ? copyFrom(*this) : ToLink(hCLL, copyFrom);
}

UNUM32 CPDUModule::PDUGetStatus(UNUM32 hCLL, UNUM32 hCoP, UNUM32& status, UNUM32& timestamp, UNUM32& extra)
{
    const CScopedCallLock call(m_mutexAPI, m_CallCounter);
    return ToLink(hCLL, [&](CComLogicalLinkProxy& link) { return link.GetStatus(hCoP, status, timestamp, extra); });
}
