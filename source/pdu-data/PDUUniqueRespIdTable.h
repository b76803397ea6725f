#pragma once

#include "pdu-data/PDUDataHolder.h"
#include "pdu-data/PDUListItem.h"

/// The ComParams that tell one control unit's responses from the others'.
class CPDUUniqueRespData : public CPDUDataHolder<CPDUUniqueRespData, PDU_ECU_UNIQUE_RESP_DATA>
{
public:
    CPDUUniqueRespData() : CPDUDataHolder(SID_ECU_UNIQUE_RESP_DATA) {}

    static void InitUniqueRespData(PDU_ECU_UNIQUE_RESP_DATA& entry);
    /// Refuses a ComParam of another class than PDU_PC_UNIQUE_ID. A count without ComParams is dropped.
    static bool SetUniqueRespData(PDU_ECU_UNIQUE_RESP_DATA& entry, UNUM32 uniqueRespId, UNUM32 numParams,
                                  const PDU_PARAM_ITEM* params);
    static void ClearUniqueRespData(PDU_ECU_UNIQUE_RESP_DATA& entry);
    static bool CopyUniqueRespData(PDU_ECU_UNIQUE_RESP_DATA& target, const PDU_ECU_UNIQUE_RESP_DATA& source);
    static bool SerializeUniqueRespData(PDU_ECU_UNIQUE_RESP_DATA& entry, CArchiveBuffer& archive);

    static constexpr UNUM32 MinWireSize = 8;

    static constexpr pdu::SOperations<PDU_ECU_UNIQUE_RESP_DATA> Operations{InitUniqueRespData, ClearUniqueRespData,
                                                                           CopyUniqueRespData, SerializeUniqueRespData};
};

/// The unique response identifiers of a ComLogicalLink.
class CPDUUniqueRespIdTable : public CPDUListItem<PDU_UNIQUE_RESP_ID_TABLE_ITEM, CPDUUniqueRespData>
{
public:
    CPDUUniqueRespIdTable() : CPDUListItem(PDU_IT_UNIQUE_RESP_ID_TABLE, SID_IT_UNIQUE_RESP_ID_TABLE) {}

    /// Replaces the entries. One that is refused leaves the table empty.
    bool SetUniqueRespIdTableData(UNUM32 count, const PDU_ECU_UNIQUE_RESP_DATA* entries)
    {
        return Replace(count, entries);
    }

    int Serialize(CArchiveBuffer& archive) override { return TransferList(archive); }
};
