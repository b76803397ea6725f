#include "standin/Link.h"

#include "api-layer/description/tables/ObjectIds.h"

#include <algorithm>

namespace standin
{
namespace
{

using Flag = CPDUFlagData;
using boost::chrono::microseconds;
using boost::chrono::milliseconds;

constexpr SNUM32 EndlessCycles = -1;
constexpr UNUM32 FiveBaudInitialization = 1;
constexpr UNUM32 DefaultP2MaxUs = 50000;
constexpr std::size_t CanIdSize = 4;
constexpr std::size_t SingleFramePayload = 7;
constexpr UNUM32 LargestShortCanId = 0x7FF;

/// Packed data is a u32 count and then each message behind a length byte. Nothing when it does not add up.
std::optional<std::vector<Bytes>> Unpack(const Bytes& data)
{
    constexpr std::size_t CountSize = 4;
    if (data.size() < CountSize)
        return std::nullopt;

    std::vector<Bytes> messages;
    for (auto next = data.begin() + CountSize; next != data.end(); next += 1 + *next)
    {
        if (data.end() - next <= *next)
            return std::nullopt;
        messages.emplace_back(next + 1, next + 1 + *next);
    }
    if (messages.size() != (data[0] | data[1] << 8 | data[2] << 16 | UNUM32{data[3]} << 24))
        return std::nullopt;
    return messages;
}

bool MatchesPattern(const Bytes& message, const UNUM8* mask, const UNUM8* pattern, std::size_t size)
{
    if (message.size() < size)
        return false;
    for (std::size_t i = 0; i < size; ++i)
    {
        if (((message[i] ^ pattern[i]) & mask[i]) != 0)
            return false;
    }
    return true;
}

/// The acceptance id of the first expected response that fits. A ComPrimitive that names none takes everything.
std::optional<UNUM32> Accept(const PDU_COP_CTRL_DATA& control, const Result& result)
{
    for (UNUM32 i = 0; i < control.NumPossibleExpectedResponses; ++i)
    {
        const PDU_EXP_RESP_DATA& expected = control.pExpectedResponseArray[i];
        const UNUM32* const ids = expected.pUniqueRespIds;
        if (MatchesPattern(result.data, expected.pMaskData, expected.pPatternData, expected.NumMaskPatternBytes) &&
            (expected.NumUniqueRespIds == 0 ||
             std::count(ids, ids + expected.NumUniqueRespIds, result.uniqueRespId) != 0))
            return expected.AcceptanceId;
    }
    return control.NumPossibleExpectedResponses == 0 ? std::optional<UNUM32>(0) : std::nullopt;
}

} // namespace

CLink::CLink(UNUM32 handle, const Resource& resource, const Flags& createFlags, CEventChannel& events)
    : m_state{handle, resource, createFlags, CLinkSettings(resource), nullptr}, m_events(events)
{
    m_state.active = std::make_shared<CLinkSettings>(m_state.working);
}

Framing CLink::GetFraming() const
{
    if (m_state.resource.protocolId == mdf::ISO_11898_RAW)
        return Framing::CanFrame;
    if (!HasFlag(m_state.createFlags, Flag::CLL_RAW_MODE))
        return Framing::Payload;

    switch (m_state.resource.protocolId)
    {
    case mdf::ISO_14230_3_ON_ISO_15765_2:
    case mdf::ISO_15765_3_ON_ISO_15765_2:
    case mdf::SAE_J2190_ON_ISO_15765_2:
    case mdf::ISO_15031_5_ON_ISO_15765_4:
    case mdf::ISO_OBD_ON_ISO_15765_4:
        return Framing::CanMessage;
    default:
        return Framing::Other;
    }
}

std::vector<UNUM32> CLink::Primitives() const
{
    std::vector<UNUM32> handles;
    for (const Primitive& primitive : m_primitives)
        handles.push_back(primitive.handle);
    return handles;
}

T_PDU_ERROR CLink::Connect()
{
    if (m_state.online)
        return PDU_ERR_CLL_CONNECTED;
    m_state.online = true;
    m_state.active = std::make_shared<CLinkSettings>(m_state.working);
    return PDU_STATUS_NOERROR;
}

/// The library makes the events of a connect and a disconnect itself.
T_PDU_ERROR CLink::Disconnect()
{
    if (!m_state.online)
        return PDU_ERR_CLL_NOT_CONNECTED;
    m_state.online = false;
    DropPrimitives();
    return PDU_STATUS_NOERROR;
}

T_PDU_ERROR CLink::Start(UNUM32 hCoP, T_PDU_COPT type, const Bytes& data, const CPDUCoPCtrlData* control)
{
    if (!m_state.online)
        return PDU_ERR_CLL_NOT_CONNECTED;
    if (type < PDU_COPT_STARTCOMM || type > PDU_COPT_RESTORE_PARAM)
        return PDU_ERR_INVALID_PARAMETERS;

    Primitive primitive;
    primitive.handle = hCoP;
    primitive.type = type;
    if (control)
        primitive.control = *control;
    const PDU_COP_CTRL_DATA& settings = primitive.control.GetPDUData();

    if (Flag::CheckFlagData(settings.TxFlag, Flag::MULTI_MESSAGE_COP))
    {
        const std::optional<std::vector<Bytes>> messages = Unpack(data);
        if (!messages)
            return PDU_ERR_INVALID_PARAMETERS;
        primitive.messages = *messages;
    }
    else if (!data.empty())
    {
        primitive.messages = {data};
    }
    if (!primitive.messages.empty())
        primitive.sendsLeft = control ? settings.NumSendCycles : 1;

    if (settings.TempParamUpdate != 0)
    {
        primitive.temporary = std::make_shared<CLinkSettings>(m_state.working);
        m_state.working = *m_state.active;
    }
    m_primitives.push_back(std::move(primitive));
    return PDU_STATUS_NOERROR;
}

T_PDU_ERROR CLink::Cancel(UNUM32 hCoP)
{
    const auto found = std::find_if(m_primitives.begin(), m_primitives.end(),
                                    [hCoP](const Primitive& primitive) { return primitive.handle == hCoP; });
    if (found == m_primitives.end())
        return PDU_ERR_INVALID_HANDLE;
    Abandon(*found);
    Sweep();
    return PDU_STATUS_NOERROR;
}

void CLink::CancelPendingSends()
{
    for (Primitive& primitive : m_primitives)
    {
        if (primitive.sendsLeft > 0)
            Abandon(primitive);
    }
    Sweep();
}

/// A packed send says how many of its messages stayed behind.
void CLink::Abandon(Primitive& primitive)
{
    const auto unsent = static_cast<UNUM32>(primitive.messages.size() - primitive.nextMessage);
    if (primitive.messages.size() > 1 && primitive.sendsLeft > 0)
        Post(ErrorEvent(primitive.handle, PDU_ERR_EVT_TX_ERROR, ~unsent));
    Post(StatusEvent(primitive.handle, PDU_COPST_CANCELLED));
    primitive.phase = Primitive::Phase::Done;
}

void CLink::Sweep()
{
    m_primitives.remove_if([](const Primitive& primitive) { return primitive.phase == Primitive::Phase::Done; });
}

void CLink::Run(Clock::time_point now, std::size_t& allowance, std::vector<Transmission>& sent)
{
    bool delayed = false;
    for (Primitive& primitive : m_primitives)
    {
        if (primitive.phase == Primitive::Phase::Queued && !m_state.suspended && !delayed)
            Begin(primitive, now);
        if (now >= primitive.deadline)
            Expire(primitive, now);
        if (primitive.phase == Primitive::Phase::Sending && !m_state.suspended)
            Send(primitive, now, allowance, sent);
        delayed |= primitive.type == PDU_COPT_DELAY && primitive.phase != Primitive::Phase::Done;
    }
    Sweep();
}

Clock::time_point CLink::NextDeadline() const
{
    Clock::time_point next = Clock::time_point::max();
    for (const Primitive& primitive : m_primitives)
        next = std::min(next, primitive.deadline);
    return next;
}

void CLink::Begin(Primitive& primitive, Clock::time_point now)
{
    if (!HasFlag(m_state.createFlags, Flag::CLL_SUPPRESS_COPST_EXECUTING))
        Post(StatusEvent(primitive.handle, PDU_COPST_EXECUTING));
    const PDU_COP_CTRL_DATA& control = primitive.control.GetPDUData();
    primitive.cycleStart = now;
    if (IsFiveBaudInit(primitive))
    {
        primitive.messages = {{static_cast<UNUM8>(m_state.active->GetNumber(ComParamId::FiveBaudAddressPhys))}};
        primitive.sendsLeft = 1;
    }

    switch (primitive.type)
    {
    case PDU_COPT_UPDATEPARAM:
        Activate(m_state.working);
        return Finish(primitive);
    case PDU_COPT_RESTORE_PARAM:
        m_state.working = *m_state.active;
        return Finish(primitive);
    case PDU_COPT_DELAY:
        primitive.sendsLeft = 0;
        primitive.phase = Primitive::Phase::Pausing;
        primitive.deadline = now + milliseconds(control.Time);
        return;
    default:
        if (primitive.sendsLeft != 0)
            primitive.phase = Primitive::Phase::Sending;
        else if (primitive.type == PDU_COPT_SENDRECV && control.NumReceiveCycles != 0)
            primitive.phase = Primitive::Phase::Receiving;
        else
            Finish(primitive);
    }
}

void CLink::Send(Primitive& primitive, Clock::time_point now, std::size_t& allowance, std::vector<Transmission>& sent)
{
    const PDU_COP_CTRL_DATA& control = primitive.control.GetPDUData();
    const std::shared_ptr<const CLinkSettings> settings = primitive.temporary ? primitive.temporary : m_state.active;
    for (; primitive.nextMessage < primitive.messages.size(); ++primitive.nextMessage, --allowance)
    {
        if (allowance == 0)
            return;
        sent.push_back({m_state.handle, primitive.handle, primitive.messages[primitive.nextMessage],
                        ToFlags(control.TxFlag), settings});
        Indicate(primitive, sent.back());
        FollowSpeedChangeMessage(sent.back().data);
    }

    primitive.nextMessage = 0;
    primitive.received = 0;
    if (primitive.sendsLeft > 0)
        --primitive.sendsLeft;
    if (control.NumReceiveCycles == 0)
        return EndCycle(primitive);

    const UNUM32 p2Max = settings->GetNumber(ComParamId::P2Max);
    primitive.phase = Primitive::Phase::Receiving;
    if (control.NumReceiveCycles != EndlessCycles)
        primitive.deadline = now + microseconds(p2Max != 0 ? p2Max : DefaultP2MaxUs);
}

void CLink::Indicate(const Primitive& primitive, const Transmission& transmission)
{
    const Bytes& data = transmission.data;
    if (transmission.settings->GetNumber(ComParamId::TransmitIndEnable) != 0)
    {
        Result indication{{}, FlagsOf(data, {Flag::TX_INDICATION})};
        indication.header = HeaderOf(data);
        PostResult(primitive.handle, indication);
    }
    if (transmission.settings->GetNumber(ComParamId::Loopback) != 0)
    {
        const bool rawFrame = HasFlag(transmission.txFlag, Flag::CAN_FORCE_UUDT);
        PostResult(primitive.handle, {data, FlagsOf(data, {Flag::TX_MSG_TYPE}), rawFrame ? RawFrameId : PDU_ID_UNDEF});
    }
}

bool CLink::IsFiveBaudInit(const Primitive& primitive) const
{
    return primitive.type == PDU_COPT_STARTCOMM && primitive.messages.empty() && GetFraming() == Framing::Other &&
           primitive.control.GetPDUData().NumReceiveCycles != 0 &&
           m_state.active->GetNumber(ComParamId::InitializationSettings) == FiveBaudInitialization;
}

bool CLink::IsStartingCommunication() const
{
    return std::any_of(m_primitives.begin(), m_primitives.end(), [](const Primitive& primitive) {
        return primitive.type == PDU_COPT_STARTCOMM && primitive.phase == Primitive::Phase::Receiving;
    });
}

void CLink::FollowSpeedChangeMessage(const Bytes& message)
{
    const CLinkSettings& active = *m_state.active;
    if (active.GetNumber(ComParamId::ChangeSpeedCtrl) == 0 ||
        message != active.GetBytes(ComParamId::ChangeSpeedMessage))
        return;

    const UNUM32 rate = active.GetNumber(ComParamId::ChangeSpeedRate);
    CLinkSettings changed = active;
    changed.SetNumber(ComParamId::Baudrate, rate);
    m_state.working.SetNumber(ComParamId::Baudrate, rate);
    Activate(changed);
}

/// The indication of a new speed goes to the first ComPrimitive that only listens.
void CLink::Activate(const CLinkSettings& settings)
{
    const bool newSpeed = settings.GetNumber(ComParamId::Baudrate) != m_state.active->GetNumber(ComParamId::Baudrate);
    m_state.active = std::make_shared<CLinkSettings>(settings);
    if (!newSpeed || m_state.resource.busTypeId != mdf::SAE_J2411_SWCAN)
        return;

    const auto listener = std::find_if(m_primitives.begin(), m_primitives.end(), [](const Primitive& primitive) {
        return primitive.phase == Primitive::Phase::Receiving && primitive.messages.empty();
    });
    if (listener != m_primitives.end())
        PostResult(listener->handle, {{}, MakeFlags({Flag::SPD_CHG_EVENT})});
}

void CLink::Expire(Primitive& primitive, Clock::time_point now)
{
    if (primitive.phase == Primitive::Phase::Receiving)
    {
        if (primitive.received < std::max(primitive.control.GetPDUData().NumReceiveCycles, 1))
            Post(ErrorEvent(primitive.handle, PDU_ERR_EVT_RX_TIMEOUT));
        return EndCycle(primitive);
    }
    if (primitive.sendsLeft == 0)
        return Finish(primitive);

    // A cycle that is a little late does not shift the later ones.
    primitive.cycleStart = now - primitive.deadline < milliseconds(1) ? primitive.deadline : now;
    primitive.deadline = Clock::time_point::max();
    primitive.phase = Primitive::Phase::Sending;
}

void CLink::EndCycle(Primitive& primitive)
{
    if (primitive.sendsLeft == 0)
        return Finish(primitive);
    primitive.phase = Primitive::Phase::Pausing;
    primitive.deadline = primitive.cycleStart + milliseconds(std::max(primitive.control.GetPDUData().Time, 1U));
}

void CLink::Finish(Primitive& primitive)
{
    if (primitive.type == PDU_COPT_STARTCOMM)
        Post(StatusEvent(PDU_HANDLE_UNDEF, PDU_CLLST_COMM_STARTED));
    else if (primitive.type == PDU_COPT_STOPCOMM)
        Post(StatusEvent(PDU_HANDLE_UNDEF, PDU_CLLST_ONLINE));
    Post(StatusEvent(primitive.handle, PDU_COPST_FINISHED));
    primitive.phase = Primitive::Phase::Done;
    primitive.deadline = Clock::time_point::max();
}

void CLink::Receive(const Bytes& message, bool solicited)
{
    if (!m_state.online)
        return;
    FollowSpeedChangeMessage(message);
    if (Matches(PDU_FLT_BLOCK, message))
        return;
    Result result{message, FlagsOf(message, {})};
    const CLinkSettings& settings = *m_state.active;
    const bool transportOnCan = GetFraming() == Framing::CanMessage;

    std::optional<UNUM32> uniqueRespId;
    if (transportOnCan)
        uniqueRespId = settings.FindUniqueRespId(ComParamId::CanRespUSDTId, CanIdOf(message));
    else if (solicited && settings.table.GetPDUData().NumEntries != 0)
        uniqueRespId = settings.table.GetPDUData().pUniqueData[0].UniqueRespIdentifier;

    if (uniqueRespId)
        result.uniqueRespId = *uniqueRespId;
    else if (transportOnCan && Matches(PDU_FLT_PASS_UUDT, message) && !Matches(PDU_FLT_BLOCK_UUDT, message))
        result.uniqueRespId = RawFrameId;
    else if (!solicited && !IsStartingCommunication() && !Matches(PDU_FLT_PASS, message))
        return;

    Primitive* const receiver = FindReceiver(result);
    if (!receiver)
        return;
    const bool segmented = transportOnCan && message.size() > CanIdSize + SingleFramePayload;
    if (segmented && uniqueRespId && settings.GetNumber(ComParamId::StartMsgIndEnable) != 0)
    {
        PostResult(receiver->handle, {{},
                                      FlagsOf(message, {Flag::START_OF_MESSAGE}),
                                      result.uniqueRespId,
                                      result.acceptanceId,
                                      HeaderOf(message)});
    }
    Hand(*receiver, result);
}

bool CLink::Deliver(Result result)
{
    Primitive* const receiver = FindReceiver(result);
    if (receiver)
        Hand(*receiver, result);
    return receiver != nullptr;
}

void CLink::Hand(Primitive& receiver, const Result& result)
{
    PostResult(receiver.handle, result);
    if (++receiver.received == receiver.control.GetPDUData().NumReceiveCycles)
    {
        EndCycle(receiver);
        Sweep();
    }
}

/// The item lives only while its record is written.
void CLink::PostResult(UNUM32 hCoP, const Result& result)
{
    CPDUResultItem item;
    if (SetResult(item, hCoP, result))
        m_events.Post(m_state.handle, item);
}

/// One that has sent a request comes before one that only listens. Sets the result's acceptance id.
CLink::Primitive* CLink::FindReceiver(Result& result)
{
    for (const bool listensOnly : {false, true})
    {
        for (Primitive& primitive : m_primitives)
        {
            if (primitive.phase != Primitive::Phase::Receiving || primitive.messages.empty() != listensOnly)
                continue;
            if (const std::optional<UNUM32> acceptanceId = Accept(primitive.control.GetPDUData(), result))
            {
                result.acceptanceId = *acceptanceId;
                return &primitive;
            }
        }
    }
    return nullptr;
}

bool CLink::Matches(T_PDU_FILTER type, const Bytes& message) const
{
    return std::any_of(m_state.filters.begin(), m_state.filters.end(), [&](const auto& entry) {
        const PDU_IO_FILTER_DATA& filter = entry.second;
        const std::size_t size = std::min<std::size_t>(filter.FilterCompareSize, sizeof filter.FilterMaskMessage);
        return filter.FilterType == type &&
               MatchesPattern(message, filter.FilterMaskMessage, filter.FilterPatternMessage, size);
    });
}

bool CLink::HasCanId(const Bytes& message) const
{
    const Framing framing = GetFraming();
    return (framing == Framing::CanFrame || framing == Framing::CanMessage) && message.size() >= CanIdSize;
}

/// The CAN identifier, on a link whose messages have one.
Bytes CLink::HeaderOf(const Bytes& message) const
{
    return Bytes(message.begin(), message.begin() + (HasCanId(message) ? CanIdSize : 0));
}

/// These flags, and the one for an identifier that needs 29 bits.
Flags CLink::FlagsOf(const Bytes& message, std::initializer_list<CPDUFlagLocHolder> positions) const
{
    Flags flags = MakeFlags(positions);
    if (HasCanId(message) && CanIdOf(message) > LargestShortCanId)
        flags[Flag::CAN_29BIT_ID.m_uiByte] |= 1 << Flag::CAN_29BIT_ID.m_uiBit;
    return flags;
}

} // namespace standin
