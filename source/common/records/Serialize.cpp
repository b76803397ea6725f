#include "common/records/Serialize.h"

#include "common/records/Transfer.h"

bool CSerialize::VerifyCmd(CArchiveBuffer& archive, unsigned int uiCmd)
{
    UNUM32 id = 0;
    return archive.Read(id) && id == uiCmd;
}

bool CSerialize::TransferHeader(CArchiveBuffer& archive)
{
    return archive.IsStoring() ? archive.Write(m_uiCmd) : VerifyCmd(archive, m_uiCmd);
}

int CResponse::Serialize(CArchiveBuffer& archive)
{
    return Transfer(archive, m_iRet);
}

bool CResponse::TransferHeader(CArchiveBuffer& archive)
{
    return CSerialize::TransferHeader(archive) && CResponse::Serialize(archive);
}
