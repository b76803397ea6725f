#include "pdu-data/PDURscIdItem.h"

bool CPDURscIdData::SetRscIdData(UNUM32 hMod, UNUM32 numIds, const UNUM32* ids)
{
    return Assign({hMod, numIds, pdu::ForCopying(ids)});
}

void CPDURscIdData::InitRscIdData(PDU_RSC_ID_ITEM_DATA& entry)
{
    entry = {};
    entry.hMod = PDU_HANDLE_UNDEF;
}

bool CPDURscIdData::SetRscIdData(PDU_RSC_ID_ITEM_DATA& entry, UNUM32 hMod, UNUM32 numIds, const UNUM32* ids)
{
    entry.hMod = hMod;
    return pdu::DuplicateIfGiven(entry.NumIds, entry.pResourceIdArray, numIds, ids);
}

void CPDURscIdData::ClearRscIdData(PDU_RSC_ID_ITEM_DATA& entry)
{
    pdu::Release(entry.pResourceIdArray);
    InitRscIdData(entry);
}

bool CPDURscIdData::CopyRscIdData(PDU_RSC_ID_ITEM_DATA& target, const PDU_RSC_ID_ITEM_DATA& source)
{
    return pdu::ClearUnless(SetRscIdData(target, source.hMod, source.NumIds, source.pResourceIdArray), ClearRscIdData,
                            target);
}

bool CPDURscIdData::SerializeRscIdData(PDU_RSC_ID_ITEM_DATA&, CArchiveBuffer&)
{
    return false;
}
