#include "common/records/SessionRecords.h"

#include "common/records/RecordSupport.h"
#include "common/records/TransferEntries.h"

namespace
{
auto Options(TransportOptions& options)
{
    return MergedByKey(options, [](const CTransportOption& option) { return option.m_uiId; });
}
} // namespace

int CSessionStart_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) &&
           TransferValid(archive, m_uiFormat, m_strClientName, FlagWord(m_bNoKeepAlive), m_strConnectTime) &&
           TransferAnnounced(archive, m_uiFormat >= 2, m_uiUniqueId) &&
           TransferAnnounced(archive, m_uiFormat >= 3, m_uiUpstreamPort) &&
           TransferAnnounced(archive, m_uiFormat >= 4, m_uiClientType);
}

int CSessionStart_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_uiSessionId) &&
           TransferAnnounced(archive, m_uiFormat >= 2, m_uiSessionPort) &&
           TransferAnnounced(archive, m_uiFormat >= 4, m_texts[0], m_texts[1], m_texts[2], m_texts[3]);
}

int CSessionStop_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_uiSessionId, m_uiShutdownOptions);
}

int CSessionKeepAlive_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_uiSessionId);
}

int CSetLogging_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_uiLoggingMask);
}

int CGetLogging_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_uiLoggingMask);
}

int CVciEvent_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_uiEvent, m_uiSubEvent);
}

int CTransportOption::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_uiId, m_uiValue);
}

int CTransportTests_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) &&
           TransferValid(archive, m_uiFormat, m_uiSessionId, m_uiTestMask, Options(m_options));
}

int CTransportTests_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, Options(m_options));
}

int CEnableTransportLogging_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_bEnable, m_uiLoggingValue);
}
