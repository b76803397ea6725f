#pragma once

#include "pdu-data/PDUDataHolder.h"
#include "pdu-data/PDUListItem.h"

/// The ids of some resources of one module.
class CPDURscIdData : public CPDUDataHolder<CPDURscIdData, PDU_RSC_ID_ITEM_DATA>
{
public:
    CPDURscIdData() : CPDUDataHolder(SID_RSC_ID_DATA) {}

    bool SetRscIdData(UNUM32 hMod, UNUM32 numIds, const UNUM32* ids);

    static void InitRscIdData(PDU_RSC_ID_ITEM_DATA& entry);
    /// A count without ids is dropped.
    static bool SetRscIdData(PDU_RSC_ID_ITEM_DATA& entry, UNUM32 hMod, UNUM32 numIds, const UNUM32* ids);
    static void ClearRscIdData(PDU_RSC_ID_ITEM_DATA& entry);
    static bool CopyRscIdData(PDU_RSC_ID_ITEM_DATA& target, const PDU_RSC_ID_ITEM_DATA& source);
    /// Fails: this structure never travels.
    static bool SerializeRscIdData(PDU_RSC_ID_ITEM_DATA& entry, CArchiveBuffer& archive);

    static constexpr pdu::SOperations<PDU_RSC_ID_ITEM_DATA> Operations{InitRscIdData, ClearRscIdData, CopyRscIdData,
                                                                       SerializeRscIdData};
};

/// The resources that match a description, one entry per module.
class CPDURscIdItem : public CPDUListItem<PDU_RSC_ID_ITEM, CPDURscIdData>
{
public:
    CPDURscIdItem() : CPDUListItem(PDU_IT_RSC_ID, SID_IT_RSC_ID) {}

    bool AddRscIdData(const PDU_RSC_ID_ITEM_DATA* entry) { return Add(entry); }
    bool AddRscIdData(const CPDURscIdData& entry) { return Add(entry); }
    /// Appends to the entries that are there.
    bool SetRscIdData(UNUM32 count, const PDU_RSC_ID_ITEM_DATA* entries) { return Append(count, entries); }

    int Serialize(CArchiveBuffer& archive) override { return RefuseTransfer(archive); }
};
