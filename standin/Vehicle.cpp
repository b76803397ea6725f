/*
 * Keeps the links of all sessions in one map under one mutex and carries messages between them,
 * the control unit and the event channels. Calls that can make work due end in Advance, which runs
 * the links, has the control unit answer what they sent, flushes the event channels and sets the
 * next deadline. A timer thread calls Advance when that deadline comes, so that work gets done
 * without a call from outside. Advance and Answer take no lock themselves and need the mutex to be
 * held.
 */
#include "standin/Vehicle.h"

#include "common/core/ExportGuard.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace standin
{

// The thread may run before this constructor returns. m_timer is the last member declared, so the
// mutex, the condition variable and the deadline already exist by then.
CVehicle::CVehicle(bool keepTransmissions) : m_bKeepTransmissions(keepTransmissions), m_timer([this] { RunTimer(); }) {}

CVehicle::~CVehicle()
{
    GuardDestructor("CVehicle::~CVehicle", [this] {
        {
            // Setting the flag under the mutex keeps the timer thread from missing the
            // notification between its test of the flag and its wait.
            const CLock lock(m_mutex);
            m_bStop = true;
            m_cndTimer.notify_all();
        }
        // Joined after the lock is released: the thread needs the mutex to come out of its wait,
        // and would otherwise never end.
        m_timer.join();
    });
}

std::vector<LinkState> CVehicle::Links() const
{
    const CLock lock(m_mutex);
    std::vector<LinkState> links;
    for (const auto& [handle, link] : m_mapLinks)
        links.push_back(link.State());
    return links;
}

std::vector<UNUM32> CVehicle::Primitives(UNUM32 hCLL) const
{
    const CLock lock(m_mutex);
    const auto found = m_mapLinks.find(hCLL);
    return found != m_mapLinks.end() ? found->second.Primitives() : std::vector<UNUM32>();
}

std::vector<Transmission> CVehicle::Transmissions() const
{
    const CLock lock(m_mutex);
    return m_transmissions;
}

void CVehicle::PutOnBus(const Bytes& message)
{
    const CLock lock(m_mutex);
    for (auto& [handle, link] : m_mapLinks)
        link.Receive(message, false);
    Advance();
}

void CVehicle::LimitTransmissions(std::size_t count)
{
    const CLock lock(m_mutex);
    // Replaces what was left of the former count instead of adding to it. Advance then gives
    // waiting messages their chance at once.
    m_uiAllowance = count;
    Advance();
}

bool CVehicle::Deliver(UNUM32 hCLL, const Result& result)
{
    const CLock lock(m_mutex);
    const auto found = m_mapLinks.find(hCLL);
    const bool delivered = found != m_mapLinks.end() && found->second.Deliver(result);
    Advance();
    return delivered;
}

bool CVehicle::Push(UNUM32 hCLL, const Event& event)
{
    return PushFrame(hCLL, EventFrame(hCLL, event));
}

bool CVehicle::PushBulk(UNUM32 hCLL, const std::vector<Event>& events)
{
    return PushFrame(hCLL, BulkFrame(hCLL, events));
}

bool CVehicle::PushFrame(UNUM32 hCLL, const Bytes& frame)
{
    const CLock lock(m_mutex);
    const auto found = m_mapLinks.find(hCLL);
    if (found == m_mapLinks.end() || frame.empty())
        return false;
    found->second.Events().Push(frame);
    return true;
}

Connector CVehicle::GetConnector() const
{
    const CLock lock(m_mutex);
    return m_connector;
}

void CVehicle::SetConnector(const Connector& connector)
{
    const CLock lock(m_mutex);
    m_connector = connector;
}

UNUM32 CVehicle::CreateLink(CEventChannel& owner, const Resource& resource, const Flags& createFlags)
{
    const CLock lock(m_mutex);
    // Handles count up and the map sorts by them, which is what gives Links its order of creation.
    const UNUM32 handle = m_uiNextLink++;
    m_mapLinks.try_emplace(handle, handle, resource, createFlags, owner);
    return handle;
}

T_PDU_ERROR CVehicle::DestroyLink(const CEventChannel& owner, UNUM32 hCLL)
{
    const CLock lock(m_mutex);
    const auto found = m_mapLinks.find(hCLL);
    // A link of another session is refused just like one that does not exist.
    if (found == m_mapLinks.end() || &found->second.Events() != &owner)
        return PDU_ERR_INVALID_HANDLE;
    m_mapLinks.erase(found);
    return PDU_STATUS_NOERROR;
}

void CVehicle::DestroyLinks(const CEventChannel& owner)
{
    const CLock lock(m_mutex);
    // Erasing invalidates the iterator, so the loop goes on from the one that erase returns.
    for (auto link = m_mapLinks.begin(); link != m_mapLinks.end();)
        link = &link->second.Events() == &owner ? m_mapLinks.erase(link) : std::next(link);
}

// The command runs with the mutex held, so it must not call a method that locks it again.
// NewPrimitiveHandle takes no lock and can be used inside.
T_PDU_ERROR CVehicle::WithLink(const CEventChannel& owner, UNUM32 hCLL,
                               const std::function<T_PDU_ERROR(CLink&)>& command)
{
    const CLock lock(m_mutex);
    const auto found = m_mapLinks.find(hCLL);
    if (found == m_mapLinks.end() || &found->second.Events() != &owner)
        return PDU_ERR_INVALID_HANDLE;
    const T_PDU_ERROR result = command(found->second);
    // Done even when the command fails. The owner's events are left unflushed, so that they do not
    // go out ahead of its reply.
    Advance(&owner);
    return result;
}

/// A lock only keeps other locks out.
T_PDU_ERROR CVehicle::Lock(const CEventChannel& owner, UNUM32 hCLL, UNUM32 lockMask)
{
    return WithLink(owner, hCLL, [&](CLink& link) {
        for (const auto& [handle, other] : m_mapLinks)
        {
            // Only overlapping bits on a shared bus conflict, even between links of one session.
            // If another link holds 0x01, a request for 0x03 is refused, but one for 0x02
            // succeeds.
            if (handle != hCLL && (other.State().lockMask & lockMask) != 0 &&
                other.State().resource.SharesBusWith(link.State().resource))
                return PDU_ERR_RSC_LOCKED_BY_OTHER_CLL;
        }
        // Reached only after every other link has been checked, so a refusal leaves the mask as it
        // was. Bits add to those already held.
        link.State().lockMask |= lockMask;
        return PDU_STATUS_NOERROR;
    });
}

UNUM32 CVehicle::GetResourceStatus(UNUM32 resourceId) const
{
    constexpr UNUM32 LockComParams = 0x01, LockTransmitQueue = 0x02;
    constexpr UNUM32 InUse = 0x01, NotAvailable = 0x02, TransmitQueueLocked = 0x04, ComParamsLocked = 0x08;

    const std::optional<Resource> resource = Resource::FromId(resourceId);
    if (!resource)
        return NotAvailable;

    const CLock lock(m_mutex);
    UNUM32 status = 0;
    for (const auto& [handle, link] : m_mapLinks)
    {
        const LinkState& state = link.State();
        if (state.resource.SharesBusWith(*resource))
        {
            // The lock bits are translated, not copied: a link with lock mask 0x01 gives 0x09, and
            // a second one on the bus with 0x02 makes it 0x0D. With no link on the bus the status
            // stays 0.
            status |= InUse | (state.lockMask & LockComParams ? ComParamsLocked : 0) |
                      (state.lockMask & LockTransmitQueue ? TransmitQueueLocked : 0);
        }
    }
    return status;
}

/// Lets the links do what is due and the control unit answer, and sends the events of all but one session.
void CVehicle::Advance(const CEventChannel* unflushed)
{
    const Clock::time_point now = Clock::now();
    std::vector<Transmission> sent;
    std::size_t allowance = m_uiAllowance;
    for (auto& [handle, link] : m_mapLinks)
        link.Run(now, allowance, sent);
    // Unlimited is a marker and must not be counted down, so in that case whatever the links left
    // of the copy is dropped.
    if (m_uiAllowance != Unlimited)
        m_uiAllowance = allowance;

    for (Transmission& transmission : sent)
    {
        // Must come before the move below, which may empty the transmission.
        Answer(transmission);
        if (m_bKeepTransmissions)
            m_transmissions.push_back(std::move(transmission));
    }

    // Computed after the answers, since receiving one can change what a link waits for. The
    // maximum means that nothing is due.
    Clock::time_point next = Clock::time_point::max();
    for (const auto& [handle, link] : m_mapLinks)
    {
        next = std::min(next, link.NextDeadline());
        if (&link.Events() != unflushed)
            link.Events().Flush();
    }
    // Stores the new deadline and compares the old one with it. Only an earlier deadline needs to
    // wake the thread; for a later one it wakes at the old time, finds nothing due and waits
    // again.
    if (std::exchange(m_nextDeadline, next) > next)
        m_cndTimer.notify_all();
}

/// A raw answer is on the bus for every link that frames its messages the same way.
void CVehicle::Answer(const Transmission& request)
{
    // The sender still exists, because the mutex has been held since it ran.
    CLink& sender = m_mapLinks.at(request.hCLL);
    const Framing framing = sender.GetFraming();
    // The flag changes only how the control unit is asked. The answers still go to links by the
    // sender's own framing, CanMessage.
    const bool rawFrame = framing == Framing::CanMessage && HasFlag(request.txFlag, CPDUFlagData::CAN_FORCE_UUDT);

    for (const Bytes& answer : ecu.Answer(rawFrame ? Framing::CanFrame : framing, request.data))
    {
        for (auto& [handle, link] : m_mapLinks)
        {
            if (framing == Framing::Payload
                    ? &link == &sender
                    : link.GetFraming() == framing && link.State().resource.SharesBusWith(sender.State().resource))
                link.Receive(answer, framing == Framing::Payload);
        }
    }
}

void CVehicle::RunTimer()
{
    CLock lock(m_mutex);
    while (!m_bStop)
    {
        // The wait gives up the mutex, and another thread may then change m_nextDeadline. The copy
        // keeps the time of this wait fixed.
        if (m_nextDeadline == Clock::time_point::max())
            m_cndTimer.wait(lock);
        else
            m_cndTimer.wait_until(lock, Clock::time_point(m_nextDeadline));
        // A wake-up without cause does no harm, as only what is due gets done and the deadline is
        // worked out anew.
        Advance();
    }
}

} // namespace standin
