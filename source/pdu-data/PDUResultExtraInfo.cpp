#include "pdu-data/PDUResultExtraInfo.h"

void CPDUResultExtraInfo::InitExtraInfo(PDU_EXTRA_INFO& info)
{
    info = {};
}

bool CPDUResultExtraInfo::SetExtraInfo(PDU_EXTRA_INFO& info, UNUM32 numHeaderBytes, UNUM32 numFooterBytes,
                                       const UNUM8* headerBytes, const UNUM8* footerBytes)
{
    info.NumHeaderBytes = numHeaderBytes;
    info.NumFooterBytes = numFooterBytes;
    return pdu::Duplicate(info.pHeaderBytes, headerBytes, numHeaderBytes) &&
           pdu::Duplicate(info.pFooterBytes, footerBytes, numFooterBytes);
}

void CPDUResultExtraInfo::ClearExtraInfo(PDU_EXTRA_INFO& info)
{
    pdu::Release(info.pHeaderBytes);
    pdu::Release(info.pFooterBytes);
    InitExtraInfo(info);
}

bool CPDUResultExtraInfo::CopyExtraInfo(PDU_EXTRA_INFO& target, const PDU_EXTRA_INFO& source)
{
    return pdu::ClearUnless(
        SetExtraInfo(target, source.NumHeaderBytes, source.NumFooterBytes, source.pHeaderBytes, source.pFooterBytes),
        ClearExtraInfo, target);
}

bool CPDUResultExtraInfo::SerializeExtraInfo(PDU_EXTRA_INFO& info, CArchiveBuffer& archive)
{
    if (!archive.IsStoring())
        ClearExtraInfo(info);
    return Transfer(archive, info.NumHeaderBytes, info.NumFooterBytes) &&
           pdu::TransferArray(archive, info.pHeaderBytes, info.NumHeaderBytes) &&
           pdu::TransferArray(archive, info.pFooterBytes, info.NumFooterBytes);
}
