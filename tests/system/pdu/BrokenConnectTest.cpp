// A module's connect broken at each of its exchanges, with each kind of fault.
#include "tests/support/ConnectFaults.h"
#include "tests/system/pdu/PduFixture.h"

namespace
{

class BrokenModuleConnect : public Library, public testing::WithParamInterface<BrokenConnect>
{
};

TEST_P(BrokenModuleConnect, FailsAndLeavesTheDeviceNoSession)
{
    Construct();
    ExpectBrokenConnectLeavesNoSession(
        device, GetParam(), [this] { return PDUModuleConnect(hMod); }, [this] { return PDUModuleDisconnect(hMod); });
}

INSTANTIATE_TEST_SUITE_P(EachStepAndFault, BrokenModuleConnect,
                         testing::Combine(testing::ValuesIn(ModuleConnectSteps), testing::ValuesIn(ConnectFaults)),
                         NameOf);

} // namespace
