#pragma once

#include "pdu-data/PDUDataHolder.h"
#include "pdu-data/PDUListItem.h"

/// The status of one resource of one module.
class CPDURscStatusData : public CPDUDataHolder<CPDURscStatusData, PDU_RSC_STATUS_DATA>
{
public:
    CPDURscStatusData() : CPDUDataHolder(SID_RSC_STATUS_DATA) {}

    static void InitRscStatusData(PDU_RSC_STATUS_DATA& entry);
    static bool SetRscStatusData(PDU_RSC_STATUS_DATA& entry, UNUM32 hMod, UNUM32 resourceId, UNUM32 status);
    static void ClearRscStatusData(PDU_RSC_STATUS_DATA& entry);
    static bool CopyRscStatusData(PDU_RSC_STATUS_DATA& target, const PDU_RSC_STATUS_DATA& source);
    static bool SerializeRscStatusData(PDU_RSC_STATUS_DATA& entry, CArchiveBuffer& archive);

    static bool IsMatch(const PDU_RSC_STATUS_DATA& entry, UNUM32 resourceId) { return entry.ResourceId == resourceId; }

    static constexpr UNUM32 MinWireSize = 12;

    static constexpr pdu::SOperations<PDU_RSC_STATUS_DATA> Operations{InitRscStatusData, ClearRscStatusData,
                                                                      CopyRscStatusData, SerializeRscStatusData};
};

/// The resources that an application asks about, and the device's answer.
class CPDURscStatusItem : public CPDUListItem<PDU_RSC_STATUS_ITEM, CPDURscStatusData>
{
public:
    CPDURscStatusItem() : CPDUListItem(PDU_IT_RSC_STATUS, SID_IT_RSC_STATUS) {}

    bool AddRscStatusData(const PDU_RSC_STATUS_DATA* entry) { return Add(entry); }
    bool AddRscStatusData(const CPDURscStatusData& entry) { return Add(entry); }
    /// Appends to the entries that are there.
    bool SetRscStatusItemData(UNUM32 count, const PDU_RSC_STATUS_DATA* entries) { return Append(count, entries); }

    /// The first entry for that resource, or null. It is valid until the list changes.
    PDU_RSC_STATUS_DATA* FindRscStatusData(UNUM32 resourceId);

    int Serialize(CArchiveBuffer& archive) override { return TransferList(archive); }
};
