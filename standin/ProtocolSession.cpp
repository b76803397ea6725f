#include "standin/ProtocolSession.h"

#include "pdu-data/PDUIOItems.h"
#include "pdu-data/VCIDeviceRecords.h"
#include "pdu-data/VCISessionRecords.h"
#include "pdu-data/VCIStorageRecords.h"
#include "pdu-data/VehicleCommands.h"

namespace standin
{
namespace
{

enum IOCtlId : UNUM32
{
    Reset = 1,
    ClearTxQueue = 2,
    SuspendTxQueue = 3,
    ResumeTxQueue = 4,
    ReadVBatt = 6,
    SetProgVoltage = 7,
    ReadProgVoltage = 8,
    Generic = 9,
    SetBufferSize = 10,
    GetCableId = 11,
    StartMsgFilter = 12,
    StopMsgFilter = 13,
    ClearMsgFilter = 14,
    SendBreak = 16,
    ReadIgnition = 17,
    ClearTxPending = 18
};

template <typename TObject>
struct ObjectHolder
{
    void Carry(std::unique_ptr<TObject> object)
    {
        owned = std::move(object);
        carried = owned.get();
    }

    std::unique_ptr<TObject> owned;
    TObject* carried = nullptr;
};

/// A reply that works on its creator's pointer, together with that pointer.
template <typename TReply, typename TObject>
struct ObjectReply : ObjectHolder<TObject>, TReply
{
    ObjectReply() : TReply(this->carried) {}
};

struct ResourceStatusReply : CGetResourceStatus_Recv
{
    ResourceStatusReply() : CGetResourceStatus_Recv(nullptr) { m_pPDURscStatusItem = &item; }

    CPDURscStatusItem item;
};

/// Null unless the item is there, of that type, and has data.
template <typename TData>
const TData* DataOf(const CPDUDataItem* item, T_PDU_IT type)
{
    return item && item->GetItemType() == type ? static_cast<const TData*>(item->GetPDUData().pData) : nullptr;
}

T_PDU_ERROR ControlLink(CLink& link, UNUM32 ioctlId, const CPDUDataItem* input)
{
    LinkState& state = link.State();
    switch (ioctlId)
    {
    case ClearTxQueue: // the library cancels its side of every ComPrimitive itself
        link.DropPrimitives();
        break;
    case ClearTxPending:
        link.CancelPendingSends();
        break;
    case SuspendTxQueue:
    case ResumeTxQueue:
        state.suspended = ioctlId == SuspendTxQueue;
        break;
    case StartMsgFilter: {
        const auto* const list = DataOf<PDU_IO_FILTER_LIST>(input, PDU_IT_IO_FILTER);
        if (!list)
            return PDU_ERR_INVALID_PARAMETERS;
        for (UNUM32 i = 0; i < list->NumFilters; ++i)
            state.filters[list->pFilterData[i].FilterNumber] = list->pFilterData[i];
        break;
    }
    case StopMsgFilter: {
        const auto* const number = DataOf<UNUM32>(input, PDU_IT_IO_UNUM32);
        if (!number || state.filters.erase(*number) == 0)
            return PDU_ERR_INVALID_PARAMETERS;
        break;
    }
    case ClearMsgFilter:
        state.filters.clear();
        break;
    case SetBufferSize:
    case SendBreak:
        break;
    default:
        return PDU_ERR_ID_NOT_SUPPORTED;
    }
    return PDU_STATUS_NOERROR;
}

} // namespace

CProtocolSession::CProtocolSession(CTraffic& traffic, CVehicle& vehicle, UNUM16 eventPort)
    : m_vehicle(vehicle), m_events(eventPort, traffic), m_commands(traffic, 0, CServer::Connections::Persistent)
{
    ServeLinks();
    ServeSettings();
    ServePrimitives();
    ServeIOCtl();
    ServeDevice();
    m_commands.Start();
}

CProtocolSession::~CProtocolSession()
{
    m_commands.Stop();
    m_vehicle.DestroyLinks(m_events);
}

/// `command(link, request, reply)` gives the result. It has taken effect before the reply; its events follow that.
template <typename TRequest, typename TReply, typename TCommand>
void CProtocolSession::OnLink(TCommand command)
{
    m_commands.On<TRequest, TReply>([this, command](TRequest& request, TReply& reply, Call& call) {
        reply.m_iRet = m_vehicle.WithLink(m_events, request.m_hCLL,
                                          [&](CLink& link) -> T_PDU_ERROR { return command(link, request, reply); });
        call.afterReply = [this] { m_events.Flush(); };
    });
}

void CProtocolSession::ServeLinks()
{
    m_commands.On<CCreateComLogicalLink_Send, CCreateComLogicalLink_Recv>([this](auto& request, auto& reply) {
        std::optional<Resource> resource = Resource::FromId(request.m_uiResourceId);
        if (!resource && request.m_pPDUResourceData)
            resource = Resource::FromData(request.m_pPDUResourceData->GetPDUData());
        const Flags flags = request.m_pPDUFlagData ? ToFlags(request.m_pPDUFlagData->GetPDUData()) : Flags{};
        if (resource)
            reply.m_hCLL = m_vehicle.CreateLink(m_events, *resource, flags);
        else
            reply.m_iRet = PDU_ERR_RESOURCE_ERROR;
    });
    m_commands.On<CDestroyComLogicalLink_Send, CDestroyComLogicalLink_Recv>(
        [this](auto& request, auto& reply) { reply.m_iRet = m_vehicle.DestroyLink(m_events, request.m_hCLL); });
    m_commands.On<CModuleDisconnect_Send, CModuleDisconnect_Recv>(
        [this](auto&, auto&) { m_vehicle.DestroyLinks(m_events); });

    OnLink<CConnect_Send, CConnect_Recv>([](CLink& link, auto&, auto& reply) {
        reply.m_uiTimestamp = DeviceTime();
        return link.Connect();
    });
    OnLink<CDisconnect_Send, CDisconnect_Recv>([](CLink& link, auto&, auto& reply) {
        reply.m_uiTimestamp = DeviceTime();
        return link.Disconnect();
    });

    m_commands.On<CLockRsc_Send, CLockRsc_Recv>([this](auto& request, auto& reply) {
        reply.m_iRet = m_vehicle.Lock(m_events, request.m_hCLL, request.m_uiLockMask);
    });
    OnLink<CUnlockRsc_Send, CUnlockRsc_Recv>([](CLink& link, auto& request, auto&) {
        if ((link.State().lockMask & request.m_uiLockMask) != request.m_uiLockMask)
            return PDU_ERR_RSC_NOT_LOCKED;
        link.State().lockMask &= ~request.m_uiLockMask;
        return PDU_STATUS_NOERROR;
    });
    m_commands.On<CGetResourceStatus_Send, ResourceStatusReply>([this](auto& request, auto& reply) {
        reply.item = *request.m_pPDURscStatusItem;
        PDU_RSC_STATUS_ITEM& item = reply.item.GetPDUData();
        for (UNUM32 i = 0; i < item.NumEntries; ++i)
            item.pResourceStatusData[i].ResourceStatus =
                m_vehicle.GetResourceStatus(item.pResourceStatusData[i].ResourceId);
    });
}

void CProtocolSession::ServeSettings()
{
    OnLink<CGetComParam_Send, ObjectReply<CGetComParam_Recv, CPDUComParam>>(
        [](CLink& link, auto& request, auto& reply) {
            reply.Carry(link.State().working.Get(request.m_uiComParamId));
            return reply.carried ? PDU_STATUS_NOERROR : PDU_ERR_COMPARAM_NOT_SUPPORTED;
        });
    OnLink<CSetComParam_Send, CSetComParam_Recv>(
        [](CLink& link, auto& request, auto&) { return link.State().working.Set(*request.m_pPDUComParam); });

    OnLink<CGetUniqueRespIdTable_Send, ObjectReply<CGetUniqueRespIdTable_Recv, CPDUUniqueRespIdTable>>(
        [](CLink& link, auto&, auto& reply) {
            reply.Carry(std::make_unique<CPDUUniqueRespIdTable>(link.State().working.table));
            return PDU_STATUS_NOERROR;
        });
    OnLink<CSetUniqueRespIdTable_Send, CSetUniqueRespIdTable_Recv>([](CLink& link, auto& request, auto&) {
        link.State().working.table = *request.m_pPDUUniqueRespIdTable;
        return PDU_STATUS_NOERROR;
    });
}

void CProtocolSession::ServePrimitives()
{
    OnLink<CStartComPrimitive_Send, CStartComPrimitive_Recv>([this](CLink& link, auto& request, auto& reply) {
        reply.m_hCoP = m_vehicle.NewPrimitiveHandle();
        return link.Start(reply.m_hCoP, request.m_uiCoPType,
                          Bytes(request.m_pData, request.m_pData + request.m_uiDataSize), request.m_pPDUCoPCtrlData);
    });
    OnLink<CCancelComPrimitive_Send, CCancelComPrimitive_Recv>(
        [](CLink& link, auto& request, auto&) { return link.Cancel(request.m_hCoP); });
}

void CProtocolSession::ServeIOCtl()
{
    m_commands.On<CIOCtl_Send, ObjectReply<CIOCtl_Recv, CPDUDataItem>>([this](auto& request, auto& reply, Call& call) {
        std::optional<UNUM32> output;
        if (request.m_hTarget == PDU_HANDLE_UNDEF)
        {
            reply.m_iRet = ControlModule(request.m_uiIOCtlId, request.m_pPDUDataItem, output);
        }
        else
        {
            reply.m_iRet = m_vehicle.WithLink(m_events, request.m_hTarget, [&](CLink& link) {
                return ControlLink(link, request.m_uiIOCtlId, request.m_pPDUDataItem);
            });
        }

        if (output)
        {
            auto item = std::make_unique<CPDUIOUNUM32Item>();
            item->SetData(*output);
            reply.Carry(std::move(item));
        }
        reply.m_uiAuxiliary = DeviceTime();
        call.afterReply = [this] { m_events.Flush(); };
    });
}

T_PDU_ERROR CProtocolSession::ControlModule(UNUM32 ioctlId, const CPDUDataItem* input, std::optional<UNUM32>& output)
{
    constexpr UNUM32 ShortToGround = 0xFFFFFFFE;
    Connector connector = m_vehicle.GetConnector();
    switch (ioctlId)
    {
    case ReadVBatt:
        output = connector.batteryMillivolts;
        break;
    case ReadProgVoltage:
        output = connector.programmingMillivolts < ShortToGround ? connector.programmingMillivolts : 0;
        break;
    case ReadIgnition:
        output = connector.ignitionOn;
        break;
    case GetCableId:
        output = connector.cableId.value_or(0);
        return connector.cableId ? PDU_STATUS_NOERROR : PDU_ERR_NO_CABLE_DETECTED;
    case SetProgVoltage: {
        const auto* const voltage = DataOf<PDU_IO_PROG_VOLTAGE_DATA>(input, PDU_IT_IO_PROG_VOLTAGE);
        if (!voltage)
            return PDU_ERR_INVALID_PARAMETERS;
        connector.programmingMillivolts = voltage->ProgVoltage_mv;
        connector.programmingPin = voltage->PinOnDLC;
        m_vehicle.SetConnector(connector);
        break;
    }
    case Reset:
    case Generic:
        break;
    default:
        return PDU_ERR_ID_NOT_SUPPORTED;
    }
    return PDU_STATUS_NOERROR;
}

void CProtocolSession::ServeDevice()
{
    m_commands.Acknowledge<CProtoKeepAlive_Send, CProtoKeepAlive_Recv>();
    m_commands.On<CGetTimestamp_Send, CGetTimestamp_Recv>(
        [](auto&, auto& reply) { reply.m_uiTimestamp = DeviceTime(); });
    m_commands.On<CVPPControl_Send, CVPPControl_Recv>([this](auto& request, auto&) { m_eVpp = request.m_eVpp; });
    m_commands.On<CGetVPP_Send, CGetVPP_Recv>([this](auto&, auto& reply) { reply.m_eVpp = m_eVpp; });
    m_commands.On<CGetA2D_Send, CGetA2D_Recv>(
        [](auto& request, auto& reply) { reply.m_uiValue = request.m_eChannel * MillivoltsPerChannel; });
    m_commands.On<CGetLogFile_Send, CGetLogFile_Recv>([](auto&, auto& reply) {
        reply.m_data = CByteBlock(reinterpret_cast<const UNUM8*>(LogFileText), sizeof LogFileText - 1);
    });
}

} // namespace standin
