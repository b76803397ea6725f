#pragma once

#include "standin/StandIn.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

// A connect that is broken at one of its exchanges must fail, and must not leave the device the session that it opened
// before: the device keeps a session for as long as its client neither stops it nor stops its keep-alives.

/// One exchange of a connect, named by its request.
struct ConnectStep
{
    const char* name; ///< in the names of the cases
    UNUM32 request;
};

/// What may befall the reply to a step.
struct ConnectFault
{
    const char* name; ///< in the names of the cases
    standin::Fault (*make)();
};

/// The exchanges of a module's connect, in their order: the session, the list and the start of the PDU application, and
/// the protocol session.
extern const std::vector<ConnectStep> ModuleConnectSteps;
/// A connect of the runtime library that the session service gives no Wi-Fi credentials has no exchange but the
/// session's start.
extern const std::vector<ConnectStep> SessionConnectSteps;
/// A reset, a length word that no reply can have, silence, and a reply that does not parse.
extern const std::vector<ConnectFault> ConnectFaults;

using BrokenConnect = std::tuple<ConnectStep, ConnectFault>;

/// For `INSTANTIATE_TEST_SUITE_P`: "ApplicationStart_Silence".
std::string NameOf(const testing::TestParamInfo<BrokenConnect>& info);

/// Runs `connect` with the fault at its step: it must fail and leave the device no session, counted without letting
/// the device forget those that their clients have left. Then a connect without the fault must work, and `disconnect`
/// leave nothing either. Both calls give 0 for success.
void ExpectBrokenConnectLeavesNoSession(standin::CStandIn& device, const BrokenConnect& broken,
                                        const std::function<long()>& connect, const std::function<long()>& disconnect);
