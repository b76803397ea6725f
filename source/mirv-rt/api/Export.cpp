#include "mirv-rt/api/Export.h"

#include "common/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

CExport::CExport(const char* name, UNUM32 hVCI) : CExport(name)
{
    Shows("hVCI = 0x%08X", hVCI);
}

CExport& CExport::Shows(const char* format, ...)
{
    if (!IsLogged(LogLevel::Info))
        return *this;

    char text[120];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);

    const std::size_t used = std::strlen(m_szEntering);
    std::snprintf(m_szEntering + used, sizeof m_szEntering - used, "%s%s", used == 0 ? " " : ", ", text);
    return *this;
}

void CExport::Reports(const char* format, ...)
{
    if (!IsLogged(LogLevel::Info))
        return;

    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(m_szLeaving, sizeof m_szLeaving, format, arguments);
    va_end(arguments);
}

void CExport::LogEntering() const
{
    if (m_bTraced)
        LogInfo("%s%s%s", m_pszName, m_bBareEntry ? "" : " Entering", m_szEntering);
}

void CExport::LogLeaving(UNUM32 result) const
{
    if (!m_bTraced)
        return;
    if (m_bDecimalResult)
        LogInfo("%s Leaving iRet = %d", m_pszName, result);
    else
        LogInfo("%s Leaving iRet = 0x%08X%s%s", m_pszName, result, m_szLeaving[0] ? ", " : "", m_szLeaving);
}
