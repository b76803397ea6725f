#include "common/logging/LogManager.h"

#include "common/core/Locks.h"
#include "common/core/ProcessObject.h"
#include "common/logging/SelfLog.h"

CLogManager* CLogManager::GetDefaultLogManager()
{
    static CProcessObject<CLogManager> manager;
    return manager.Get();
}

CVCILogger* CLogManager::GetExistingInstance(const std::string& name)
{
    const CLock lock(m_mutexRegistry);
    return _GetExistingInstance(name);
}

bool CLogManager::CreateLogger(const std::string& name, UNUM16 categoryMask, short value, bool synchronous)
{
    const CLock lock(m_mutexRegistry);
    return _CreateInstance(name, categoryMask, value, synchronous);
}

void CLogManager::DeleteLogger(const std::string& name)
{
    const CLock lock(m_mutexRegistry);
    CSelfLog::Guard("Exception in CLogManager::DeleteLogger", [&] { m_mapLoggers.erase(name); });
}

void CLogManager::DeleteAllVCILoggers()
{
    CSelfLog::Guard("Exception in CLogManager::DeleteAllVCILoggers", [&] {
        const CLock lock(m_mutexRegistry);
        m_mapLoggers.clear();
    });
}

CVCILogger* CLogManager::_GetExistingInstance(const std::string& name) const
{
    const auto entry = m_mapLoggers.find(name);
    return entry == m_mapLoggers.end() ? nullptr : entry->second.get();
}

bool CLogManager::_CreateInstance(const std::string& name, UNUM16 categoryMask, short value, bool synchronous)
{
    return CSelfLog::Guard("Exception in CLogManager::_CreateInstance", [&] {
        if (!_GetExistingInstance(name))
            m_mapLoggers.emplace(name, std::make_unique<CVCILogger>(name, categoryMask, value, synchronous));
    });
}
