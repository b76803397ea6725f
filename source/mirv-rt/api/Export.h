#pragma once

#include "common/core/ExportGuard.h"
#include "mirv-rt/manager/VCIManager.h"
#include "qorn/RuntimeApi.h"

#include <functional>

/// The frame of an exported function: its trace, its test for null pointers and the guard against exceptions.
///
///     return CExport(__func__, hVCI).Needs(pList).Forward(&CVCIManager::GetA2DStream, hVCI, pList);
class CExport
{
public:
    explicit CExport(const char* name) : m_pszName(name) {}
    /// The Entering line shows the handle.
    CExport(const char* name, UNUM32 hVCI);

    /// Adds to the Entering line.
    CExport& Shows(const char* format, ...) __attribute__((format(printf, 2, 3)));
    /// Adds to the Leaving line; for use while the function runs.
    void Reports(const char* format, ...) __attribute__((format(printf, 2, 3)));

    CExport& WithoutTrace() { return Set(m_bTraced, false); }
    CExport& WithBareEntry() { return Set(m_bBareEntry, true); }
    CExport& WithDecimalResult() { return Set(m_bDecimalResult, true); }

    /// Refuses the call, without a Leaving line, if one of these is null.
    template <typename... TPointees>
    CExport& Needs(const TPointees*... pointers)
    {
        return Set(m_bComplete, (pointers && ...));
    }

    /// Calls `operation` on the manager. One that follows a pointer of `Needs` must be a lambda, so that it does so
    /// only after the test.
    template <typename TOperation, typename... TArguments>
    UNUM32 Forward(TOperation operation, TArguments... arguments)
    {
        return GuardExport(m_pszName, UNUM32{QUV_RT_ERR_INTERAL}, [&]() -> UNUM32 {
            LogEntering();
            if (!m_bComplete)
                return QUV_RT_ERR_INVALID_ARGUMENT;
            const UNUM32 result = std::invoke(operation, *CVCIManager::GetVCIManager(), arguments...);
            LogLeaving(result);
            return result;
        });
    }

private:
    using Text = char[160];

    CExport& Set(bool& flag, bool value)
    {
        flag = value;
        return *this;
    }

    void LogEntering() const;
    void LogLeaving(UNUM32 result) const;

    const char* const m_pszName;
    bool m_bTraced = true;
    bool m_bBareEntry = false;
    bool m_bDecimalResult = false;
    bool m_bComplete = true;
    // Plain arrays, since they are filled outside the guard.
    Text m_szEntering = "";
    Text m_szLeaving = "";
};
