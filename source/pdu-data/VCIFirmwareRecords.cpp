#include "pdu-data/VCIFirmwareRecords.h"

#include "common/records/Transfer.h"

int CFirmwareUpdate_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_strName, m_data.Checksummed(m_uiChecksum));
}

int CFirmwareUpdateStatus_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_uiStatus);
}
