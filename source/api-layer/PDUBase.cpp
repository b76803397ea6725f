#include "api-layer/PDUBase.h"

#include "common/core/Locks.h"

T_PDU_STATUS CPDUBase::GetStatus() const
{
    return m_uiStatus;
}

void CPDUBase::GetStatusInfo(UNUM32& status, UNUM32& timestamp, UNUM32& extra) const
{
    const CLock lock(m_mutexInfo);
    status = m_uiStatus;
    timestamp = m_uiStatusTimestamp;
    extra = m_uiExtraStatusInfo;
}

void CPDUBase::SetStatusInfo(T_PDU_STATUS status, UNUM32 timestamp, UNUM32 extra)
{
    const CLock lock(m_mutexInfo);
    m_uiStatus = status;
    m_uiStatusTimestamp = timestamp;
    m_uiExtraStatusInfo = extra;
}

void CPDUBase::GetErrorInfo(UNUM32& code, UNUM32& timestamp, UNUM32& extra, UNUM32& hCoP) const
{
    const CLock lock(m_mutexInfo);
    code = m_uiErrorCode;
    timestamp = m_uiErrorTimestamp;
    extra = m_uiExtraErrorInfo;
    hCoP = m_hErrorCoP;
}

void CPDUBase::SetErrorInfo(UNUM32 code, UNUM32 timestamp, UNUM32 extra, UNUM32 hCoP)
{
    const CLock lock(m_mutexInfo);
    m_uiErrorCode = code;
    m_uiErrorTimestamp = timestamp;
    m_uiExtraErrorInfo = extra;
    m_hErrorCoP = hCoP;
}

UNUM32 CPDUBase::Record(UNUM32 result, UNUM32 timestamp, UNUM32 hCoP)
{
    if (result != PDU_STATUS_NOERROR)
        SetErrorInfo(ToPDUErrorCode(result), timestamp, result, hCoP);
    return result;
}
