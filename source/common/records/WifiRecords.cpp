#include "common/records/WifiRecords.h"

#include "common/records/TransferEntries.h"

int CWifiConnect_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_uiInterface, m_uiClientId);
}

int CWifiConnect_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_uiFormat) &&
           TransferAnnounced(archive, m_uiFormat >= 2, m_strConnection);
}

int CWifiDisconnect_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_uiInterface, m_uiClientId);
}

int CWifiCredentials_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) &&
           TransferValid(archive, m_uiFormat, m_uiFirst, m_uiSecond, m_texts[0], m_texts[1], m_texts[2], m_texts[3]);
}

int CWifiEnable_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_uiFormat) &&
           TransferAnnounced(archive, m_uiFormat >= 2, m_bEnable, m_uiClientId);
}

int CWifiEnableManualScan_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_bEnable, m_uiClientId);
}

int CWifiAdapterInfo_Recv::Serialize(CArchiveBuffer& archive)
{
    const auto transferAdapter = [](CArchiveBuffer& current, QUV_RT_ADAPT_INFO_ITEM& adapter) {
        return Transfer(current, RawBlock(adapter));
    };
    return TransferHeader(archive) &&
           TransferValid(archive, m_uiFormat, Appended(m_adapters, transferAdapter), m_bFlag1, m_bFlag2) &&
           TransferAnnounced(archive, m_uiFormat >= 2, m_bFlag3);
}

int CWifiAdapterIfInfo_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_interface);
}
