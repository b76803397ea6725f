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

namespace
{

constexpr UNUM32 KeepAlive = CSerialize::SID_SESSION_KEEP_ALIVE_SEND;

// A request whose exchange is reset stops the session's service clients, and with them its keep-alives, so the device
// drops the session on its own: the connection is broken, and the application hears so once.
TEST_F(ConnectedRuntime, ARequestBrokenOnTheWireBreaksTheConnectionAndSaysSoOnce)
{
    const auto SetLED = [this](UNUM32 hVCI) { return RT(SetLED)(hVCI, 11, QUV_RT_LED_BLINK, 10); };
    CListener listener;
    ASSERT_OK(Listen(m_hVCI, QUV_RT_CON_MGT_EVT, listener));
    ASSERT_TRUE(m_device.traffic.WaitFor(KeepAlive));

    m_device.traffic.Script(CSerialize::SID_SET_IO_SEND, standin::Fault::Reset());
    EXPECT_EQ(SetLED(m_hVCI), QUV_RT_ERR_COMMUNICATION_LOST);
    const std::vector<Event> broken{{m_hVCI, QUV_RT_CON_MGT_EVT, QUV_RT_CON_MGT_EVT_BROKEN_CONNECTION}};
    EXPECT_EQ(listener.Await(broken.size()), broken);
    EXPECT_EQ(SetLED(m_hVCI), QUV_RT_ERR_NOT_CONNECTED);

    // Longer than a keep-alive's period without one.
    const std::size_t keepAlives = m_device.traffic.Count(KeepAlive);
    EXPECT_FALSE(m_device.traffic.WaitFor(KeepAlive, keepAlives + 1, std::chrono::seconds(4)));
    EXPECT_EQ(listener.Events(), broken);

    m_device.traffic.ClearScript();
    EXPECT_OK(RT(Disconnect)(m_hVCI));
    ASSERT_OK(Connect());
    EXPECT_OK(SetLED(m_hVCI));
}

} // namespace
