#pragma once

#include "common/core/Locks.h"
#include "common/core/ProcessObject.h"
#include "j2534/J2534.h"
#include "j2534/Operation.h"
#include "qorn/PDUApi.h"

#include <atomic>
#include <map>
#include <memory>
#include <optional>

class CJ2534Channel;

/// An open D-PDU module, whose handle is the DeviceID. It owns its channels and passes their calls on.
class CJ2534Device : public CJ2534
{
public:
    CJ2534Device();

    bool Initialize();

    /// `moduleCallback` receives the module's own events.
    J2534_LONG PassThruOpen(const UNUM32* pModuleHandle, UNUM32 deviceNumber, CALLBACKFNC moduleCallback);
    /// Reports that the module could not be connected, for this D-PDU reason.
    static J2534_LONG FailOpen(CJ2534Operation& op, T_PDU_ERROR result);
    /// If only the module's disconnection fails, the device is closed all the same.
    J2534_LONG PassThruClose();
    bool IsOpen() const { return m_bOpen; }
    UNUM32 GetModuleHandle() const { return m_hMod; }

    J2534_LONG PassThruConnect(UNUM32 protocolId, UNUM32 flags, UNUM32 baudRate, J2534_ULONG* pChannelId);
    J2534_LONG PassThruDisconnect(UNUM32 channelId);
    J2534_LONG PassThruReadMsgs(UNUM32 channelId, PASSTHRU_MSG* pMsg, J2534_ULONG* pNumMsgs, UNUM32 timeout);
    J2534_LONG PassThruWriteMsgs(UNUM32 channelId, PASSTHRU_MSG* pMsg, J2534_ULONG* pNumMsgs, UNUM32 timeout);
    J2534_LONG PassThruStartPeriodicMsg(UNUM32 channelId, PASSTHRU_MSG* pMsg, J2534_ULONG* pMsgId, UNUM32 interval);
    J2534_LONG PassThruStopPeriodicMsg(UNUM32 channelId, UNUM32 msgId);
    J2534_LONG PassThruStartMsgFilter(UNUM32 channelId, UNUM32 filterType, PASSTHRU_MSG* pMask, PASSTHRU_MSG* pPattern,
                                      PASSTHRU_MSG* pFlowControl, J2534_ULONG* pFilterId);
    J2534_LONG PassThruStopMsgFilter(UNUM32 channelId, UNUM32 filterId);
    /// `id` is not used for the device's own ioctls.
    J2534_LONG PassThruIoctl(UNUM32 id, UNUM32 ioctlId, void* pInput, void* pOutput);

    J2534_LONG PassThruSetProgrammingVoltage(UNUM32 pin, UNUM32 voltage);
    J2534_LONG PassThruReadVersion(char* pFirmwareVersion, char* pDllVersion, char* pApiVersion);
    /// Reports at `location` and the two steps after it.
    static J2534_LONG CheckVersionPointers(CJ2534Operation& op, UNUM32 location, const char* pFirmwareVersion,
                                           const char* pDllVersion, const char* pApiVersion);

    /// For tests: how many readers of the channel are waiting for messages; 0 for a ChannelID that there is not.
    UNUM32 CountWaitingReaders(UNUM32 channelId);

    /// Also tells every channel. Runs on the D-PDU library's callback thread.
    void SetDeviceConnected(bool connected);
    bool IsDeviceConnected() const { return m_bDeviceConnected; }

private:
    /// A call keeps its channel alive, whatever another thread does meanwhile.
    using SharedChannel = std::shared_ptr<CJ2534Channel>;

    struct ChannelCall;

    static constexpr UNUM32 NoPin = 0xFFFFFFFF;

    /// These report at `location` + 1 and the steps after it.
    J2534_LONG CheckConnected(CJ2534Operation& op, UNUM32 location) const;
    J2534_LONG CheckUsable(CJ2534Operation& op, UNUM32 location) const;

    J2534_LONG GetChannelFromChannelID(UNUM32 channelId, SharedChannel* ppChannel);
    template <class Action>
    J2534_LONG CallChannel(CJ2534Operation& op, const ChannelCall& call, UNUM32 channelId, Action action);
    J2534_LONG ConnectChannel(const SharedChannel& pChannel, UNUM32 flags, UNUM32 baudRate);
    bool IsProtocolInUse(UNUM32 protocolId);
    SharedChannel GetFirstChannel();
    SharedChannel RemoveChannel(UNUM32 channelId);

    /// Empty for an ioctl of a channel.
    std::optional<J2534_LONG> ServeOwnIoctl(UNUM32 ioctlId, void* pInput, void* pOutput);
    J2534_LONG PassThruIoctl_READ_VBATT(void* pOutput);
    J2534_LONG PassThruIoctl_READ_PROG_VOLTAGE(void* pOutput);
    J2534_LONG PassThruIoctl_READ_CABLE_ID(void* pOutput);
    J2534_LONG PassThruIoctl_READ_DEVICE_NUMBER(void* pOutput) const;
    J2534_LONG PassThruIoctl_GET_DEVICE_CONFIG(void* pInput);
    J2534_LONG PassThruIoctl_SET_DEVICE_CONFIG(void* pInput);
    J2534_LONG ReadValue(CJ2534Operation& op, UNUM32 location, UNUM32 ioctlId, const char* message, void* pOutput);
    J2534_LONG CheckProgrammingVoltage(CJ2534Operation& op, UNUM32 pin, UNUM32 voltage) const;
    J2534_LONG MapModuleError(T_PDU_ERROR result, std::initializer_list<PduErrorMapping> mappings);

    CProcessPin m_Pin; ///< the D-PDU library calls back until the device is closed
    UNUM32 m_hMod = 0;
    UNUM32 m_ulDeviceNumber = 0;
    bool m_bOpen = false;
    std::atomic<bool> m_bDeviceConnected{false};
    std::atomic<UNUM32> m_ulProgVoltagePin{NoPin}; ///< the pin that carries a programming voltage

    /// The callback thread takes this lock, so it is held across no D-PDU call and no channel's deletion.
    boost::mutex m_mutexDevice;
    std::map<UNUM32, SharedChannel> m_ChannelIDChannelMap;
};
