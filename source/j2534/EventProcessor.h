#pragma once

#include "common/core/Locks.h"
#include "common/core/ProcessObject.h"
#include "common/core/SingleThreadSync.h"
#include "j2534/CopCondition.h"
#include "j2534/J2534.h"
#include "j2534/PduItem.h"

#include <boost/thread/thread.hpp>

#include <atomic>
#include <cstddef>
#include <map>

class CJ2534Channel;

/// The event thread of a channel. Each wake-up drains the link's event queue: results go to the channel, the end of a
/// ComPrimitive to whoever waits for it, and errors to the channel and the library's last error.
///
/// Lock order: m_mutexVCICallback, the processor's mutex, a condition's mutex.
class CJ2534EventProcessor : public CJ2534
{
public:
    CJ2534EventProcessor() = default;
    /// Joins the thread, so m_mutexVCICallback must not be held. Unfetched items stay in the D-PDU library.
    ~CJ2534EventProcessor();

    /// Starts the thread.
    J2534_LONG Initialize(CJ2534Channel* pChannel);
    void Wake() { m_WakeEvent.Signal(); }
    /// Joins the thread, then ends every wait for a ComPrimitive that it followed with CopOutcome::Abandoned and
    /// refuses to follow more. The object stays usable for a call that still holds it. Not on two threads at once,
    /// and, like the destructor, not with m_mutexVCICallback held.
    void Stop();

    /// Follows a ComPrimitive until it ends, and then signals `pCondition` unless that is null.
    /// ERR_INVALID_CHANNEL_ID once stopped.
    J2534_LONG AddCopCondition(UNUM32 hCop, CCopCondition* pCondition, bool send);
    J2534_LONG RemoveCopCondition(UNUM32 hCop);
    /// Signals nobody at the ComPrimitive's end, but goes on counting it.
    void DetachCopCondition(UNUM32 hCop);
    /// 0 while the ComPrimitive is pending.
    J2534_LONG CheckCopCondition(UNUM32 hCop);
    std::size_t GetSendCopConditionCount();

    J2534_LONG SetDeviceConnected(bool connected);
    bool IsDeviceConnected() const;

    /// For tests: how many joins of an event thread of the process have returned.
    static unsigned int CountJoins() { return m_uiJoins; }

private:
    using EventItemPtr = PduItemPtr<PDU_EVENT_ITEM>;

    struct CJ2534EventProcessorThread
    {
        void operator()() const { m_pProcessor->Run(); }

        CJ2534EventProcessor* m_pProcessor;
    };

    struct Registration
    {
        CCopCondition* pCondition;
        bool send;
    };

    void Run();
    J2534_LONG ProcessEventItem(bool& fetched);
    J2534_LONG Dispatch(EventItemPtr pItem);
    J2534_LONG ProcessResultData(EventItemPtr pItem);
    J2534_LONG ProcessStatusCode(EventItemPtr pItem);
    J2534_LONG ProcessErrorData(EventItemPtr pItem);
    J2534_LONG ProcessUnknownItem(EventItemPtr pItem);
    void EndCop(UNUM32 hCop, CopOutcome outcome);
    void EndThread();

    static inline std::atomic<unsigned int> m_uiJoins{0};

    CProcessPin m_Pin;
    CJ2534Channel* m_pJ2534Channel = nullptr;
    CSingleThreadSync m_WakeEvent;
    std::atomic<bool> m_bStop{true}; ///< while set, AddCopCondition refuses
    boost::thread m_Thread;

    boost::mutex m_mutex;
    std::map<UNUM32, Registration> m_mapCopConditions;
    UNUM32 m_hLastCompletedCop = 0;
};
