// From a D-PDU result into the receive buffer on the event thread, and out of it in PassThruReadMsgs.
#include "j2534/Channel.h"

#include "j2534/CopFlags.h"
#include "j2534/Override.h"

#include <algorithm>
#include <chrono>
#include <cstddef>

namespace
{

/// A packed result: the number of records in the first of four bytes, then the records, which are not aligned.
namespace PackedResult
{
constexpr UNUM32 HeaderSize = 4;
constexpr UNUM32 LengthOffset = 4; // behind the timestamp, lowest byte first
constexpr UNUM32 DataOffset = 5;
constexpr UNUM32 MaxLength = 12;
constexpr UNUM32 RecordSize = DataOffset + MaxLength;
} // namespace PackedResult

constexpr const char* ReadFailed = "Error reading message from Receive Buffer.";
constexpr const char* BadMessage = "Error initializing J2534 PassThruMsg object.";
constexpr const char* AdjustmentFailed = "Error performing Protocol-specific adjustments.";

UNUM32 ReadLittleEndian(const UNUM8* pBytes)
{
    return UNUM32{pBytes[3]} << 24 | UNUM32{pBytes[2]} << 16 | UNUM32{pBytes[1]} << 8 | pBytes[0];
}

/// `lastRead` is what the buffer last answered.
J2534_LONG FailReadTimeout(CJ2534Operation& op, UNUM32 count, J2534_LONG lastRead)
{
    if (count != 0)
        return op.Fail(ERR_TIMEOUT, 0x02250006, "Error Timeout.");
    if (lastRead == ERR_BUFFER_EMPTY)
        return op.Fail(ERR_BUFFER_EMPTY, 0x02250007, "Error Empty Receive Buffer.");
    return op.Fail(ERR_TIMEOUT, 0x02250008, "Error Timeout.");
}

} // namespace

J2534_LONG CJ2534Channel::AddResultData(const CEventItemRef& item)
{
    CJ2534Operation op("CJ2534Channel::AddResultData()", 0x0203000B);
    if (!item)
        return op.Fail(ERR_NULL_PARAMETER, 0x02030001, "NULL Event Item pointer.");
    const PDU_RESULT_DATA* pResult = item.GetResult();
    if (pResult == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x02030002, "NULL Result Data pointer.");

    const bool packed = RxFlag::Packed.IsSetIn(pResult->RxFlag);
    if (packed && (pResult->NumDataBytes == 0 || pResult->pDataBytes == nullptr || pResult->pDataBytes[0] == 0))
        return STATUS_NOERROR;

    const J2534_LONG status = packed ? AddPackedResult(item)
                                     : CreatePassThruMessageFromPDUDataBytes(item, pResult->NumDataBytes,
                                                                             pResult->pDataBytes, item->Timestamp);

    // Also after a failure: one of the post-processing leaves its message queued.
    if (m_pReceiveBuffer->IsReaderDue())
        m_pReadCon->Signal();
    if (status != STATUS_NOERROR)
        return op.Fail(status, 0x02030009, "Could not process data.");
    return STATUS_NOERROR;
}

/// Succeeds if any record became a message.
J2534_LONG CJ2534Channel::AddPackedResult(const CEventItemRef& item)
{
    using namespace PackedResult;

    const PDU_RESULT_DATA& result = *item.GetResult();
    const UNUM32 present = result.NumDataBytes > HeaderSize ? (result.NumDataBytes - HeaderSize) / RecordSize : 0;
    const UNUM32 count = std::min<UNUM32>(result.pDataBytes[0], present);

    bool anyQueued = false;
    J2534_LONG status = ERR_INVALID_MSG;
    for (UNUM32 i = 0; i < count; ++i)
    {
        UNUM8* pRecord = result.pDataBytes + HeaderSize + std::size_t{i} * RecordSize;
        const UNUM32 length = pRecord[LengthOffset];
        status = ERR_INVALID_MSG;
        if (length <= MaxLength)
            status =
                CreatePassThruMessageFromPDUDataBytes(item, length, pRecord + DataOffset, ReadLittleEndian(pRecord));
        anyQueued |= status == STATUS_NOERROR;
    }
    return anyQueued ? J2534_LONG{STATUS_NOERROR} : status;
}

J2534_LONG CJ2534Channel::CreatePassThruMessageFromPDUDataBytes(const CEventItemRef& item, UNUM32 numBytes,
                                                                UNUM8* pBytes, UNUM32 timestamp)
{
    CJ2534Operation op("CJ2534Channel::AddResultData()");
    CJ2534PassThruMsg msg;
    if (const J2534_LONG status = msg.Initialize(m_ulChannelProtocolID, item, numBytes, pBytes, timestamp))
        return op.Pass(status, 0x02030004, BadMessage);
    if (!msg.IsSpdChgEvent())
    {
        if (const J2534_LONG status = ValidateMessageRead(msg.GetDataSize(), msg.GetData(), msg.GetRxStatus()))
            return op.Pass(status, 0x02030005, BadMessage);
    }
    if (const J2534_LONG status = PerformProtocolAdjustments(&msg))
        return op.Pass(status, 0x02030006, AdjustmentFailed);

    // Indications have passed no size check so far.
    if (msg.GetDataSize() > PASSTHRU_MSG_DATA_SIZE)
        return op.Pass(ERR_INVALID_MSG, 0x02030005, BadMessage);

    if (const J2534_LONG status = m_pReceiveBuffer->AddPassThruMsg(&msg))
        return op.Pass(status, 0x02030007, "Error adding J2534 PassThruMsg object to Receive Buffer.");
    if (const J2534_LONG status = PerformPostProcessing(&msg))
        return op.Pass(status, 0x02030006, AdjustmentFailed);
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel::PerformProtocolAdjustments(CJ2534PassThruMsg*)
{
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel::PerformPostProcessing(CJ2534PassThruMsg* pMsg)
{
    CJ2534Operation op("CJ2534Channel::PerformPostProcessing()");
    if (pMsg == nullptr)
        return op.Pass(ERR_NULL_PARAMETER, 0x0A0A0001, "NULL CJ2534PassThruMsg pointer.");
    if (!pMsg->IsSpdChgEvent())
        return STATUS_NOERROR;

    const UNUM32 baudRateId = CJ2534Parameter::IdOf(ComParam::CP_Baudrate);
    UNUM32 baudRate = 0;
    GetPDUComParam(baudRateId);
    if (const J2534_LONG status = GetPDUValue(baudRateId, &baudRate))
        return op.Pass(status, 0x0A0A0004, "Error finding J2534 SW_CAN_HS_DATA_RATE parameter.");
    m_ulBaudRate = baudRate;

    CJ2534Parameter* pDataRate = nullptr;
    if (const J2534_LONG status = m_pParameterList->GetJ2534Parameter(DATA_RATE, &pDataRate))
        return op.Pass(status, 0x110A0001, "Error getting pointer to CJ2534Parameter.");
    if (const J2534_LONG status = pDataRate->SetValue(m_ulChannelProtocolID, baudRate))
        return op.Pass(status, 0x110A0003, "Error setting J2534 Parameter value.");
    pDataRate->MarkUnchanged();
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel::PassThruReadMsgs(PASSTHRU_MSG* pMsg, J2534_ULONG* pNumMsgs, UNUM32 timeout)
{
    CJ2534Operation op("CJ2534Channel::PassThruReadMsgs()", 0x0225000C);
    const UNUM32 requested = pNumMsgs != nullptr ? std::exchange(*pNumMsgs, 0) : 0;
    if (m_ulJ1962Pins == 0)
        return op.Fail(ERR_PIN_INVALID, 0x02250001, "J1962 Pins has not been set.");
    if (pMsg == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x02250002, "NULL Message pointer.");
    if (pNumMsgs == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x02250003, "NULL Number of Messages pointer.");
    if (requested == 0)
        return Override::FailsEmptyRead() ? ERR_FAILED : STATUS_NOERROR;
    // Arrivals, or an arrival and the loss of the device, may have woken only this one of several waiting readers,
    // also when its read ends in an exception. Once the device is lost, every blocked reader must end.
    const auto passOn = [this] {
        if (m_bDeviceLost || m_pReceiveBuffer->IsReaderDue())
            m_pReadCon->Signal();
    };
    J2534_LONG status = STATUS_NOERROR;
    try
    {
        status = ReadMessages(op, pMsg, requested, *pNumMsgs, timeout);
    }
    catch (...)
    {
        passOn();
        throw;
    }
    passOn();
    return status;
}

J2534_LONG CJ2534Channel::ReadMessages(CJ2534Operation& op, PASSTHRU_MSG* pMsg, UNUM32 requested, J2534_ULONG& count,
                                       UNUM32 timeout)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline =
        timeout != 0 ? Clock::now() + std::chrono::milliseconds(timeout) : Clock::time_point();

    J2534_LONG lastRead = STATUS_NOERROR;
    // The reader is woken only once what it lacks has come, so after the deadline it still takes what came before.
    bool expired = false;
    while (count < requested)
    {
        if (timeout != 0 && !expired && Clock::now() > deadline)
            return FailReadTimeout(op, count, lastRead);

        // A read that has messages succeeds, so it must leave an overflow for the next one to report.
        PASSTHRU_MSG& msg = pMsg[count];
        lastRead = m_pReceiveBuffer->ReadPassThruMsg(msg, count != 0);
        if (lastRead == STATUS_NOERROR)
        {
            if ((msg.RxStatus & CJ2534ReceiveBuffer::RX_STATUS_IS_RESULT) != 0)
                return op.Pass(static_cast<J2534_LONG>(msg.TxFlags), 0x0225000A, ReadFailed);
            ++count;
        }
        else if (m_bDeviceLost)
        {
            return SetLastError(op.Fail(ERR_DEVICE_NOT_CONNECTED, 0x02250008, "The Device is not connected."));
        }
        else if (expired && lastRead == ERR_BUFFER_EMPTY)
        {
            return FailReadTimeout(op, count, lastRead);
        }
        else if (timeout == 0 || lastRead != ERR_BUFFER_EMPTY)
        {
            return count != 0 ? J2534_LONG{STATUS_NOERROR} : op.Pass(lastRead, 0x02250009, ReadFailed);
        }
        else if (const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
                 left > 0)
        {
            const CJ2534ReceiveBuffer::CWait wait(*m_pReceiveBuffer, requested - count);
            if (wait.IsWaiting())
            {
                m_pReadCon->TimedWait(static_cast<unsigned int>(left));
                expired = Clock::now() > deadline;
            }
        }
    }
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel::SetJ2534ReceiveBuffer(CJ2534ReceiveBuffer* pBuffer)
{
    CJ2534Operation op("CJ2534Channel::SetJ2534ReceiveBuffer()");
    if (pBuffer == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x020B0001, "NULL CLL Create Flags Pointer.");
    m_pReceiveBuffer = pBuffer;
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel::SetJ2534ReadCon(CSingleThreadSync* pReadCon)
{
    CJ2534Operation op("CJ2534Channel::CSingleThreadSync()");
    if (pReadCon == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x020B0001, "NULL CLL Create Flags Pointer.");
    m_pReadCon = pReadCon;
    return STATUS_NOERROR;
}
