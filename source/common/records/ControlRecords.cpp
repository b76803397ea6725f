#include "common/records/ControlRecords.h"

#include "common/records/Transfer.h"

int CShutdown_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_bFlag);
}

int CGetServiceVersion_Recv::Serialize(CArchiveBuffer& archive)
{
    if (!TransferHeader(archive) || !Transfer(archive, RawBlock(m_version)))
        return 0;
    if (!archive.IsStoring())
        m_version.szName[sizeof m_version.szName - 1] = '\0';
    return 1;
}
