#pragma once

#include "pdu-data/PDUDataHolder.h"

/// One response that a ComPrimitive waits for.
class CPDUExpectedRespData : public CPDUDataHolder<CPDUExpectedRespData, PDU_EXP_RESP_DATA>
{
public:
    CPDUExpectedRespData() : CPDUDataHolder(SID_EXP_RESP_DATA) {}

    static void InitExpectedRespData(PDU_EXP_RESP_DATA& response);
    /// A length without mask or pattern is refused; a count without ids is dropped.
    static bool SetExpectedRespData(PDU_EXP_RESP_DATA& response, UNUM32 responseType, UNUM32 acceptanceId,
                                    UNUM32 numMaskPatternBytes, const UNUM8* mask, const UNUM8* pattern,
                                    UNUM32 numUniqueRespIds, const UNUM32* uniqueRespIds);
    static void ClearExpectedRespData(PDU_EXP_RESP_DATA& response);
    static bool CopyExpectedRespData(PDU_EXP_RESP_DATA& target, const PDU_EXP_RESP_DATA& source);
    static bool SerializeExpectedRespData(PDU_EXP_RESP_DATA& response, CArchiveBuffer& archive);

    static constexpr UNUM32 MinWireSize = 16;

    static constexpr pdu::SOperations<PDU_EXP_RESP_DATA> Operations{InitExpectedRespData, ClearExpectedRespData,
                                                                    CopyExpectedRespData, SerializeExpectedRespData};
};
