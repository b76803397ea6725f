#include "mirv-rt/manager/Request.h"

#include "common/core/FormatText.h"
#include "common/core/Log.h"

namespace
{

const char* NameSuffix(unsigned int trace)
{
    return (trace & Trace::Parentheses) != 0 ? "()" : "";
}

} // namespace

CScopedCallLock CVCIManager::CRequest::Enter(CVCIManager& manager, const char* name, unsigned int trace)
{
    if ((trace & Trace::OwnEntering) == 0)
        LogInfo("CVCIManager::%s%s Entering", name, NameSuffix(trace));
    return CScopedCallLock(manager.m_mutexApi, manager.m_callCounter);
}

CVCIManager::CRequest::CRequest(CVCIManager& manager, const char* name, unsigned int trace)
    : m_manager(manager), m_pszName(name), m_uiTrace(trace), m_call(Enter(manager, name, trace))
{
    if (manager.m_bIsMirvRtActive)
        return;
    m_uiFailure = QUV_RT_ERR_NOT_CONSTRUCTED;
    if ((trace & Trace::QuietUnconstructed) == 0)
        LogError("CVCIManager::%s Leaving QUV_RT_ERR_NOT_CONSTRUCTED", name);
}

CVCIManager::CRequest& CVCIManager::CRequest::Find(UNUM32 hVCI)
{
    if (m_uiFailure != 0)
        return *this;
    m_pModule = m_manager.GetVCI(hVCI);
    if (!m_pModule)
    {
        m_uiFailure = QUV_RT_ERR_INVALID_HANDLE;
        LogError("CVCIManager::%s Leaving QUV_RT_ERR_INVALID_HANDLE", m_pszName);
    }
    return *this;
}

CVCIManager::CRequest& CVCIManager::CRequest::RequireMask(bool valid, unsigned int tag, UNUM32 mask)
{
    if (m_uiFailure == 0 && !valid)
        RefuseArgument(tag, FormatText(" 0x%08X", mask));
    return *this;
}

CVCIManager::CRequest& CVCIManager::CRequest::RequireQuietly(bool valid)
{
    if (m_uiFailure == 0 && !valid)
        m_uiFailure = QUV_RT_ERR_INVALID_ARGUMENT;
    return *this;
}

void CVCIManager::CRequest::LogRefusal(unsigned int tag, const std::string& detail) const
{
    const std::string number = tag != 0 ? FormatText(" %u", tag) : std::string();
    LogError("CVCIManager::%s Leaving QUV_RT_ERR_INVALID_ARGUMENT%s%s", m_pszName, number.c_str(), detail.c_str());
}

UNUM32 CVCIManager::CRequest::Leave(UNUM32 result) const
{
    const unsigned int failureLevel = (m_uiTrace & Trace::FailureAsInfo) != 0 ? LogLevel::Info : LogLevel::Error;
    if (result != 0)
        LogAt(failureLevel, "CVCIManager::%s Leaving iRet = %d", m_pszName, result);
    else if ((m_uiTrace & Trace::OwnSuccess) == 0)
        LogInfo("CVCIManager::%s%s Leaving", m_pszName, NameSuffix(m_uiTrace));
    return result;
}
