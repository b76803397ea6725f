#include "tests/support/ConnectFaults.h"

#include <gmock/gmock.h>

using standin::Bytes;
using standin::Fault;

namespace
{

/// A length word alone, in place of the reply.
template <UNUM8... TBytes>
Fault LengthWord()
{
    // With the bytes as template arguments, each instantiation is a plain function without
    // captures, which fits the function pointer in ConnectFault.
    return Fault::Raw(Bytes{TBytes...});
}

} // namespace

const std::vector<ConnectStep> ModuleConnectSteps{
    {"SessionStart", CSerialize::SID_SESSION_START_SEND},
    {"ApplicationList", CSerialize::SID_GET_APPLICATIONS_SEND},
    {"ApplicationStart", CSerialize::SID_CONTROL_APPLICATION_SEND},
    {"ProtocolSession", CSerialize::SID_PROTOCOL_SESS_CON_SEND},
};

// Reads the vector above during static initialization, so it must stay below it in this same file.
const std::vector<ConnectStep> SessionConnectSteps{ModuleConnectSteps.front()};

// The length words are little-endian; 0x10000000 is as long as a frame may be, and the body never comes.
const std::vector<ConnectFault> ConnectFaults{
    {"Reset", [] { return Fault::Reset(); }},
    {"LengthZero", LengthWord<0x00, 0x00, 0x00, 0x00>},
    {"LengthAllOnes", LengthWord<0xFF, 0xFF, 0xFF, 0xFF>},
    {"LengthOfTheLongestFrame", LengthWord<0x00, 0x00, 0x00, 0x10>},
    {"Silence", [] { return Fault::Hold(); }},
    {"Malformed", [] { return Fault::Truncated(); }},
};

std::string NameOf(const testing::TestParamInfo<BrokenConnect>& info)
{
    // GoogleTest accepts only letters, digits and underscores here, so the names in both tables
    // must keep to these.
    return std::string(std::get<ConnectStep>(info.param).name) + "_" + std::get<ConnectFault>(info.param).name;
}

void ExpectBrokenConnectLeavesNoSession(standin::CStandIn& device, const BrokenConnect& broken,
                                        const std::function<long()>& connect, const std::function<long()>& disconnect)
{
    const auto expectNoSession = [&device](const char* when) {
        EXPECT_THAT(device.session.Sessions(), testing::IsEmpty()) << "the device's sessions " << when;
        EXPECT_THAT(device.pdu.Sessions(), testing::IsEmpty()) << "the device's protocol sessions " << when;
    };

    const auto& [step, fault] = broken;
    device.traffic.Script(step.request, fault.make());
    EXPECT_NE(connect(), 0) << "the broken connect";
    // A count of one shows that the connect reached the broken step and did not send its request
    // again.
    EXPECT_EQ(device.traffic.Count(step.request), 1U) << "the broken step";
    expectNoSession("after the broken connect");

    device.traffic.ClearScript();
    device.traffic.Release();
    // An assertion, so that a failed connect ends the check before disconnect is called.
    ASSERT_EQ(connect(), 0) << "the connect after the broken one";
    EXPECT_EQ(device.session.Sessions().size(), 1U) << "the device's sessions";
    EXPECT_EQ(disconnect(), 0);
    expectNoSession("after the disconnect");
}
