// PassThruWriteMsgs, and the checks of a message.
#include "j2534/Channel.h"

#include "common/core/VCITime.h"
#include "j2534/Protocols.h"

namespace
{

/// Up to this size an ISO 15765 message counts as a single frame.
constexpr UNUM32 MaxSingleFrameSize = 12;

constexpr const char* WrongProtocol = "Msg ProtocolID doesn't match the ProtocolID of ChannelID.";

bool PacksEveryWrite(UNUM32 protocolId)
{
    return protocolId == CAN || protocolId == CAN_PS || protocolId == J1850PWM || protocolId == J1850PWM_PS;
}

bool PacksSingleFrames(UNUM32 protocolId)
{
    return protocolId == ISO15765 || protocolId == ISO15765_PS;
}

/// How many of the `count` messages, from the first on, `belongs` accepts.
template <class Predicate>
UNUM32 CountRun(const PASSTHRU_MSG* pMsg, UNUM32 count, Predicate belongs)
{
    UNUM32 length = 0;
    while (length < count && belongs(pMsg[length]))
        ++length;
    return length;
}

J2534_LONG FailNotConnected(CJ2534Operation& op)
{
    return CJ2534::SetLastError(op.Fail(ERR_DEVICE_NOT_CONNECTED, 0x02260005, "The Device is not connected."));
}

/// The channel's link was closed under the write, by a disconnection on another thread.
J2534_LONG FailDisconnected(CJ2534Operation& op)
{
    return op.Fail(ERR_INVALID_CHANNEL_ID, 0x0226001E, "The channel was disconnected.");
}

J2534_LONG FailTooLong(CJ2534Operation& op)
{
    return op.Fail(ERR_TIMEOUT, 0x0226000E, "Timeout PassThruWriteMsgs took too long.");
}

} // namespace

/// The time-out of one write, on the device's clock. 0 means that the write does not wait.
class CJ2534Channel::CWriteClock
{
public:
    explicit CWriteClock(UNUM32 timeout) : m_uiTimeout(timeout), m_uiStart(IVCITime::GetVCITime()->GetTime()) {}

    bool Waits() const { return m_uiTimeout != 0; }
    bool HasExpired() const { return Waits() && Elapsed() > m_uiTimeout; }

    /// Never 0 for a write that waits, which would let the next message pass unconfirmed.
    UNUM32 Remaining() const
    {
        if (!Waits())
            return 0;
        const UNUM32 elapsed = Elapsed();
        return elapsed < m_uiTimeout ? m_uiTimeout - elapsed : 1;
    }

private:
    UNUM32 Elapsed() const { return (IVCITime::GetVCITime()->GetTime() - m_uiStart) / 1000; }

    UNUM32 m_uiTimeout;
    UNUM32 m_uiStart;
};

J2534_LONG CJ2534Channel::PassThruWriteMsgs(PASSTHRU_MSG* pMsg, J2534_ULONG* pNumMsgs, UNUM32 timeout)
{
    CJ2534Operation op("CJ2534Channel::PassThruWriteMsgs()", 0x02260010);
    if (PacksEveryWrite(m_ulChannelProtocolID))
        return PassThruWriteMsgsMultiple(pMsg, pNumMsgs, timeout);

    const CWriteClock clock(timeout);
    UNUM32 count = 0;
    if (const J2534_LONG status = BeginWrite(op, pMsg, pNumMsgs, count))
        return status;

    const auto joinsBatch = [this](const PASSTHRU_MSG& msg) {
        return PacksSingleFrames(m_ulChannelProtocolID) && msg.DataSize <= MaxSingleFrameSize;
    };
    J2534_ULONG& sent = *pNumMsgs;
    while (sent < count)
    {
        J2534_ULONG batch = CountRun(pMsg + sent, count - sent, joinsBatch);
        if (batch == 0)
        {
            if (const J2534_LONG status = WriteSingle(op, pMsg[sent], sent, clock))
                return status;
            continue;
        }

        const J2534_LONG status = PassThruWriteMsgsMultiple(pMsg + sent, &batch, clock.Remaining());
        sent += batch;
        if (status != STATUS_NOERROR)
            return op.Pass(status, 0x0226001D, "Error sending single frames Message.");
        if (clock.HasExpired())
            return FailTooLong(op);
    }
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel::PassThruWriteMsgsMultiple(PASSTHRU_MSG* pMsg, J2534_ULONG* pNumMsgs, UNUM32 timeout)
{
    CJ2534Operation op("CJ2534Channel::PassThruWriteMsgsMultiple()", 0x02260010);
    const CWriteClock clock(timeout);
    UNUM32 count = 0;
    if (const J2534_LONG status = BeginWrite(op, pMsg, pNumMsgs, count))
        return status;

    for (UNUM32 i = 0; i < count; ++i)
    {
        bool raw = false;
        if (const J2534_LONG status = PrepareMessage(op, pMsg[i], raw))
            return status;
    }

    // A ComPrimitive has one set of flags for all its messages.
    J2534_ULONG& sent = *pNumMsgs;
    while (sent < count)
    {
        PASSTHRU_MSG* pFirst = pMsg + sent;
        const UNUM32 length = CountRun(pFirst, count - sent, [pFirst](const PASSTHRU_MSG& msg) {
            return msg.TxFlags == pFirst->TxFlags && msg.ProtocolID == pFirst->ProtocolID;
        });
        if (const J2534_LONG status = WriteRun(op, pFirst, length, sent, clock))
            return status;
    }
    return STATUS_NOERROR;
}

/// Moves the number of messages from *pNumMsgs to `count`.
J2534_LONG CJ2534Channel::BeginWrite(CJ2534Operation& op, const PASSTHRU_MSG* pMsg, J2534_ULONG* pNumMsgs,
                                     UNUM32& count)
{
    if (m_ulJ1962Pins == 0)
        return op.Fail(ERR_PIN_INVALID, 0x02260001, "J1962 Pins has not been set.");
    if (pMsg == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x02260002, "NULL Message Pointer.");
    if (pNumMsgs == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x02260003, "NULL Number of Messages Pointer.");
    count = std::exchange(*pNumMsgs, 0);
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel::PrepareMessage(CJ2534Operation& op, PASSTHRU_MSG& msg, bool& rawCanOnIsoLink)
{
    // Without a lost device, only a disconnection on another thread closes the link, and the device stays usable.
    if (!m_bConnected)
        return m_bDeviceLost ? FailNotConnected(op) : FailDisconnected(op);

    // Applications leave RxStatus uninitialised, and some of its bits switch the size check off.
    if (const J2534_LONG status = ValidateMessageWrite(msg.DataSize, msg.Data, 0))
        return op.Pass(status, 0x02260007, "Invalid Message Received.");
    if (const J2534_LONG status = ValidateMessageProtocolID(msg.ProtocolID, rawCanOnIsoLink))
        return op.Pass(status, 0x02260008, WrongProtocol);
    if (const J2534_LONG status = PerformProtocolAdjustments(&msg))
        return op.Pass(status, 0x0226000C, "Error perform any Protocol-specific adjustments.");
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel::WriteSingle(CJ2534Operation& op, PASSTHRU_MSG& msg, J2534_ULONG& sent,
                                      const CWriteClock& clock)
{
    bool raw = false;
    if (const J2534_LONG status = PrepareMessage(op, msg, raw))
        return status;

    SetCopError(0, 0);
    UNUM32 hCop = 0;
    const UNUM32 timeout = clock.Remaining();
    if (const J2534_LONG status = SendSendOnlyComPrimitive(&msg, &hCop, 0, timeout, raw, 1))
        return op.Pass(status, 0x0226000D, "Error starting Message.");
    ++sent;
    if (!clock.Waits())
        return STATUS_NOERROR;

    const CopOutcome outcome = AwaitCop(hCop, timeout, true);
    if (outcome == CopOutcome::Pending)
        return op.As("CJ2534Channel::SendSendOnlyComPrimitive()").Fail(ERR_TIMEOUT, 0x021E0003, "Error Timeout.");
    return ConcludeWrite(op, hCop, outcome, clock);
}

/// Sends `count` checked messages of equal ProtocolID and TxFlags as one ComPrimitive.
J2534_LONG CJ2534Channel::WriteRun(CJ2534Operation& op, PASSTHRU_MSG* pMsg, UNUM32 count, J2534_ULONG& sent,
                                   const CWriteClock& clock)
{
    SetCopError(0, 0);
    UNUM32 hCop = 0;
    const UNUM32 timeout = clock.Remaining();
    const bool raw = pMsg->ProtocolID != m_ulChannelProtocolID;
    if (const J2534_LONG status = SendSendOnlyComPrimitive(pMsg, &hCop, 0, timeout, raw, count))
        return op.Pass(status, 0x0226000D, "Error starting Message.");

    const CopOutcome outcome = clock.Waits() ? WaitForCop(hCop, timeout) : CopOutcome::Finished;
    if (outcome == CopOutcome::Pending)
        return WithdrawRun(op, hCop, count, sent, timeout);
    sent += count;
    if (!clock.Waits())
        return STATUS_NOERROR;
    return ConcludeWrite(op, hCop, outcome, clock);
}

/// Cancels a run that has timed out, and adds to `sent` as many of its messages as the device did not take back.
J2534_LONG CJ2534Channel::WithdrawRun(CJ2534Operation& op, UNUM32 hCop, UNUM32 count, J2534_ULONG& sent, UNUM32 timeout)
{
    const bool cancelled = CPDUAPILoader::m_fnPDUCancelComPrimitive(m_hModule, m_hCLL, hCop) == PDU_STATUS_NOERROR;
    const CopOutcome outcome = AwaitCop(hCop, cancelled ? timeout : 0, true);
    UNUM32 gone = cancelled && outcome == CopOutcome::Pending ? 0 : count;

    // The device reports the complement of the number of messages that it did not send.
    const auto [errorCode, extraInfo] = CopErrorOf(hCop);
    if (errorCode == PDU_ERR_EVT_TX_ERROR && (extraInfo & 0xFFFF0000) != 0)
        gone = ~extraInfo <= count ? count - ~extraInfo : 0;
    sent += gone;

    if (outcome == CopOutcome::DeviceLost)
        return FailNotConnected(op);
    if (outcome == CopOutcome::Abandoned)
        return FailDisconnected(op);
    if (gone != count)
        return op.Fail(ERR_TIMEOUT, 0x021E0003, "Error Timeout.", gone);
    return FailTooLong(op);
}

J2534_LONG CJ2534Channel::ConcludeWrite(CJ2534Operation& op, UNUM32 hCop, CopOutcome outcome, const CWriteClock& clock)
{
    if (outcome == CopOutcome::DeviceLost)
        return FailNotConnected(op);
    if (outcome == CopOutcome::Abandoned)
        return FailDisconnected(op);
    if (clock.HasExpired())
        return FailTooLong(op);

    // The event thread has recorded an error event already.
    if (CopErrorOf(hCop).code != 0)
        return op.Pass(ERR_FAILED, 0x021E0003, "CoP Error.");
    if (outcome != CopOutcome::Finished)
        return op.Fail(ERR_FAILED, 0x021E0003, "CoP Error.");
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel::ValidateMessageProtocolID(UNUM32 protocolId, bool& rawCanOnIsoLink)
{
    CJ2534Operation op("CJ2534Channel::ValidateMessageProtocolID()");
    rawCanOnIsoLink = false;
    if (protocolId == m_ulChannelProtocolID)
        return STATUS_NOERROR;
    if (protocolId != RawCanProtocolOf(m_ulChannelProtocolID) || !IsMixedFormat())
        return op.Fail(ERR_MSG_PROTOCOL_ID, 0x02340000, WrongProtocol);
    rawCanOnIsoLink = true;
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel::ValidateDataSize(UNUM32 dataSize, UNUM32 min, UNUM32 max)
{
    CJ2534Operation op("CJ2534Channel::ValidateDataSize()");
    if (dataSize < min)
        return op.Fail(ERR_INVALID_MSG, 0x02060001, CJ2534Text("%s (%u < %u)", "Too little data.", dataSize, min));
    if (dataSize > max)
        return op.Fail(ERR_INVALID_MSG, 0x02060003, CJ2534Text("%s (%u < %u)", "Too much data.", max, dataSize));
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel::CheckSize(const char* function, UNUM32 location, UNUM32 dataSize, UNUM32 min, UNUM32 max,
                                    bool exempt)
{
    CJ2534Operation op(function);
    if (exempt)
        return STATUS_NOERROR;
    if (const J2534_LONG status = ValidateDataSize(dataSize, min, max))
        return op.Pass(status, location, "Invalid DataSize.");
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel::ValidateMessage(UNUM32, const UNUM8*, UNUM32)
{
    CJ2534Operation op("CJ2534Channel::ValidateMessage()");
    return op.Fail(ERR_FAILED, 0x02320000, "This function must be overloaded!");
}

J2534_LONG CJ2534Channel::ValidateMessageRead(UNUM32 dataSize, const UNUM8* pData, UNUM32 rxStatus)
{
    return ValidateMessage(dataSize, pData, rxStatus);
}

J2534_LONG CJ2534Channel::ValidateMessageWrite(UNUM32 dataSize, const UNUM8* pData, UNUM32 rxStatus)
{
    return ValidateMessage(dataSize, pData, rxStatus);
}

J2534_LONG CJ2534Channel::PerformProtocolAdjustments(PASSTHRU_MSG*)
{
    return STATUS_NOERROR;
}
