#pragma once

#include "common/records/ServiceRecord.h"
#include "qorn/VCITypes.h"

// The records that every device service understands, and the PDU application too.

class CShutdown_Send : public CPlainRequest
{
public:
    explicit CShutdown_Send(bool flag = false) : CPlainRequest(SID_SHUTDOWN_SEND), m_bFlag(flag) {}
    int Serialize(CArchiveBuffer& archive) override;

    bool m_bFlag;
};

class CShutdown_Recv : public CPlainReply
{
public:
    CShutdown_Recv() : CPlainReply(SID_SHUTDOWN_RECV) {}
};

class CGetServiceVersion_Send : public CPlainRequest
{
public:
    CGetServiceVersion_Send() : CPlainRequest(SID_GET_SERVICE_VERSION_SEND) {}
};

class CGetServiceVersion_Recv : public CPlainReply
{
public:
    CGetServiceVersion_Recv() : CPlainReply(SID_GET_SERVICE_VERSION_RECV) {}
    int Serialize(CArchiveBuffer& archive) override;

    VCI_VERSION_ITEM m_version{}; ///< Once read, its name is always terminated.
};

class CVCIKeepAlive_Send : public CPlainRequest
{
public:
    CVCIKeepAlive_Send() : CPlainRequest(SID_VCI_KEEP_ALIVE_SEND) {}
};

class CVCIKeepAlive_Recv : public CPlainReply
{
public:
    CVCIKeepAlive_Recv() : CPlainReply(SID_VCI_KEEP_ALIVE_RECV) {}
};

/// A peer's answer to a frame that it does not understand.
class CVCIUnrecognizedObject : public CPlainRequest
{
public:
    CVCIUnrecognizedObject() : CPlainRequest(SID_UNRECOGNIZED_OBJECT) {}
};
