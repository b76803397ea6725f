#pragma once

#include "standin/Ecu.h"
#include "standin/Link.h"

#include <atomic>
#include <functional>
#include <limits>
#include <map>
#include <vector>

namespace standin
{

/// What the module reads at the diagnostic connector.
struct Connector
{
    UNUM32 batteryMillivolts = 12600;
    UNUM32 programmingMillivolts = 0;
    UNUM32 programmingPin = 0;
    std::optional<UNUM32> cableId = 100;
    bool ignitionOn = true;
};

/// The links of all protocol sessions, and the vehicle that they lead to: its buses and one control unit, which is on
/// all of them. Any thread may use it. Handles are the device's, and look unlike an application's.
///
///     device.vehicle.PutOnBus(standin::CanMessage(0x123, {1, 2, 3}));
///     device.vehicle.ecu.SetAnswers({0x27, 0x01}, {{0x67, 0x01, 0xAA}});
///     device.vehicle.Push(device.vehicle.Links().at(0).handle, standin::InfoEvent(PDU_INFO_RSC_LOCK_CHG));
class CVehicle
{
public:
    static constexpr std::size_t Unlimited = std::numeric_limits<std::size_t>::max();

    /// A device that runs for long should not keep its transmissions.
    explicit CVehicle(bool keepTransmissions);
    ~CVehicle();

    CEcu ecu;

    /// In the order of their creation.
    std::vector<LinkState> Links() const;
    std::vector<UNUM32> Primitives(UNUM32 hCLL) const;
    std::vector<Transmission> Transmissions() const;

    /// Offers a message to every link, in a record and a send of its own for each that takes it.
    void PutOnBus(const Bytes& message);
    /// From now on the buses take only this many messages; the others wait.
    void LimitTransmissions(std::size_t count);

    // These go past the filters, and give false when there is no such link.
    /// Also false when no ComPrimitive waits for the result.
    bool Deliver(UNUM32 hCLL, const Result& result);
    /// Both also false when the record cannot be written.
    bool Push(UNUM32 hCLL, const Event& event);
    bool PushBulk(UNUM32 hCLL, const std::vector<Event>& events);

    Connector GetConnector() const;
    void SetConnector(const Connector& connector);

    // For the protocol sessions, which name themselves by their event channels and flush those after their replies.
    UNUM32 CreateLink(CEventChannel& owner, const Resource& resource, const Flags& createFlags);
    T_PDU_ERROR DestroyLink(const CEventChannel& owner, UNUM32 hCLL);
    void DestroyLinks(const CEventChannel& owner);
    /// Runs `command` on a link of that session, and then whatever it has made due.
    T_PDU_ERROR WithLink(const CEventChannel& owner, UNUM32 hCLL, const std::function<T_PDU_ERROR(CLink&)>& command);
    T_PDU_ERROR Lock(const CEventChannel& owner, UNUM32 hCLL, UNUM32 lockMask);
    UNUM32 NewPrimitiveHandle() { return m_uiNextPrimitive++; }
    UNUM32 GetResourceStatus(UNUM32 resourceId) const;

private:
    bool PushFrame(UNUM32 hCLL, const Bytes& frame);
    void Advance(const CEventChannel* unflushed = nullptr);
    void Answer(const Transmission& request);
    void RunTimer();

    const bool m_bKeepTransmissions;
    std::atomic<UNUM32> m_uiNextPrimitive{0x0C0B0001};

    mutable boost::mutex m_mutex;
    std::map<UNUM32, CLink> m_mapLinks;
    UNUM32 m_uiNextLink = 0x0C110001;
    std::vector<Transmission> m_transmissions;
    std::size_t m_uiAllowance = Unlimited;
    Connector m_connector;

    boost::condition_variable m_cndTimer;
    Clock::time_point m_nextDeadline = Clock::time_point::max();
    bool m_bStop = false;
    boost::thread m_timer;
};

} // namespace standin
