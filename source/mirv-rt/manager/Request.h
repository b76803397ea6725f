#pragma once

#include "common/core/CallGate.h"
#include "mirv-rt/manager/VCIManager.h"
#include "mirv-rt/module/VCIModule.h"

#include <functional>

/// Where the log lines of an operation depart from the usual ones.
namespace Trace
{
constexpr unsigned int Usual = 0;
constexpr unsigned int OwnEntering = 0x01;        ///< the operation has written that line itself
constexpr unsigned int OwnSuccess = 0x02;         ///< it writes the Leaving line of a success itself
constexpr unsigned int Parentheses = 0x04;        ///< "()" follows the name in those two lines
constexpr unsigned int QuietUnconstructed = 0x08; ///< no line when the runtime is not constructed
constexpr unsigned int FailureAsInfo = 0x10;      ///< the module's failure is no error line
} // namespace Trace

constexpr bool InRange(UNUM32 value, UNUM32 lowest, UNUM32 highest)
{
    return value >= lowest && value <= highest;
}

/// The frame of an ordinary call: the call gate, the test that the runtime is constructed, and the log lines.
///
/// An operation lists its steps in their order. The first that fails decides the result, and the rest do nothing:
///
///     return CRequest(*this, "CtlApp").Find(hVCI).Require(control != 0).Forward(&CVCIModule::CtlApp, app, control);
class CVCIManager::CRequest
{
public:
    CRequest(CVCIManager& manager, const char* name, unsigned int trace = Trace::Usual);

    /// Looks the module up.
    CRequest& Find(UNUM32 hVCI);
    /// An argument check. `tag` tells the operation's checks apart in the log; the first has none.
    /// Defined here, so that the analyser sees at each caller that a failed check leaves a failure.
    CRequest& Require(bool valid, unsigned int tag = 0)
    {
        if (m_uiFailure == 0 && !valid)
            RefuseArgument(tag, {});
        return *this;
    }
    /// The same, and the line ends with `mask`.
    CRequest& RequireMask(bool valid, unsigned int tag, UNUM32 mask);
    /// The same without a line.
    CRequest& RequireQuietly(bool valid);

    const char* GetName() const { return m_pszName; }
    /// The result so far.
    UNUM32 GetFailure() const { return m_uiFailure; }

    /// Ends the request with the result of `body`.
    template <typename TBody>
    UNUM32 Run(TBody body)
    {
        return m_uiFailure != 0 ? m_uiFailure : Leave(static_cast<UNUM32>(body()));
    }

    /// Ends the request with an operation of the module that `Find` has found.
    template <typename TOperation, typename... TArguments>
    UNUM32 Forward(TOperation operation, TArguments&... arguments)
    {
        return Run([&] { return std::invoke(operation, *m_pModule, arguments...); });
    }

private:
    static CScopedCallLock Enter(CVCIManager& manager, const char* name, unsigned int trace);
    void RefuseArgument(unsigned int tag, const std::string& detail)
    {
        m_uiFailure = QUV_RT_ERR_INVALID_ARGUMENT;
        LogRefusal(tag, detail);
    }
    void LogRefusal(unsigned int tag, const std::string& detail) const;
    UNUM32 Leave(UNUM32 result) const;

    CVCIManager& m_manager;
    const char* const m_pszName;
    const unsigned int m_uiTrace;
    const CScopedCallLock m_call;
    CVCIModule* m_pModule = nullptr;
    UNUM32 m_uiFailure = 0;
};
