#include "common/records/AppRecords.h"

#include "common/records/Transfer.h"

int CControlApplication_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_uiAppHandle, m_args) &&
           TransferAnnounced(archive, m_uiFormat >= 2, m_uiSessionId);
}

int CControlApplication_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_uiFormat) &&
           TransferAnnounced(archive, m_uiFormat >= 2, m_args);
}

int CGetValidApps_Recv::Serialize(CArchiveBuffer& archive)
{
    const auto transferApp = [](CArchiveBuffer& current, VCI_APP_ITEM& app) {
        return Transfer(current, RawBlock(app));
    };
    return TransferHeader(archive) && Transfer(archive, Counted(m_apps, sizeof(VCI_APP_ITEM), transferApp));
}

int CControlApp_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_uiFirst, m_uiSecond);
}
