// The ComPrimitives of a channel: starting them, and waiting for their end.
#include "j2534/Channel.h"

#include "j2534/CopFlags.h"
#include "j2534/EventProcessor.h"
#include "j2534/VCICallback.h"

#include <cstring>

namespace
{

constexpr UNUM32 StartCommTimeout = 5000;
constexpr UNUM32 UpdateTimeout = 2000;
constexpr SNUM32 Endless = -1;
constexpr UNUM32 AcceptanceId = 0x2534;

/// The D-PDU id of CP_CanFillerByteHandling.
constexpr UNUM32 CanFillerByteHandlingId = 55;

/// A copy of a message's bytes, with room for a checksum.
struct CopData
{
    bool Take(const PASSTHRU_MSG& msg)
    {
        if (msg.DataSize > sizeof(msg.Data))
            return false;
        size = msg.DataSize;
        std::memcpy(bytes, msg.Data, size);
        return true;
    }

    UNUM32 size = 0;
    UNUM8 bytes[PASSTHRU_MSG_DATA_SIZE + 1];
};

/// The number of messages in four bytes, lowest first; then each message behind one byte for its size.
std::vector<UNUM8> Pack(const PASSTHRU_MSG* pMsg, UNUM32 count)
{
    std::vector<UNUM8> packed;
    for (int shift = 0; shift < 32; shift += 8)
        packed.push_back(static_cast<UNUM8>(count >> shift));
    for (const PASSTHRU_MSG* pEnd = pMsg + count; pMsg != pEnd; ++pMsg)
    {
        packed.push_back(static_cast<UNUM8>(pMsg->DataSize));
        packed.insert(packed.end(), pMsg->Data, pMsg->Data + pMsg->DataSize);
    }
    return packed;
}

J2534_LONG MapSendError(T_PDU_ERROR result)
{
    return MapPduError(result, {{PDU_ERR_COMM_PC_TO_VCI_FAILED, ERR_DEVICE_NOT_CONNECTED},
                                {PDU_ERR_PDUAPI_NOT_CONSTRUCTED, ERR_DEVICE_NOT_CONNECTED},
                                {PDU_ERR_CLL_NOT_CONNECTED, ERR_INVALID_CHANNEL_ID},
                                {PDU_ERR_CLL_NOT_STARTED, ERR_INVALID_CHANNEL_ID},
                                {PDU_ERR_INVALID_HANDLE, ERR_INVALID_CHANNEL_ID},
                                {PDU_ERR_TX_QUEUE_FULL, ERR_BUFFER_FULL}});
}

/// For every ComPrimitive that is no send.
J2534_LONG MapStartError(T_PDU_ERROR result)
{
    return MapPduError(result, {{PDU_ERR_COMM_PC_TO_VCI_FAILED, ERR_NOT_SUPPORTED},
                                {PDU_ERR_PDUAPI_NOT_CONSTRUCTED, ERR_DEVICE_NOT_CONNECTED},
                                {PDU_ERR_CLL_NOT_CONNECTED, ERR_INVALID_CHANNEL_ID},
                                {PDU_ERR_CLL_NOT_STARTED, ERR_INVALID_CHANNEL_ID},
                                {PDU_ERR_INVALID_PARAMETERS, ERR_NOT_SUPPORTED},
                                {PDU_ERR_INVALID_HANDLE, ERR_INVALID_CHANNEL_ID},
                                {PDU_ERR_TX_QUEUE_FULL, ERR_NOT_SUPPORTED}});
}

} // namespace

J2534_LONG CJ2534Channel::AdjustCop(PASSTHRU_MSG*, UNUM32*, UNUM8*, PDU_COP_CTRL_DATA*)
{
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel::SendSendOnlyComPrimitive(PASSTHRU_MSG* pMsg, UNUM32* pHandle, UNUM32 cycleTime,
                                                   UNUM32 timeout, bool rawCanOnIsoLink, UNUM32 numMsgs)
{
    CJ2534Operation op("CJ2534Channel::SendSendOnlyComPrimitive()", 0x021E0005);
    CopData data;
    if (!data.Take(*pMsg))
        return ValidateDataSize(pMsg->DataSize, 0, PASSTHRU_MSG_DATA_SIZE);

    UNUM8 flagBytes[FlagBytes] = {};
    PDU_COP_CTRL_DATA control{};
    control.Time = cycleTime;
    control.NumSendCycles = cycleTime != 0 ? Endless : 1;
    control.TxFlag = {FlagBytes, flagBytes};
    if ((pMsg->TxFlags & ISO15765_FRAME_PAD) != 0)
    {
        // Forced, because the link forgets a temporary value after one ComPrimitive while the cache keeps it.
        const UNUM32 pad = 1;
        SetPduComParam(CanFillerByteHandlingId, &pad, sizeof(pad), true);
        control.TempParamUpdate = 1;
    }
    if (const J2534_LONG status = AdjustCop(pMsg, &data.size, data.bytes, &control))
        return op.Pass(status, 0x021E0001, "Adjusting CoP.");
    TxFlag::RawCanFrame.SetIn(control.TxFlag, rawCanOnIsoLink);

    UNUM32 size = data.size;
    UNUM8* pData = data.bytes;
    std::vector<UNUM8> packed;
    if (numMsgs > 1)
    {
        packed = Pack(pMsg, numMsgs);
        size = static_cast<UNUM32>(packed.size());
        pData = packed.data();
        TxFlag::Packed.SetIn(control.TxFlag);
    }

    const CRecursiveLock lock = LockVCICallback();
    if (const T_PDU_ERROR result = CPDUAPILoader::m_fnPDUStartComPrimitive(m_hModule, m_hCLL, PDU_COPT_SENDRECV, size,
                                                                           pData, &control, nullptr, pHandle))
        return op.Fail(MapSendError(result), 0x021E0002, "Error starting Message.", result);
    return FollowCop(op, 0x021E0003, *pHandle, timeout != 0, true);
}

J2534_LONG CJ2534Channel::SendStartComComPrimitive(PASSTHRU_MSG* pMsg, bool expectResponse)
{
    CJ2534Operation op("CJ2534Channel::SendStartComComPrimitive()", 0x021F0005);
    m_eStartCommOutcome = CopOutcome::Pending;

    UNUM8 flagBytes[FlagBytes] = {};
    UNUM8 matchAnything = 0;
    PDU_EXP_RESP_DATA response{0, AcceptanceId, 1, &matchAnything, &matchAnything, 0, nullptr};
    PDU_COP_CTRL_DATA control{};
    control.TxFlag = {FlagBytes, flagBytes};
    if (expectResponse)
    {
        control.NumReceiveCycles = 1;
        control.NumPossibleExpectedResponses = 1;
        control.pExpectedResponseArray = &response;
    }

    CopData data;
    if (pMsg != nullptr)
    {
        if (!data.Take(*pMsg))
            return ValidateDataSize(pMsg->DataSize, 0, PASSTHRU_MSG_DATA_SIZE);
        control.NumSendCycles = 1;
        SetCanTxFlags(pMsg->TxFlags, control.TxFlag);
        TxFlag::WaitP3MinOnly.SetIn(control.TxFlag, (pMsg->TxFlags & WAIT_P3_MIN_ONLY) != 0);
        if (const J2534_LONG status = AdjustCop(pMsg, &data.size, data.bytes, &control))
            return op.Pass(status, 0x021F0001, "Adjusting CoP.");
    }

    UNUM32 hCop = 0;
    {
        const CRecursiveLock lock = LockVCICallback();
        const CRecursiveLock startCommLock(m_mutexStartComm);
        if (const T_PDU_ERROR result = CPDUAPILoader::m_fnPDUStartComPrimitive(
                m_hModule, m_hCLL, PDU_COPT_STARTCOMM, data.size, pMsg != nullptr ? data.bytes : nullptr, &control,
                nullptr, &hCop))
            return op.Fail(MapStartError(result), 0x021F0002, "Error starting Message.", result);
        m_hStartCommCoP = hCop;
        if (const J2534_LONG status =
                FollowCop(op.As("CJ2534Channel::SendStartcomComPrimitive()"), 0x021F0003, hCop, true, false))
            return status;
        op.As("CJ2534Channel::SendStartComComPrimitive()");
    }

    m_eStartCommOutcome = AwaitCop(hCop, StartCommTimeout, false);
    if (m_eStartCommOutcome == CopOutcome::DeviceLost)
        return op.Fail(ERR_DEVICE_NOT_CONNECTED, 0x021F0004, "The Device is not connected.");
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel::SendRecvOnlyPrimitive()
{
    CJ2534Operation op("CJ2534Channel::SendRecvOnlyPrimitive()", 0x02210005);
    UNUM8 flagBytes[FlagBytes] = {};
    PDU_EXP_RESP_DATA response{0, AcceptanceId, 0, nullptr, nullptr, 0, nullptr};
    PDU_COP_CTRL_DATA control{};
    control.NumReceiveCycles = Endless;
    control.TxFlag.pFlagData = flagBytes;
    control.NumPossibleExpectedResponses = 1;
    control.pExpectedResponseArray = &response;
    if (const J2534_LONG status = GetPduCllCreateFlags(&control.TxFlag))
        return op.Pass(status, 0x020D0001, "Error getting PDU CLL Create Flags.");

    const CRecursiveLock lock = LockVCICallback();
    if (const T_PDU_ERROR result = CPDUAPILoader::m_fnPDUStartComPrimitive(m_hModule, m_hCLL, PDU_COPT_SENDRECV, 0,
                                                                           nullptr, &control, nullptr, &m_hRecvOnlyCoP))
        return op.Fail(MapStartError(result), 0x02210002, "Creating RecvOnly CoP.", result);
    return FollowCop(op, 0x02210003, m_hRecvOnlyCoP, false, false);
}

J2534_LONG CJ2534Channel::SendUpdateComPrimitive(bool wait)
{
    CJ2534Operation op("CJ2534Channel::SendUpdateComPrimitive()", 0x02200004);
    PDU_COP_CTRL_DATA control{};
    UNUM32 hCop = 0;
    {
        const CRecursiveLock lock = LockVCICallback();
        if (const T_PDU_ERROR result = CPDUAPILoader::m_fnPDUStartComPrimitive(m_hModule, m_hCLL, PDU_COPT_UPDATEPARAM,
                                                                               0, nullptr, &control, nullptr, &hCop))
            return op.Fail(MapStartError(result), 0x02200001, "Error starting Update ComParameter.", result);
        if (const J2534_LONG status = FollowCop(op, 0x02200002, hCop, wait, false))
            return status;
    }

    if (wait && AwaitCop(hCop, UpdateTimeout, false) == CopOutcome::DeviceLost)
        return op.Fail(ERR_DEVICE_NOT_CONNECTED, 0x02200003, "The Device is not connected.");
    return STATUS_NOERROR;
}

/// m_mutexVCICallback must have been held since the ComPrimitive was started.
J2534_LONG CJ2534Channel::FollowCop(CJ2534Operation& op, UNUM32 location, UNUM32 hCop, bool awaited, bool send)
{
    // A link has one until a disconnection, here on another thread, closes it.
    if (!m_pEventProcessor)
        return op.Fail(ERR_INVALID_CHANNEL_ID, location, "Error adding CoP to Event Processor.");
    if (const J2534_LONG status = m_pEventProcessor->AddCopCondition(hCop, awaited ? &m_WriteCon : nullptr, send))
        return op.Pass(status, location, "Error adding CoP to Event Processor.");
    return STATUS_NOERROR;
}

/// After CopOutcome::Pending the caller waits again or calls StopWaitingForCop.
CopOutcome CJ2534Channel::WaitForCop(UNUM32 hCop, UNUM32 milliseconds)
{
    const std::shared_ptr<CJ2534EventProcessor> pProcessor = GetEventProcessor();
    const bool pending = pProcessor && pProcessor->CheckCopCondition(hCop) == STATUS_NOERROR;
    const CopOutcome outcome = m_WriteCon.Wait(hCop, pending ? milliseconds : 0);

    // Nothing follows the ComPrimitive once the processor has gone.
    const CopOutcome ended = outcome == CopOutcome::Pending && !pProcessor ? CopOutcome::Abandoned : outcome;

    // The D-PDU library cancels every ComPrimitive when it loses the device, and a lost device's link is given up.
    if ((ended == CopOutcome::Cancelled || ended == CopOutcome::Abandoned) && DetectDeviceLoss())
        return CopOutcome::DeviceLost;
    return ended;
}

/// Returns the outcome of a ComPrimitive that ended at the last moment.
CopOutcome CJ2534Channel::StopWaitingForCop(UNUM32 hCop, bool send)
{
    // A send is still on the device, and CLEAR_TX_BUFFER must know that.
    if (const std::shared_ptr<CJ2534EventProcessor> pProcessor = GetEventProcessor(); pProcessor && send)
        pProcessor->DetachCopCondition(hCop);
    else if (pProcessor)
        pProcessor->RemoveCopCondition(hCop);
    return WaitForCop(hCop, 0);
}

CopOutcome CJ2534Channel::AwaitCop(UNUM32 hCop, UNUM32 milliseconds, bool send)
{
    const CopOutcome outcome = WaitForCop(hCop, milliseconds);
    return outcome == CopOutcome::Pending ? StopWaitingForCop(hCop, send) : outcome;
}

void CJ2534Channel::SetCopError(UNUM32 errorCode, UNUM32 extraErrorInfo, UNUM32 hCop)
{
    const CLock lock(m_mutexCopError);
    m_hCopErrorCoP = hCop;
    m_ulCopExtraErrorInfo = extraErrorInfo;
    m_ulCopErrorCode = errorCode;
}

CJ2534Channel::CopError CJ2534Channel::CopErrorOf(UNUM32 hCop) const
{
    const CLock lock(m_mutexCopError);
    if (m_hCopErrorCoP != hCop && m_hCopErrorCoP != PDU_HANDLE_UNDEF)
        return {0, 0};
    return {m_ulCopErrorCode, m_ulCopExtraErrorInfo};
}
