// The VCI commands that the PDU application and the application service serve.
#include "common/transport/CmdTransport.h"

#include "common/records/ControlRecords.h"
#include "common/transport/Exchange.h"
#include "pdu-data/VCIDeviceRecords.h"
#include "pdu-data/VCISessionRecords.h"
#include "pdu-data/VCIStorageRecords.h"

#include <algorithm>
#include <utility>

namespace
{

constexpr unsigned int LogFileTimeoutMs = 30000;
constexpr unsigned int ShutdownTimeoutMs = 10000;

} // namespace

/// One exchange on the command socket, under `m_mutexCommand`. Its failure is not taken for a loss here, but it closes
/// the socket, so the next D-PDU command or keep-alive finds one.
int CCmdTransport::SendRecvArchiveBuffer(CSerialize& request, CResponse& reply, unsigned int timeoutMs)
{
    CArchiveBuffer out(true, CArchiveBuffer::GROW_SIZE);
    if (!request.Serialize(out))
        return TransportError::VCICommand.notWritten;
    if (!m_pClientSocketSession)
        return TransportError::NoSocket;

    const ExchangeResult result =
        ExchangeFrame(m_pClientSocketSession.get(), out, reply, TransportError::VCICommand.notRead, timeoutMs);
    if (!result.IsRecordFailure())
        NoteActivity();
    return result.code;
}

/// For a reply with one field, which replaces `value` on success.
template <typename TReply, typename TValue>
int CCmdTransport::FetchValue(CSerialize& request, TValue TReply::*field, TValue& value)
{
    TReply reply;
    const int result = SendRecvArchiveBuffer(request, reply, MinimumTimeout);
    if (result == 0)
        value = reply.*field;
    return result;
}

int CCmdTransport::VCIGetA2D(VCI_A2D_ID channel, unsigned int& value)
{
    CGetA2D_Send request(channel);
    return WithSession(TransportError::GetA2DNotReady,
                       [&] { return FetchValue(request, &CGetA2D_Recv::m_uiValue, value); });
}

int CCmdTransport::VCISetVpp(VCI_VPP_ID vpp)
{
    CVPPControl_Send request(vpp);
    CVPPControl_Recv reply;
    return WithPduSession(TransportError::SetVppNotReady,
                          [&] { return SendRecvArchiveBuffer(request, reply, MinimumTimeout); });
}

int CCmdTransport::VCIGetVpp(VCI_VPP_ID& vpp)
{
    CGetVPP_Send request;
    return WithPduSession(TransportError::GetVppNotReady,
                          [&] { return FetchValue(request, &CGetVPP_Recv::m_eVpp, vpp); });
}

int CCmdTransport::GetTimestamp(unsigned int& timestamp)
{
    CGetTimestamp_Send request;
    return WithPduSession(TransportError::TimestampNotReady,
                          [&] { return FetchValue(request, &CGetTimestamp_Recv::m_uiTimestamp, timestamp); });
}

int CCmdTransport::VCIGetLogFile(unsigned int nameLength, const unsigned char* name, unsigned int& size,
                                 unsigned char* data)
{
    return WithSession(TransportError::LogFileNotReady, [&]() -> int {
        if (!data || size == 0)
            return TransportError::LogFileNoBuffer;

        CGetLogFile_Send request(nameLength, name);
        CGetLogFile_Recv reply;
        if (const int result = SendRecvArchiveBuffer(request, reply, LogFileTimeoutMs))
            return result;
        if (std::exchange(size, reply.m_data.GetSize()) < reply.m_data.GetSize())
            return VCI_INSUFFICIENT_BUFFER_SIZE;
        std::copy_n(reply.m_data.GetData(), size, data);
        return 0;
    });
}

int CCmdTransport::VCIShutdown(unsigned int /*reserved*/, bool flag)
{
    const CRecursiveLock sessionLock(m_mutexSession);
    if (!IsSessionReady())
        return TransportError::Shutdown.notReady;
    CArchiveBuffer request(true, CArchiveBuffer::GROW_SIZE);
    if (!CShutdown_Send(flag).Serialize(request))
        return TransportError::Shutdown.exchange.notWritten;
    if (!m_pClientSocket)
        return TransportError::NoSocket;

    int result = SessionDisconnect(0);

    const CRecursiveLock lock(m_mutexCommand);
    if (result == 0)
    {
        CShutdown_Recv reply;
        const ExchangeResult asked = ExchangeFrame(m_pClientSocket.get(), request, reply,
                                                   TransportError::Shutdown.exchange.notRead, ShutdownTimeoutMs);
        if (asked.IsRecordFailure())
            return asked.code;
        result = asked.code;
    }
    CloseSocket(std::move(m_pClientSocket), false);
    return result;
}

int CCmdTransport::VCIGetValidApps(unsigned int& size, VCI_APP_LIST* list)
{
    return WithSession(TransportError::ApplicationsNotReady,
                       [&] { return m_VCIServiceClient.VCIGetValidApps(size, list); });
}

int CCmdTransport::VCIControlApp(unsigned int first, unsigned int second)
{
    return WithSession(TransportError::ApplicationsNotReady,
                       [&] { return m_VCIServiceClient.VCIControlApp(first, second); });
}

int CCmdTransport::VCIStartSelfTest()
{
    return WithSession(TransportError::Failed, [this] { return CheckRoute(); });
}

int CCmdTransport::VCIGetSelfTestResults(unsigned int& /*size*/, unsigned char* /*data*/)
{
    return WithSession(TransportError::Failed, [] { return 0; });
}
