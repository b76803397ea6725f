#include "pdu-data/NetworkLogRecords.h"

#include "common/records/Transfer.h"

int CLogSessionInit_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_bSessionLog, m_strName);
}

int CLogSessionInit_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_uiSessionId, m_uiPort);
}

int CLogSessionTerminate_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_uiSessionId);
}

int CLogMsg_Send::Serialize(CArchiveBuffer& archive)
{
    auto length = static_cast<UNUM32>(m_strText.size());
    const auto text = [&](CArchiveBuffer&) {
        m_strText.resize(length);
        return Transfer(archive, RawBytes(m_strText.data(), length));
    };
    return TransferHeader(archive) && Transfer(archive, m_uiSequence, Count(length, 1), text);
}
