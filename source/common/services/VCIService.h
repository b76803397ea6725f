#pragma once

#include "common/core/Locks.h"
#include "qorn/Types.h"

#include <boost/thread/condition_variable.hpp>

/// What one thread needs to wait for another's signal.
class CThreadSync
{
public:
    boost::condition_variable_any m_cndSync;
    boost::recursive_mutex m_mutexSync;
    bool m_bSignalled = false;
};

/// The process-wide state of a service program.
class CVCIService
{
public:
    static CVCIService* GetVCIService();

    /// Only a host program sets it. Anything but 0 lets the Linux-variable tools in /tmp stand in for the installed
    /// ones.
    QORN_EXPORT static UNUM32 m_uiStartType;

private:
    CThreadSync m_syncStartup;
    CThreadSync m_syncShutdown;
};
