// The exported pass-thru functions. The server turns exceptions into ERR_FAILED before they get here.
#include "qorn/PassThru.h"

#include "common/core/ExportGuard.h"
#include "j2534/PduLibrary.h"
#include "j2534/Server.h"

#include <cstdio>

namespace
{

__attribute__((constructor)) void my_initJ2534()
{
    std::printf("from J2534_API. construct of j2534 init\n");
}

/// Tears nothing down: a host that does not close its device leaves the D-PDU library loaded.
__attribute__((destructor)) void my_finiJ2534() {}

CJ2534Server& Server()
{
    return *CJ2534Server::GetJ2534Server();
}

void UnloadUnlessInUse()
{
    if (!Server().HasOpenDevice())
        UnloadPduApi();
}

/// Turns an exception into `failure`, which then is the last error.
template <class Body>
J2534_LONG Guard(const char* name, J2534_LONG failure, Body body)
{
    const J2534_LONG status = GuardExport(name, failure, body);
    return status == failure ? CJ2534::SetLastError(status) : status;
}

J2534_LONG OpenLocalDevice(J2534_ULONG* pDeviceId)
{
    if (!LoadPduApi(nullptr))
        return CJ2534::J2534LogError("PassThruOpen()", "Error loading the D-PDU API library.", ERR_FAILED, 0x14060002,
                                     0, true);

    UNUM32 deviceNumber = 0;
    const UNUM32 hMod = Server().IsConstructed() ? ConnectToLocalDevice(deviceNumber) : 0;
    std::printf("trying to connect... %ld \n", static_cast<long>(hMod));

    const J2534_LONG status = Server().PassThruOpen(&hMod, deviceNumber, pDeviceId);
    if (status != STATUS_NOERROR)
        UnloadUnlessInUse();
    return status;
}

} // namespace

J2534_LONG PassThruOpen(void*, J2534_ULONG* pDeviceID)
{
    return Guard("PassThruOpen", ERR_FAILED, [&] { return OpenLocalDevice(pDeviceID); });
}

J2534_LONG PassThruClose(J2534_ULONG DeviceID)
{
    return Guard("PassThruClose", ERR_DEVICE_NOT_CONNECTED, [&] {
        const J2534_LONG status = Server().PassThruClose(DeviceID);
        if (status != ERR_INVALID_DEVICE_ID)
            UnloadUnlessInUse();
        return status;
    });
}

J2534_LONG PassThruConnect(J2534_ULONG DeviceID, J2534_ULONG ProtocolID, J2534_ULONG Flags, J2534_ULONG BaudRate,
                           J2534_ULONG* pChannelID)
{
    return Server().PassThruConnect(DeviceID, ProtocolID, Flags, BaudRate, pChannelID);
}

J2534_LONG PassThruDisconnect(J2534_ULONG ChannelID)
{
    return Server().PassThruDisconnect(ChannelID);
}

J2534_LONG PassThruReadMsgs(J2534_ULONG ChannelID, PASSTHRU_MSG* pMsg, J2534_ULONG* pNumMsgs, J2534_ULONG Timeout)
{
    return Server().PassThruReadMsgs(ChannelID, pMsg, pNumMsgs, Timeout);
}

J2534_LONG PassThruWriteMsgs(J2534_ULONG ChannelID, PASSTHRU_MSG* pMsg, J2534_ULONG* pNumMsgs, J2534_ULONG Timeout)
{
    return Server().PassThruWriteMsgs(ChannelID, pMsg, pNumMsgs, Timeout);
}

J2534_LONG PassThruStartPeriodicMsg(J2534_ULONG ChannelID, PASSTHRU_MSG* pMsg, J2534_ULONG* pMsgID,
                                    J2534_ULONG TimeInterval)
{
    return Server().PassThruStartPeriodicMsg(ChannelID, pMsg, pMsgID, TimeInterval);
}

J2534_LONG PassThruStopPeriodicMsg(J2534_ULONG ChannelID, J2534_ULONG MsgID)
{
    return Server().PassThruStopPeriodicMsg(ChannelID, MsgID);
}

J2534_LONG PassThruStartMsgFilter(J2534_ULONG ChannelID, J2534_ULONG FilterType, PASSTHRU_MSG* pMaskMsg,
                                  PASSTHRU_MSG* pPatternMsg, PASSTHRU_MSG* pFlowControlMsg, J2534_ULONG* pFilterID)
{
    return Server().PassThruStartMsgFilter(ChannelID, FilterType, pMaskMsg, pPatternMsg, pFlowControlMsg, pFilterID);
}

J2534_LONG PassThruStopMsgFilter(J2534_ULONG ChannelID, J2534_ULONG FilterID)
{
    return Server().PassThruStopMsgFilter(ChannelID, FilterID);
}

J2534_LONG PassThruSetProgrammingVoltage(J2534_ULONG DeviceID, J2534_ULONG PinNumber, J2534_ULONG Voltage)
{
    return Server().PassThruSetProgrammingVoltage(DeviceID, PinNumber, Voltage);
}

J2534_LONG PassThruReadVersion(J2534_ULONG DeviceID, char* pFirmwareVersion, char* pDllVersion, char* pApiVersion)
{
    return Guard("PassThruReadVersion", ERR_DEVICE_NOT_CONNECTED,
                 [&] { return Server().PassThruReadVersion(DeviceID, pFirmwareVersion, pDllVersion, pApiVersion); });
}

J2534_LONG PassThruGetLastError(char* pErrorDescription)
{
    return CJ2534::PassThruGetLastError(pErrorDescription);
}

J2534_LONG PassThruIoctl(J2534_ULONG ChannelID, J2534_ULONG IoctlID, void* pInput, void* pOutput)
{
    return Server().PassThruIoctl(ChannelID, IoctlID, pInput, pOutput);
}
