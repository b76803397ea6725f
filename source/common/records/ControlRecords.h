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

using CShutdown_Recv = CBareRecord<CPlainReply, CSerialize::SID_SHUTDOWN_RECV>;

using CGetServiceVersion_Send = CBareRecord<CPlainRequest, CSerialize::SID_GET_SERVICE_VERSION_SEND>;

class CGetServiceVersion_Recv : public CPlainReply
{
public:
    CGetServiceVersion_Recv() : CPlainReply(SID_GET_SERVICE_VERSION_RECV) {}
    int Serialize(CArchiveBuffer& archive) override;

    VCI_VERSION_ITEM m_version{}; ///< Once read, its name is always terminated.
};

using CVCIKeepAlive_Send = CBareRecord<CPlainRequest, CSerialize::SID_VCI_KEEP_ALIVE_SEND>;

using CVCIKeepAlive_Recv = CBareRecord<CPlainReply, CSerialize::SID_VCI_KEEP_ALIVE_RECV>;

/// A peer's answer to a frame that it does not understand.
using CVCIUnrecognizedObject = CBareRecord<CPlainRequest, CSerialize::SID_UNRECOGNIZED_OBJECT>;
