#pragma once

#include "common/records/ArgList.h"
#include "common/records/ServiceRecord.h"
#include "qorn/VCITypes.h"

#include <vector>

// The application service's records.

class CControlApplication_Send : public CFormattedRequest
{
public:
    CControlApplication_Send() : CFormattedRequest(SID_CONTROL_APPLICATION_SEND, 2) {}
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiAppHandle = 0;
    CArgList m_args;
    UNUM32 m_uiSessionId = 0;
};

class CControlApplication_Recv : public CFormattedReply
{
public:
    CControlApplication_Recv() : CFormattedReply(SID_CONTROL_APPLICATION_RECV, 2) {}
    int Serialize(CArchiveBuffer& archive) override;

    CArgList m_args;
};

/// Answered by a CAppList.
class CGetApplications_Send : public CFormattedRequest
{
public:
    CGetApplications_Send() : CFormattedRequest(SID_GET_APPLICATIONS_SEND) {}
};

class CGetActiveApps_Send : public CFormattedRequest
{
public:
    CGetActiveApps_Send() : CFormattedRequest(SID_GET_ACTIVE_APP_SEND) {}
};

/// Answered by a CCompList.
class CGetAppComps_Send : public CFormattedRequest
{
public:
    CGetAppComps_Send() : CFormattedRequest(SID_GET_APP_COMPS_SEND) {}
};

/// Answered by a CCompList.
class CGetSysComps_Send : public CFormattedRequest
{
public:
    CGetSysComps_Send() : CFormattedRequest(SID_GET_SYS_COMPS_SEND) {}
};

class CGetValidApps_Send : public CPlainRequest
{
public:
    CGetValidApps_Send() : CPlainRequest(SID_GET_VALID_APPS_SEND) {}
};

class CGetValidApps_Recv : public CPlainReply
{
public:
    CGetValidApps_Recv() : CPlainReply(SID_GET_VALID_APPS_RECV) {}
    int Serialize(CArchiveBuffer& archive) override;

    std::vector<VCI_APP_ITEM> m_apps;
};

/// Passes the two arguments of VCIControlApp through.
class CControlApp_Send : public CPlainRequest
{
public:
    explicit CControlApp_Send(UNUM32 first = 0, UNUM32 second = 0)
        : CPlainRequest(SID_CONTROL_APP_SEND), m_uiFirst(first), m_uiSecond(second)
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiFirst;
    UNUM32 m_uiSecond;
};

class CControlApp_Recv : public CPlainReply
{
public:
    CControlApp_Recv() : CPlainReply(SID_CONTROL_APP_RECV) {}
};
