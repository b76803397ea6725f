#include "j2534/Operation.h"

#include <cstdarg>
#include <cstdio>

namespace
{

/// The innermost operation that the exception now under way has left.
struct ExceptionOrigin
{
    const char* function;
    UNUM32 location;
};

thread_local ExceptionOrigin t_origin = {};

} // namespace

void CJ2534Operation::NoteException() const
{
    if (t_origin.function == nullptr)
        t_origin = {m_pszFunction, m_uiExceptionLocation};
}

J2534_LONG CJ2534Operation::ReportException(const char* message, bool record)
{
    const ExceptionOrigin origin = std::exchange(t_origin, {});
    return CJ2534::J2534LogError(origin.function, message, ERR_FAILED, origin.location, 0, record);
}

CJ2534Text::CJ2534Text(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(m_szText, sizeof(m_szText), format, arguments);
    va_end(arguments);
}
