#include "common/records/IdentRecords.h"

#include "common/records/Transfer.h"

int CIdentConnect_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_uiValueA, m_strText) &&
           TransferAnnounced(archive, m_uiFormat >= 3, m_uiValueB);
}

int CIdentError_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_uiError);
}

int CEnableIdent_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_bEnable);
}

int CBluetoothReq_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_uiValueA, m_uiValueB, m_uiValueC);
}
