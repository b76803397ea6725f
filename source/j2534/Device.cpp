// Opening and closing a device, and its channels.
#include "j2534/Device.h"

#include "j2534/ChannelFactory.h"
#include "j2534/Protocols.h"

#include <algorithm>

namespace
{

constexpr const char* NotOpen = "PassThruOpen() was not called.";
constexpr const char* NoChannel = "Error locating channel.";
constexpr const char* IoctlFailed = "Error executing IOCTL in channel.";

struct ConnectFailure
{
    T_PDU_ERROR pduError;
    J2534_LONG status;
    UNUM32 location;
    const char* message;
};

constexpr ConnectFailure ConnectFailures[] = {
    {PDU_ERR_PDUAPI_NOT_CONSTRUCTED, ERR_FAILED, 0x0C040003,
     "Error connecting to the Module - PDU API Not Constructed."},
    {PDU_ERR_INVALID_HANDLE, ERR_DEVICE_NOT_CONNECTED, 0x0C040004, "Error connecting to the Module - Invalid Handle."},
    {PDU_ERR_API_SW_OUT_OF_DATE, ERR_FAILED, 0x0C040005, "Error connecting to the Module - PC Software out of Date."},
    {PDU_ERR_MODULE_FW_OUT_OF_DATE, ERR_FAILED, 0x0C040006, "Error connecting to the Module - Firmware out of Date."},
    {PDU_ERR_MODULE_NOT_CONNECTED, ERR_DEVICE_NOT_CONNECTED, 0x0C040007,
     "Error connecting to the Module - Module Not Connected."},
    {PDU_ERR_DEVICE_NOT_CONNECTED, ERR_DEVICE_NOT_CONNECTED, 0x0C040008,
     "Error connecting to the Module - Device Not Connected."},
    {PDU_ERR_SHARING_VIOLATION, ERR_DEVICE_IN_USE, 0x0C04000A, "Error connecting to the Module - Sharing Violation."},
    {PDU_ERR_DEVICE_IN_USE, ERR_DEVICE_IN_USE, 0x0C04000B, "Error connecting to the Module - Device in use."},
};

} // namespace

/// How a call on a channel reports its failures.
struct CJ2534Device::ChannelCall
{
    UNUM32 lookUpLocation;   ///< the channel's own failure has the step after it
    J2534_LONG lookUpStatus; ///< for an unknown channel; the calls do not agree on it
    const char* lookUpMessage;
    const char* channelMessage;
};

CJ2534Device::CJ2534Device()
{
    m_ulID = DrawID();
}

bool CJ2534Device::Initialize()
{
    m_bOpen = false;
    return true;
}

J2534_LONG CJ2534Device::FailOpen(CJ2534Operation& op, T_PDU_ERROR result)
{
    for (const ConnectFailure& failure : ConnectFailures)
    {
        if (failure.pduError == result)
            return op.Fail(failure.status, failure.location, failure.message, result);
    }
    return op.Fail(ERR_FAILED, 0x0C04000C, "Error connecting to the Module.", result);
}

J2534_LONG CJ2534Device::PassThruOpen(const UNUM32* pModuleHandle, UNUM32 deviceNumber, CALLBACKFNC moduleCallback)
{
    CJ2534Operation op("CJ2534Device::PassThruOpen()", 0x0C04000E);
    if (m_bOpen)
    {
        op.As("Already Open!");
        return STATUS_NOERROR;
    }
    if (pModuleHandle == nullptr)
        return op.Fail(ERR_FAILED, 0x0C040002, "Module handle was not valid.");
    if (const T_PDU_ERROR result = CPDUAPILoader::m_fnPDUModuleConnect(*pModuleHandle))
        return FailOpen(op, result);

    m_ulID = m_hMod = *pModuleHandle;
    m_ulDeviceNumber = deviceNumber;
    m_bDeviceConnected = true;
    m_bOpen = true;
    CPDUAPILoader::m_fnPDURegisterEventCallback(m_hMod, PDU_HANDLE_UNDEF, moduleCallback);
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Device::PassThruClose()
{
    CJ2534Operation op("CJ2534Device::PassThruClose()", 0x0C050007);
    if (!m_bOpen)
        return op.Fail(ERR_INVALID_DEVICE_ID, 0x0C050001, NotOpen);

    while (const SharedChannel pChannel = GetFirstChannel())
    {
        J2534_LONG status = PassThruDisconnect(pChannel->GetID());
        // The failure may have been the channel's first sign of the loss. Now that it knows, it lets go.
        if (status != STATUS_NOERROR && pChannel->IsDeviceLost())
            status = PassThruDisconnect(pChannel->GetID());

        if (status == ERR_INVALID_CHANNEL_ID)
            return op.Fail(ERR_FAILED, 0x0C050003,
                           CJ2534Text("Error disconnection ChannelID: 0x%08X", pChannel->GetID()));
        if (status != STATUS_NOERROR)
            return op.Pass(status, 0x0C050004, "Error disconnecting a Channel.");
    }

    const T_PDU_ERROR result = CPDUAPILoader::m_fnPDUModuleDisconnect(m_hMod);
    m_bDeviceConnected = false;
    m_bOpen = false;
    if (result == PDU_STATUS_NOERROR)
        return STATUS_NOERROR;

    const J2534_LONG status = MapPduError(result, {{PDU_ERR_DEVICE_NOT_CONNECTED, ERR_DEVICE_NOT_CONNECTED},
                                                   {PDU_ERR_COMM_PC_TO_VCI_FAILED, ERR_DEVICE_NOT_CONNECTED},
                                                   {PDU_ERR_SHARING_VIOLATION, ERR_DEVICE_IN_USE}});
    return op.Fail(status, 0x0C050005, "Error disconnecting from the Module.", result);
}

J2534_LONG CJ2534Device::PassThruConnect(UNUM32 protocolId, UNUM32 flags, UNUM32 baudRate, J2534_ULONG* pChannelId)
{
    CJ2534Operation op("CJ2534Device::PassThruConnect()", 0x0C06000A);
    if (const J2534_LONG status = CheckConnected(op, 0x0C060000))
        return status;
    if (pChannelId == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x0C060003, "NULL Channel ID pointer.");
    UNUM32 protocolType = 0;
    if (const J2534_LONG status = GetProtocolType(protocolId, &protocolType))
        return op.Fail(status, 0x0C060004, "Error getting ProtocolType.");

    if (IsPinSwitched(protocolId))
        op.Debug("Pin-switchable Protocols.");
    else if (IsProtocolInUse(protocolId))
        return op.Fail(ERR_CHANNEL_IN_USE, 0x0C060004, "Channel in Use.");

    const SharedChannel pChannel = CreateChannel(protocolType);
    if (!pChannel)
        return op.Fail(ERR_NOT_SUPPORTED, 0x0C060005, "Error creating Channel");
    if (const J2534_LONG status = pChannel->Initialize(m_hMod, protocolId, flags, baudRate))
        return op.Pass(status, 0x0C060007, "Error initializing Channel.");
    if (const J2534_LONG status = ConnectChannel(pChannel, flags, baudRate))
        return op.Pass(status, 0x0C060008, "Error connecting to Channel.");

    *pChannelId = pChannel->GetID();
    return STATUS_NOERROR;
}

/// The channel is in the map while it connects, so that the loss of the device reaches it.
J2534_LONG CJ2534Device::ConnectChannel(const SharedChannel& pChannel, UNUM32 flags, UNUM32 baudRate)
{
    {
        const CLock lock(m_mutexDevice);
        m_ChannelIDChannelMap[pChannel->GetID()] = pChannel;
    }
    const J2534_LONG status = CJ2534Operation::CatchExceptions("Unhandled exception.", true, [&] {
        return pChannel->PassThruConnect(pChannel->GetProtocolID(), flags, baudRate);
    });
    if (status != STATUS_NOERROR)
        RemoveChannel(pChannel->GetID());
    return status;
}

J2534_LONG CJ2534Device::PassThruDisconnect(UNUM32 channelId)
{
    CJ2534Operation op("CJ2534Device::PassThruDisconnect()", 0x0C070008);
    if (!m_bOpen)
        return op.Fail(ERR_INVALID_DEVICE_ID, 0x0C070001, NotOpen);

    SharedChannel pChannel;
    if (const J2534_LONG status = GetChannelFromChannelID(channelId, &pChannel))
        return op.Fail(status, 0x0C070004, "Attempting to get device.");
    if (const J2534_LONG status = pChannel->PassThruDisconnect())
        return op.Pass(status, 0x0C070005, "Error disconnecting channel.");
    if (!RemoveChannel(channelId))
        return op.Fail(ERR_INVALID_CHANNEL_ID, 0x0C070006, "Invalid ChannelID.");
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Device::CheckConnected(CJ2534Operation& op, UNUM32 location) const
{
    if (!m_bOpen)
        return op.Fail(ERR_INVALID_DEVICE_ID, location + 1, NotOpen);
    if (!m_bDeviceConnected)
        return op.Fail(ERR_DEVICE_NOT_CONNECTED, location + 2, "The Device is not connected.");
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Device::CheckUsable(CJ2534Operation& op, UNUM32 location) const
{
    if (const J2534_LONG status = CheckConnected(op, location))
        return status;
    if (IsDisconnectedState())
        return op.Fail(ERR_DEVICE_NOT_CONNECTED, location + 3, "The Device is not connected, open device.");
    return STATUS_NOERROR;
}

template <class Action>
J2534_LONG CJ2534Device::CallChannel(CJ2534Operation& op, const ChannelCall& call, UNUM32 channelId, Action action)
{
    SharedChannel pChannel;
    if (GetChannelFromChannelID(channelId, &pChannel) != STATUS_NOERROR)
        return op.Fail(call.lookUpStatus, call.lookUpLocation, call.lookUpMessage);
    if (const J2534_LONG status = action(*pChannel))
        return op.Pass(status, call.lookUpLocation + 1, call.channelMessage);
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Device::PassThruReadMsgs(UNUM32 channelId, PASSTHRU_MSG* pMsg, J2534_ULONG* pNumMsgs, UNUM32 timeout)
{
    CJ2534Operation op("CJ2534Device::PassThruReadMsgs()", 0x0C0A0007);
    const J2534_ULONG requested = std::exchange(*pNumMsgs, 0);
    if (const J2534_LONG status = CheckUsable(op, 0x0C0A0000))
        return status;
    return CallChannel(op, {0x0C0A0004, ERR_INVALID_DEVICE_ID, NoChannel, "Error reading messages from Channel."},
                       channelId, [&](CJ2534Channel& channel) {
                           *pNumMsgs = requested;
                           return channel.PassThruReadMsgs(pMsg, pNumMsgs, timeout);
                       });
}

J2534_LONG CJ2534Device::PassThruWriteMsgs(UNUM32 channelId, PASSTHRU_MSG* pMsg, J2534_ULONG* pNumMsgs, UNUM32 timeout)
{
    CJ2534Operation op("CJ2534Device::PassThruWriteMsgs()", 0x0C0B0007);
    if (const J2534_LONG status = CheckUsable(op, 0x0C0B0000))
        return status;
    return CallChannel(
        op, {0x0C0B0004, ERR_INVALID_CHANNEL_ID, "Error locating Channel.", "Error writing messages to channel."},
        channelId, [&](CJ2534Channel& channel) { return channel.PassThruWriteMsgs(pMsg, pNumMsgs, timeout); });
}

J2534_LONG CJ2534Device::PassThruStartPeriodicMsg(UNUM32 channelId, PASSTHRU_MSG* pMsg, J2534_ULONG* pMsgId,
                                                  UNUM32 interval)
{
    CJ2534Operation op("CJ2534Device::PassThruStartPeriodicMsg()", 0x0C0D0007);
    if (const J2534_LONG status = CheckUsable(op, 0x0C0D0000))
        return status;
    return CallChannel(
        op, {0x0C0D0004, ERR_INVALID_DEVICE_ID, NoChannel, "Channel. Return Value = "}, channelId,
        [&](CJ2534Channel& channel) { return channel.PassThruStartPeriodicMsg(pMsg, pMsgId, interval); });
}

J2534_LONG CJ2534Device::PassThruStopPeriodicMsg(UNUM32 channelId, UNUM32 msgId)
{
    CJ2534Operation op("CJ2534Device::PassThruStopPeriodicMsg()", 0x0C0E0007);
    if (const J2534_LONG status = CheckUsable(op, 0x0C0E0000))
        return status;
    return CallChannel(op,
                       {0x0C0E0004, ERR_INVALID_DEVICE_ID, NoChannel, "Error stopping periodic message in channel."},
                       channelId, [&](CJ2534Channel& channel) { return channel.PassThruStopPeriodicMsg(msgId); });
}

J2534_LONG CJ2534Device::PassThruStartMsgFilter(UNUM32 channelId, UNUM32 filterType, PASSTHRU_MSG* pMask,
                                                PASSTHRU_MSG* pPattern, PASSTHRU_MSG* pFlowControl,
                                                J2534_ULONG* pFilterId)
{
    CJ2534Operation op("CJ2534Device::PassThruStartMsgFilter()", 0x0C0F0007);
    if (const J2534_LONG status = CheckUsable(op, 0x0C0F0000))
        return status;
    return CallChannel(op, {0x0C0F0004, ERR_INVALID_CHANNEL_ID, NoChannel, "Error starting filter in channel."},
                       channelId, [&](CJ2534Channel& channel) {
                           return channel.PassThruStartMsgFilter(filterType, pMask, pPattern, pFlowControl, pFilterId);
                       });
}

J2534_LONG CJ2534Device::PassThruStopMsgFilter(UNUM32 channelId, UNUM32 filterId)
{
    CJ2534Operation op("CJ2534Device::PassThruStopMsgFilter()", 0x0C100008);
    if (const J2534_LONG status = CheckUsable(op, 0x0C100000))
        return status;
    if (filterId == 0)
        return op.Fail(ERR_INVALID_FILTER_ID, 0x0C100004, "Invalid Filter ID.");
    return CallChannel(op, {0x0C100005, ERR_INVALID_DEVICE_ID, NoChannel, "Error stopping filter in channel."},
                       channelId, [&](CJ2534Channel& channel) { return channel.PassThruStopMsgFilter(filterId); });
}

J2534_LONG CJ2534Device::PassThruIoctl(UNUM32 id, UNUM32 ioctlId, void* pInput, void* pOutput)
{
    CJ2534Operation op("CJ2534Device::PassThruIoctl()", 0x0C0C0007);
    if (const J2534_LONG status = CheckUsable(op, 0x0C0C0000))
        return status;

    const std::optional<J2534_LONG> status = ServeOwnIoctl(ioctlId, pInput, pOutput);
    if (!status)
        return CallChannel(op, {0x0C0C0004, ERR_INVALID_CHANNEL_ID, NoChannel, IoctlFailed}, id,
                           [&](CJ2534Channel& channel) { return channel.PassThruIoctl(ioctlId, pInput, pOutput); });
    if (*status != STATUS_NOERROR)
        return op.Pass(*status, 0x0C0C0005, IoctlFailed);
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Device::GetChannelFromChannelID(UNUM32 channelId, SharedChannel* ppChannel)
{
    CJ2534Operation op("CJ2534Device::GetChannelFromChannelID()", 0x0C010005);
    if (ppChannel == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x0C010001, "NULL Channel ID pointer pointer.");

    const CLock lock(m_mutexDevice);
    const auto found = m_ChannelIDChannelMap.find(channelId);
    if (found == m_ChannelIDChannelMap.end())
        return op.Pass(ERR_INVALID_CHANNEL_ID, 0x0C010002, "Invalid ChannelID.");
    *ppChannel = found->second;
    return STATUS_NOERROR;
}

UNUM32 CJ2534Device::CountWaitingReaders(UNUM32 channelId)
{
    SharedChannel pChannel;
    if (GetChannelFromChannelID(channelId, &pChannel) != STATUS_NOERROR)
        return 0;
    return pChannel->GetJ2534ReceiveBuffer()->CountWaitingReaders();
}

bool CJ2534Device::IsProtocolInUse(UNUM32 protocolId)
{
    const CLock lock(m_mutexDevice);
    return std::any_of(m_ChannelIDChannelMap.begin(), m_ChannelIDChannelMap.end(),
                       [protocolId](const auto& entry) { return entry.second->GetProtocolID() == protocolId; });
}

CJ2534Device::SharedChannel CJ2534Device::GetFirstChannel()
{
    const CLock lock(m_mutexDevice);
    return m_ChannelIDChannelMap.empty() ? nullptr : m_ChannelIDChannelMap.begin()->second;
}

CJ2534Device::SharedChannel CJ2534Device::RemoveChannel(UNUM32 channelId)
{
    const CLock lock(m_mutexDevice);
    const auto removed = m_ChannelIDChannelMap.extract(channelId);
    return removed ? removed.mapped() : nullptr;
}

void CJ2534Device::SetDeviceConnected(bool connected)
{
    const CLock lock(m_mutexDevice);
    m_bDeviceConnected = connected;
    for (const auto& [channelId, pChannel] : m_ChannelIDChannelMap)
        pChannel->SetDeviceConnected(connected);
}
