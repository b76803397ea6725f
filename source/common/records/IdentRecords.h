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

class CIdentDisconnect_Send : public CFormattedRequest
{
public:
    CIdentDisconnect_Send() : CFormattedRequest(SID_IDENT_DISCONNECT_SEND) {}
};

class CIdentDisconnect_Recv : public CPlainReply
{
public:
    CIdentDisconnect_Recv() : CPlainReply(SID_IDENT_DISCONNECT_RECV) {}
};

/// Pushed by the service.
class CIdentError_Send : public CFormattedRequest
{
public:
    explicit CIdentError_Send(UNUM32 error = 0) : CFormattedRequest(SID_IDENT_ERROR_SEND), m_uiError(error) {}
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiError;
};

class CIdentError_Recv : public CPlainReply
{
public:
    CIdentError_Recv() : CPlainReply(SID_IDENT_ERROR_RECV) {}
};

class CIdentEvent_Recv : public CPlainReply
{
public:
    CIdentEvent_Recv() : CPlainReply(SID_IDENT_EVENT_RECV) {}
};

class CEnableIdent_Send : public CFormattedRequest
{
public:
    explicit CEnableIdent_Send(bool enable = false) : CFormattedRequest(SID_IDENT_ENABLE_SEND), m_bEnable(enable) {}
    int Serialize(CArchiveBuffer& archive) override;

    bool m_bEnable;
};

class CEnableIdent_Recv : public CFormattedReply
{
public:
    CEnableIdent_Recv() : CFormattedReply(SID_IDENT_ENABLE_RECV) {}
};

class CNotifyIdent_Send : public CFormattedRequest
{
public:
    CNotifyIdent_Send() : CFormattedRequest(SID_IDENT_NOTIFY_SEND) {}
};

class CNotifyIdent_Recv : public CFormattedReply
{
public:
    CNotifyIdent_Recv() : CFormattedReply(SID_IDENT_NOTIFY_RECV) {}
};

/// Answered by a CIFList.
class CGetIFList_Send : public CFormattedRequest
{
public:
    CGetIFList_Send() : CFormattedRequest(SID_GET_IF_LIST_SEND) {}
};

class CBluetoothReq_Send : public CFormattedRequest
{
public:
    CBluetoothReq_Send() : CFormattedRequest(SID_BLUETOOTH_REQ_SEND) {}
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiValueA = 0;
    UNUM32 m_uiValueB = 0;
    UNUM32 m_uiValueC = 0;
};

class CBluetoothReq_Recv : public CPlainReply
{
public:
    CBluetoothReq_Recv() : CPlainReply(SID_BLUETOOTH_REQ_RECV) {}
};
