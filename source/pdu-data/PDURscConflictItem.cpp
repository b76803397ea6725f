#include "pdu-data/PDURscConflictItem.h"

void CPDURscConflictData::InitRscConflictData(PDU_RSC_CONFLICT_DATA& entry)
{
    entry = {};
    entry.hMod = PDU_HANDLE_UNDEF;
}

bool CPDURscConflictData::SetRscConflictData(PDU_RSC_CONFLICT_DATA& entry, UNUM32 hMod, UNUM32 resourceId)
{
    entry = {hMod, resourceId};
    return true;
}

void CPDURscConflictData::ClearRscConflictData(PDU_RSC_CONFLICT_DATA& entry)
{
    InitRscConflictData(entry);
}

bool CPDURscConflictData::CopyRscConflictData(PDU_RSC_CONFLICT_DATA& target, const PDU_RSC_CONFLICT_DATA& source)
{
    target = source;
    return true;
}

bool CPDURscConflictData::SerializeRscConflictData(PDU_RSC_CONFLICT_DATA&, CArchiveBuffer&)
{
    return false;
}
