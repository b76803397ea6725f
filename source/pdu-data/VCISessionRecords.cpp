#include "pdu-data/VCISessionRecords.h"

#include "common/records/Transfer.h"

namespace
{

/// A length that counts the terminator, then the characters and the terminator. The length 0 stands for no text.
auto CString(std::optional<std::string>& text)
{
    return [&text](CArchiveBuffer& archive) {
        if (archive.IsStoring())
            return archive.Write(text ? *text + '\0' : std::string());

        const UNUM32 remaining = archive.GetRemaining();
        std::string characters;
        if (!archive.Read(characters))
            return false;
        const bool present = remaining - archive.GetRemaining() > sizeof(UNUM32);
        text = present ? std::make_optional(std::move(characters)) : std::nullopt;
        return true;
    };
}

/// A format word, always written as 1, then the fields. A reader that finds 0 leaves them as they are.
template <typename... Fields>
bool TransferFormatted(CArchiveBuffer& archive, Fields&... fields)
{
    UNUM32 format = 1;
    return TransferValid(archive, format, fields...);
}

} // namespace

int CSessionConnect_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) &&
           Transfer(archive, m_uiEventPort, CString(m_strLogServer), CString(m_strSecondText), m_uiTimeoutMs,
                    m_uiLogServerPort, m_uiLogSessionPort, m_configList, m_uiUniqueId);
}

int CSessionConnect_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_uiSessionId, m_uiCommandPort, m_uiDeviceValue1,
                                               m_uiDeviceValue2, m_strDeviceText, m_uiDeviceValue3, m_uiDeviceValue4);
}

int CSessionDisconnect_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_uiSessionId);
}

int CProtocolSesCon_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferFormatted(archive, m_uiEventPort, m_uiTimeoutMs);
}

int CProtocolSesCon_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferFormatted(archive, m_uiCommandPort, m_uiSessionId);
}

int CProtocolSesDisc_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferFormatted(archive, m_uiSessionId);
}

int CProtocolSesDisc_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_uiValue);
}

int CSuspendKeepAlive_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_uiDurationMs);
}

int CVCIEvent_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_uiEvent);
}

int CGetTimestamp_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_uiTimestamp);
}
