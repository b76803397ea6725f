// The server's D-PDU API, its devices and their loss.
#include "j2534/Server.h"

#include "j2534/Channel.h"
#include "j2534/Device.h"
#include "j2534/VCICallback.h"

#include <array>
#include <cstdio>

namespace
{

constexpr const char* NullDeviceResult = "NULL CJ2534Device pointer pointer.";

struct IoctlName
{
    const char* name;
    UNUM32* pId;
};

constexpr IoctlName IoctlNames[] = {
    {"PDU_IOCTL_RESET", &CJ2534Channel::PDU_IOCTL_RESET},
    {"PDU_IOCTL_CLEAR_TX_QUEUE", &CJ2534Channel::PDU_IOCTL_CLEAR_TX_QUEUE},
    {"PDU_IOCTL_CLEAR_TX_PENDING", &CJ2534Channel::PDU_IOCTL_CLEAR_TX_PENDING},
    {"PDU_IOCTL_SUSPEND_TX_QUEUE", &CJ2534Channel::PDU_IOCTL_SUSPEND_TX_QUEUE},
    {"PDU_IOCTL_RESUME_TX_QUEUE", &CJ2534Channel::PDU_IOCTL_RESUME_TX_QUEUE},
    {"PDU_IOCTL_CLEAR_RX_QUEUE", &CJ2534Channel::PDU_IOCTL_CLEAR_RX_QUEUE},
    {"PDU_IOCTL_READ_VBATT", &CJ2534Channel::PDU_IOCTL_READ_VBATT},
    {"PDU_IOCTL_SET_PROG_VOLTAGE", &CJ2534Channel::PDU_IOCTL_SET_PROG_VOLTAGE},
    {"PDU_IOCTL_READ_PROG_VOLTAGE", &CJ2534Channel::PDU_IOCTL_READ_PROG_VOLTAGE},
    {"PDU_IOCTL_GENERIC", &CJ2534Channel::PDU_IOCTL_GENERIC},
    {"PDU_IOCTL_SET_BUFFER_SIZE", &CJ2534Channel::PDU_IOCTL_SET_BUFFER_SIZE},
    {"PDU_IOCTL_GET_CABLE_ID", &CJ2534Channel::PDU_IOCTL_GET_CABLE_ID},
    {"PDU_IOCTL_START_MSG_FILTER", &CJ2534Channel::PDU_IOCTL_START_MSG_FILTER},
    {"PDU_IOCTL_STOP_MSG_FILTER", &CJ2534Channel::PDU_IOCTL_STOP_MSG_FILTER},
    {"PDU_IOCTL_CLEAR_MSG_FILTER", &CJ2534Channel::PDU_IOCTL_CLEAR_MSG_FILTER},
    {"PDU_IOCTL_SET_EVENT_QUEUE_PROPERTIES", &CJ2534Channel::PDU_IOCTL_SET_EVENT_QUEUE_PROPERTIES},
    {"PDU_IOCTL_SEND_BREAK", &CJ2534Channel::PDU_IOCTL_SEND_BREAK},
};

void ResolveComParamIds()
{
    std::array<char*, ComParamCount> names;
    std::array<UNUM32*, ComParamCount> ids;
    for (std::size_t i = 0; i < ComParamCount; ++i)
    {
        CJ2534Parameter::ObjectId& row = CJ2534Parameter::m_PDU_ObjectIDs[i];
        row.id = PDU_ID_UNDEF;
        names[i] = const_cast<char*>(row.name);
        ids[i] = &row.id;
    }

    if (CPDUAPILoader::m_fnPDUGetObjectIds != nullptr)
    {
        CPDUAPILoader::m_fnPDUGetObjectIds(PDU_OBJT_COMPARAM, ComParamCount, names.data(), ids.data());
        return;
    }
    for (std::size_t i = 0; i < ComParamCount; ++i)
        CPDUAPILoader::m_fnPDUGetObjectId(PDU_OBJT_COMPARAM, names[i], ids[i]);
}

void ResolveIoctlIds()
{
    for (const IoctlName& ioctl : IoctlNames)
        CPDUAPILoader::m_fnPDUGetObjectId(PDU_OBJT_IO_CTRL, const_cast<char*>(ioctl.name), ioctl.pId);
}

bool ReportsLostDevice(const PDU_EVENT_ITEM& item)
{
    return item.ItemType == PDU_IT_ERROR && item.pData != nullptr &&
           static_cast<const PDU_ERROR_DATA*>(item.pData)->ErrorCodeId == PDU_ERR_EVT_LOST_COMM_TO_VCI;
}

} // namespace

CJ2534Server* CJ2534Server::GetJ2534Server()
{
    static CProcessObject<CJ2534Server> server;
    return server.Get();
}

bool CJ2534Server::Initialize(bool logging, const char* vciName)
{
    char options[100] = "";
    if (vciName != nullptr)
        std::snprintf(options, sizeof(options), "VCIName='%s' Port='8080'", vciName);
    SetLastError(STATUS_NOERROR);
    SetVciLogger(logging);

    m_bConstructed = CPDUAPILoader::m_fnPDUConstruct(options, this) == PDU_STATUS_NOERROR;
    if (m_bConstructed && std::exchange(m_bFirstConstruct, false))
    {
        ResolveComParamIds();
        ResolveIoctlIds();
    }
    return m_bConstructed;
}

bool CJ2534Server::DestroyPduApi()
{
    try
    {
        if (std::exchange(m_bConstructed, false))
            CPDUAPILoader::m_fnPDUDestruct();
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

bool CJ2534Server::HasOpenDevice()
{
    const CRecursiveLock lock(m_mutexMaps);
    return !m_DeviceIDDeviceMap.empty();
}

void CJ2534Server::AddDevice(const SharedDevice& pDevice)
{
    SharedDevice pReplaced; // outlives the lock
    const CRecursiveLock lock(m_mutexMaps);
    pReplaced = std::exchange(m_DeviceIDDeviceMap[pDevice->GetID()], pDevice);

    // The callback could not find a device that was lost just now.
    if (g_bDisconnectedFromDevice)
        pDevice->SetDeviceConnected(false);
}

J2534_LONG CJ2534Server::GetDeviceIDFromChannelID(UNUM32 channelId, UNUM32* pDeviceId)
{
    CJ2534Operation op("CJ2534Server::GetDeviceIDFromChannelID()", 0x14010005);
    if (pDeviceId == nullptr)
        return op.Pass(ERR_NULL_PARAMETER, 0x14010001, "NULL Device ID pointer.");

    const CRecursiveLock lock(m_mutexMaps);
    if (m_DeviceIDDeviceMap.empty())
        return op.Pass(ERR_INVALID_DEVICE_ID, 0x14010002, "Invalid DeviceID.");
    const auto found = m_ChannelIDDeviceIDMap.find(channelId);
    if (found == m_ChannelIDDeviceIDMap.end())
        return op.Pass(ERR_INVALID_CHANNEL_ID, 0x14010003, "Invalid ChannelID.");
    *pDeviceId = found->second;
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Server::GetDeviceFromDeviceID(UNUM32 deviceId, SharedDevice* ppDevice)
{
    CJ2534Operation op("CJ2534Server::GetDeviceFromDeviceID()", 0x14020005);
    if (ppDevice == nullptr)
        return op.Pass(ERR_NULL_PARAMETER, 0x14020001, NullDeviceResult);

    const CRecursiveLock lock(m_mutexMaps);
    const auto found = m_DeviceIDDeviceMap.find(deviceId);
    if (found == m_DeviceIDDeviceMap.end())
        return op.Pass(ERR_INVALID_DEVICE_ID, 0x14020002, "Invalid DevicelID.");
    *ppDevice = found->second;
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Server::GetDeviceFromChannelID(UNUM32 channelId, SharedDevice* ppDevice)
{
    CJ2534Operation op("CJ2534Server::GetDeviceFromChannelID()", 0x14030005);
    const CRecursiveLock lock(m_mutexMaps);
    if (m_DeviceIDDeviceMap.empty())
        return op.Pass(ERR_INVALID_DEVICE_ID, 0x14030001, "Invalid DeviceID.");

    UNUM32 deviceId = 0;
    if (const J2534_LONG status = GetDeviceIDFromChannelID(channelId, &deviceId))
        return op.Pass(status, 0x14030002, "Error getting DeviceID from ChannelID.");
    if (const J2534_LONG status = GetDeviceFromDeviceID(deviceId, ppDevice))
        return op.Pass(status, 0x14030003, "Device was not found.");
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Server::GetDeviceFromHMod(UNUM32 hMod, SharedDevice* ppDevice)
{
    CJ2534Operation op("CJ2534Server::GetDeviceFromHMod()", 0x14020005);
    if (ppDevice == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x14020001, NullDeviceResult);

    const CRecursiveLock lock(m_mutexMaps);
    for (const auto& [deviceId, pDevice] : m_DeviceIDDeviceMap)
    {
        if (pDevice->GetModuleHandle() == hMod)
            *ppDevice = pDevice;
    }
    if (!*ppDevice)
        return op.Pass(ERR_INVALID_DEVICE_ID, 0x14020003, "NULL Device pointer.");
    return STATUS_NOERROR;
}

UNUM32 CJ2534Server::CountWaitingReaders(UNUM32 channelId)
{
    SharedDevice pDevice;
    if (GetDeviceFromChannelID(channelId, &pDevice) != STATUS_NOERROR)
        return 0;
    return pDevice->CountWaitingReaders(channelId);
}

void CJ2534Server::DisconnectCallbackFunction(T_PDU_EVT_DATA eventType, UNUM32 hMod, UNUM32 hCLL, void*, void*)
{
    if (eventType != PDU_EVT_DATA_AVAILABLE || hCLL != PDU_HANDLE_UNDEF)
        return;

    PDU_EVENT_ITEM* pFetched = nullptr;
    while (CPDUAPILoader::m_fnPDUGetEventItem(hMod, PDU_HANDLE_UNDEF, &pFetched) == PDU_STATUS_NOERROR)
    {
        const PduItemPtr<PDU_EVENT_ITEM> pItem(pFetched);
        if (!pItem)
            return;
        if (!ReportsLostDevice(*pItem))
            continue;

        g_bDisconnectedFromDevice = true;
        SharedDevice pDevice;
        if (GetJ2534Server()->GetDeviceFromHMod(hMod, &pDevice) == STATUS_NOERROR)
            pDevice->SetDeviceConnected(false);
    }
}
