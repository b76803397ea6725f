#include "common/records/ServiceRecord.h"

#include "common/records/Transfer.h"

int CPlainRequest::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive);
}

int CPlainReply::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive);
}

int CFormattedRequest::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_uiFormat);
}

int CFormattedReply::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_uiFormat);
}
