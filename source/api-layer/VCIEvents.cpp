// The calls that reach a session from below. They are counted, but never wait for the session's API lock.

#include "api-layer/VCI.h"

#include <functional>

template <typename Sink, typename... Args>
int CVCI::Deliver(Sink sink, Args&&... args)
{
    const CScopedCallLock call(m_CallCounter);
    CPDUModule* module = nullptr;
    const UNUM32 result = CheckModule(Firmware::Any, module);
    if (result == 0)
        std::invoke(sink, module, std::forward<Args>(args)...);
    return static_cast<int>(result);
}

int CVCI::OnStatus(unsigned int hCLL, std::unique_ptr<CPDUStatusItem> item)
{
    return Deliver(&CPDUModule::OnStatus, hCLL, std::move(item));
}

int CVCI::OnError(unsigned int hCLL, std::unique_ptr<CPDUErrorItem> item)
{
    return Deliver(&CPDUModule::OnError, hCLL, std::move(item));
}

int CVCI::OnResult(unsigned int hCLL, std::unique_ptr<CPDUResultItem> item)
{
    return Deliver(&CPDUModule::OnResult, hCLL, std::move(item));
}

int CVCI::OnBulk(COnBulk_Send& record)
{
    return Deliver(&CPDUModule::OnBulk, record);
}

int CVCI::OnInfo(unsigned int hCLL, std::unique_ptr<CPDUInfoItem> item)
{
    return Deliver(&CPDUModule::OnInfo, hCLL, std::move(item));
}

void CVCI::OnPDUEvent(CALLBACKFNC callback, T_PDU_EVT_DATA eventType, UNUM32 hMod, UNUM32 hCLL, void* cllTag)
{
    Deliver([&](CPDUModule*) { m_pPDUEventSink->OnPDUEvent(callback, eventType, hMod, hCLL, cllTag); });
}

int CVCI::OnVCIEvent(unsigned int code)
{
    const CScopedCallLock call(m_CallCounter);
    const bool lost = code == ConnectionLost;

    // Tested and set in one step, so that a loss is reported once. One that comes while the session is still being
    // opened is not reported, but makes `Initialize` fail.
    CLock lock(m_mutexState);
    const UNUM32 result = CanCommunicate(false, Firmware::Any);
    if (lost && !m_bShutDown)
        m_eConnectionStatus = VCI_CONNECTION_STATUS::Lost;
    if (result != 0)
        return static_cast<int>(result);
    // A module that is still being connected is not the application's yet: a loss meanwhile fails its connect.
    CPDUModule* module = m_bModuleConnected ? m_pModule.get() : nullptr;
    const VCI_EVENT_CALLBACK callback = m_pfnVCICallback;
    void* tag = m_pVCICallbackTag;
    lock.unlock();

    if (lost && module)
        module->SetConnectionLost();
    m_pVCIEventSink->OnVCIEvent(callback, lost ? VCI_EVENT_CONNECTION_LOST : static_cast<VCI_EVENT_TYPE>(code), m_hVCI,
                                tag);
    return 0;
}

UNUM32 CVCI::VCIRegisterEventCallback(void* tag, VCI_EVENT_CALLBACK callback)
{
    const CScopedCallLock call(m_mutexAPI, m_CallCounter);
    const CLock lock(m_mutexState);
    m_pfnVCICallback = callback;
    m_pVCICallbackTag = tag;
    return VCI_NO_ERROR;
}
