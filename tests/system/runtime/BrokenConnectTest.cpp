// A connect broken at each of its exchanges, with each kind of fault.
#include "tests/support/ConnectFaults.h"
#include "tests/system/runtime/RuntimeFixture.h"

namespace
{

class BrokenConnectOfAHandle : public LoadedRuntime, public testing::WithParamInterface<BrokenConnect>
{
};

TEST_P(BrokenConnectOfAHandle, FailsAndLeavesTheDeviceNoSession)
{
    ASSERT_OK(RT(Construct)(nullptr));
    ExpectBrokenConnectLeavesNoSession(
        m_device, GetParam(), [this] { return Connect(); }, [this] { return RT(Disconnect)(m_hVCI); });
}

INSTANTIATE_TEST_SUITE_P(EachStepAndFault, BrokenConnectOfAHandle,
                         testing::Combine(testing::ValuesIn(SessionConnectSteps), testing::ValuesIn(ConnectFaults)),
                         NameOf);

} // namespace
