// The way of a notification from the sessions to the application, which is only ever called on the two callback
// threads and with no lock held.

#include "api-layer/PDUManager.h"

#include "common/core/ProductConfig.h"
#include "common/core/Utilities.h"

#include <algorithm>
#include <tuple>

namespace
{
/// These and those between them go to the application as they are.
constexpr UNUM32 FirstPlainEvent = VCI_EVENT_IDENT_CONNECTION_LOST;
constexpr UNUM32 LastPlainEvent = 9;
} // namespace

void CPDUManager::OnPDUEvent(CALLBACKFNC callback, T_PDU_EVT_DATA eventType, UNUM32 hMod, UNUM32 hCLL, void* cllTag)
{
    const CScopedCallLock call(m_CallCounter);
    AddPDUCallbackEvent(callback, eventType, hMod, hCLL, cllTag);
}

void CPDUManager::OnVCIEvent(VCI_EVENT_CALLBACK callback, VCI_EVENT_TYPE type, UNUM32 hVCI, void* tag)
{
    const CScopedCallLock call(m_CallCounter);
    if (!m_bVCIConstructed && !m_bPDUConstructed)
        return;
    CVCILogger::Debug("OnVCIEvent hVCI = %d Event = %d", hVCI, type);

    if (type == VCI_EVENT_CONNECTION_LOST)
    {
        if (ForgetLostInterface(hVCI) == 0)
            ReportModuleListChange();
        AddVCICallbackEvent(callback, type, hVCI, tag);
        AddVCICallbackEvent(nullptr, VCI_EVENT_VCI_LIST_CHANGED, VCI_HANDLE_UNDEF, nullptr);
    }
    else if (type == VCI_EVENT_VCI_LIST_CHANGED || type == VCI_EVENT_VCI_STATE_CHANGED)
    {
        if (UpdateVCIInfos() == 0)
            ReportModuleListChange();
        AddVCICallbackEvent(callback, type, hVCI, tag);
    }
    else if (type >= FirstPlainEvent && type <= LastPlainEvent)
    {
        AddVCICallbackEvent(callback, type, hVCI, tag);
    }
    else
    {
        CVCILogger::Error("Error - CPDUManager::OnVCIEvent() - Unknown event");
    }
}

void CPDUManager::ReportModuleListChange()
{
    auto item = std::make_unique<CPDUInfoItem>();
    item->SetData(0, PDU_HANDLE_UNDEF, PDU_INFO_MODULE_LIST_CHG, 0);

    CLock lock = m_PDUCallbacks.Lock();
    const bool due = m_bPDUConstructed && m_pfnSystemPDUCallback && m_EventQueue.AddEventItem(std::move(item));
    lock.unlock();
    if (due)
        AddPDUCallbackEvent(nullptr, PDU_EVT_DATA_AVAILABLE, PDU_HANDLE_UNDEF, PDU_HANDLE_UNDEF, nullptr);
}

void CPDUManager::AddPDUCallbackEvent(CALLBACKFNC callback, T_PDU_EVT_DATA eventType, UNUM32 hMod, UNUM32 hCLL,
                                      void* cllTag)
{
    CLock lock = m_PDUCallbacks.Lock();
    if (!m_bPDUConstructed || (!callback && !m_pfnSystemPDUCallback))
        return;

    for (const CPDUCallback& pending : m_PDUCallbacks.Records(lock))
    {
        if (std::tie(pending.pfnCallback, pending.uiEventType, pending.hMod, pending.hCLL, pending.pCllTag) ==
            std::tie(callback, eventType, hMod, hCLL, cllTag))
            return;
    }
    m_PDUCallbacks.Add(std::move(lock), {callback, eventType, hMod, hCLL, cllTag, nullptr});
}

void CPDUManager::AddVCICallbackEvent(VCI_EVENT_CALLBACK callback, VCI_EVENT_TYPE type, UNUM32 hVCI, void* tag)
{
    CLock lock = m_VCICallbacks.Lock();
    if (m_bVCIConstructed && (callback || m_pfnSystemVCICallback))
        m_VCICallbacks.Add(std::move(lock), {callback, type, hVCI, tag});
}

void CPDUManager::ExecutePDUCallback()
{
    CUtilities::InitializeThread(ProductThread::PduSharedCallback);

    CLock lock = m_PDUCallbacks.Lock();
    while (const std::optional<CPDUCallback> record = m_PDUCallbacks.Take(lock))
    {
        const CALLBACKFNC callback = record->pfnCallback ? record->pfnCallback : m_pfnSystemPDUCallback;
        void* apiTag = m_pAPITag;
        lock.unlock();
        if (record->pFlushed)
            record->pFlushed->Signal();
        else if (callback)
            callback(record->uiEventType, record->hMod, record->hCLL, record->pCllTag, apiTag);
        lock.lock();
    }
    lock.unlock();
    ClearPDUCallbacks();
}

void CPDUManager::ExecuteVCICallback()
{
    CLock lock = m_VCICallbacks.Lock();
    while (std::optional<CVCICallback> record = m_VCICallbacks.Take(lock))
    {
        if (!record->pfnCallback)
        {
            record->pfnCallback = m_pfnSystemVCICallback;
            record->pTag = m_pSystemVCITag;
        }
        lock.unlock();
        CVCILogger::Debug("Callback hVCI = %d, Callback = %d", record->hVCI, record->eType);
        if (record->pfnCallback)
            record->pfnCallback(record->hVCI, record->eType, record->pTag);
        lock.lock();
    }
    lock.unlock();
    ClearVCICallbacks();
}

void CPDUManager::ClearPDUCallbacks(UNUM32 hMod, UNUM32 hCLL)
{
    Flush([=](const CPDUCallback& record) { return record.hMod == hMod && record.hCLL == hCLL; });
}

void CPDUManager::ClearModuleCallbacks(UNUM32 hMod)
{
    Flush([=](const CPDUCallback& record) { return record.hMod == hMod; });
}

void CPDUManager::Flush(const std::function<bool(const CPDUCallback&)>& isDropped)
{
    CLock lock = m_PDUCallbacks.Lock();
    std::deque<CPDUCallback>& records = m_PDUCallbacks.Records(lock);
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [&](const CPDUCallback& record) { return !record.pFlushed && isDropped(record); }),
                  records.end());
    if (!m_PDUCallbacks.IsRunning(lock) || m_PDUCallbacks.IsOwnThread(lock))
        return;

    const auto flushed = std::make_shared<CSingleThreadSync>();
    m_PDUCallbacks.Add(std::move(lock), {nullptr, 0, PDU_HANDLE_UNDEF, PDU_HANDLE_UNDEF, nullptr, flushed});
    flushed->Wait();
}

void CPDUManager::ClearPDUCallbacks()
{
    // Part of every teardown, so it allocates nothing.
    const CLock lock = m_PDUCallbacks.Lock();
    std::deque<CPDUCallback>& records = m_PDUCallbacks.Records(lock);
    for (const CPDUCallback& record : records)
    {
        if (record.pFlushed)
            record.pFlushed->Signal();
    }
    records.clear();
}

void CPDUManager::ClearVCICallbacks()
{
    const CLock lock = m_VCICallbacks.Lock();
    m_VCICallbacks.Records(lock).clear();
}

bool CPDUManager::IsCallbackThread() const
{
    if (m_PDUCallbacks.IsOwnThread(m_PDUCallbacks.Lock()))
        return true;
    return m_VCICallbacks.IsOwnThread(m_VCICallbacks.Lock());
}

T_PDU_ERROR CPDUManager::PDURegisterEventCallback(UNUM32 hMod, UNUM32 hCLL, CALLBACKFNC callback)
{
    const T_PDU_ERROR result = PDUCall([&]() -> T_PDU_ERROR {
        if (!IsSystem(hMod, hCLL))
            return ToSession(hMod,
                             {PDU_ERR_COMM_PC_TO_VCI_FAILED, PDU_ERR_INVALID_HANDLE, PDU_ERR_CLL_CONNECTED,
                              PDU_ERR_MODULE_NOT_CONNECTED},
                             &CVCI::PDURegisterEventCallback, hCLL, callback);

        const CLock lock = m_PDUCallbacks.Lock();
        m_pfnSystemPDUCallback = callback;
        return PDU_STATUS_NOERROR;
    });
    if (result == PDU_STATUS_NOERROR && !callback)
        ClearPDUCallbacks(hMod, hCLL);
    return result;
}

UNUM32 CPDUManager::VCIRegisterEventCallback(UNUM32 hVCI, VCI_EVENT_CALLBACK callback, void* tag)
{
    const CScopedCallLock call(m_mutexAPI, m_CallCounter);
    if (hVCI == VCI_HANDLE_UNDEF)
    {
        const CLock lock = m_VCICallbacks.Lock();
        m_pfnSystemVCICallback = callback;
        m_pSystemVCITag = tag;
        return VCI_NO_ERROR;
    }

    CVCI* session = GetVCI(hVCI);
    if (!session)
        return PDU_ERR_INVALID_HANDLE;
    return session->VCIRegisterEventCallback(tag, callback);
}
