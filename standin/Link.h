#pragma once

#include "pdu-data/PDUCoPCtrlData.h"
#include "standin/Ecu.h"
#include "standin/EventChannel.h"
#include "standin/Events.h"
#include "standin/LinkSettings.h"

#include <boost/chrono/system_clocks.hpp>

#include <list>
#include <map>
#include <optional>
#include <vector>

namespace standin
{

using Clock = boost::chrono::steady_clock;

/// A message that a link has put on its bus.
struct Transmission
{
    UNUM32 hCLL;
    UNUM32 hCoP;
    Bytes data;
    Flags txFlag;
    std::shared_ptr<const CLinkSettings> settings; ///< those in force for it, temporary ones included
};

/// A ComLogicalLink as it is at one moment.
struct LinkState
{
    UNUM32 handle;
    Resource resource;
    Flags createFlags;
    CLinkSettings working;
    std::shared_ptr<const CLinkSettings> active;
    bool online = false;
    bool suspended = false; ///< its transmit queue
    UNUM32 lockMask = 0;
    std::map<UNUM32, PDU_IO_FILTER_DATA> filters{}; ///< by their numbers
};

/// A ComLogicalLink with its ComPrimitives. It has no lock, and only posts its events: its owner flushes them.
///
/// A ComPrimitive ends once it has had its send and receive cycles, so a receive-only or cyclic one ends only when it
/// is cancelled. One that has sent and gets no answer within CP_P2Max ends with a time-out error.
///
/// A five-baud initialisation appears on the bus as a message of one byte, the address, and its answer is the key
/// bytes. Checksums are part of a message like any other byte. A single-wire link reports each change of its speed,
/// which an update or the armed CP_ChangeSpeedMessage brings about.
class CLink
{
public:
    /// The identifier of a CAN frame that reaches an ISO 15765 link through a UUDT filter.
    static constexpr UNUM32 RawFrameId = 0x11898;

    CLink(UNUM32 handle, const Resource& resource, const Flags& createFlags, CEventChannel& events);

    LinkState& State() { return m_state; }
    const LinkState& State() const { return m_state; }
    CEventChannel& Events() const { return m_events; }
    Framing GetFraming() const;
    /// The handles of the live ComPrimitives, oldest first.
    std::vector<UNUM32> Primitives() const;

    T_PDU_ERROR Connect();
    T_PDU_ERROR Disconnect();
    T_PDU_ERROR Start(UNUM32 hCoP, T_PDU_COPT type, const Bytes& data, const CPDUCoPCtrlData* control);
    T_PDU_ERROR Cancel(UNUM32 hCoP);
    /// Ends every ComPrimitive without an event.
    void DropPrimitives() { m_primitives.clear(); }
    /// Cancels the single sends that are still waiting.
    void CancelPendingSends();

    /// Does what is due, and takes one from `allowance` for each message that it adds to `sent`.
    void Run(Clock::time_point now, std::size_t& allowance, std::vector<Transmission>& sent);
    /// When `Run` has something to do that no command or message brings about.
    Clock::time_point NextDeadline() const;

    /// A message on the bus. It needs a pass filter or an entry in the table of unique response identifiers, unless it
    /// is `solicited`: the answer to a request that this link has sent outside raw mode.
    /// The answer to a start of communication needs neither.
    void Receive(const Bytes& message, bool solicited);
    /// Hands a result to the ComPrimitive that waits for it, past the filters. False when none does.
    bool Deliver(Result result);

private:
    struct Primitive
    {
        enum class Phase
        {
            Queued,
            Sending,
            Receiving,
            Pausing, ///< between two cycles, or as a delay
            Done
        };

        UNUM32 handle = 0;
        T_PDU_COPT type = 0;
        std::vector<Bytes> messages;
        CPDUCoPCtrlData control;
        std::shared_ptr<const CLinkSettings> temporary;

        Phase phase = Phase::Queued;
        SNUM32 sendsLeft = 0; ///< negative: endless
        SNUM32 received = 0;  ///< in this cycle
        std::size_t nextMessage = 0;
        Clock::time_point cycleStart;
        Clock::time_point deadline = Clock::time_point::max();
    };

    void Begin(Primitive& primitive, Clock::time_point now);
    void Send(Primitive& primitive, Clock::time_point now, std::size_t& allowance, std::vector<Transmission>& sent);
    void Indicate(const Primitive& primitive, const Transmission& transmission);
    bool IsFiveBaudInit(const Primitive& primitive) const;
    bool IsStartingCommunication() const;
    void FollowSpeedChangeMessage(const Bytes& message);
    void Activate(const CLinkSettings& settings);
    void Expire(Primitive& primitive, Clock::time_point now);
    void EndCycle(Primitive& primitive);
    void Finish(Primitive& primitive);
    void Abandon(Primitive& primitive);
    void Sweep();
    Primitive* FindReceiver(Result& result);
    /// Posts the result for the ComPrimitive and counts it as one of its receptions, which may end its cycle.
    void Hand(Primitive& receiver, const Result& result);
    bool Matches(T_PDU_FILTER type, const Bytes& message) const;
    /// Whether the message starts with a CAN identifier.
    bool HasCanId(const Bytes& message) const;
    Bytes HeaderOf(const Bytes& message) const;
    Flags FlagsOf(const Bytes& message, std::initializer_list<CPDUFlagLocHolder> positions) const;
    void Post(const Event& event) { m_events.Post(m_state.handle, *event); }
    void PostResult(UNUM32 hCoP, const Result& result);

    LinkState m_state;
    CEventChannel& m_events;
    std::list<Primitive> m_primitives;
};

} // namespace standin
