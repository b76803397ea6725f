// The records that the PDU application pushes. They are delivered on the event socket's thread, without a queue and
// without a lock of the transport. Each is read into a record that frees whatever no sink has taken.
#include "common/transport/CmdTransport.h"

#include "common/core/Log.h"
#include "pdu-data/VCISessionRecords.h"

#include <utility>

namespace
{

constexpr bool FreeWithRecord = true;

/// The event socket does not send what is written here.
template <typename TAnswer>
int WriteAnswer(CArchiveBuffer& out, int sinkResult, const EventCodes& codes)
{
    TAnswer answer;
    answer.m_iRet = sinkResult;
    return answer.Serialize(out) ? 0 : codes.notAnswered;
}

} // namespace

template <typename TAnswer, typename TRecord, typename TItem>
int CCmdTransport::DispatchLinkEvent(CArchiveBuffer& in, CArchiveBuffer& out, const EventCodes& codes,
                                     TItem* TRecord::*item,
                                     int (IVehicleResponse::*deliver)(unsigned int, std::unique_ptr<TItem>))
{
    TRecord record(0, nullptr, FreeWithRecord);
    if (!record.Serialize(in))
        return codes.notRead;
    IVehicleResponse* const sink = m_pVehicleResponse;
    if (!sink)
        return 0;

    std::unique_ptr<TItem> taken(std::exchange(record.*item, nullptr));
    return WriteAnswer<TAnswer>(out, (sink->*deliver)(record.m_hCLL, std::move(taken)), codes);
}

int CCmdTransport::DispatchBulk(CArchiveBuffer& in, CArchiveBuffer& out)
{
    COnBulk_Send record(FreeWithRecord);
    if (!record.Serialize(in))
        return TransportError::ResultEvent.notRead;
    IVehicleResponse* const sink = m_pVehicleResponse;
    return sink ? WriteAnswer<COnResult_Recv>(out, sink->OnBulk(record), TransportError::ResultEvent) : 0;
}

int CCmdTransport::DispatchVCIEvent(CArchiveBuffer& in, CArchiveBuffer& out)
{
    CVCIEvent_Send record;
    if (!record.Serialize(in))
        return TransportError::VCIEvent.notRead;
    IVCIResponse* const sink = m_pVCIResponse;
    return sink ? WriteAnswer<CVCIEvent_Recv>(out, sink->OnVCIEvent(record.m_uiEvent), TransportError::VCIEvent) : 0;
}

/// Any result but 0 loses the device. A record of an unknown kind, or an enciphered one, is dropped.
int CCmdTransport::OnDataReceived(CArchiveBuffer& in, CArchiveBuffer& out, const char* /*remote*/,
                                  const char* /*local*/)
{
    unsigned int size = 0;
    in.GetData(size);
    if (size < CArchiveBuffer::ID_SIZE)
        return TransportError::Failed;
    in.Reset(false);

    const UNUM32 id = in.GetObjectId();
    switch (id)
    {
    case CSerialize::SID_ONSTATUS_SEND:
        return DispatchLinkEvent<COnStatus_Recv>(in, out, TransportError::StatusEvent,
                                                 &COnStatus_Send::m_pPDUStatusItem, &IVehicleResponse::OnStatus);
    case CSerialize::SID_ONERROR_SEND:
        return DispatchLinkEvent<COnError_Recv>(in, out, TransportError::ErrorEvent, &COnError_Send::m_pPDUErrorItem,
                                                &IVehicleResponse::OnError);
    case CSerialize::SID_ONRESULT_SEND:
        return DispatchLinkEvent<COnResult_Recv>(in, out, TransportError::ResultEvent,
                                                 &COnResult_Send::m_pPDUResultItem, &IVehicleResponse::OnResult);
    case CSerialize::SID_ONINFO_SEND:
        return DispatchLinkEvent<COnInfo_Recv>(in, out, TransportError::InfoEvent, &COnInfo_Send::m_pPDUInfoItem,
                                               &IVehicleResponse::OnInfo);
    case CSerialize::SID_BULK_MSG:
        return DispatchBulk(in, out);
    case CSerialize::SID_VCI_STATUS_SEND:
        return DispatchVCIEvent(in, out);
    default:
        // A result that the device meant for the application may be among these, so each leaves a trace.
        LogWarn("CCmdTransport::OnDataReceived Unknown ID = %u [0x%08X] MsgLen = %u", id, id,
                size + CArchiveBuffer::SERIALIZATION_SIZE);
        return 0;
    }
}
