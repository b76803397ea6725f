#pragma once

#include "pdu-data/PDUDataHolder.h"

/// The header and footer bytes of a result.
class CPDUResultExtraInfo : public CPDUDataHolder<CPDUResultExtraInfo, PDU_EXTRA_INFO>
{
public:
    CPDUResultExtraInfo() : CPDUDataHolder(SID_RESULT_EXTRA_INFO) {}

    static void InitExtraInfo(PDU_EXTRA_INFO& info);
    /// A count without its bytes is refused.
    static bool SetExtraInfo(PDU_EXTRA_INFO& info, UNUM32 numHeaderBytes, UNUM32 numFooterBytes,
                             const UNUM8* headerBytes, const UNUM8* footerBytes);
    static void ClearExtraInfo(PDU_EXTRA_INFO& info);
    static bool CopyExtraInfo(PDU_EXTRA_INFO& target, const PDU_EXTRA_INFO& source);
    static bool SerializeExtraInfo(PDU_EXTRA_INFO& info, CArchiveBuffer& archive);

    static constexpr pdu::SOperations<PDU_EXTRA_INFO> Operations{InitExtraInfo, ClearExtraInfo, CopyExtraInfo,
                                                                 SerializeExtraInfo};
};
