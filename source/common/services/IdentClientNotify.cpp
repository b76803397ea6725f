// How the identification client tells the D-PDU and the runtime manager what has happened.

#include "common/services/IdentClient.h"

#include "common/core/Log.h"
#include "common/core/ProcessObject.h"
#include "common/net/IFMonitor.h"

namespace
{

constexpr UNUM32 IDENT_EVENT_TYPE = 1;
constexpr UNUM32 IDENT_ERROR_TYPE = 2;

/// The one connection error that the PDU manager gets as it is, as an event of the same number.
constexpr int PassedOnError = 8;
/// The result of `OnErrorDetected` that ends the server socket's thread.
constexpr int StopReceiving = 1;

} // namespace

/// A notice on its way to the notify thread.
class CIdentClient::CIdentBase
{
public:
    explicit CIdentBase(UNUM32 type) : m_uiType(type) {}
    virtual ~CIdentBase() = default;

    const UNUM32 m_uiType;
};

class CIdentClient::CIdentEvent : public CIdentBase
{
public:
    CIdentEvent(UNUM32 event, UNUM32 subEvent) : CIdentBase(IDENT_EVENT_TYPE), m_uiEvent(event), m_uiSubEvent(subEvent)
    {
    }

    const UNUM32 m_uiEvent;
    const UNUM32 m_uiSubEvent;
};

class CIdentClient::CIdentError : public CIdentBase
{
public:
    explicit CIdentError(UNUM32 error) : CIdentBase(IDENT_ERROR_TYPE), m_uiError(error) {}

    const UNUM32 m_uiError;
};

int CIdentClient::OnErrorDetected(int error)
{
    if (error == CServerSocket::iREMOTE_SHUTDOWN)
    {
        LogInfo("CIdentService::OnErrorDetected Disconnect Pending");
        CRecursiveLock lock(m_mutexIdent);
        if (m_bDisconnectPending)
        {
            m_bServiceClosed = true;
            m_cndDisconnect.notify_all();
            return StopReceiving;
        }
        lock.unlock();

        LogInfo("CIdentService::OnErrorDetected Before Callback");
        NotifyPduManager(VCI_EVENT_IDENT_CONNECTION_LOST);
        NotifyRuntime(QUV_RT_SYS_EVT, QUV_RT_SYS_EVT_FATAL_INTERNAL_ERROR);
    }
    else if (m_pVCICallback)
    {
        LogInfo("CIdentService::OnErrorDetected Before Callback 2");
        NotifyPduManager(error == PassedOnError ? static_cast<VCI_EVENT_TYPE>(error) : VCI_EVENT_IDENT_CONNECTION_LOST);
    }
    else if (m_pRuntimeCallback)
    {
        LogInfo("CIdentService::OnErrorDetected Before Callback 3");
        NotifyRuntime(QUV_RT_SYS_EVT, QUV_RT_SYS_EVT_FATAL_INTERNAL_ERROR);
    }
    return StopReceiving;
}

int CIdentClient::OnEvent(unsigned int event, unsigned int subEvent)
{
    Queue(std::make_unique<CIdentEvent>(event, subEvent));
    return 0;
}

int CIdentClient::OnError(unsigned int error)
{
    Queue(std::make_unique<CIdentError>(error));
    return 0;
}

void CIdentClient::Queue(std::unique_ptr<CIdentBase> notice)
{
    const CRecursiveLock lock(m_mutexIdent);
    if (m_bInitialized && m_pEventQueue)
        m_pEventQueue->Push(notice.release());
}

std::unique_ptr<CIdentClient::CIdentBase> CIdentClient::TakeNotice()
{
    unsigned long remaining = 0;
    return std::unique_ptr<CIdentBase>(m_pEventQueue ? static_cast<CIdentBase*>(m_pEventQueue->Pop(remaining))
                                                     : nullptr);
}

void CIdentClient::NotifyUpper()
{
    const CProcessPin pin;
    LogInfo("CIdentClient::NotifyUpper Entering");
    while (const std::unique_ptr<CIdentBase> notice = TakeNotice())
        Deliver(*notice);

    if (m_bInitialized)
    {
        LogError("CIdentClient::NotifyUpper Error Popping data from queue");
        return;
    }
    LogInfo("CIdentClient::NotifyUpper Shutdown in process. Exiting Notify Thread");
    LogInfo("CIdentClient::NotifyUpper Leaving");
}

void CIdentClient::Deliver(const CIdentBase& notice)
{
    switch (notice.m_uiType)
    {
    case IDENT_EVENT_TYPE:
        DeliverEvent(static_cast<const CIdentEvent&>(notice));
        break;
    case IDENT_ERROR_TYPE:
        DeliverError(static_cast<const CIdentError&>(notice));
        break;
    default:
        LogWarn("CIdentClient::NotifyUpper Unhandled event");
        return;
    }
    LogInfo("CIdentClient::NotifyUpper Notifications complete");
}

void CIdentClient::DeliverEvent(const CIdentEvent& notice)
{
    LogInfo("CIdentClient::NotifyUpper IDENT_EVENT_TYPE uiEvent = 0x%08X, uiSubEvent = 0x%08X", notice.m_uiEvent,
            notice.m_uiSubEvent);
    if (m_pVCICallback)
    {
        LogInfo("CIdentClient::NotifyUpper Notifying PDUManager");
        NotifyPduManager(VCI_EVENT_VCI_LIST_CHANGED);
    }
    if (m_pRuntimeCallback)
    {
        LogInfo("CIdentClient::NotifyUpper Notifying Runtime Manager");
        NotifyRuntime(notice.m_uiEvent, notice.m_uiSubEvent);
    }
}

void CIdentClient::DeliverError(const CIdentError& notice)
{
    LogInfo("CIdentClient::NotifyUpper IDENT_ERROR_TYPE uiError = 0x%08X", notice.m_uiError);
    if (!m_pRuntimeCallback)
        return;

    if (IsInterfaceError(notice.m_uiError))
    {
        LogInfo("CIdentClient::NotifyUpper Notifying Runtime Manager");
        NotifyRuntime(QUV_RT_SYS_EVT, QUV_RT_SYS_EVT_DEVICE_STATE);
    }
    else
        LogInfo("CIdentClient::NotifyUpper Unhandled Error");
}

void CIdentClient::NotifyPduManager(VCI_EVENT_TYPE type)
{
    if (IVCIEventCallback* callback = m_pVCICallback)
        callback->OnVCIEvent(nullptr, type, 0, nullptr);
}

void CIdentClient::NotifyRuntime(UNUM32 event, UNUM32 subEvent)
{
    if (IMirvRtEventCallback* callback = m_pRuntimeCallback)
        callback->OnMirvRtEvent(nullptr, event, subEvent, QUV_RT_SYSTEM_HANDLE, nullptr);
}

void CIdentClient::StopNotifying()
{
    LogInfo("CIdentService::Uninitialize Shuting down event queue");
    if (m_pEventQueue)
        m_pEventQueue->Shutdown();

    LogInfo("CIdentService::Uninitialize destructing callback thread");
    if (m_pNotifyThread)
        m_pNotifyThread->join();
    m_pNotifyThread.reset();

    // The queue does not free what it still holds.
    LogInfo("CIdentService::Uninitialize Deleting event queue");
    const CRecursiveLock lock(m_mutexIdent);
    while (m_pEventQueue && m_pEventQueue->GetNumRemaining() != 0)
        TakeNotice();
    m_pEventQueue.reset();
}
