#include "common/services/SharedError.h"

#include "common/core/ExportGuard.h"
#include "common/services/PlatformServiceClient.h"

CSharedError::CClaim::CClaim(CSharedError& error) : m_error(error)
{
    const CLock lock(m_error.m_mutex);
    ++m_error.m_uiClaims;
}

CSharedError::CClaim::~CClaim()
{
    GuardDestructor("CSharedError::CClaim::~CClaim", [this] {
        const CLock lock(m_error.m_mutex);
        --m_error.m_uiClaims;
    });
}

int CSharedError::Get() const
{
    const CLock lock(m_mutex);
    return m_iError;
}

void CSharedError::SetByFailure()
{
    const CLock lock(m_mutex);
    m_iError = ServiceError::CommunicationLost;
    m_bUnreported = !m_bReported;
}

void CSharedError::SetReported(int error)
{
    const CLock lock(m_mutex);
    if (error != 0)
        m_iError = error;
    m_bUnreported = false;
    m_bReported = true;
}

bool CSharedError::TakeBack()
{
    const CLock lock(m_mutex);
    // An abort, a lost upstream connection or a failed keep-alive may have found the error already set, and it stands
    // for their loss from then on.
    if (!m_bUnreported)
        return false;
    m_iError = 0;
    m_bUnreported = false;
    m_bReported = false;
    return true;
}

CSharedError::Loss CSharedError::TakeLoss()
{
    const CLock lock(m_mutex);
    if (m_iError == 0)
        return Loss::None;
    if (!m_bUnreported)
        return Loss::Reported;
    if (m_uiClaims != 0)
        return Loss::Claimed;
    m_bUnreported = false;
    m_bReported = true;
    return Loss::ToReport;
}
