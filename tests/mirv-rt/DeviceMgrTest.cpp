#include "common/net/IFMonitor.h"
#include "common/records/SessionRecords.h"
#include "tests/mirv-rt/DeviceFixture.h"
#include "tests/support/Resources.h"
#include "tests/support/Waiting.h"

#include <future>

using standin::Fault;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

namespace
{

class DeviceConnection : public CKnownDevice
{
protected:
    int Connect(UNUM32 ifType = VCI_IF_LOCAL) { return m_manager.ConnectToDevice(m_uiSerial, ifType); }
    bool IsConnected() { return m_manager.GetLogFiles() == NotAvailable; }

    CDeviceMgr m_manager;
};

using DeviceEvents = CConnectedDevice;

/// Gives the machine one interface of this type, or none but an error.
void SetInterface(VCI_IF_TYPE type, const char* address, UNUM32 error = 0)
{
    CIFMonitor::GetIFMonitor()->SetInterfaceSource([=](CIFList& list) {
        list.AddIF(address, "255.255.255.0", "", type, "", "");
        return error;
    });
}

} // namespace

TEST_F(DeviceConnection, EachStepNeedsTheOneBefore)
{
    EXPECT_EQ(Connect(), Internal);
    EXPECT_EQ(m_manager.Uninitialize(), -1);
    EXPECT_EQ(m_manager.Initialize(nullptr), Internal);
    ASSERT_EQ(m_manager.Initialize(&m_events), 0);
    EXPECT_EQ(m_manager.Initialize(&m_events), Internal);
    EXPECT_EQ(m_manager.DisconnectFromDevice(0), Internal);
    EXPECT_EQ(m_manager.SetLed(0, 0, 0), Internal);
    EXPECT_EQ(m_manager.PendantReprogram(), Internal);

    ASSERT_EQ(Connect(), 0);
    EXPECT_EQ(Connect(), Internal);
    const UNUM32 session = m_device.session.Sessions().at(0);
    EXPECT_EQ(m_traffic.Last<CSessionStart_Send>().m_uiClientType, 1u);
    EXPECT_THAT(m_traffic.Requests(CSerialize::SID_SESSION_START_SEND),
                ElementsAre(testing::Field(&standin::Request::enciphered, true)));

    EXPECT_EQ(m_manager.DisconnectFromDevice(7), 0);
    EXPECT_EQ(m_traffic.Last<CSessionStop_Send>().m_uiSessionId, session);
    EXPECT_EQ(m_traffic.Last<CSessionStop_Send>().m_uiShutdownOptions, 7u);
    EXPECT_FALSE(IsConnected());
}

TEST_F(DeviceConnection, DestructionEndsTheSessionAndEveryThread)
{
    ASSERT_EQ(CIFMonitor::GetIFMonitor()->Initialize(), 0u);
    const CResourceCheck resources;
    {
        CDeviceMgr manager;
        ASSERT_EQ(manager.Initialize(&m_events), 0);
        ASSERT_EQ(manager.ConnectToDevice(m_uiSerial, VCI_IF_LOCAL), 0);
        ASSERT_TRUE(m_device.session.PushSamples({{1, 2}}));
        m_events.Take(1);
    }
    EXPECT_THAT(m_device.session.Sessions(), IsEmpty());
    EXPECT_TRUE(resources.NothingLeft());
}

TEST_F(DeviceConnection, AFailedRegistrationLeavesNoListener)
{
    SetInterface(VCI_IF_ETHERNET, "192.0.2.1", 0x1234);
    EXPECT_EQ(m_manager.Initialize(&m_events), 0x1234);
    EXPECT_NE(CIFMonitor::GetIFMonitor()->UnRegister(&m_manager), 0u);

    SetInterface(VCI_IF_ETHERNET, "192.0.2.1");
    EXPECT_EQ(m_manager.Initialize(&m_events), 0);
}

TEST_F(DeviceConnection, AFailedConnectLeavesNothingConnected)
{
    ASSERT_EQ(m_manager.Initialize(&m_events), 0);
    EXPECT_EQ(m_manager.ConnectToDevice(99, VCI_IF_LOCAL), InvalidArgument);
    EXPECT_EQ(Connect(3), -1);
    EXPECT_EQ(Connect(VCI_IF_ETHERNET), General) << "no address, so no local one that reaches it";
    EXPECT_EQ(m_traffic.Count(CSerialize::SID_SESSION_START_SEND), 0u);

    m_traffic.Script(CSerialize::SID_SESSION_START_SEND, Fault::Result(0x10000008));
    EXPECT_EQ(Connect(), 0x10000008);

    standin::SessionBehaviour credentials;
    credentials.texts[1] = "secret";
    m_device.session.SetBehaviour(credentials);
    EXPECT_EQ(Connect(), General);

    ChangeStatus([](CVCIStatus& status) { ++status.m_uiModuleType; });
    EXPECT_EQ(Connect(VCI_IF_ETHERNET), 0x5000200C);
    EXPECT_FALSE(IsConnected());

    EXPECT_EQ(m_device.session.Sessions().size(), 1u) << "the one whose credentials could not be handed on";
    EXPECT_EQ(m_manager.Uninitialize(), 0);
    EXPECT_THAT(m_device.session.Sessions(), IsEmpty());
}

TEST_F(DeviceConnection, AVciThatIsNotReadyIsSpokenToInTheClearAndGivesNoVersionList)
{
    standin::SessionBehaviour credentials;
    credentials.texts[1] = "not handed on";
    m_device.session.SetBehaviour(credentials);
    SetModuleState(3);
    ASSERT_EQ(m_manager.Initialize(&m_events), 0);
    ASSERT_EQ(Connect(), 0);
    EXPECT_FALSE(m_traffic.Requests(CSerialize::SID_SESSION_START_SEND).at(0).enciphered);

    std::list<QUV_RT_VERSION_ITEM> versions;
    EXPECT_EQ(m_manager.GetVersion(versions), 0);
    EXPECT_EQ(versions.size(), 1u);
}

TEST_F(DeviceConnection, SimulatedAndLegacyVcisGetNoRequest)
{
    ASSERT_EQ(m_manager.Initialize(&m_events), 0);
    m_traffic.ClearRequests();
    ASSERT_EQ(m_manager.ConnectToDevice(12345678, 3), 0);
    EXPECT_TRUE(IsConnected());
    EXPECT_EQ(m_manager.DisconnectFromDevice(0), 0);

    ChangeStatus([](CVCIStatus& status) { status.m_bLegacy = true; });
    ASSERT_EQ(Connect(), 0);
    UNUM32 source = 9;
    EXPECT_EQ(m_manager.Suspend(1, source), 0);
    EXPECT_EQ(source, 0u);
    EXPECT_EQ(m_manager.Shutdown(QUV_RT_REBOOT), General);
    EXPECT_EQ(m_manager.DisconnectFromDevice(0), 0);
    EXPECT_THAT(m_traffic.Requests(), IsEmpty());
}

TEST_F(DeviceEvents, AUsbInterfaceThatComesOrGoesIsAPcConnection)
{
    SetInterface(VCI_IF_USB, "192.168.171.2");
    EXPECT_THAT(m_events.Take(2), ElementsAre(Pair(0x100, 5), Pair(0x40, 1)));
    SetInterface(VCI_IF_USB, "192.168.171.3");
    EXPECT_THAT(m_events.Take(1), ElementsAre(Pair(0x100, 5)));
    SetInterface(VCI_IF_ETHERNET, "192.0.2.1");
    EXPECT_THAT(m_events.Take(2), ElementsAre(Pair(0x100, 5), Pair(0x40, 2)));

    ASSERT_EQ(m_manager.DisconnectFromDevice(0), 0);
    EXPECT_EQ(m_manager.OnEvent(0x100, 5), 0);
    EXPECT_THAT(m_events.Take(), IsEmpty());
}

TEST_F(DeviceEvents, EventsPassUntilTheDisconnectBeginsWhichEndsTheConnectionEvenWhenItFails)
{
    ASSERT_TRUE(m_device.session.PushEvent(0x20, 3));
    EXPECT_THAT(m_events.Take(1), ElementsAre(Pair(0x20, 3)));

    m_traffic.Script(CSerialize::SID_SESSION_STOP_SEND, Fault::Hold());
    auto disconnect = std::async(std::launch::async, [&] { return m_manager.DisconnectFromDevice(0); });
    ASSERT_TRUE(m_traffic.WaitFor(CSerialize::SID_SESSION_STOP_SEND));
    m_manager.OnEvent(0x20, 4);
    m_device.session.DropSessions();
    m_traffic.Release();

    EXPECT_EQ(disconnect.get(), standin::CSessionService::NoSuchSession);
    EXPECT_THAT(m_events.Take(), IsEmpty());
    EXPECT_EQ(m_manager.GetLogFiles(), Internal);
}

TEST_F(DeviceEvents, ALostSessionIsReportedAndEndsAnExchangeThatWaits)
{
    m_traffic.Script(CSerialize::SID_SET_IO_SEND, Fault::Hold());
    auto reprogram = std::async(std::launch::async, [&] { return m_manager.PendantReprogram(); });
    ASSERT_TRUE(m_traffic.WaitFor(CSerialize::SID_SET_IO_SEND));

    const CStopwatch stopwatch;
    m_device.session.Upstream(m_device.session.Sessions().at(0))->Reset();
    EXPECT_EQ(reprogram.get(), 0x5000200E);
    EXPECT_LT(stopwatch.Elapsed(), TestDeadline);
    EXPECT_THAT(m_events.Take(1), testing::Contains(Pair(2, 1)));
}

TEST_F(DeviceEvents, SampleListsQueueUpBehindOneEventAndAreUsedUpWhole)
{
    QUV_RT_AD_STREAM_ITEM samples[3] = {};
    QUV_RT_AD_STREAM_ITEM_LIST list{2, samples};
    EXPECT_EQ(m_manager.GetA2DStream(&list), QueueEmpty);

    m_device.session.PushSamples({{1, -10}, {2, -20}, {3, -30}});
    m_device.session.PushSamples({{4, 40}});
    m_device.session.PushEvent(0x20, 1);
    EXPECT_THAT(m_events.Take(2), ElementsAre(Pair(0x400, 1), Pair(0x20, 1)));

    ASSERT_EQ(m_manager.GetA2DStream(&list), 0);
    EXPECT_EQ((Numbers{list.uiCount, samples[0].uiTag, samples[1].uiTag, samples[2].uiTag}), (Numbers{2, 1, 2, 0}));
    EXPECT_EQ(samples[1].iValue, -20);
    ASSERT_EQ(m_manager.GetA2DStream(&list), 0);
    EXPECT_EQ((Numbers{list.uiCount, samples[0].uiTag}), (Numbers{1, 4}));
    EXPECT_EQ(m_manager.GetA2DStream(&list), QueueEmpty);

    m_device.session.PushSamples({{5, 50}});
    EXPECT_THAT(m_events.Take(1), ElementsAre(Pair(0x400, 1)));
}

TEST_F(DeviceEvents, ADisconnectSwitchesTheLocateSignalOff)
{
    const auto signal = [&] {
        return m_device.configuration.Io().Get(standin::IoGroup::Leds, "led-1").value() + " " +
               m_device.configuration.Io().Get(standin::IoGroup::Speaker, "speaker-internal").value();
    };
    ASSERT_EQ(m_manager.LocateDevice(true), 0);
    EXPECT_EQ(signal(), "led-blink speaker-cycle");
    ASSERT_EQ(m_manager.DisconnectFromDevice(0), 0);
    EXPECT_EQ(signal(), "led-off speaker-off");
}
