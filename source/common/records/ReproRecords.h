#pragma once

#include "common/records/ServiceRecord.h"

#include <string>

// The reprogramming service's records. The service gives the parameters and the item status their meaning.

class CReproStart_Send : public CFormattedRequest
{
public:
    explicit CReproStart_Send(UNUM32 paramA = 0, UNUM32 paramB = 0, UNUM32 processId = 0, bool sdCardRequired = false)
        : CFormattedRequest(SID_BEGIN_REPROGRAMMING_SEND, 4), m_uiParamA(paramA), m_uiParamB(paramB),
          m_uiProcessId(processId), m_bSdCardRequired(sdCardRequired)
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiParamA;
    UNUM32 m_uiParamB;
    UNUM32 m_uiProcessId;
    bool m_bSdCardRequired;
};

using CReproStart_Recv = CBareRecord<CFormattedReply, CSerialize::SID_BEGIN_REPROGRAMMING_RECV>;

class CReproEnd_Send : public CFormattedRequest
{
public:
    explicit CReproEnd_Send(UNUM32 param = 0, UNUM32 processId = 0)
        : CFormattedRequest(SID_END_REPROGRAMMING_SEND, 2), m_uiParam(param), m_uiProcessId(processId)
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiParam;
    UNUM32 m_uiProcessId;
};

using CReproEnd_Recv = CBareRecord<CFormattedReply, CSerialize::SID_END_REPROGRAMMING_RECV>;

/// The answer to one CRepro item.
class CReproData_Recv : public CFormattedReply
{
public:
    CReproData_Recv() : CFormattedReply(SID_FIRMWARE_UPDATE_RECV) {}
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiStatus = 0;
};

class CCheckReproItem_Send : public CFormattedRequest
{
public:
    explicit CCheckReproItem_Send(UNUM32 sessionId = 0, UNUM32 item = 0)
        : CFormattedRequest(SID_CHECK_REPRO_ITEM_SEND), m_uiSessionId(sessionId), m_uiItem(item)
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiSessionId;
    UNUM32 m_uiItem;
};

class CCheckReproItem_Recv : public CFormattedReply
{
public:
    CCheckReproItem_Recv() : CFormattedReply(SID_CHECK_REPRO_ITEM_RECV) {}
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiStatus = 0;
    std::string m_strError;
};

class CUninstallApp_Send : public CFormattedRequest
{
public:
    explicit CUninstallApp_Send(const std::string& application = {}, UNUM32 param = 0)
        : CFormattedRequest(SID_UNINSTALL_APP_SEND), m_strApplication(application), m_uiParam(param)
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    std::string m_strApplication;
    UNUM32 m_uiParam;
};

using CUninstallApp_Recv = CBareRecord<CFormattedReply, CSerialize::SID_UNINSTALL_APP_RECV>;

/// The answer to a CAppVersion sent as a request.
using CWriteReproVersion_Recv = CBareRecord<CFormattedReply, CSerialize::SID_WRITE_REPRO_VERSION_RECV>;
