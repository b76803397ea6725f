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
using CGetApplications_Send = CBareRecord<CFormattedRequest, CSerialize::SID_GET_APPLICATIONS_SEND>;

using CGetActiveApps_Send = CBareRecord<CFormattedRequest, CSerialize::SID_GET_ACTIVE_APP_SEND>;

/// Answered by a CCompList.
using CGetAppComps_Send = CBareRecord<CFormattedRequest, CSerialize::SID_GET_APP_COMPS_SEND>;

/// Answered by a CCompList.
using CGetSysComps_Send = CBareRecord<CFormattedRequest, CSerialize::SID_GET_SYS_COMPS_SEND>;

using CGetValidApps_Send = CBareRecord<CPlainRequest, CSerialize::SID_GET_VALID_APPS_SEND>;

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

using CControlApp_Recv = CBareRecord<CPlainReply, CSerialize::SID_CONTROL_APP_RECV>;
