// The server's side of each pass-thru call: the first checks, the device's look-up and the last error.
#include "j2534/Server.h"

#include "j2534/Device.h"
#include "j2534/VCICallback.h"

namespace
{

/// Runs `body` as the operation `function` and lets no exception out.
template <class Body>
J2534_LONG RunCall(const char* function, UNUM32 exceptionLocation, Body body)
{
    return CJ2534Operation::CatchExceptions("Unhandled exception.", true, [&]() -> J2534_LONG {
        CJ2534Operation op(function, exceptionLocation);
        return body(op);
    });
}

/// The frame of every call that the disconnected state refuses. Their first step is that test.
template <class Body>
J2534_LONG Serve(const char* function, UNUM32 exceptionLocation, Body body)
{
    return CJ2534::UpdateLastError(RunCall(function, exceptionLocation, [&](CJ2534Operation& op) -> J2534_LONG {
        if (CJ2534::IsDisconnectedState())
            return op.Fail(ERR_DEVICE_NOT_CONNECTED, (exceptionLocation & 0xFFFF0000) + 1,
                           "Return the device is not connected, reopen device.");
        return body(op);
    }));
}

bool TakesDeviceId(UNUM32 ioctlId)
{
    return ioctlId == READ_VBATT || ioctlId == READ_PROG_VOLTAGE || ioctlId == READ_DEVICE_NUMBER ||
           ioctlId == READ_CABLE_ID;
}

} // namespace

/// How a call finds its device, and how it reports its failures.
struct CJ2534Server::DeviceCall
{
    static constexpr LookUp ByDeviceId = &CJ2534Server::GetDeviceFromDeviceID;
    static constexpr LookUp ByChannelId = &CJ2534Server::GetDeviceFromChannelID;

    LookUp lookUp;
    UNUM32 lookUpLocation; ///< the device's own failure has the step after it
    const char* lookUpMessage;
    const char* deviceMessage;
};

template <class Action>
J2534_LONG CJ2534Server::CallDevice(CJ2534Operation& op, const DeviceCall& call, UNUM32 id, Action action)
{
    SharedDevice pDevice;
    if (const J2534_LONG status = (this->*call.lookUp)(id, &pDevice))
        return op.Fail(status, call.lookUpLocation, call.lookUpMessage);
    if (const J2534_LONG status = action(*pDevice))
        return op.Pass(status, call.lookUpLocation + 1, call.deviceMessage);
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Server::PassThruOpen(const UNUM32* pModuleHandle, UNUM32 deviceNumber, J2534_ULONG* pDeviceId)
{
    return SetLastError(RunCall("CJ2534Server::PassThruOpen()", 0x14060006, [&](CJ2534Operation& op) -> J2534_LONG {
        if (pDeviceId == nullptr)
            return op.Fail(ERR_NULL_PARAMETER, 0x14060001, "NULL Device ID pointer.");
        if (!m_bConstructed)
            return CJ2534Device::FailOpen(op, PDU_ERR_PDUAPI_NOT_CONSTRUCTED);

        // An earlier loss must not silence the callbacks of the new device.
        g_bDisconnectedFromDevice = false;
        const auto pDevice = std::make_shared<CJ2534Device>();
        pDevice->Initialize();
        if (const J2534_LONG status = pDevice->PassThruOpen(pModuleHandle, deviceNumber, DisconnectCallbackFunction))
            return op.Pass(status, 0x14060004, "Error opening device.");

        AddDevice(pDevice);
        *pDeviceId = pDevice->GetID();
        return STATUS_NOERROR;
    }));
}

J2534_LONG CJ2534Server::PassThruClose(UNUM32 deviceId)
{
    return SetLastError(RunCall("CJ2534Server::PassThruClose()", 0x14070006, [&](CJ2534Operation& op) -> J2534_LONG {
        g_bDisconnectedFromDevice = false;
        SharedDevice pDevice;
        if (const J2534_LONG status = GetDeviceFromDeviceID(deviceId, &pDevice))
            return op.Fail(status, 0x14070001, "Error finding device.");

        const J2534_LONG status = pDevice->PassThruClose();
        if (!pDevice->IsOpen())
        {
            const CRecursiveLock lock(m_mutexMaps);
            m_DeviceIDDeviceMap.erase(deviceId);
        }
        if (status != STATUS_NOERROR)
            return op.Pass(status, 0x14070003, "Error closing device");
        return STATUS_NOERROR;
    }));
}

J2534_LONG CJ2534Server::PassThruConnect(UNUM32 deviceId, UNUM32 protocolId, UNUM32 flags, UNUM32 baudRate,
                                         J2534_ULONG* pChannelId)
{
    constexpr DeviceCall Call{DeviceCall::ByDeviceId, 0x14080002,
                              "GetDeviceFromDeviceID() lRet = ", "Error in Device Connection."};
    return Serve("CJ2534Server::PassThruConnect()", 0x14080005, [&](CJ2534Operation& op) -> J2534_LONG {
        const auto connect = [&](CJ2534Device& device) {
            return device.PassThruConnect(protocolId, flags, baudRate, pChannelId);
        };
        if (const J2534_LONG status = CallDevice(op, Call, deviceId, connect))
            return status;

        const CRecursiveLock lock(m_mutexMaps);
        m_ChannelIDDeviceIDMap[*pChannelId] = deviceId;
        return STATUS_NOERROR;
    });
}

J2534_LONG CJ2534Server::PassThruDisconnect(UNUM32 channelId)
{
    constexpr DeviceCall Call{DeviceCall::ByChannelId, 0x14090002, "Attempting to get device.",
                              "Error disconnecting channel."};
    return Serve("CJ2534Server::PassThruDisconnect()", 0x14090005, [&](CJ2534Operation& op) -> J2534_LONG {
        const auto disconnect = [&](CJ2534Device& device) { return device.PassThruDisconnect(channelId); };
        if (const J2534_LONG status = CallDevice(op, Call, channelId, disconnect))
            return status;

        const CRecursiveLock lock(m_mutexMaps);
        if (m_ChannelIDDeviceIDMap.erase(channelId) == 0)
            return op.Fail(ERR_INVALID_CHANNEL_ID, 0x14090004, "Invalid ChannelID.");
        return STATUS_NOERROR;
    });
}

J2534_LONG CJ2534Server::PassThruReadMsgs(UNUM32 channelId, PASSTHRU_MSG* pMsg, J2534_ULONG* pNumMsgs, UNUM32 timeout)
{
    constexpr const char* Function = "CJ2534Server::PassThruReadMsgs()";
    constexpr DeviceCall Call{DeviceCall::ByChannelId, 0x140A0002, "Getting Device From ChannelID.",
                              "Error reading Msgs from device."};

    // These two come even before the test of the disconnected state.
    if (pMsg == nullptr)
        return SetLastError(CJ2534Operation(Function).Fail(ERR_NULL_PARAMETER, 0x140A0010, "NULL Message pointer."));
    if (pNumMsgs == nullptr)
        return SetLastError(
            CJ2534Operation(Function).Fail(ERR_NULL_PARAMETER, 0x140A0000, "NULL Number of Messages pointer."));

    const J2534_ULONG requested = std::exchange(*pNumMsgs, 0);
    return Serve(Function, 0x140A0005, [&](CJ2534Operation& op) {
        return CallDevice(op, Call, channelId, [&](CJ2534Device& device) {
            *pNumMsgs = requested;
            return device.PassThruReadMsgs(channelId, pMsg, pNumMsgs, timeout);
        });
    });
}

J2534_LONG CJ2534Server::PassThruWriteMsgs(UNUM32 channelId, PASSTHRU_MSG* pMsg, J2534_ULONG* pNumMsgs, UNUM32 timeout)
{
    constexpr DeviceCall Call{DeviceCall::ByChannelId, 0x14120002, "Could not identify the Channel.",
                              "Error writing message."};
    return Serve("CJ2534Server::PassThruWriteMsgs()", 0x14120005, [&](CJ2534Operation& op) {
        return CallDevice(op, Call, channelId, [&](CJ2534Device& device) {
            return device.PassThruWriteMsgs(channelId, pMsg, pNumMsgs, timeout);
        });
    });
}

J2534_LONG CJ2534Server::PassThruStartPeriodicMsg(UNUM32 channelId, PASSTHRU_MSG* pMsg, J2534_ULONG* pMsgId,
                                                  UNUM32 interval)
{
    constexpr DeviceCall Call{DeviceCall::ByChannelId, 0x140B0002,
                              "GetDeviceFromChannelID lRet = ", "Error starting periodic message"};
    return Serve("CJ2534Server::PassThruStartPeriodicMsg()", 0x140B0005, [&](CJ2534Operation& op) {
        return CallDevice(op, Call, channelId, [&](CJ2534Device& device) {
            return device.PassThruStartPeriodicMsg(channelId, pMsg, pMsgId, interval);
        });
    });
}

J2534_LONG CJ2534Server::PassThruStopPeriodicMsg(UNUM32 channelId, UNUM32 msgId)
{
    constexpr DeviceCall Call{DeviceCall::ByChannelId, 0x140C0002, "Getting Device from ChannelID.",
                              "Error stopping Periodic message."};
    return Serve("CJ2534Server::PassThruStopPeriodicMsg()", 0x140C0005, [&](CJ2534Operation& op) {
        return CallDevice(op, Call, channelId,
                          [&](CJ2534Device& device) { return device.PassThruStopPeriodicMsg(channelId, msgId); });
    });
}

J2534_LONG CJ2534Server::PassThruStartMsgFilter(UNUM32 channelId, UNUM32 filterType, PASSTHRU_MSG* pMask,
                                                PASSTHRU_MSG* pPattern, PASSTHRU_MSG* pFlowControl,
                                                J2534_ULONG* pFilterId)
{
    constexpr DeviceCall Call{DeviceCall::ByChannelId, 0x140D0003,
                              "GetDeviceFromChannelID() = ", "Error starting message filter."};
    return Serve("CJ2534Server::PassThruStartMsgFilter()", 0x140D0006, [&](CJ2534Operation& op) {
        if (pFilterId == nullptr)
            return op.Fail(ERR_NULL_PARAMETER, 0x140D0002, "NULL Filter ID pointer.");
        return CallDevice(op, Call, channelId, [&](CJ2534Device& device) {
            return device.PassThruStartMsgFilter(channelId, filterType, pMask, pPattern, pFlowControl, pFilterId);
        });
    });
}

J2534_LONG CJ2534Server::PassThruStopMsgFilter(UNUM32 channelId, UNUM32 filterId)
{
    constexpr DeviceCall Call{DeviceCall::ByChannelId, 0x140E0002, "Device was not found.",
                              "Error stopping message filter."};
    return Serve("CJ2534Server::PassThruStopMsgFilter()", 0x140E0005, [&](CJ2534Operation& op) {
        return CallDevice(op, Call, channelId,
                          [&](CJ2534Device& device) { return device.PassThruStopMsgFilter(channelId, filterId); });
    });
}

J2534_LONG CJ2534Server::PassThruSetProgrammingVoltage(UNUM32 deviceId, UNUM32 pin, UNUM32 voltage)
{
    constexpr DeviceCall Call{DeviceCall::ByDeviceId, 0x140F0002, "Attempting to get device.",
                              "Error setting Programming Voltage."};
    return Serve("CJ2534Server::PassThruSetProgrammingVoltage()", 0x140F0005, [&](CJ2534Operation& op) {
        return CallDevice(op, Call, deviceId,
                          [&](CJ2534Device& device) { return device.PassThruSetProgrammingVoltage(pin, voltage); });
    });
}

J2534_LONG CJ2534Server::PassThruReadVersion(UNUM32 deviceId, char* pFirmwareVersion, char* pDllVersion,
                                             char* pApiVersion)
{
    constexpr DeviceCall Call{DeviceCall::ByDeviceId, 0x14100005, "Device was not found ",
                              "Error reading Version information."};
    return Serve("CJ2534Server::PassThruReadVersion()", 0x14100008, [&](CJ2534Operation& op) {
        if (const J2534_LONG status =
                CJ2534Device::CheckVersionPointers(op, 0x14100002, pFirmwareVersion, pDllVersion, pApiVersion))
            return status;
        return CallDevice(op, Call, deviceId, [&](CJ2534Device& device) {
            return device.PassThruReadVersion(pFirmwareVersion, pDllVersion, pApiVersion);
        });
    });
}

J2534_LONG CJ2534Server::PassThruIoctl(UNUM32 id, UNUM32 ioctlId, void* pInput, void* pOutput)
{
    const DeviceCall call{TakesDeviceId(ioctlId) ? DeviceCall::ByDeviceId : DeviceCall::ByChannelId, 0x14110002,
                          "Device was not found", "NULL Channel."};
    return Serve("CJ2534Server::PassThruIoctl()", 0x14110005, [&](CJ2534Operation& op) {
        return CallDevice(op, call, id,
                          [&](CJ2534Device& device) { return device.PassThruIoctl(id, ioctlId, pInput, pOutput); });
    });
}
