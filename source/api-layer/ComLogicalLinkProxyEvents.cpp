// How events get into a link's queue: those that the device pushes, and those that the link raises itself.

#include "api-layer/ComLogicalLinkProxy.h"

namespace
{

template <typename Item>
std::unique_ptr<Item> As(std::unique_ptr<CPDUEventItem> item)
{
    return std::unique_ptr<Item>(static_cast<Item*>(item.release()));
}

bool IsOfLink(const PDU_EVENT_ITEM& event)
{
    return event.hCop == PDU_HANDLE_UNDEF;
}

} // namespace

void CComLogicalLinkProxy::OnResult(std::unique_ptr<CPDUResultItem> item)
{
    const CRecursiveLock lock(m_mutexLink);
    NotifyIf(_OnResult(std::move(item)));
}

void CComLogicalLinkProxy::OnStatus(std::unique_ptr<CPDUStatusItem> item)
{
    const CRecursiveLock lock(m_mutexLink);
    NotifyIf(_OnStatus(std::move(item)));
}

void CComLogicalLinkProxy::OnError(std::unique_ptr<CPDUErrorItem> item)
{
    const CRecursiveLock lock(m_mutexLink);
    NotifyIf(_OnError(std::move(item)));
}

void CComLogicalLinkProxy::OnInfo(std::unique_ptr<CPDUInfoItem> item)
{
    const CRecursiveLock lock(m_mutexLink);
    NotifyIf(_OnInfo(std::move(item)));
}

void CComLogicalLinkProxy::OnBulk(COnBulk_Send& record)
{
    const CRecursiveLock lock(m_mutexLink);
    if (IsOffline())
        return;

    bool due = false;
    for (UNUM32 index = 0; index < record.GetItemCount(); ++index)
    {
        if (std::unique_ptr<CPDUEventItem> item = record.TakeItem(index))
            due |= Dispatch(std::move(item));
    }
    NotifyIf(due);
}

bool CComLogicalLinkProxy::Dispatch(std::unique_ptr<CPDUEventItem> item)
{
    // This is the type of the item's class, whatever the type words on the wire said.
    switch (item->GetItemType())
    {
    case PDU_IT_RESULT:
        return _OnResult(As<CPDUResultItem>(std::move(item)));
    case PDU_IT_STATUS:
        return _OnStatus(As<CPDUStatusItem>(std::move(item)));
    case PDU_IT_ERROR:
        return _OnError(As<CPDUErrorItem>(std::move(item)));
    case PDU_IT_INFO:
        return _OnInfo(As<CPDUInfoItem>(std::move(item)));
    default:
        return false;
    }
}

CComPrimitiveProxy* CComLogicalLinkProxy::Translate(PDU_EVENT_ITEM& item) const
{
    CComPrimitiveProxy* primitive = IsOffline() ? nullptr : GetComPrimitiveOnIntHandle(item.hCop);
    if (primitive)
    {
        item.hCop = primitive->m_hExternal;
        item.pCoPTag = primitive->m_pTag;
    }
    return primitive;
}

bool CComLogicalLinkProxy::_OnResult(std::unique_ptr<CPDUResultItem> item)
{
    PDU_EVENT_ITEM& event = item->GetPDUData();
    const bool wanted = IsOfLink(event) ? !IsOffline() : Translate(event) != nullptr;
    return wanted && m_EventQueue.AddEventItem(std::move(item));
}

bool CComLogicalLinkProxy::_OnError(std::unique_ptr<CPDUErrorItem> item)
{
    PDU_EVENT_ITEM& event = item->GetPDUData();
    event.pCoPTag = nullptr;
    CPDUBase* subject = this;
    if (!IsOfLink(event))
        subject = Translate(event);
    if (!subject)
        return false;

    subject->SetErrorInfo(item->GetData().ErrorCodeId, event.Timestamp, item->GetData().ExtraErrorInfoId, event.hCop);
    return m_EventQueue.AddEventItem(std::move(item));
}

bool CComLogicalLinkProxy::_OnStatus(std::unique_ptr<CPDUStatusItem> item)
{
    PDU_EVENT_ITEM& event = item->GetPDUData();
    const auto [status, extra] = item->GetData();
    if (IsOfLink(event))
    {
        event.pCoPTag = nullptr;
        if (m_bConnectionLost) // a state that was still under way must not bring the link back
            return false;
        SetStatusInfo(status, event.Timestamp, extra);
        return m_EventQueue.AddEventItem(std::move(item));
    }

    CComPrimitiveProxy* primitive = Translate(event);
    if (!primitive)
        return false;
    primitive->SetStatusInfo(status, event.Timestamp, extra);
    if (status == PDU_COPST_FINISHED || status == PDU_COPST_CANCELLED)
    {
        m_mapIntCoP.erase(primitive->m_hInternal);
        m_mapExtCoP.erase(event.hCop);
    }
    return m_EventQueue.AddEventItem(std::move(item));
}

bool CComLogicalLinkProxy::_OnInfo(std::unique_ptr<CPDUInfoItem> item)
{
    item->GetPDUData().hCop = PDU_HANDLE_UNDEF;
    item->GetPDUData().pCoPTag = nullptr;
    return m_EventQueue.AddEventItem(std::move(item));
}

void CComLogicalLinkProxy::SetConnectionLost()
{
    const CRecursiveLock lock(m_mutexLink);
    m_bConnectionLost = true;
    CancelAllComPrimitives(0);
    DestroyAllComPrimitives();
    if (!IsOffline())
        ChangeState(PDU_CLLST_OFFLINE, 0);
}

void CComLogicalLinkProxy::ChangeState(T_PDU_STATUS status, UNUM32 timestamp)
{
    SetStatusInfo(status, timestamp, 0);
    NotifyIf(AddStatusItem(status, 0, timestamp, PDU_HANDLE_UNDEF, nullptr));
}

void CComLogicalLinkProxy::CancelAllComPrimitives(UNUM32 timestamp)
{
    bool due = false;
    for (const auto& [hCoP, primitive] : m_mapExtCoP)
    {
        primitive->SetStatusInfo(PDU_COPST_CANCELLED, timestamp, 0);
        due |= AddStatusItem(PDU_COPST_CANCELLED, 0, timestamp, hCoP, primitive->m_pTag);
    }
    NotifyIf(due);
}

void CComLogicalLinkProxy::DestroyAllComPrimitives()
{
    m_mapIntCoP.clear();
    m_mapExtCoP.clear();
}

bool CComLogicalLinkProxy::AddStatusItem(T_PDU_STATUS status, UNUM32 extra, UNUM32 timestamp, UNUM32 hCoP, void* tag)
{
    auto item = std::make_unique<CPDUStatusItem>();
    item->SetData(timestamp, hCoP, status, extra);
    item->GetPDUData().pCoPTag = tag;
    return m_EventQueue.AddEventItem(std::move(item));
}

void CComLogicalLinkProxy::NotifyIf(bool due)
{
    if (due)
        m_pEventSink->OnPDUEvent(m_pfnEventCallback, PDU_EVT_DATA_AVAILABLE, m_hModule, m_hExternal, m_pTag);
}
