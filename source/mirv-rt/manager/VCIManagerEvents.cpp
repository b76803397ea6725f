// The way of an event from its raiser, through the queue, to the application's callback.
#include "mirv-rt/manager/VCIManager.h"

#include "common/core/ExportGuard.h"
#include "common/core/Log.h"
#include "common/status/VCIInfo.h"
#include "mirv-rt/module/VCIModule.h"

#include <cstdint>

namespace
{

constexpr bool IsEventType(UNUM32 type)
{
    return (type & QUV_RT_ALL_EVENTS) != 0 && (type & (type - 1)) == 0;
}

/// The lower 32 bits of an address.
template <typename TPointer>
unsigned int ForLog(TPointer pointer)
{
    return static_cast<unsigned int>(reinterpret_cast<std::uintptr_t>(pointer));
}

} // namespace

/// What the callback thread runs.
class CVCIManager::CVCIManagerThreadAdapter
{
public:
    explicit CVCIManagerThreadAdapter(CVCIManager* manager) : m_pManager(manager) {}

    void operator()() const { m_pManager->ExecuteVCICallback(); }

private:
    CVCIManager* m_pManager;
    CProcessPin m_pin;
};

void CVCIManager::OnMirvRtEvent(QUV_RT_EVENT_CALLBACK callback, UNUM32 eventType, UNUM32 subEventType, UNUM32 hVCI,
                                void* tag)
{
    LogInfo("CVCIManager::OnMirvRtEvent Entering uiEventType = 0x%08X, uiSubEventType = 0%08X, hVCI = %d", eventType,
            subEventType, hVCI);
    const CScopedCallLock call(m_callCounter);
    if (!m_bIsMirvRtActive)
    {
        LogInfo("CVCIManager::OnMirvRtEvent m_bIsMirvRtActive == false");
        return;
    }
    HandleEvent({callback, eventType, subEventType, hVCI, tag});
    LogInfo("CVCIManager::OnMirvRtEvent Leaving");
}

void CVCIManager::HandleEvent(const CVCICallback& event)
{
    const bool isSystem = event.uiEventType == QUV_RT_SYS_EVT;
    const bool isConnection = event.uiEventType == QUV_RT_CON_MGT_EVT;

    if (isSystem && event.uiSubEventType == QUV_RT_SYS_EVT_DEVICE_STATE)
        OnDeviceState(event);
    else if (isSystem && event.uiSubEventType == QUV_RT_SYS_EVT_FATAL_INTERNAL_ERROR)
    {
        LogInfo("CVCIManager::OnMirvRtEvent QUV_RT_SYS_EVT_FATAL_INTERNAL_ERROR");
        AddVCICallbackEvent(event);
    }
    else if (isConnection && event.uiSubEventType == QUV_RT_CON_MGT_EVT_BROKEN_CONNECTION)
        OnBrokenConnection(event);
    else if (isSystem || isConnection)
        LogError("CVCIManager::OnVCIEvent");
    else if (IsEventType(event.uiEventType))
        AddVCICallbackEvent(event);
}

void CVCIManager::OnDeviceState(const CVCICallback& event)
{
    LogInfo("CVCIManager::OnMirvRtEvent QUV_RT_SYS_EVT_DEVICE_STATE");
    UpdateVCIInfos();
    {
        const CRecursiveLock lock(m_mutexTables);
        for (const auto& entry : m_mapModules)
            entry.second->SetEvent(event.uiEventType, event.uiSubEventType);
    }
    AddVCICallbackEvent(event);
}

void CVCIManager::OnBrokenConnection(const CVCICallback& event)
{
    LogInfo("CVCIManager::OnMirvRtEvent QUV_RT_CON_MGT_EVT_BROKEN_CONNECTION");
    {
        const CRecursiveLock lock(m_mutexTables);
        CVCIInfo* const info = GetVCIInfo(event.hVCI);
        const CVCIModule* const module = GetVCI(event.hVCI);
        if (info && module)
            info->ClearIFInfo(module->GetIFType());
    }
    AddVCICallbackEvent(event);
    if (UpdateVCIInfos() == 0)
        AddVCICallbackEvent({nullptr, QUV_RT_SYS_EVT, QUV_RT_SYS_EVT_DEVICE_STATE, QUV_RT_SYSTEM_HANDLE, nullptr});
}

void CVCIManager::AddVCICallbackEvent(const CVCICallback& event)
{
    LogInfo("CVCIManager::AddVCICallbackEvent Entering");
    if (!m_bIsMirvRtActive)
    {
        LogInfo("Entering CVCIManager::AddVCICallbackEvent m_bIsMirvRtActive == false");
        return;
    }

    {
        const CLock lock(m_mutexQueue);
        if (!event.callback && !m_pfnSystemCallback)
        {
            LogInfo("CVCIManager::AddVCICallbackEvent() Leaving - No callback registered");
            return;
        }
        m_queueEvents.push_back(event);
        // The thread empties the queue before it waits again.
        if (m_queueEvents.size() == 1)
            m_wakeCallbacks.Signal();
    }
    LogInfo("CVCIManager::AddVCICallbackEvent Leaving");
}

bool CVCIManager::StartVCICallbackThread()
{
    return GuardExport("CVCIManager::StartVCICallbackThread", false, [this] {
        m_pCallbackThread = std::make_unique<boost::thread>(CVCIManagerThreadAdapter(this));
        return true;
    });
}

/// Waits for the callback that is running. The events behind it are dropped.
void CVCIManager::ShutdownVCICallbackThread()
{
    if (!m_pCallbackThread)
        return;

    CLock lock(m_mutexQueue);
    m_bStopCallbacks = true;
    m_wakeCallbacks.Signal();
    lock.unlock();

    m_pCallbackThread->join();
    m_pCallbackThread.reset();

    lock.lock();
    m_bStopCallbacks = false;
}

void CVCIManager::ExecuteVCICallback()
{
    LogInfo("CVCIManager::ExecuteVCICallback Entering");
    m_idCallbackThread = std::this_thread::get_id();
    for (CVCICallback event{}; WaitForVCICallback(event);)
        DeliverVCICallback(event);
    m_idCallbackThread = std::thread::id();
    ClearVCICallbacks();
    LogInfo("CVCIManager::ExecuteVCICallback Leaving");
}

/// Takes the oldest event. False when the thread is to end.
bool CVCIManager::WaitForVCICallback(CVCICallback& event)
{
    CLock lock(m_mutexQueue);
    while (!m_bStopCallbacks && m_queueEvents.empty())
    {
        lock.unlock();
        m_wakeCallbacks.Wait();
        lock.lock();
        if (m_bStopCallbacks)
            LogInfo("CVCIManager::ExecuteVCICallback Exit Thread");
    }
    if (m_bStopCallbacks)
        return false;

    event = m_queueEvents.front();
    m_queueEvents.pop_front();
    LogInfo(
        "CVCIManager::ExecuteVCICallback fnCB = 0x%08X, hVCI = %d, uiEventType = 0x%08X, uiSubEventType = 0x%08X, pTag = 0x%08X",
        ForLog(event.callback), event.hVCI, event.uiEventType, event.uiSubEventType, ForLog(event.pTag));
    return true;
}

void CVCIManager::DeliverVCICallback(CVCICallback event)
{
    if (!event.callback)
    {
        const CLock lock(m_mutexQueue);
        LogInfo(
            "CVCIManager::ExecuteVCICallback No Module Callback Registered. Checking if System Callback is Registered");
        if ((event.uiEventType & m_uiSystemEventMask) == 0)
        {
            LogInfo(
                "CVCIManager::ExecuteVCICallback Not Registered for event uiEventType = 0x%08X uiEventMask = 0x%08X",
                event.uiEventType, m_uiSystemEventMask);
            return;
        }
        event.callback = m_pfnSystemCallback;
        event.pTag = m_pSystemTag;
    }

    LogInfo("CVCIManager::ExecuteVCICallback hVCI = 0x%08X, uiEventType = 0x%08X, uiSubEventType = 0x%08X", event.hVCI,
            event.uiEventType, event.uiSubEventType);
    if (!event.callback)
    {
        LogInfo("CVCIManager::ExecuteVCICallback No Client Callback Registered");
        return;
    }
    event.callback(event.hVCI, event.uiEventType, event.uiSubEventType, event.pTag);
    LogInfo("CVCIManager::ExecuteVCICallback After Client Callback");
}

void CVCIManager::ClearVCICallbacks()
{
    const CLock lock(m_mutexQueue);
    m_queueEvents.clear();
}

UNUM32 CVCIManager::SetEventCallback(UNUM32 hVCI, UNUM32 eventMask, QUV_RT_EVENT_CALLBACK callback, void* tag)
{
    LogInfo("CVCIManager::SetEventCallback Entering hVCI = 0x%08X, uiEventMask = 0x%08X", hVCI, eventMask);
    if ((eventMask & ~UNUM32{QUV_RT_ALL_EVENTS}) != 0)
    {
        LogInfo("CVCIManager::SetEventCallback Leaving QUV_RT_ERR_INVALID_ARGUMENT");
        return QUV_RT_ERR_INVALID_ARGUMENT;
    }
    if (hVCI != QUV_RT_SYSTEM_HANDLE && eventMask == 0)
    {
        LogInfo("CVCIManager::SetEventCallback Leaving 2 QUV_RT_ERR_INVALID_ARGUMENT");
        return QUV_RT_ERR_INVALID_ARGUMENT;
    }

    // The runtime need not be constructed, so that the system callback can be in place from its start.
    const CScopedCallLock call(m_mutexApi, m_callCounter);
    if (hVCI == QUV_RT_SYSTEM_HANDLE)
    {
        const CLock lock(m_mutexQueue);
        m_pfnSystemCallback = callback;
        m_pSystemTag = callback ? tag : nullptr;
        m_uiSystemEventMask = callback ? eventMask : 0;
        return 0;
    }

    CVCIModule* const module = GetVCI(hVCI);
    if (!module)
    {
        LogInfo("CVCIManager::SetEventCallback Leaving QUV_RT_ERR_INVALID_HANDLE");
        return QUV_RT_ERR_INVALID_HANDLE;
    }
    const UNUM32 result = module->SetEventCallback(eventMask, callback, tag);
    LogInfo("CVCIManager::SetEventCallback Leaving iRet = %d", result);
    return result;
}

UNUM32 CVCIManager::GetEventCallback(UNUM32 hVCI, UNUM32& eventMask, QUV_RT_EVENT_CALLBACK& callback, void*& tag)
{
    const CScopedCallLock call(m_mutexApi, m_callCounter);
    if (hVCI == QUV_RT_SYSTEM_HANDLE)
    {
        const CLock lock(m_mutexQueue);
        eventMask = m_uiSystemEventMask;
        callback = m_pfnSystemCallback;
        tag = m_pSystemTag;
        return 0;
    }

    CVCIModule* const module = GetVCI(hVCI);
    return module ? module->GetEventCallback(eventMask, callback, tag) : QUV_RT_ERR_INVALID_HANDLE;
}
