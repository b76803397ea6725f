// The D-PDU commands.
#include "common/transport/CmdTransport.h"

#include "common/transport/Exchange.h"
#include "pdu-data/VehicleCommands.h"

namespace
{

/// A record serves both directions, and so cannot promise what it keeps to while it is written: to change nothing.
template <typename TObject>
TObject* Lend(const TObject* object)
{
    return const_cast<TObject*>(object);
}

} // namespace

/// `*output` becomes `*replyValue`, a field of `reply`, on success.
UNUM32 CCmdTransport::SendCommand(const CommandCodes& codes, CSerialize& request, CResponse& reply,
                                  unsigned int* output, const UNUM32* replyValue)
{
    // Also asked before the lock, which an exchange that has not noticed the loss yet may still hold.
    if (m_uiStatus != 0)
        return m_uiStatus;
    CRecursiveLock lock(m_mutexCommand);
    if (m_uiStatus != 0)
        return m_uiStatus;
    if (!IsPduSessionReady() || !m_pClientSocketSession)
        return static_cast<UNUM32>(codes.notReady);

    const ExchangeResult result = ExchangeRecords(m_pClientSocketSession.get(), request, reply, codes.exchange);
    if (output)
        *output = result.code == 0 ? *replyValue : 0;
    if (result.HasReply())
        NoteActivity();
    if (result.stage != ExchangeStage::NotExchanged)
        return static_cast<UNUM32>(result.code);

    MarkLost();
    lock.unlock();
    ReportLoss();
    return m_uiStatus;
}

/// For a reply that allocates an object into a pointer of its creator.
template <typename TReply, typename TObject>
UNUM32 CCmdTransport::FetchObject(const CommandCodes& codes, CSerialize& request, std::unique_ptr<TObject>& object)
{
    TObject* received = object.get();
    TReply reply(received, true);
    const UNUM32 result = SendCommand(codes, request, reply);

    reply.SetFreeWithRecord(false);
    if (received != object.get())
        object.reset(received);
    return result;
}

UNUM32 CCmdTransport::CreateComLogicalLink(const CPDUResourceData* resourceData, unsigned int resourceId,
                                           const CPDUFlagData* flagData, unsigned int& hCLL)
{
    CCreateComLogicalLink_Send request(Lend(resourceData), resourceId, Lend(flagData));
    CCreateComLogicalLink_Recv reply;
    return SendCommand(TransportError::CreateLink, request, reply, &hCLL, &reply.m_hCLL);
}

UNUM32 CCmdTransport::DestroyComLogicalLink(unsigned int hCLL)
{
    CDestroyComLogicalLink_Send request(hCLL);
    CDestroyComLogicalLink_Recv reply;
    return SendCommand(TransportError::DestroyLink, request, reply);
}

UNUM32 CCmdTransport::LockRsc(unsigned int hCLL, unsigned int lockMask)
{
    CLockRsc_Send request(hCLL, lockMask);
    CLockRsc_Recv reply;
    return SendCommand(TransportError::LockResource, request, reply);
}

UNUM32 CCmdTransport::UnlockRsc(unsigned int hCLL, unsigned int lockMask)
{
    CUnlockRsc_Send request(hCLL, lockMask);
    CUnlockRsc_Recv reply;
    return SendCommand(TransportError::UnlockResource, request, reply);
}

UNUM32 CCmdTransport::GetComParam(unsigned int hCLL, unsigned int comParamId, std::unique_ptr<CPDUComParam>& comParam)
{
    CGetComParam_Send request(hCLL, comParamId);
    return FetchObject<CGetComParam_Recv>(TransportError::GetComParam, request, comParam);
}

UNUM32 CCmdTransport::SetComParam(unsigned int hCLL, const CPDUComParam& comParam)
{
    CSetComParam_Send request(hCLL, Lend(&comParam));
    CSetComParam_Recv reply;
    return SendCommand(TransportError::SetComParam, request, reply);
}

UNUM32 CCmdTransport::GetUniqueRespIdTable(unsigned int hCLL, std::unique_ptr<CPDUUniqueRespIdTable>& table)
{
    CGetUniqueRespIdTable_Send request(hCLL);
    return FetchObject<CGetUniqueRespIdTable_Recv>(TransportError::UniqueRespIdTable, request, table);
}

UNUM32 CCmdTransport::SetUniqueRespIdTable(unsigned int hCLL, const CPDUUniqueRespIdTable& table)
{
    CSetUniqueRespIdTable_Send request(hCLL, Lend(&table));
    CSetUniqueRespIdTable_Recv reply;
    return SendCommand(TransportError::UniqueRespIdTable, request, reply);
}

UNUM32 CCmdTransport::Connect(unsigned int hCLL, unsigned int& timestamp)
{
    CConnect_Send request(hCLL);
    CConnect_Recv reply;
    return SendCommand(TransportError::ConnectLink, request, reply, &timestamp, &reply.m_uiTimestamp);
}

UNUM32 CCmdTransport::Disconnect(unsigned int hCLL, unsigned int& timestamp)
{
    CDisconnect_Send request(hCLL);
    CDisconnect_Recv reply;
    return SendCommand(TransportError::DisconnectLink, request, reply, &timestamp, &reply.m_uiTimestamp);
}

UNUM32 CCmdTransport::StartComPrimitive(unsigned int hCLL, unsigned int type, unsigned int dataSize,
                                        const unsigned char* data, const CPDUCoPCtrlData* ctrlData, unsigned int& hCoP)
{
    CStartComPrimitive_Send request(hCLL, type, dataSize, data, Lend(ctrlData));
    CStartComPrimitive_Recv reply;
    return SendCommand(TransportError::StartComPrimitive, request, reply, &hCoP, &reply.m_hCoP);
}

UNUM32 CCmdTransport::CancelComPrimitive(unsigned int hCLL, unsigned int hCoP)
{
    CCancelComPrimitive_Send request(hCLL, hCoP);
    CCancelComPrimitive_Recv reply;
    return SendCommand(TransportError::CancelComPrimitive, request, reply);
}

UNUM32 CCmdTransport::IOCtl(unsigned int hTarget, unsigned int ioctlId, const CPDUDataItem* input,
                            std::unique_ptr<CPDUDataItem>& output, unsigned int& /*timestamp*/)
{
    CIOCtl_Send request(hTarget, ioctlId, Lend(input));
    return FetchObject<CIOCtl_Recv>(TransportError::IOCtl, request, output);
}

UNUM32 CCmdTransport::GetResourceStatus(CPDURscStatusItem& item)
{
    CGetResourceStatus_Send request(&item);
    CGetResourceStatus_Recv reply(&item);
    return SendCommand(TransportError::ResourceStatus, request, reply);
}
