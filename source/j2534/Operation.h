#pragma once

#include "j2534/J2534.h"

#include <exception>
#include <initializer_list>
#include <memory>
#include <new>
#include <utility>

#include <cxxabi.h>

/// The frame of one pass-thru operation: its Entering and Leaving lines and the reports of its failures.
///
///     CJ2534Operation op("CJ2534Device::PassThruConnect()", 0x0C06000A);
///     if (pChannelId == nullptr)
///         return op.Fail(ERR_NULL_PARAMETER, 0x0C060003, "NULL Channel ID pointer.");
///
/// An exception travels up to CatchExceptions, which reports it for the innermost operation that it left.
class CJ2534Operation
{
public:
    /// An operation that cannot throw needs no `exceptionLocation`.
    explicit CJ2534Operation(const char* function, UNUM32 exceptionLocation = 0)
        : m_pszFunction(function), m_uiExceptionLocation(exceptionLocation)
    {
        if (CJ2534::IsLogging())
            CJ2534::J2534LogEntry(function);
    }

    ~CJ2534Operation()
    {
        if (m_uiExceptionLocation != 0 && std::uncaught_exceptions() > 0)
            NoteException();
        else if (!m_bFailed && CJ2534::IsLogging())
            CJ2534::J2534LogExit(m_pszFunction);
    }

    CJ2534Operation(const CJ2534Operation&) = delete;
    CJ2534Operation& operator=(const CJ2534Operation&) = delete;

    /// Reports a failure and records it for PassThruGetLastError. Returns `status`.
    J2534_LONG Fail(J2534_LONG status, UNUM32 location, const char* message, T_PDU_ERROR pduError = 0)
    {
        m_bFailed = true;
        CJ2534::J2534LogError(m_pszFunction, message, status, location, pduError, true);
        return status;
    }

    /// Reports a failure without recording it, so that a callee's record stays. Returns `status`.
    J2534_LONG Pass(J2534_LONG status, UNUM32 location, const char* message, T_PDU_ERROR pduError = 0)
    {
        m_bFailed = true;
        CJ2534::J2534LogError(m_pszFunction, message, status, location, pduError, false);
        return status;
    }

    /// For the report that follows, where it goes under another operation's name.
    CJ2534Operation& As(const char* function)
    {
        m_pszFunction = function;
        return *this;
    }

    void Debug(const char* text) const { CJ2534::J2534LogDebug(m_pszFunction, text); }

    /// Runs `body` and turns an exception into ERR_FAILED with `message`, also one that is no std::exception, such as
    /// the interruption of a boost thread. Only the cancellation of the thread goes on.
    template <class Body>
    static J2534_LONG CatchExceptions(const char* message, bool record, Body&& body)
    {
        try
        {
            return body();
        }
        catch (const abi::__forced_unwind&)
        {
            throw;
        }
        catch (...)
        {
            return ReportException(message, record);
        }
    }

private:
    void NoteException() const;
    static J2534_LONG ReportException(const char* message, bool record);

    const char* m_pszFunction;
    UNUM32 m_uiExceptionLocation;
    bool m_bFailed = false;
};

/// A message with numbers in it, to be handed straight to a report.
class CJ2534Text
{
public:
    explicit CJ2534Text(const char* format, ...) __attribute__((format(printf, 2, 3)));

    operator const char*() const { return m_szText; }

private:
    char m_szText[160];
};

struct PduErrorMapping
{
    T_PDU_ERROR pduError;
    J2534_LONG status;
};

/// The status that `mappings` gives for a D-PDU failure; ERR_FAILED for any other.
inline J2534_LONG MapPduError(T_PDU_ERROR pduError, std::initializer_list<PduErrorMapping> mappings)
{
    for (const PduErrorMapping& mapping : mappings)
    {
        if (mapping.pduError == pduError)
            return mapping.status;
    }
    return ERR_FAILED;
}

/// Like std::make_unique, but null when memory runs out.
template <class T, class... Arguments>
std::unique_ptr<T> MakeOrNull(Arguments&&... arguments)
{
    return std::unique_ptr<T>(new (std::nothrow) T(std::forward<Arguments>(arguments)...));
}
