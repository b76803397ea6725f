// A channel's life and its link: creation, connection, loss and disconnection.
#include "j2534/Channel.h"

#include "common/core/VCITime.h"
#include "j2534/EventProcessor.h"
#include "j2534/Protocols.h"
#include "j2534/VCICallback.h"

#include <algorithm>
#include <iterator>

namespace
{

/// The top byte of the connect flags is left to tool makers, and ignored.
constexpr UNUM32 CheckedConnectFlags = 0x00FFFFFF;

struct ConnectFlagRule
{
    UNUM32 allowed;
    UNUM32 location;
    const char* message;
};

ConnectFlagRule ConnectFlagRuleOf(UNUM32 protocolType)
{
    constexpr UNUM32 CanFlags = CAN_29BIT_ID | CAN_ID_BOTH;
    constexpr UNUM32 KLineFlags = ISO9141_NO_CHECKSUM | ISO9141_K_LINE_ONLY;

    switch (protocolType)
    {
    case CAN:
    case SW_CAN_PS:
        return {CanFlags, 0x02230003, "A non-CAN Connection Flag(s) was set."};
    case ISO15765:
    case SW_ISO15765_PS:
    case FGA7274_PS:
        return {CanFlags, 0x02230004, "A non-ISO15765 Connection Flag(s) was set."};
    case ISO14230:
    case UBP_PS:
        return {KLineFlags | 0x00000001, 0x02230005, "A non-ISO14230 Connection Flag(s) was set."};
    case ISO9141:
        return {KLineFlags, 0x02230006, "A non-ISO9141 Connection Flag(s) was set."};
    default:
        return {0, 0x02230007, "The ProtocolID does not support Connection Flag(s)."};
    }
}

/// On the K-line and UART protocols an ioctl of the application starts the communication.
bool StartsCommunicationByIoctl(UNUM32 protocolType)
{
    return protocolType == ISO9141 || protocolType == ISO14230 || protocolType == JX_UART_PS || protocolType == UBP_PS;
}

J2534_LONG LookUpResourceId(const char* function, UNUM32 location, T_PDU_OBJT type, const char* name, UNUM32* pId,
                            const char* message)
{
    CJ2534Operation op(function, location + 4);
    if (pId == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, location + 1, "NULL Resource Data Pointer.");

    if (const T_PDU_ERROR result = CPDUAPILoader::m_fnPDUGetObjectId(type, const_cast<char*>(name), pId))
    {
        const J2534_LONG status = MapPduError(result, {{PDU_ERR_PDUAPI_NOT_CONSTRUCTED, ERR_INVALID_DEVICE_ID},
                                                       {PDU_ERR_INVALID_PARAMETERS, ERR_NOT_SUPPORTED},
                                                       {PDU_ERR_VALUE_NOT_SUPPORTED, ERR_NOT_SUPPORTED}});
        return op.Fail(status, location + 2, message, result);
    }
    return STATUS_NOERROR;
}

} // namespace

void ChannelDeleter::operator()(CJ2534Channel* pChannel) const
{
    pChannel->AbandonConnection();
    delete pChannel;
}

CJ2534Channel::CJ2534Channel()
{
    m_ulID = DrawID();
    StartVCITime();
}

CJ2534Channel::~CJ2534Channel() = default;

J2534_LONG CJ2534Channel::Initialize(UNUM32 hModule, UNUM32 protocolId, UNUM32 flags, UNUM32 baudRate)
{
    CJ2534Operation op("CJ2534Channel::Initialize()");
    m_hModule = hModule;
    m_ulChannelProtocolID = protocolId;
    m_ulConnectFlags = flags;
    m_ulBaudRate = baudRate;
    m_bConnected = false;
    if (const J2534_LONG status = SetProtocolType(protocolId))
        return op.Fail(status, 0x02050001, "Invalid ProtocolID.");
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel::ValidateJ2534ProtocolID(UNUM32 protocolId)
{
    const ProtocolInfo* pProtocol = FindProtocol(protocolId);
    if (pProtocol != nullptr && pProtocol->supported)
        return STATUS_NOERROR;

    const bool analogInput = protocolId >= 0xC000 && protocolId <= 0xC01F;
    if (pProtocol != nullptr || analogInput || protocolId == ProtocolVelboAbs || protocolId == ProtocolVelboDiagH)
        return ERR_NOT_SUPPORTED;
    return ERR_INVALID_PROTOCOL_ID;
}

J2534_LONG CJ2534Channel::PassThruConnect(UNUM32 protocolId, UNUM32 flags, UNUM32 baudRate)
{
    CJ2534Operation op("CJ2534Channel::PassThruConnect()", 0x02230012);
    if (const J2534_LONG status = ValidateJ2534ProtocolID(protocolId))
        return op.Fail(status, 0x02230001, "Protocol ID not supported.");
    if (CJ2534Parameter::ValidateValue(protocolId, DATA_RATE, baudRate) != STATUS_NOERROR)
        return op.Fail(ERR_INVALID_BAUDRATE, 0x02230002, "Invalid Baud Rate value.");
    const ConnectFlagRule rule = ConnectFlagRuleOf(m_ulProtocolType);
    if ((flags & CheckedConnectFlags & ~rule.allowed) != 0)
        return op.Fail(ERR_INVALID_FLAGS, rule.location, rule.message);
    m_ulConnectFlags = flags;

    if (const J2534_LONG status = CreateLists(op))
        return status;
    if (IsPinSwitched(protocolId))
        return STATUS_NOERROR;

    UNUM32 pins = 0;
    if (const J2534_LONG status = CJ2534Parameter::GetDefaultValue(protocolId, J1962_PINS, &pins))
        return op.Pass(status, 0x0223000D, "Error connecting to vehicle.");
    if (const J2534_LONG status = ConnectOnPins(pins))
        return op.Pass(status, 0x0223000E, "Error connecting to vehicle.");

    const J2534_LONG status = CommitParameters(op, 0x0223000F);
    if (status != STATUS_NOERROR)
        AbandonConnection();
    return status;
}

J2534_LONG CJ2534Channel::CreateLists(CJ2534Operation& op)
{
    m_pParameterList = MakeOrNull<CJ2534ParameterList>();
    if (!m_pParameterList)
        return op.Fail(ERR_FAILED, 0x02230008, "Error creating Parameter List.");
    if (const J2534_LONG status = m_pParameterList->Initialize(this))
        return op.Pass(status, 0x02230009, "Error initializing Parameter List.");

    m_pFilterList = MakeOrNull<CJ2534FilterList>();
    if (!m_pFilterList)
        return op.Fail(ERR_FAILED, 0x0223000A, "Error creating Filter List.");
    if (const J2534_LONG status = m_pFilterList->Initialize(this))
        return op.Pass(status, 0x0223000B, "Error initializing Filter List.");
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel::ConnectOnPins(UNUM32 pins)
{
    if (const J2534_LONG status = PassThruDisconnect())
        return status;

    m_ulJ1962Pins = pins;
    return ConnectToVehicle();
}

J2534_LONG CJ2534Channel::ConnectToVehicle()
{
    CJ2534Operation op("CJ2534Channel::ConnectToVehicle()", 0x020D000F);
    J2534_LONG status = CreateLink(op);
    if (status == STATUS_NOERROR)
        status = BringLinkOnline(op);
    if (status != STATUS_NOERROR)
    {
        AbandonConnection();
        return status;
    }

    const CLock lock(m_mutexConnected);
    m_bConnected = !m_bDeviceLost;
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel::CreateLink(CJ2534Operation& op)
{
    PDU_PIN_DATA pins[MaxPins] = {};
    PDU_RSC_DATA resource{0, 0, 0, pins};
    UNUM8 flagBytes[FlagBytes] = {};
    PDU_FLAG_DATA flags{0, flagBytes};
    if (const J2534_LONG status = GetPduResourceProtocolId(&resource))
        return op.Pass(status, 0x020D0001, "Error getting PDU ProtocolID.");
    if (const J2534_LONG status = GetPduResourceBusTypeId(&resource))
        return op.Pass(status, 0x020D0002, "Error getting PDU ProtocolID.");
    if (const J2534_LONG status = GetPduPinData(&resource))
        return op.Pass(status, 0x020D0003, "Error getting PDU Pin Data.");
    if (const J2534_LONG status = GetPduCllCreateFlags(&flags))
        return op.Pass(status, 0x020D0004, "Error getting PDU CLL Create Flags.");
    if (const J2534_LONG status = StartEventProcessor(op))
        return status;

    UNUM32 hLink = 0;
    if (const T_PDU_ERROR result =
            CPDUAPILoader::m_fnPDUCreateComLogicalLink(m_hModule, &resource, PDU_ID_UNDEF, this, &hLink, &flags))
    {
        const J2534_LONG status = MapPduError(result, {{PDU_ERR_COMM_PC_TO_VCI_FAILED, ERR_DEVICE_NOT_CONNECTED},
                                                       {PDU_ERR_PDUAPI_NOT_CONSTRUCTED, ERR_INVALID_DEVICE_ID},
                                                       {PDU_ERR_RESOURCE_BUSY, ERR_CHANNEL_IN_USE},
                                                       {PDU_ERR_RESOURCE_ERROR, ERR_INVALID_PROTOCOL_ID},
                                                       {PDU_ERR_INVALID_PARAMETERS, ERR_PIN_INVALID}});
        return op.Fail(status, 0x020D0005, "Error creating ComLogicalLink.", result);
    }
    m_hCLL = hLink;
    CPDUAPILoader::m_fnPDURegisterEventCallback(m_hModule, hLink, CallbackFunction);

    // An item that came before the callback was in place would keep the queue from ever turning non-empty again.
    if (const std::shared_ptr<CJ2534EventProcessor> pProcessor = GetEventProcessor())
        pProcessor->Wake();
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel::BringLinkOnline(CJ2534Operation& op)
{
    if (const J2534_LONG status = SetConnectionComParameters())
        return op.Pass(status, 0x020D0006, "Error setting connection ComParameters.");
    if (const T_PDU_ERROR result = CPDUAPILoader::m_fnPDUConnect(m_hModule, m_hCLL))
    {
        const J2534_LONG status = MapPduError(result, {{PDU_ERR_COMM_PC_TO_VCI_FAILED, ERR_DEVICE_NOT_CONNECTED},
                                                       {PDU_ERR_PDUAPI_NOT_CONSTRUCTED, ERR_INVALID_DEVICE_ID},
                                                       {PDU_ERR_INVALID_HANDLE, ERR_DEVICE_NOT_CONNECTED}});
        return op.Fail(status, 0x020D0007, "Error connecting to the vehicle.", result);
    }
    if (const J2534_LONG status = m_pFilterList->DownloadJ2534Filters(true, true, false))
        return op.Pass(status, 0x020D000D, "Could not download filters into PDU API.");
    if (const J2534_LONG status = SendRecvOnlyPrimitive())
        return op.Pass(status, 0x020D000A, "Creating RecvOnly CoP.");

    UNUM32 protocolType = 0;
    if (const J2534_LONG status = GetProtocolType(m_ulChannelProtocolID, &protocolType))
        return op.Fail(status, 0x020D000B, "Finding Protocol Type");
    if (StartsCommunicationByIoctl(protocolType))
        return STATUS_NOERROR;
    if (const J2534_LONG status = SendStartComComPrimitive(nullptr, false))
        return op.Pass(status, 0x020D000C, "Error starting communication.");
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel::SetConnectionComParameters()
{
    CJ2534Operation op("CJ2534Channel::SetConnectionComParameters()", 0x020C0006);
    if (const J2534_LONG status = m_pParameterList->SetJ2534ParameterValue(DATA_RATE, m_ulBaudRate))
        return op.Pass(status, 0x020C0001, "Failed setting parameter value.");
    if (const J2534_LONG status = SetComParams(
            op, {{ComParam::CP_Baudrate, m_ulBaudRate, 0x020C0002, "Error setting CP_BAUD_RATE."},
                 {ComParam::CP_RepeatReqCountApp, 0, 0x020C0003, "Error setting CP_REPEAT_REQ_COUNT_APP."}}))
        return status;
    if (const J2534_LONG status = SetProtocolConnectionComParameters())
        return op.Pass(status, 0x020C0004, "Error setting Protocol-specific ComParameters.");
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel::PassThruDisconnect()
{
    CJ2534Operation op("CJ2534Channel::PassThruDisconnect()", 0x02240006);
    if (m_hCLL == 0 || m_bDeviceLost)
    {
        AbandonConnection();
        return STATUS_NOERROR;
    }

    J2534_LONG status = STATUS_NOERROR;
    if (const std::shared_ptr<CJ2534Channel> pCompanion = GetCompanion())
        status = pCompanion->PassThruDisconnect();
    if (status == STATUS_NOERROR)
    {
        SetCompanion(nullptr);
        status = DisconnectFromVehicle();
    }
    if (status != STATUS_NOERROR)
    {
        DetectDeviceLoss();
        return op.Pass(status, 0x02240004, "Error destroying ComLogicalLink.");
    }
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel::DisconnectFromVehicle()
{
    CJ2534Operation op("CJ2534Channel::DisconnectFromVehicle()", 0x02220003);

    // The event thread stays until the link is offline, so that a channel whose disconnection is refused still works.
    const T_PDU_ERROR disconnected = CPDUAPILoader::m_fnPDUDisconnect(m_hModule, m_hCLL);
    if (disconnected != PDU_STATUS_NOERROR && disconnected != PDU_ERR_CLL_NOT_CONNECTED)
    {
        const J2534_LONG status = MapPduError(disconnected, {{PDU_ERR_PDUAPI_NOT_CONSTRUCTED, ERR_INVALID_DEVICE_ID},
                                                             {PDU_ERR_COMM_PC_TO_VCI_FAILED, ERR_DEVICE_NOT_CONNECTED},
                                                             {PDU_ERR_INVALID_HANDLE, ERR_DEVICE_NOT_CONNECTED}});
        return op.Fail(status, 0x02240003, "Error disconnecting from vehicle.", disconnected);
    }

    if (const T_PDU_ERROR result = DestroyLink())
    {
        const J2534_LONG status = MapPduError(result, {{PDU_ERR_COMM_PC_TO_VCI_FAILED, ERR_DEVICE_NOT_CONNECTED},
                                                       {PDU_ERR_PDUAPI_NOT_CONSTRUCTED, ERR_INVALID_DEVICE_ID},
                                                       {PDU_ERR_INVALID_HANDLE, ERR_INVALID_DEVICE_ID}});
        return op.Fail(status, 0x02220001, "Error destroying CLL.", result);
    }
    m_bConnected = false;
    m_hCLL = 0;
    return STATUS_NOERROR;
}

void CJ2534Channel::AbandonConnection()
{
    SetCompanion(nullptr);
    if (m_hCLL != 0)
    {
        CPDUAPILoader::m_fnPDUDisconnect(m_hModule, m_hCLL);
        DestroyLink();
    }
    StopEventProcessor();
    m_ulJ1962Pins = 0;
    m_bConnected = false;
    m_hCLL = 0;
}

/// Ends everything that belongs to the offline link, and then the link.
T_PDU_ERROR CJ2534Channel::DestroyLink()
{
    StopEventProcessor();
    CPDUAPILoader::m_fnPDURegisterEventCallback(m_hModule, m_hCLL, nullptr);
    ClearPeriodicMsgs();
    ReleaseComParams();
    return CPDUAPILoader::m_fnPDUDestroyComLogicalLink(m_hModule, m_hCLL);
}

J2534_LONG CJ2534Channel::StartEventProcessor(CJ2534Operation& op)
{
    std::shared_ptr<CJ2534EventProcessor> pProcessor = MakeOrNull<CJ2534EventProcessor>();
    if (!pProcessor)
        return op.Fail(ERR_FAILED, 0x020D0008, "Error creating Event Processor.");
    if (const J2534_LONG status = pProcessor->Initialize(this))
        return op.Pass(status, 0x020D0009, "Error initializing Event Processor.");

    const CRecursiveLock lock = LockVCICallback();
    CVCICallbackState::Get().m_setListeners.insert(this);
    const CLock processorLock(m_mutexEventProcessor);
    m_pEventProcessor = std::move(pProcessor);
    return STATUS_NOERROR;
}

void CJ2534Channel::StopEventProcessor()
{
    // Two closes of the link may meet here. The second waits until the first has stopped the processor and let it go,
    // and then finds none: it neither joins the thread again nor goes on closing the link while the thread runs.
    const CLock stopLock(m_mutexStopEventProcessor);
    std::shared_ptr<CJ2534EventProcessor> pProcessor;
    {
        const CRecursiveLock lock = LockVCICallback();
        CVCICallbackState::Get().m_setListeners.erase(this);
        pProcessor = m_pEventProcessor;
    }
    if (!pProcessor)
        return;

    // Stopped before it is let go, so that a call that finds none has already been told of its ComPrimitive's end.
    pProcessor->Stop();
    const CRecursiveLock lock = LockVCICallback();
    const CLock processorLock(m_mutexEventProcessor);
    m_pEventProcessor.reset();
}

std::shared_ptr<CJ2534EventProcessor> CJ2534Channel::GetEventProcessor() const
{
    const CLock lock(m_mutexEventProcessor);
    return m_pEventProcessor;
}

void CJ2534Channel::SignalEventProcessor()
{
    if (m_pEventProcessor)
        m_pEventProcessor->Wake();
}

void CJ2534Channel::SetDeviceConnected(bool connected)
{
    const CLock lock(m_mutexConnected);
    m_bDeviceLost = !connected;
    m_bConnected = connected;
    m_WriteCon.SetDeviceLost(!connected);
    m_ReadCon.Signal();
    if (m_pCompanion)
        m_pCompanion->SetDeviceConnected(connected);
}

/// The module's callback reports a loss on another thread, so a call may meet its effects first. Then this asks the
/// D-PDU library, which answers without the device.
bool CJ2534Channel::DetectDeviceLoss()
{
    T_PDU_STATUS state = PDU_MODST_READY;
    UNUM32 timestamp = 0;
    UNUM32 extraInfo = 0;
    CPDUAPILoader::m_fnPDUGetStatus(m_hModule, PDU_HANDLE_UNDEF, PDU_HANDLE_UNDEF, &state, &timestamp, &extraInfo);
    if (state == PDU_MODST_NOT_AVAIL)
        SetDeviceConnected(false);
    return m_bDeviceLost;
}

J2534_LONG CJ2534Channel::LookUpBusType(const char* function, UNUM32 location, const char* name,
                                        PDU_RSC_DATA* pResource)
{
    return LookUpResourceId(function, location, PDU_OBJT_BUSTYPE, name,
                            pResource != nullptr ? &pResource->BusTypeId : nullptr, "Error getting BusTypeID.");
}

J2534_LONG CJ2534Channel::LookUpProtocol(const char* function, UNUM32 location, const char* name,
                                         PDU_RSC_DATA* pResource)
{
    return LookUpResourceId(function, location, PDU_OBJT_PROTOCOL, name,
                            pResource != nullptr ? &pResource->ProtocolId : nullptr, "Error getting ProtocolID.");
}

J2534_LONG CJ2534Channel::GivePins(const char* function, UNUM32 location, PDU_RSC_DATA* pResource,
                                   std::initializer_list<UNUM32> pins)
{
    CJ2534Operation op(function);
    if (pResource == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, location, "NULL Resource Data Pointer.");
    pResource->NumPinData = 0;
    for (const UNUM32 pin : pins)
        pResource->pDLCPinData[pResource->NumPinData++] = {pin, 0};
    return STATUS_NOERROR;
}

J2534_LONG CJ2534Channel::GetPduPinData(PDU_RSC_DATA* pResource)
{
    constexpr const char* Function = "CJ2534Channel::GetPduPinData()";
    if (GetSecondPin() != 0)
        return GivePins(Function, 0x02080001, pResource, {GetFirstPin(), GetSecondPin()});
    return GivePins(Function, 0x02080001, pResource, {GetFirstPin()});
}

J2534_LONG CJ2534Channel::GetPduCllCreateFlags(PDU_FLAG_DATA* pFlags)
{
    constexpr UNUM8 CreateFlags[FlagBytes] = {0xA0, 0x01, 0x00, 0x00};

    CJ2534Operation op("CJ2534Channel::GetPduCllCreateFlags()");
    if (pFlags == nullptr)
        return op.Fail(ERR_NULL_PARAMETER, 0x02090001, "NULL CLL Create Flags Pointer.");
    std::copy(std::begin(CreateFlags), std::end(CreateFlags), pFlags->pFlagData);
    pFlags->NumFlagBytes = FlagBytes;
    return STATUS_NOERROR;
}

T_PDU_ERROR CJ2534Channel::LinkIoCtl(UNUM32 ioctlId, PDU_DATA_ITEM* pInput) const
{
    return CPDUAPILoader::m_fnPDUIoCtl(m_hModule, m_hCLL, ioctlId, pInput, nullptr);
}

std::vector<UNUM8> CJ2534Channel::GetFunctMsgTable()
{
    const CLock lock(m_mutexFunctMsgTable);
    return m_vecFunctMsgTable;
}
