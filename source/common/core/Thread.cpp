#include "common/core/Thread.h"

void CCommon_ThreadAdapter::operator()() const
{
    const CProcessPin pin;
    m_pThread->Run(m_iArgc, m_ppArgv);
}

int IThread::ThreadStartup(int argc, char** argv)
{
    const CLock startupLock(m_mutexStartup);
    Join();

    CRecursiveLock lock(m_mutexThread);
    m_bStarted = false;
    m_pThread = std::make_unique<boost::thread>(CCommon_ThreadAdapter(this, argc, argv));
    m_cndStartup.wait(lock, [this] { return m_bStarted; });
    return m_pThread ? 0 : -1;
}

void IThread::ThreadStartupSync()
{
    const CRecursiveLock lock(m_mutexThread);
    m_bStarted = true;
    m_cndStartup.notify_all();
}

void IThread::ThreadWakeup()
{
    const CRecursiveLock lock(m_mutexThread);
    m_cndWake.notify_all();
}

void IThread::ThreadShutdown()
{
    const CRecursiveLock shutdownLock(m_mutexShutdown);
    std::unique_ptr<boost::thread> thread;
    {
        const CRecursiveLock lock(m_mutexThread);
        thread = std::move(m_pThread);
        m_bShutdown = thread != nullptr;
        m_cndWake.notify_all();
    }
    if (thread)
        thread->join();
    m_bShutdown = false;
}

/// Reaps a thread that ended by itself. The thread lock is free meanwhile, since that thread may still need it.
void IThread::Join()
{
    const CRecursiveLock shutdownLock(m_mutexShutdown);
    CRecursiveLock lock(m_mutexThread);
    const std::unique_ptr<boost::thread> thread = std::move(m_pThread);
    lock.unlock();
    if (thread)
        thread->join();
}

void IThread::WaitForSomeTime(unsigned int milliseconds, CRecursiveLock& lock)
{
    if (milliseconds != 0 && !m_bShutdown)
        m_cndWake.wait_for(lock, boost::chrono::milliseconds(milliseconds));
}
