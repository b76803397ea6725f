#pragma once

#include "common/core/Locks.h"
#include "common/core/ProcessObject.h"

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/thread.hpp>

#include <atomic>
#include <memory>

/// Base of the worker threads. The owner calls `ThreadShutdown` before it destroys anything that `Run` uses.
///
/// Lock order: the start-up mutex, the shutdown lock, the thread lock.
class IThread
{
public:
    IThread() = default;
    virtual ~IThread() = default;

    IThread(const IThread&) = delete;
    IThread& operator=(const IThread&) = delete;

    /// The thread's body. It calls `ThreadStartupSync` once, on every path, and returns when `GetShutdownFlag` says so.
    virtual int Run(int argc, char** argv) = 0;

    /// Starts `Run` and returns 0 once it is ready. An earlier thread must have ended or been stopped.
    int ThreadStartup(int argc = 0, char** argv = nullptr);
    /// Releases the waiting `ThreadStartup`.
    void ThreadStartupSync();
    /// Stops and joins the thread; it can then be started again. Never call it from the thread itself.
    void ThreadShutdown();
    /// Ends the current `WaitForSomeTime` without asking for a stop.
    void ThreadWakeup();

    /// Waits until a wake-up or the time's end, perhaps less; not at all once a stop is asked for.
    /// `lock` holds `m_mutexThread`.
    void WaitForSomeTime(unsigned int milliseconds, CRecursiveLock& lock);

    bool GetShutdownFlag() const { return m_bShutdown; }

protected:
    boost::recursive_mutex m_mutexThread;

private:
    void Join();

    boost::recursive_mutex m_mutexShutdown;
    boost::condition_variable_any m_cndStartup;
    boost::condition_variable_any m_cndWake;
    boost::mutex m_mutexStartup;
    std::unique_ptr<boost::thread> m_pThread; ///< under `m_mutexThread`
    bool m_bStarted = false;                  ///< under `m_mutexThread`
    std::atomic<bool> m_bShutdown{false};
};

/// What a new thread runs.
class CCommon_ThreadAdapter
{
public:
    CCommon_ThreadAdapter(IThread* thread, int argc, char** argv) : m_pThread(thread), m_iArgc(argc), m_ppArgv(argv) {}
    virtual ~CCommon_ThreadAdapter() = default;

    void operator()() const;

private:
    IThread* m_pThread;
    int m_iArgc;
    char** m_ppArgv;
};
