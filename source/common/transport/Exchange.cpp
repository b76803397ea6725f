#include "common/transport/Exchange.h"

ExchangeResult ExchangeFrame(CClientSocket* socket, CArchiveBuffer& out, CResponse& reply, int notRead,
                             unsigned int timeoutMs)
{
    CArchiveBuffer in(false, CArchiveBuffer::GROW_SIZE);
    const UNUM32 error =
        socket ? socket->SendRecv_ArchiveBuffer(out, in, timeoutMs) : ClientSocketError::NotInitialised;
    if (error != 0)
        return {ExchangeStage::NotExchanged, static_cast<int>(error)};
    if (!reply.Serialize(in))
        return {ExchangeStage::NotRead, notRead};
    return {ExchangeStage::Answered, reply.m_iRet};
}

ExchangeResult ExchangeRecords(CClientSocket* socket, CSerialize& request, CResponse& reply, const ExchangeCodes& codes,
                               unsigned int timeoutMs)
{
    CArchiveBuffer out(true, CArchiveBuffer::GROW_SIZE);
    if (!request.Serialize(out))
        return {ExchangeStage::NotWritten, codes.notWritten};
    return ExchangeFrame(socket, out, reply, codes.notRead, timeoutMs);
}
