#include "pdu-data/PDUUniqueRespIdTable.h"

#include "pdu-data/PDUComParamUtil.h"

namespace
{

/// A ComParam behind the data type that tells the reader its kind.
bool SerializeTypedComParam(PDU_PARAM_ITEM& item, CArchiveBuffer& archive)
{
    T_PDU_PT dataType = item.ComParamDataType;
    return Transfer(archive, dataType) && CPDUComParamUtil::SerializeComParam(dataType, item, archive);
}

constexpr pdu::SOperations<PDU_PARAM_ITEM> ComParamOperations{CPDUComParam::Init, CPDUComParamUtil::ClearComParam,
                                                              CPDUComParamUtil::CopyComParam, SerializeTypedComParam};

/// The data type, the four words of the header and the flag of a ComParam without a value.
constexpr UNUM32 MinComParamWireSize = 21;

} // namespace

void CPDUUniqueRespData::InitUniqueRespData(PDU_ECU_UNIQUE_RESP_DATA& entry)
{
    entry = {};
}

bool CPDUUniqueRespData::SetUniqueRespData(PDU_ECU_UNIQUE_RESP_DATA& entry, UNUM32 uniqueRespId, UNUM32 numParams,
                                           const PDU_PARAM_ITEM* params)
{
    entry.UniqueRespIdentifier = uniqueRespId;
    return pdu::AppendEntries(ComParamOperations, entry.NumParamItems, entry.pParams, numParams, params) &&
           std::all_of(entry.pParams, entry.pParams + entry.NumParamItems,
                       [](const PDU_PARAM_ITEM& item) { return item.ComParamClass == PDU_PC_UNIQUE_ID; });
}

void CPDUUniqueRespData::ClearUniqueRespData(PDU_ECU_UNIQUE_RESP_DATA& entry)
{
    pdu::ClearEntries(ComParamOperations, entry.NumParamItems, entry.pParams);
    InitUniqueRespData(entry);
}

bool CPDUUniqueRespData::CopyUniqueRespData(PDU_ECU_UNIQUE_RESP_DATA& target, const PDU_ECU_UNIQUE_RESP_DATA& source)
{
    return pdu::ClearUnless(
        SetUniqueRespData(target, source.UniqueRespIdentifier, source.NumParamItems, source.pParams),
        ClearUniqueRespData, target);
}

bool CPDUUniqueRespData::SerializeUniqueRespData(PDU_ECU_UNIQUE_RESP_DATA& entry, CArchiveBuffer& archive)
{
    if (!archive.IsStoring())
        ClearUniqueRespData(entry);
    return Transfer(archive, entry.UniqueRespIdentifier) &&
           pdu::TransferEntries(archive, ComParamOperations, entry.NumParamItems, entry.pParams, MinComParamWireSize);
}
