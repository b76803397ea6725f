#pragma once

#include "standin/StandIn.h"
#include "standin/Traffic.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A walk breaks a whole session at each of its exchanges in turn, with each kind of fault, and checks how every call
// fares. Each case runs in a process of its own, on a device of its own, so that the cases can run side by side: a
// half frame costs a whole reply time-out.

/// One call of a session, as an application makes it. A call must fail when one of its own exchanges fails, unless it
/// sends that very request again and so gets the answer after all.
struct SessionStep
{
    std::string name;
    /// Makes the call and gives its result, 0 for success.
    std::function<long()> call;
    /// Runs after a success, and fails the test when what the call reported did not happen: a write that the device
    /// never took, a read of data that never came.
    std::function<void()> proveSuccess = [] {};
};

/// What a walk needs of an API's fixture. The walk makes one for each case.
class IWalkedSession
{
public:
    virtual ~IWalkedSession() = default;

    virtual standin::CTraffic& Traffic() = 0;
    /// The calls of the session, which begin with opening the API and end with closing it.
    virtual std::vector<SessionStep> Steps() = 0;
    /// Releases whatever a broken session has left; what the calls return does not matter.
    virtual void CleanUp() = 0;
    /// Lets the device forget what clients that have gone left on it, as it does when they start again.
    virtual void DropAbandoned() = 0;
};

/// What the walked sessions of the APIs that connect a module share: they note whether any of their calls has failed
/// since the first began, clean up with their last call, and let the device forget the sessions and protocol sessions
/// that their clients have left.
class CModuleWalkedSession : public IWalkedSession
{
public:
    std::vector<SessionStep> Steps() final;
    void CleanUp() final;
    void DropAbandoned() final;

protected:
    explicit CModuleWalkedSession(standin::CStandIn& device) : m_standIn(device) {}

    /// The calls of the session, which begin with opening the API and end with closing it.
    virtual std::vector<SessionStep> Calls() = 0;
    /// Whether a call of the session has failed so far.
    bool HasFailed() const { return m_bFailed; }

private:
    standin::CStandIn& m_standIn;
    bool m_bFailed = false;
};

/// Makes a new fixture, with its stand-in device and its library loaded.
using SessionFactory = std::function<std::unique_ptr<IWalkedSession>()>;

struct WalkLimits
{
    /// The longest that one call may take, however the device fails: the longest wait for one reply is 30 s, for the
    /// start of a protocol session.
    std::chrono::seconds call{45};
};

/// Runs the session once cleanly, and then once for each exchange and each kind of fault, with that fault at that
/// exchange. Call it from the body of a test; it runs that very test again in the other processes.
void WalkFaults(const SessionFactory& factory, const WalkLimits& limits = {});
/// The same for each record that the device pushes on an event connection in the clean session: a reset of that
/// connection, half of the record and then silence, or a record of the wrong identifier in its place. From the fault
/// on, a call may fail or succeed, but a success must hold.
void WalkPushFaults(const SessionFactory& factory, const WalkLimits& limits = {});

/// Both APIs open a session on the device's session service and one on its PDU application.
void ExpectDeviceSessions(standin::CStandIn& device, std::size_t count);
/// After a session in which every call succeeded, the device has its sessions stopped. After a failure the library may
/// have given the device up without telling it, but no client may hold a session there any more: the device forgets
/// those that their clients have left.
void ExpectNoSessionHeld(standin::CStandIn& device, bool sessionFailed);
