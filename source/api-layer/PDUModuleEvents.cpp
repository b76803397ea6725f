// The calls that reach a module from below. They are counted, but never wait for the module's API lock.

#include "api-layer/PDUModule.h"

#include "common/logging/VCILogger.h"

#include <vector>

// PDU_HANDLE_UNDEF means that the item concerns the module itself, so it goes to the module's own
// queue. An item for a handle that matches no link is destroyed on return, without the log entry
// that OnResult writes.
void CPDUModule::OnStatus(UNUM32 hCLL, std::unique_ptr<CPDUStatusItem> item)
{
    // Counted before the lookup and until the return, so the plain link pointer is used only
    // within the counted span.
    const CScopedCallLock call(m_CallCounter);
    if (hCLL == PDU_HANDLE_UNDEF)
        AddModuleEvent(std::move(item));
    else if (CComLogicalLinkProxy* link = GetComLogicalLinkOnIntHandle(hCLL))
        link->OnStatus(std::move(item));
}

void CPDUModule::OnError(UNUM32 hCLL, std::unique_ptr<CPDUErrorItem> item)
{
    const CScopedCallLock call(m_CallCounter);
    if (hCLL == PDU_HANDLE_UNDEF)
        AddModuleEvent(std::move(item));
    else if (CComLogicalLinkProxy* link = GetComLogicalLinkOnIntHandle(hCLL))
        link->OnError(std::move(item));
}

// Only a link can have results, so PDU_HANDLE_UNDEF gets no branch of its own and is looked up
// like the other handles.
void CPDUModule::OnResult(UNUM32 hCLL, std::unique_ptr<CPDUResultItem> item)
{
    const CScopedCallLock call(m_CallCounter);
    if (CComLogicalLinkProxy* link = GetComLogicalLinkOnIntHandle(hCLL))
        link->OnResult(std::move(item));
    else
        CVCILogger::Error("CPDUModule::OnResult() - Incorrect CLL handle specified by the Channel layer");
}

void CPDUModule::OnInfo(UNUM32 hCLL, std::unique_ptr<CPDUInfoItem> item)
{
    const CScopedCallLock call(m_CallCounter);
    if (CComLogicalLinkProxy* link = GetComLogicalLinkOnIntHandle(hCLL))
        link->OnInfo(std::move(item));
    else
        CVCILogger::Error("CPDUModule::OnInfo() - Incorrect CLL handle specified by the Channel layer");
}

// The record brings its own link handle and is passed on by reference, so it stays the caller's.
void CPDUModule::OnBulk(COnBulk_Send& record)
{
    const CScopedCallLock call(m_CallCounter);
    if (CComLogicalLinkProxy* link = GetComLogicalLinkOnIntHandle(record.m_hCLL))
        link->OnBulk(record);
    else
        CVCILogger::Error("CPDUModule::OnBulk() - Incorrect CLL handle specified by the Channel layer");
}

void CPDUModule::SetConnectionLost()
{
    const CScopedCallLock call(m_CallCounter);
    // Set before the event is queued, so that an application woken by the event already finds the
    // new status.
    SetStatusInfo(PDU_MODST_NOT_AVAIL, 0, 0);

    auto item = std::make_unique<CPDUErrorItem>();
    item->SetData(0, PDU_HANDLE_UNDEF, PDU_ERR_EVT_LOST_COMM_TO_VCI, 0);
    AddModuleEvent(std::move(item));

    // The pointers are copied under the map lock and used after its release, so that no link is
    // called while the maps are locked.
    std::vector<CComLogicalLinkProxy*> links;
    {
        const CLock lock(m_mutexCLLMaps);
        for (const auto& [hCLL, link] : m_mapExtCLL)
            links.push_back(link.get());
    }
    for (CComLogicalLinkProxy* link : links)
        link->SetConnectionLost();
}

// Module events belong to no primitive, hence the cleared hCop. The application is notified only
// when AddEventItem returns true; the null callback makes OnPDUEvent use the one registered for
// the module.
void CPDUModule::AddModuleEvent(std::unique_ptr<CPDUEventItem> item)
{
    item->GetPDUData().hCop = PDU_HANDLE_UNDEF;
    if (m_EventQueue.AddEventItem(std::move(item)))
        OnPDUEvent(nullptr, PDU_EVT_DATA_AVAILABLE, m_hModule, PDU_HANDLE_UNDEF, nullptr);
}

void CPDUModule::OnPDUEvent(CALLBACKFNC callback, T_PDU_EVT_DATA eventType, UNUM32 hMod, UNUM32 hCLL, void* cllTag)
{
    const CScopedCallLock call(m_CallCounter);
    // Held until the notification is queued, so that none can follow the removal of the module's callback.
    const CLock lock(m_mutexCallback);
    m_pPDUEventCallback->OnPDUEvent(callback ? callback : m_pfnEventCallback, eventType, hMod, hCLL, cllTag);
}
