#pragma once

#include "common/core/Locks.h"
#include "common/core/ProcessObject.h"
#include "j2534/J2534.h"
#include "j2534/Operation.h"

#include <map>
#include <memory>

class CJ2534Device;

/// The front of the library. It constructs the D-PDU API, finds the device for each call, and stores the result of
/// every call as the last error.
class CJ2534Server : public CJ2534
{
public:
    static CJ2534Server* GetJ2534Server();

    /// Constructs the D-PDU API. The first success in the process also resolves the ids of ComParams and IOCTLs.
    bool Initialize(bool logging, const char* vciName);
    /// Undoes Initialize. An API that the host program constructed is left alone.
    bool DestroyPduApi();
    bool IsConstructed() const { return m_bConstructed; }
    bool HasOpenDevice();

    J2534_LONG PassThruOpen(const UNUM32* pModuleHandle, UNUM32 deviceNumber, J2534_ULONG* pDeviceId);
    J2534_LONG PassThruClose(UNUM32 deviceId);
    J2534_LONG PassThruConnect(UNUM32 deviceId, UNUM32 protocolId, UNUM32 flags, UNUM32 baudRate,
                               J2534_ULONG* pChannelId);
    J2534_LONG PassThruDisconnect(UNUM32 channelId);
    J2534_LONG PassThruReadMsgs(UNUM32 channelId, PASSTHRU_MSG* pMsg, J2534_ULONG* pNumMsgs, UNUM32 timeout);
    J2534_LONG PassThruWriteMsgs(UNUM32 channelId, PASSTHRU_MSG* pMsg, J2534_ULONG* pNumMsgs, UNUM32 timeout);
    J2534_LONG PassThruStartPeriodicMsg(UNUM32 channelId, PASSTHRU_MSG* pMsg, J2534_ULONG* pMsgId, UNUM32 interval);
    J2534_LONG PassThruStopPeriodicMsg(UNUM32 channelId, UNUM32 msgId);
    J2534_LONG PassThruStartMsgFilter(UNUM32 channelId, UNUM32 filterType, PASSTHRU_MSG* pMask, PASSTHRU_MSG* pPattern,
                                      PASSTHRU_MSG* pFlowControl, J2534_ULONG* pFilterId);
    J2534_LONG PassThruStopMsgFilter(UNUM32 channelId, UNUM32 filterId);
    J2534_LONG PassThruSetProgrammingVoltage(UNUM32 deviceId, UNUM32 pin, UNUM32 voltage);
    J2534_LONG PassThruReadVersion(UNUM32 deviceId, char* pFirmwareVersion, char* pDllVersion, char* pApiVersion);
    /// `id` is a DeviceID for the readings of the device, and a ChannelID for everything else.
    J2534_LONG PassThruIoctl(UNUM32 id, UNUM32 ioctlId, void* pInput, void* pOutput);

    /// For tests: how many readers of the channel are waiting for messages; 0 for a ChannelID that there is not.
    UNUM32 CountWaitingReaders(UNUM32 channelId);

    /// The D-PDU callback of a module: it marks the device lost when the module reports that.
    static void DisconnectCallbackFunction(T_PDU_EVT_DATA eventType, UNUM32 hMod, UNUM32 hCLL, void* pCllTag,
                                           void* pAPITag);

private:
    friend class CProcessObject<CJ2534Server>;

    /// The callback thread keeps a device alive while it uses it.
    using SharedDevice = std::shared_ptr<CJ2534Device>;
    using LookUp = J2534_LONG (CJ2534Server::*)(UNUM32, SharedDevice*);

    struct DeviceCall;

    CJ2534Server() = default;

    template <class Action>
    J2534_LONG CallDevice(CJ2534Operation& op, const DeviceCall& call, UNUM32 id, Action action);
    void AddDevice(const SharedDevice& pDevice);

    J2534_LONG GetDeviceFromDeviceID(UNUM32 deviceId, SharedDevice* ppDevice);
    J2534_LONG GetDeviceIDFromChannelID(UNUM32 channelId, UNUM32* pDeviceId);
    J2534_LONG GetDeviceFromChannelID(UNUM32 channelId, SharedDevice* ppDevice);
    J2534_LONG GetDeviceFromHMod(UNUM32 hMod, SharedDevice* ppDevice);

    bool m_bFirstConstruct = true;
    bool m_bConstructed = false;

    /// The callback thread takes this lock, so it is held across no D-PDU call and no device's deletion.
    boost::recursive_mutex m_mutexMaps;
    std::map<UNUM32, SharedDevice> m_DeviceIDDeviceMap;
    std::map<UNUM32, UNUM32> m_ChannelIDDeviceIDMap; ///< keeps the channels that a close has ended
};
