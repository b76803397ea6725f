#pragma once

#include "common/core/ProcessObject.h"
#include "common/core/Thread.h"
#include "common/net/Netlink.h"
#include "common/net/RuntimeNotify.h"
#include "common/records/IFList.h"
#include "qorn/Types.h"

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/recursive_mutex.hpp>
#include <boost/thread/thread.hpp>

#include <functional>
#include <list>
#include <string>

namespace IFMonitorError
{
constexpr UNUM32 NullListener = 0x5022;
constexpr UNUM32 Failed = 0xFFFFFFFF;
} // namespace IFMonitorError

/// Whether `code` is one of the errors of a USB or Wi-Fi adapter.
bool IsInterfaceError(UNUM32 code);

/// Makes the monitor read the interfaces again. `event` is only logged.
void SignalEvent(unsigned int event);

/// Keeps the list of this machine's interfaces that are up and tells listeners when it changes. It starts on the first
/// `Register` or query; any thread may call it.
///
/// Lock order: `m_mutexStop`, `m_mutexListeners`, `m_mutexInterfaces`, `m_mtxIFLock`.
class CIFMonitor : public IThread
{
public:
    /// The arguments of `IRuntimeNotify::OnEvent`: `QUV_RT_CFG_EVT_INTERFACE_CHANGE` and its event type.
    static constexpr unsigned int ConfigEvent = 0x100;
    static constexpr unsigned int InterfaceChange = 5;

    /// Fills an empty list and gives the result of the refresh.
    using InterfaceSource = std::function<UNUM32(CIFList&)>;

    static CIFMonitor* GetIFMonitor();

    ~CIFMonitor() override;

    UNUM32 Initialize();
    /// Forgets the listeners and joins the threads. -1 when not initialised.
    UNUM32 Uninitialize();

    /// Adds `listener`, also when the result is not 0, and copies the interfaces into `list`.
    UNUM32 Register(IRuntimeNotify* listener, CIFList& list);
    /// Removes one registration, waiting for a notice that is being delivered. -1 when there is none.
    UNUM32 UnRegister(IRuntimeNotify* listener);

    void GetAddressList(CIFList& list);
    /// The text points into the monitor's list and is valid until the interfaces change.
    UNUM32 GetIFAddr(VCI_IF_TYPE type, const char*& address);
    UNUM32 GetIFMask(VCI_IF_TYPE type, const char*& mask);
    UNUM32 GetIFType(const char* address, VCI_IF_TYPE& type);
    bool IsSubnetActive(const char* subnetAddress);
    /// Finds the interface on whose subnet `address` lies. "127.0.0.1" is always found.
    bool IsAddressOnSubnet(const char* address, VCI_IF_TYPE& type, std::string& local);
    UNUM32 RefreshAddressList(CIFList& list);
    /// Interfaces have no network GUID on this platform.
    void CheckNetworkGuid() {}

    /// For tests: takes the interfaces from `source` in place of the kernel (from the kernel again when it is empty)
    /// and refreshes, so that the listeners hear of the difference or of the error that `source` returns.
    void SetInterfaceSource(InterfaceSource source);

    /// The body of the netlink thread.
    void StartMonitorThread();
    /// The body of the link thread, which cycles "eth0" when its link is lost. `Initialize` does not start it.
    void LinkDetectThread();

private:
    friend void SignalEvent(unsigned int event);
    friend class CProcessObject<CIFMonitor>;

    CIFMonitor() = default;

    int Run(int argc, char** argv) override;
    bool WaitForChange();
    void HandleChange(UNUM32& savedError);
    void Signal();
    bool IsStopping();
    void StartThreads();
    void StopThreads();
    UNUM32 EnsureInitialized();
    UNUM32 GetIFText(const char* operation, VCI_IF_TYPE type, int (CIFList::*get)(unsigned int, const char*&) const,
                     const char*& text);

    boost::mutex m_mutexStop;

    boost::recursive_mutex m_mutexListeners;
    std::list<IRuntimeNotify*> m_listeners;

    boost::recursive_mutex m_mutexInterfaces;
    CIFList m_interfaces;
    InterfaceSource m_source;
    bool m_bInitialized = false;
    bool m_bThreadsRunning = false;

    boost::mutex m_mtxIFLock;
    boost::condition_variable m_cndIFSync;
    bool m_bChangePending = false;
    bool m_bStop = false;

    rtnl_handle m_netlink;
    boost::thread m_threadNetlink;
    boost::thread m_threadLink;
};

/// The function object of the monitor's extra threads.
class CIFM_ThreadAdapter
{
public:
    static constexpr UNUM32 NetlinkMode = 1;
    static constexpr UNUM32 LinkMode = 2;

    CIFM_ThreadAdapter(CIFMonitor* monitor, UNUM32 mode) : m_pMonitor(monitor), m_uiMode(mode) {}
    void operator()() const;

private:
    CIFMonitor* m_pMonitor;
    UNUM32 m_uiMode;
};
