#include "pdu-data/PDUExpectedRespData.h"

void CPDUExpectedRespData::InitExpectedRespData(PDU_EXP_RESP_DATA& response)
{
    response = {};
}

bool CPDUExpectedRespData::SetExpectedRespData(PDU_EXP_RESP_DATA& response, UNUM32 responseType, UNUM32 acceptanceId,
                                               UNUM32 numMaskPatternBytes, const UNUM8* mask, const UNUM8* pattern,
                                               UNUM32 numUniqueRespIds, const UNUM32* uniqueRespIds)
{
    response.ResponseType = responseType;
    response.AcceptanceId = acceptanceId;
    if (!pdu::Duplicate(response.pMaskData, mask, numMaskPatternBytes) ||
        !pdu::Duplicate(response.pPatternData, pattern, numMaskPatternBytes))
        return false;
    response.NumMaskPatternBytes = numMaskPatternBytes;
    return pdu::DuplicateIfGiven(response.NumUniqueRespIds, response.pUniqueRespIds, numUniqueRespIds, uniqueRespIds);
}

void CPDUExpectedRespData::ClearExpectedRespData(PDU_EXP_RESP_DATA& response)
{
    pdu::Release(response.pMaskData);
    pdu::Release(response.pPatternData);
    pdu::Release(response.pUniqueRespIds);
    InitExpectedRespData(response);
}

bool CPDUExpectedRespData::CopyExpectedRespData(PDU_EXP_RESP_DATA& target, const PDU_EXP_RESP_DATA& source)
{
    return pdu::ClearUnless(SetExpectedRespData(target, source.ResponseType, source.AcceptanceId,
                                                source.NumMaskPatternBytes, source.pMaskData, source.pPatternData,
                                                source.NumUniqueRespIds, source.pUniqueRespIds),
                            ClearExpectedRespData, target);
}

bool CPDUExpectedRespData::SerializeExpectedRespData(PDU_EXP_RESP_DATA& response, CArchiveBuffer& archive)
{
    if (!archive.IsStoring())
        ClearExpectedRespData(response);
    return Transfer(archive, response.ResponseType, response.AcceptanceId, response.NumMaskPatternBytes) &&
           pdu::TransferArray(archive, response.pMaskData, response.NumMaskPatternBytes) &&
           pdu::TransferArray(archive, response.pPatternData, response.NumMaskPatternBytes) &&
           pdu::TransferCountedArray(archive, response.NumUniqueRespIds, response.pUniqueRespIds);
}
