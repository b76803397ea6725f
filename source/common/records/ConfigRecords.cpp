#include "common/records/ConfigRecords.h"

#include "common/records/Transfer.h"

namespace
{
/// The record that `record` points to. Reading points it at a new one, held by `recordRead`.
template <typename Record>
auto Referenced(Record*& record, std::unique_ptr<Record>& recordRead)
{
    return [&record, &recordRead](CArchiveBuffer& archive) {
        if (!archive.IsStoring())
        {
            recordRead = std::make_unique<Record>();
            record = recordRead.get();
        }
        return record != nullptr && Transfer(archive, *record);
    };
}
} // namespace

int CGetConfigNEW_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_uiGroup);
}

int CSetConfig_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) &&
           TransferValid(archive, m_uiFormat, Referenced(m_pConfig, m_pConfigRead), m_bOption, m_uiSessionId);
}

int CGetIo_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_io);
}

int CGetIo_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_io);
}

int CSetIo_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, Referenced(m_pIo, m_pIoRead), m_uiSessionId);
}

int CGetHostInfoStats_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_stats);
}

int CStoreHostInfoItem_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_item);
}

int CDeleteHostInfoItem_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_item);
}

int CGetHostInfoItem_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_item);
}

int CGetHostInfoItem_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_item);
}

int CGetHostInfoList_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_uiFormat) &&
           TransferAnnounced(archive, m_uiFormat >= 2, m_strListName);
}

int CGetHostInfoList_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_list);
}

int CGetVersionList_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_versions);
}

int CStartSelfTest_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_uiSelection);
}

int CGetSelfTestResults_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, SizedBytes(m_results), m_iStatus);
}
