// Periodic messages, each a cyclic ComPrimitive, and the companion channel that carries them for some protocols.
#include "j2534/Channel.h"

#include <algorithm>

namespace
{

constexpr UNUM32 MinInterval = 5;
constexpr UNUM32 MaxInterval = 65535;
constexpr std::size_t MaxPeriodicMsgs = 20;

/// One CAN frame with its identifier. ISO 15765 needs one of its bytes for the length.
UNUM32 MaxPeriodicSize(UNUM32 protocolType)
{
    return protocolType == ISO15765 || protocolType == SW_ISO15765_PS ? 11 : 12;
}

} // namespace

J2534_LONG CJ2534Channel::PassThruStartPeriodicMsg(PASSTHRU_MSG* pMsg, J2534_ULONG* pMsgId, UNUM32 interval)
{
    const CJ2534Operation op("CJ2534Channel::PassThruStartPeriodicMsg()");
    return GetPeriodicChannel(true)->StartPeriodicMsgEx(pMsg, pMsgId, interval);
}

J2534_LONG CJ2534Channel::PassThruStopPeriodicMsg(UNUM32 msgId)
{
    CJ2534Operation op("CJ2534Channel::PassThruStopPeriodicMsg()");
    const std::shared_ptr<CJ2534Channel> pChannel = GetPeriodicChannel(false);
    if (!pChannel)
        return op.Fail(ERR_INVALID_MSG_ID, 0x02290001, "StartPeriodic was not called.");
    return pChannel->StopPeriodicMsgEx(msgId);
}

J2534_LONG CJ2534Channel::StartPeriodicMsgEx(PASSTHRU_MSG* pMsg, J2534_ULONG* pMsgId, UNUM32 interval)
{
    CJ2534Operation op("CJ2534Channel::StartPeriodicMsgEx()", 0x0228000B);
    if (m_ulJ1962Pins == 0)
        return op.Fail(ERR_PIN_INVALID, 0x02280001, "J1962 Pins has not been set.");
    if (pMsg == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x02280002, "NULL Message pointer.");
    if (pMsgId == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x02280003, "NULL Message ID pointer.");
    if (interval < MinInterval || interval > MaxInterval)
        return op.Fail(ERR_INVALID_TIME_INTERVAL, 0x02280004, "Time Interval Invalid.");
    if (pMsg->DataSize > MaxPeriodicSize(m_ulProtocolType))
        return op.Fail(ERR_INVALID_MSG, 0x02280005, "Invalid Message.");
    if (CountPeriodicMsgs() >= MaxPeriodicMsgs)
        return op.Fail(ERR_EXCEEDED_LIMIT, 0x02280006, "Too Many Periodic Messages.");
    if (const J2534_LONG status = ValidateMessageWrite(pMsg->DataSize, pMsg->Data, 0))
        return op.Pass(status, 0x02280007, "Invalid Message.");
    bool raw = false;
    if (const J2534_LONG status = ValidateMessageProtocolID(pMsg->ProtocolID, raw))
        return op.Pass(status, 0x02280008, "Msg ProtocolID doesn't match the ProtocolID of ChannelID.");

    // A message that runs must not be lost for want of memory.
    {
        const CLock lock(m_mutexPeriodicMsgs);
        m_lstPeriodicMsgs.reserve(MaxPeriodicMsgs);
    }
    UNUM32 hCop = 0;
    if (const J2534_LONG status = SendSendOnlyComPrimitive(pMsg, &hCop, interval, 0, raw, 1))
        return op.Pass(status == ERR_BUFFER_FULL ? J2534_LONG{ERR_EXCEEDED_LIMIT} : status, 0x02280009,
                       "Error starting Periodic Message.");
    {
        const CLock lock(m_mutexPeriodicMsgs);
        m_lstPeriodicMsgs.push_back(hCop);
    }
    *pMsgId = hCop;
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel::StopPeriodicMsgEx(UNUM32 msgId)
{
    CJ2534Operation op("CJ2534Channel::PassThruStopPeriodicMsg()", 0x02290007);
    if (m_ulJ1962Pins == 0)
        return op.Fail(ERR_PIN_INVALID, 0x02290001, "J1962 Pins value has not been set.");
    if (msgId == 0)
        return op.Fail(ERR_INVALID_MSG_ID, 0x02290002, "Invalid MsgID.");
    if (!HasPeriodicMsg(msgId))
        return op.Fail(ERR_INVALID_MSG_ID, 0x02290005, "Message ID was not found.");

    // After any other answer the message may still be on the bus, so the application must be able to try again.
    const T_PDU_ERROR result = CPDUAPILoader::m_fnPDUCancelComPrimitive(m_hModule, m_hCLL, msgId);
    if (result == PDU_STATUS_NOERROR || result == PDU_ERR_INVALID_HANDLE)
        ErasePeriodicMsg(msgId);
    if (result == PDU_STATUS_NOERROR)
        return STATUS_NOERROR;

    const J2534_LONG status = MapPduError(result, {{PDU_ERR_PDUAPI_NOT_CONSTRUCTED, ERR_DEVICE_NOT_CONNECTED},
                                                   {PDU_ERR_INVALID_HANDLE, ERR_INVALID_CHANNEL_ID}});
    return op.Fail(status, 0x02290003, "Error cancelling ComPrimitive.", result);
}

J2534_LONG CJ2534Channel::PassThruIoctl_CLEAR_PERIODIC_MSGS()
{
    CJ2534Operation op("CJ2534Channel::PassThruIoctl_CLEAR_PERIODIC_MSGS()");
    if (m_ulJ1962Pins == 0)
        return op.Fail(ERR_PIN_INVALID, 0x02130001, NoPinsToUse);

    while (const std::optional<UNUM32> msgId = FirstPeriodicMsg())
    {
        const J2534_LONG status = StopPeriodicMsgEx(*msgId);
        if (status == ERR_INVALID_MSG_ID)
            return op.Pass(ERR_FAILED, 0x02130002, "Invalid Message ID.");
        if (status != STATUS_NOERROR)
            return op.Pass(status, 0x02130003, "Error stopping Periodic Message.");
    }
    return STATUS_NOERROR;
}

std::size_t CJ2534Channel::CountPeriodicMsgs() const
{
    const CLock lock(m_mutexPeriodicMsgs);
    return m_lstPeriodicMsgs.size();
}

std::optional<UNUM32> CJ2534Channel::FirstPeriodicMsg() const
{
    const CLock lock(m_mutexPeriodicMsgs);
    if (m_lstPeriodicMsgs.empty())
        return std::nullopt;
    return m_lstPeriodicMsgs.front();
}

bool CJ2534Channel::HasPeriodicMsg(UNUM32 msgId) const
{
    const CLock lock(m_mutexPeriodicMsgs);
    return std::find(m_lstPeriodicMsgs.begin(), m_lstPeriodicMsgs.end(), msgId) != m_lstPeriodicMsgs.end();
}

void CJ2534Channel::ErasePeriodicMsg(UNUM32 msgId)
{
    const CLock lock(m_mutexPeriodicMsgs);
    const auto found = std::find(m_lstPeriodicMsgs.begin(), m_lstPeriodicMsgs.end(), msgId);
    if (found != m_lstPeriodicMsgs.end())
        m_lstPeriodicMsgs.erase(found);
}

void CJ2534Channel::ClearPeriodicMsgs()
{
    const CLock lock(m_mutexPeriodicMsgs);
    m_lstPeriodicMsgs.clear();
}

J2534_LONG CJ2534Channel::StartPeriodicMsgOnCompanion(ChannelPtr (*create)(),
                                                      std::initializer_list<CompanionConfig> configs,
                                                      PASSTHRU_MSG* pMsg, J2534_ULONG* pMsgId, UNUM32 interval)
{
    CJ2534Operation op("CJ2534Device::PassThruStartPeriodicMsg()");
    if (m_ulJ1962Pins == 0)
        return op.Fail(ERR_PIN_INVALID, 0x02280001, "J1962 Pins has not been set.");

    std::shared_ptr<CJ2534Channel> pChannel = GetPeriodicChannel(false);
    if (!pChannel)
    {
        // Held here as well, since a disconnection on another thread may let the companion go.
        pChannel = create();
        if (!pChannel)
            return op.Fail(ERR_FAILED, 0x0C060006, "Error creating Channel");
        // In place before it connects, so that the loss of the device reaches it.
        SetCompanion(pChannel);
        if (const J2534_LONG status = ConnectCompanion(op, *pChannel, configs))
        {
            SetCompanion(nullptr);
            return status;
        }
        const CLock lock(m_mutexConnected);
        if (m_pCompanion == pChannel)
            m_pPeriodicChannel = pChannel.get();
    }
    return pChannel->StartPeriodicMsgEx(pMsg, pMsgId, interval);
}

J2534_LONG CJ2534Channel::ConnectCompanion(CJ2534Operation& op, CJ2534Channel& companion,
                                           std::initializer_list<CompanionConfig> configs)
{
    companion.m_bPeriodicOnly = true;
    companion.SetJ2534ReceiveBuffer(GetJ2534ReceiveBuffer());
    companion.SetJ2534ReadCon(GetJ2534ReadCon());
    if (const J2534_LONG status =
            companion.Initialize(m_hModule, m_ulChannelProtocolID, m_ulConnectFlags, m_ulBaudRate))
        return op.Pass(status, 0x0C060007, "Error initializing Channel.");
    if (const J2534_LONG status = companion.PassThruConnect(m_ulChannelProtocolID, m_ulConnectFlags, m_ulBaudRate))
        return op.Pass(status, 0x0C060008, "Error connecting to Channel.");

    for (const CompanionConfig& config : configs)
    {
        std::vector<SCONFIG> entries;
        for (const UNUM32 parameterId : config.parameterIds)
        {
            UNUM32 value = m_ulJ1962Pins;
            if (parameterId == J1962_PINS ? value != companion.m_ulJ1962Pins
                                          : GetJ2534ParameterValue(parameterId, &value) == STATUS_NOERROR)
                entries.push_back({parameterId, value});
        }
        if (entries.empty())
            continue;

        SCONFIG_LIST list{static_cast<J2534_ULONG>(entries.size()), entries.data()};
        if (const J2534_LONG status = companion.PassThruIoctl(SET_CONFIG, &list, nullptr))
            return op.Pass(status, 0x0C060009, config.message);
    }
    return STATUS_NOERROR;
}

void CJ2534Channel::SetCompanion(std::shared_ptr<CJ2534Channel> pCompanion)
{
    // The old companion leaves with the argument, after the lock is released: its end waits for the callback thread. A
    // call that still holds it ends it later, on that call's thread.
    const CLock lock(m_mutexConnected);
    if (m_pPeriodicChannel != this)
        m_pPeriodicChannel = nullptr;
    m_pCompanion.swap(pCompanion);
}

std::shared_ptr<CJ2534Channel> CJ2534Channel::GetCompanion() const
{
    const CLock lock(m_mutexConnected);
    return m_pCompanion;
}

std::shared_ptr<CJ2534Channel> CJ2534Channel::GetPeriodicChannel(bool ownWhenNone)
{
    const CLock lock(m_mutexConnected);
    if (m_pPeriodicChannel == nullptr && ownWhenNone)
        m_pPeriodicChannel = this;
    // This channel lives as long as the call on it, so its pointer owns nothing.
    if (m_pPeriodicChannel == this)
        return std::shared_ptr<CJ2534Channel>(std::shared_ptr<CJ2534Channel>(), this);
    return m_pPeriodicChannel != nullptr ? m_pCompanion : nullptr;
}
