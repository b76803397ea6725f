#include "common/records/ControlRecords.h"

#include "common/records/RecordSupport.h"

int CShutdown_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_bFlag);
}

int CGetServiceVersion_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, VersionBlock(m_version));
}
