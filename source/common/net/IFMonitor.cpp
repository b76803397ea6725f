#include "common/net/IFMonitor.h"

#include "common/core/ExportGuard.h"
#include "common/core/Locks.h"
#include "common/core/Log.h"
#include "common/net/InterfaceInfo.h"
#include "platform/Platform.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace
{
constexpr UNUM32 InterfaceErrors[] = {0x50002007, 0x50002008, 0x5000200A, 0x5000200B, 0x5000200D};
constexpr std::chrono::milliseconds LinkPollPeriod{250};

/// Works on a copy, since a listener may register another.
template <typename Notice>
void NotifyAll(const std::list<IRuntimeNotify*>& registered, const char* name, Notice notice)
{
    const std::vector<IRuntimeNotify*> listeners(registered.begin(), registered.end());
    for (IRuntimeNotify* listener : listeners)
    {
        LogInfo("CIFMonitor::Run Notifying Client %s", name);
        notice(*listener);
    }
    LogInfo("CIFMonitor::Run Clients Notified %s", name);
}

void JoinIfStarted(boost::thread& thread, const char* name)
{
    if (!thread.joinable())
        return;
    thread.join();
    LogInfo("CIFMonitor::Uninitialize %s Thread Joined", name);
}
} // namespace

bool IsInterfaceError(UNUM32 code)
{
    return std::find(std::begin(InterfaceErrors), std::end(InterfaceErrors), code) != std::end(InterfaceErrors);
}

void SignalEvent(unsigned int event)
{
    LogInfo("CIFMonitor::SignalEvent Entering Event 0x%08X", event);
    CIFMonitor::GetIFMonitor()->Signal();
    LogInfo("CIFMonitor::SignalEvent Leaving");
}

void CIFM_ThreadAdapter::operator()() const
{
    if (m_uiMode == NetlinkMode)
        m_pMonitor->StartMonitorThread();
    else if (m_uiMode == LinkMode)
        m_pMonitor->LinkDetectThread();
}

CIFMonitor* CIFMonitor::GetIFMonitor()
{
    static CProcessObject<CIFMonitor> monitor;
    return monitor.Get();
}

CIFMonitor::~CIFMonitor()
{
    GuardDestructor("CIFMonitor::~CIFMonitor", [this] {
        if (m_bThreadsRunning)
            StopThreads();
    });
}

UNUM32 CIFMonitor::Initialize()
{
    CRecursiveLock lock(m_mutexInterfaces);
    return Traced("CIFMonitor::Initialize", [this]() -> UNUM32 {
        if (!m_bThreadsRunning)
            StartThreads();

        const UNUM32 result = RefreshAddressList(m_interfaces);
        if (result != 0 && !IsInterfaceError(result))
            return result;
        m_bInitialized = true;
        return 0;
    });
}

/// The caller holds `m_mutexInterfaces`.
UNUM32 CIFMonitor::EnsureInitialized()
{
    return m_bInitialized ? 0 : Initialize();
}

void CIFMonitor::StartThreads()
{
    {
        CLock lock(m_mtxIFLock);
        m_bStop = false;
        m_bChangePending = false;
    }
    ThreadStartup(0, nullptr);
    m_bThreadsRunning = true;

    // Opened here, so that no change after the first refresh goes unseen and a stop always finds the socket.
    open_ipmonitor(m_netlink);
    m_threadNetlink = boost::thread(CIFM_ThreadAdapter(this, CIFM_ThreadAdapter::NetlinkMode));
}

UNUM32 CIFMonitor::Uninitialize()
{
    LogInfo("CIFMonitor::Uninitialize Entering");
    CLock stopLock(m_mutexStop);
    UNUM32 result = 0;
    {
        CRecursiveLock listenerLock(m_mutexListeners);
        CRecursiveLock interfaceLock(m_mutexInterfaces);
        // A start that failed leaves the threads running, and they must not outlive the library.
        if (!m_bThreadsRunning)
            return IFMonitorError::Failed;
        result = m_bInitialized ? 0 : IFMonitorError::Failed;
        m_listeners.clear();
        m_interfaces.Clear();
    }
    LogInfo("CIFMonitor::Uninitialize Lists Cleared");

    // They count as running meanwhile, so that a query does not start them again.
    StopThreads();

    CRecursiveLock interfaceLock(m_mutexInterfaces);
    m_bThreadsRunning = false;
    m_bInitialized = false;
    LogInfo("CIFMonitor::Uninitialize Leaving");
    return result;
}

void CIFMonitor::StopThreads()
{
    stop_ipmonitor(m_netlink);
    {
        CLock lock(m_mtxIFLock);
        m_bStop = true;
        m_cndIFSync.notify_all();
    }
    LogInfo("CIFMonitor::Uninitialize stop_ipmonitor");

    ThreadShutdown();
    LogInfo("CIFMonitor::Uninitialize After ThreadShutdown");
    JoinIfStarted(m_threadNetlink, "Monitor");
    JoinIfStarted(m_threadLink, "Link");
    rtnl_close(m_netlink);
}

UNUM32 CIFMonitor::Register(IRuntimeNotify* listener, CIFList& list)
{
    LogInfo("CIFMonitor::Register Entering");
    if (!listener)
        return IFMonitorError::NullListener;
    {
        CRecursiveLock lock(m_mutexListeners);
        m_listeners.push_back(listener);
    }

    CRecursiveLock lock(m_mutexInterfaces);
    const UNUM32 result = EnsureInitialized();
    // Here every code from the first interface error to the last is tolerated.
    if (result == 0 || (result >= *std::begin(InterfaceErrors) && result <= *std::rbegin(InterfaceErrors)))
        list = m_interfaces;
    LogInfo("CIFMonitor::Register Leaving iRet = %d", result);
    return result;
}

UNUM32 CIFMonitor::UnRegister(IRuntimeNotify* listener)
{
    CRecursiveLock lock(m_mutexListeners);
    const auto entry = std::find(m_listeners.begin(), m_listeners.end(), listener);
    const UNUM32 result = entry == m_listeners.end() ? IFMonitorError::Failed : 0;
    if (result == 0)
        m_listeners.erase(entry);
    LogInfo("CIFMonitor::UnRegister Leaving iRet = %d", result);
    return result;
}

void CIFMonitor::SetInterfaceSource(InterfaceSource source)
{
    CRecursiveLock lock(m_mutexInterfaces);
    m_source = std::move(source);
    Signal();
}

void CIFMonitor::Signal()
{
    CLock lock(m_mtxIFLock);
    m_bChangePending = true;
    m_cndIFSync.notify_all();
}

bool CIFMonitor::IsStopping()
{
    CLock lock(m_mtxIFLock);
    return m_bStop;
}

int CIFMonitor::Run(int, char**)
{
    LogInfo("CIFMonitor::Run Entering");
    ThreadStartupSync();

    UNUM32 savedError = 0;
    while (WaitForChange())
        HandleChange(savedError);
    return 0;
}

/// False when the thread is to end.
bool CIFMonitor::WaitForChange()
{
    CLock lock(m_mtxIFLock);
    const auto stopping = [this] { return m_bStop || GetShutdownFlag(); };
    m_cndIFSync.wait(lock, [&] { return m_bChangePending || stopping(); });
    m_bChangePending = false;
    return !stopping();
}

/// `savedError` is the result of the last refresh that was accepted, so that each error is told once.
void CIFMonitor::HandleChange(UNUM32& savedError)
{
    LogInfo("CIFMonitor::Run");
    CRecursiveLock interfaceLock(m_mutexInterfaces);
    CIFList current;
    const UNUM32 result = RefreshAddressList(current);
    LogInfo("CIFMonitor::Run RefreshAddressList iRet = 0x%08X", result);
    if (IsInterfaceError(result))
        LogError("CIFMonitor::Run USB/wifi Error Detected iRet = 0x%08X", result);
    else if (result != 0)
        return;

    const bool changed = current != m_interfaces;
    if (changed)
    {
        LogInfo("CIFMonitor::Run Interfaces have changed");
        m_interfaces = current;
    }
    if (result != 0 && result == savedError)
        LogInfo("CIFMonitor::Run A iRet = 0x%08X, uiIfErrorSaved = 0x%08X", result, savedError);
    const bool backToNormal = result == 0 && savedError != 0;
    if (backToNormal)
        LogInfo("CIFMonitor::Run B iRet = 0x%08X, uiIfErrorSaved = 0x%08X", result, savedError);
    interfaceLock.unlock();

    CRecursiveLock listenerLock(m_mutexListeners);
    if (changed || backToNormal)
        NotifyAll(m_listeners, "OnEvent", [](IRuntimeNotify& to) { to.OnEvent(ConfigEvent, InterfaceChange); });
    if (result != 0 && result != savedError)
        NotifyAll(m_listeners, "OnError", [result](IRuntimeNotify& to) { to.OnError(result, 0); });
    savedError = result;
}

void CIFMonitor::StartMonitorThread()
{
    LogInfo("CIFMonitor::StartMonitorThread Entering");
    do_ipmonitor(m_netlink);
    LogInfo("CIFMonitor::StartMonitorThread Leaving");
}

void CIFMonitor::LinkDetectThread()
{
    LogInfo("CIFMonitor::LinkDetectThread Entering");
    int lastStatus = GetLinkStatus();
    while (!IsStopping())
    {
        std::this_thread::sleep_for(LinkPollPeriod);
        const int status = GetLinkStatus();
        if (status == lastStatus)
            continue;

        if (status == 0)
        {
            // No refresh may see the interface while it is down.
            CRecursiveLock lock(m_mutexInterfaces);
            platform::ConfigureInterface({"eth0", "down"});
            platform::ConfigureInterface({"eth0", "up"});
        }
        Signal();
        lastStatus = status;
    }
    LogInfo("CIFMonitor::LinkDetectThread Leaving");
}
