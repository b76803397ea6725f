#include "pdu-data/PDURscStatusItem.h"

void CPDURscStatusData::InitRscStatusData(PDU_RSC_STATUS_DATA& entry)
{
    entry = {};
    entry.hMod = PDU_HANDLE_UNDEF;
}

bool CPDURscStatusData::SetRscStatusData(PDU_RSC_STATUS_DATA& entry, UNUM32 hMod, UNUM32 resourceId, UNUM32 status)
{
    entry = {hMod, resourceId, status};
    return true;
}

void CPDURscStatusData::ClearRscStatusData(PDU_RSC_STATUS_DATA& entry)
{
    InitRscStatusData(entry);
}

bool CPDURscStatusData::CopyRscStatusData(PDU_RSC_STATUS_DATA& target, const PDU_RSC_STATUS_DATA& source)
{
    target = source;
    return true;
}

bool CPDURscStatusData::SerializeRscStatusData(PDU_RSC_STATUS_DATA& entry, CArchiveBuffer& archive)
{
    if (!archive.IsStoring())
        ClearRscStatusData(entry);
    return Transfer(archive, entry.hMod, entry.ResourceId, entry.ResourceStatus);
}

PDU_RSC_STATUS_DATA* CPDURscStatusItem::FindRscStatusData(UNUM32 resourceId)
{
    const PDU_RSC_STATUS_ITEM& item = GetPDUData();
    for (UNUM32 index = 0; index < item.NumEntries; ++index)
    {
        if (CPDURscStatusData::IsMatch(item.pResourceStatusData[index], resourceId))
            return &item.pResourceStatusData[index];
    }
    return nullptr;
}
