#pragma once

#include "qorn/PDUCodes.h"

#include <boost/thread/mutex.hpp>

#include <atomic>

/// The D-PDU code that stands for `result`: codes of the transport and the services become PDU_ERR_FCT_FAILED.
constexpr T_PDU_ERROR ToPDUErrorCode(UNUM32 result)
{
    constexpr SNUM32 HighestPDUCode = 0xFFF;
    return static_cast<SNUM32>(result) <= HighestPDUCode ? result : UNUM32{PDU_ERR_FCT_FAILED};
}

/// The status and the last error of a module, a link or a ComPrimitive. Each is read and written as a whole.
class CPDUBase
{
public:
    virtual ~CPDUBase() = default;

    T_PDU_STATUS GetStatus() const;
    void GetStatusInfo(UNUM32& status, UNUM32& timestamp, UNUM32& extra) const;
    void SetStatusInfo(T_PDU_STATUS status, UNUM32 timestamp, UNUM32 extra);

    void GetErrorInfo(UNUM32& code, UNUM32& timestamp, UNUM32& extra, UNUM32& hCoP) const;
    void SetErrorInfo(UNUM32 code, UNUM32 timestamp, UNUM32 extra, UNUM32 hCoP);

protected:
    explicit CPDUBase(T_PDU_STATUS status) : m_uiStatus(status) {}

    /// Makes a result other than 0 the last error, and returns it unchanged.
    UNUM32 Record(UNUM32 result, UNUM32 timestamp = 0, UNUM32 hCoP = PDU_HANDLE_UNDEF);

private:
    mutable boost::mutex m_mutexInfo;
    std::atomic<T_PDU_STATUS> m_uiStatus; ///< also read alone, without the lock, for each event
    UNUM32 m_uiStatusTimestamp = 0;
    UNUM32 m_uiExtraStatusInfo = 0;
    UNUM32 m_uiErrorCode = 0;
    UNUM32 m_uiErrorTimestamp = 0;
    UNUM32 m_uiExtraErrorInfo = 0;
    UNUM32 m_hErrorCoP = PDU_HANDLE_UNDEF;
};
