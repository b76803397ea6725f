#pragma once

#include "common/records/ServiceRecord.h"

#include <string>

// The identification service's records. See also WifiRecords.h; the two records that carry the status of the VCIs are
// in common/status/IdentStatusRecords.h.

class CIdentConnect_Send : public CFormattedRequest
{
public:
    CIdentConnect_Send() : CFormattedRequest(SID_IDENT_CONNECT_SEND, 3) {}
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiValueA = 0;
    std::string m_strText;
    UNUM32 m_uiValueB = 0;
};

using CIdentDisconnect_Send = CBareRecord<CFormattedRequest, CSerialize::SID_IDENT_DISCONNECT_SEND>;

using CIdentDisconnect_Recv = CBareRecord<CPlainReply, CSerialize::SID_IDENT_DISCONNECT_RECV>;

/// Pushed by the service.
class CIdentError_Send : public CFormattedRequest
{
public:
    explicit CIdentError_Send(UNUM32 error = 0) : CFormattedRequest(SID_IDENT_ERROR_SEND), m_uiError(error) {}
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiError;
};

using CIdentError_Recv = CBareRecord<CPlainReply, CSerialize::SID_IDENT_ERROR_RECV>;

using CIdentEvent_Recv = CBareRecord<CPlainReply, CSerialize::SID_IDENT_EVENT_RECV>;

class CEnableIdent_Send : public CFormattedRequest
{
public:
    explicit CEnableIdent_Send(bool enable = false) : CFormattedRequest(SID_IDENT_ENABLE_SEND), m_bEnable(enable) {}
    int Serialize(CArchiveBuffer& archive) override;

    bool m_bEnable;
};

using CEnableIdent_Recv = CBareRecord<CFormattedReply, CSerialize::SID_IDENT_ENABLE_RECV>;

using CNotifyIdent_Send = CBareRecord<CFormattedRequest, CSerialize::SID_IDENT_NOTIFY_SEND>;

using CNotifyIdent_Recv = CBareRecord<CFormattedReply, CSerialize::SID_IDENT_NOTIFY_RECV>;

/// Answered by a CIFList.
using CGetIFList_Send = CBareRecord<CFormattedRequest, CSerialize::SID_GET_IF_LIST_SEND>;

class CBluetoothReq_Send : public CFormattedRequest
{
public:
    CBluetoothReq_Send() : CFormattedRequest(SID_BLUETOOTH_REQ_SEND) {}
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiValueA = 0;
    UNUM32 m_uiValueB = 0;
    UNUM32 m_uiValueC = 0;
};

using CBluetoothReq_Recv = CBareRecord<CPlainReply, CSerialize::SID_BLUETOOTH_REQ_RECV>;
