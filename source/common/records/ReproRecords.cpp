#include "common/records/ReproRecords.h"

#include "common/records/Transfer.h"

int CReproStart_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_uiParamA) &&
           TransferAnnounced(archive, m_uiFormat >= 2, m_uiParamB) &&
           TransferAnnounced(archive, m_uiFormat >= 3, m_uiProcessId) &&
           TransferAnnounced(archive, m_uiFormat >= 4, m_bSdCardRequired);
}

int CReproEnd_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_uiParam) &&
           TransferAnnounced(archive, m_uiFormat >= 2, m_uiProcessId);
}

int CReproData_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_uiStatus);
}

int CCheckReproItem_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_uiSessionId, m_uiItem);
}

int CCheckReproItem_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_uiStatus, m_strError);
}

int CUninstallApp_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_strApplication, m_uiParam);
}
