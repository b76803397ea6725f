#include "common/logging/VCILogger.h"

#include "common/core/Locks.h"
#include "common/core/ProcessObject.h"
#include "common/logging/LogManager.h"
#include "common/logging/SelfLog.h"

#include <cstring>

namespace
{
struct CategoryName
{
    UNUM16 category;
    char text[CVCILogger::CategoryBufferSize];
};

constexpr CategoryName CategoryNames[] = {
    {CVCILogger::VCILOG_CALLSTACK, "CALLSTACK"}, {CVCILogger::VCILOG_DEBUG, "DEBUG"},
    {CVCILogger::VCILOG_ERROR, "ERROR"},         {CVCILogger::VCILOG_WARNING, "WARNING"},
    {CVCILogger::VCILOG_DATA, "DATA"},
};
} // namespace

bool CVCILogger::CreateLogger(const std::string& name, UNUM16 categoryMask, short value, bool synchronous)
{
    return !name.empty() && CLogManager::GetDefaultLogManager()->CreateLogger(name, categoryMask, value, synchronous);
}

CVCILogger* CVCILogger::GetLogger(const std::string& name)
{
    return CLogManager::GetDefaultLogManager()->GetExistingInstance(name);
}

void CVCILogger::DeleteLogger(const std::string& name)
{
    if (!name.empty())
        CLogManager::GetDefaultLogManager()->DeleteLogger(name);
}

void CVCILogger::Shutdown()
{
    CLogManager::GetDefaultLogManager()->Shutdown();
}

void CVCILogger::GetCategoryString(UNUM16 category, char* text)
{
    text[0] = '\0';
    for (const CategoryName& name : CategoryNames)
    {
        if (name.category == category)
            std::strcpy(text, name.text);
    }
}

void CVCILogger::Debug(const char*, ...) {}

void CVCILogger::Error(const char*, ...) {}

CVCILogger::CVCILogger(const std::string& name, UNUM16 categoryMask, short value, bool synchronous)
    : m_strName(name), m_usCategoryMask(categoryMask), m_sValue(value), m_bSynchronous(synchronous)
{
}

void CVCILogger::AddAppender(CAppender& appender)
{
    const CLock lock(m_mutexAppenders);
    m_setAppenders.insert(&appender);
}

void CVCILogger::RemoveAppender(CAppender& appender)
{
    const CLock lock(m_mutexAppenders);
    m_setAppenders.erase(&appender);
}

void CVCILogger::Log(UNUM16 category, const char* message)
{
    CSelfLog::Guard("Exception in CVCILogger::Log", [&] {
        CLogEvent event(message, m_strName.c_str(), category);
        event.m_timeReference = m_timeReference;
        if (m_bSynchronous)
        {
            _CallAppenders(event);
            return;
        }

        const CLock lock(m_mutexQueue);
        m_queueEvents.push_back(event);
        if (m_queueEvents.size() == 1)
            m_condWakeUp.notify_all();
    });
}

void CVCILogger::Run()
{
    const CProcessPin pin; // the registry must not destroy this logger at exit
    for (;;)
    {
        CLock lock(m_mutexQueue);
        m_condWakeUp.wait(lock, [this] { return m_bStop || !m_queueEvents.empty(); });
        if (m_queueEvents.empty())
        {
            m_queueEvents.shrink_to_fit();
            return;
        }

        const CLogEvent event = m_queueEvents.front();
        m_queueEvents.pop_front();
        lock.unlock();
        _CallAppenders(event);
    }
}

void CVCILogger::Stop()
{
    const CLock lock(m_mutexQueue);
    m_bStop = true;
    m_condWakeUp.notify_all();
}

void CVCILogger::_CallAppenders(const CLogEvent& event)
{
    const CLock lock(m_mutexAppenders);
    for (CAppender* appender : m_setAppenders)
        appender->DoAppend(event);
}
