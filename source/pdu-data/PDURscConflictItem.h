#pragma once

#include "pdu-data/PDUDataHolder.h"
#include "pdu-data/PDUListItem.h"

/// One resource of one module.
class CPDURscConflictData : public CPDUDataHolder<CPDURscConflictData, PDU_RSC_CONFLICT_DATA>
{
public:
    CPDURscConflictData() : CPDUDataHolder(SID_RSC_CONFLICT_DATA) {}

    bool SetRscConflictData(UNUM32 hMod, UNUM32 resourceId) { return Assign({hMod, resourceId}); }

    static void InitRscConflictData(PDU_RSC_CONFLICT_DATA& entry);
    static bool SetRscConflictData(PDU_RSC_CONFLICT_DATA& entry, UNUM32 hMod, UNUM32 resourceId);
    static void ClearRscConflictData(PDU_RSC_CONFLICT_DATA& entry);
    static bool CopyRscConflictData(PDU_RSC_CONFLICT_DATA& target, const PDU_RSC_CONFLICT_DATA& source);
    /// Fails: this structure never travels.
    static bool SerializeRscConflictData(PDU_RSC_CONFLICT_DATA& entry, CArchiveBuffer& archive);

    static constexpr pdu::SOperations<PDU_RSC_CONFLICT_DATA> Operations{InitRscConflictData, ClearRscConflictData,
                                                                        CopyRscConflictData, SerializeRscConflictData};
};

/// The resources that cannot be used together with a given one.
class CPDURscConflictItem : public CPDUListItem<PDU_RSC_CONFLICT_ITEM, CPDURscConflictData>
{
public:
    CPDURscConflictItem() : CPDUListItem(PDU_IT_RSC_CONFLICT, SID_IT_RSC_CONFLICT) {}

    bool AddRscConflictData(const PDU_RSC_CONFLICT_DATA* entry) { return Add(entry); }
    bool AddRscConflictData(const CPDURscConflictData& entry) { return Add(entry); }
    /// Appends to the entries that are there.
    bool SetRscConflictData(UNUM32 count, const PDU_RSC_CONFLICT_DATA* entries) { return Append(count, entries); }

    int Serialize(CArchiveBuffer& archive) override { return RefuseTransfer(archive); }
};
