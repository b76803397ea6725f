// Events and callbacks, and the calls that run beside them.
#include "tests/system/runtime/RuntimeFixture.h"

#include "common/net/ServerSocket.h"
#include "tests/support/Resources.h"
#include "tests/support/WireCase.h"

#include <atomic>
#include <future>

using testing::AnyOf;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{

constexpr UNUM32 System = QUV_RT_SYSTEM_HANDLE;
constexpr UNUM32 DeviceEvent = 0x20;
constexpr int Rounds = 15;

/// Repeats a step on a thread of its own until it is destroyed.
class CRepeater
{
public:
    // The step is copied into the thread's function, but what it captures by reference must
    // outlive this object.
    explicit CRepeater(std::function<void()> step)
        : m_thread([this, step] {
              while (!m_bStop)
                  step();
          })
    {
    }

    ~CRepeater()
    {
        // The flag is set before the join, which then waits for at most the step that is running.
        m_bStop = true;
        m_thread.join();
    }

private:
    // Declared before the thread, since members are initialized in order and the thread reads the
    // flag as soon as it starts.
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};

class RuntimeEvents : public ConnectedRuntime
{
protected:
    // Callbacks may still use the members below, which are destroyed before those of the base
    // class, so the runtime has to end first.
    void TearDown() override { RT(Destruct)(); }

    void Push(UNUM32 type, UNUM32 subType) { EXPECT_TRUE(m_device.session.PushEvent(type, subType)); }

    // Gives the result of the call, not the status that it reads: 0 means that the handle is
    // connected.
    UNUM32 ReadStatus(UNUM32 handle)
    {
        UNUM32 status = 0;
        return RT(GetConStatus)(handle, &status);
    }

    /// Keeps every callback of `m_listener` from returning until `m_bReleased` is set.
    void HoldCallbacks()
    {
        m_listener.React([this](const Event&) { WaitUntil([this] { return m_bReleased.load(); }); });
    }

    // Lets a test wait for a point inside the library that no call reports. The tests that use it
    // set the logging level first.
    static bool AwaitLogLine(const char* text)
    {
        return WaitUntil([&] { return ReadLibraryLog().find(text) != std::string::npos; });
    }

    std::atomic<bool> m_bReleased{false};
    // Can be set only once, so a reaction that fills it must run for a single event.
    std::promise<std::vector<UNUM32>> m_results;
};

TEST_F(RuntimeEvents, EventGoesToOneCallbackByItsMasks)
{
    // Both masks contain the device event and the system event. The handle's callback gets them,
    // and the system listener is still empty when it is checked further down.
    ASSERT_OK(Listen(System, DeviceEvent | QUV_RT_SYS_EVT, m_systemListener));
    ASSERT_OK(Listen(m_hVCI, DeviceEvent | QUV_RT_SYS_EVT | QUV_RT_CON_MGT_EVT | 0x80, m_listener));
    Push(QUV_RT_AP_EVT, 6);      // not in the handle's mask
    Push(DeviceEvent | 0x80, 1); // no single type
    Push(QUV_RT_SYS_EVT, 3);     // no such sub-event
    Push(QUV_RT_CON_MGT_EVT, 2);
    Push(QUV_RT_SYS_EVT, 1);
    Push(QUV_RT_SYS_EVT, 2);
    Push(DeviceEvent, 9);
    // Events arrive in the order of the pushes, so once number 9 is here, the ones before it have
    // been passed over for good.
    EXPECT_THAT(m_listener.Await(3),
                ElementsAre(Event{m_hVCI, 1, 1}, Event{m_hVCI, 1, 2}, Event{m_hVCI, DeviceEvent, 9}));

    // The handle keeps a mask but has no callback. An event now reaches the system callback only
    // if its type is in both masks: type 1 and type 0x80 are each in one and are dropped, while
    // 0x20 is in both and arrives with the device's own handle.
    ASSERT_OK(RT(SetEventCallback)(m_hVCI, DeviceEvent | 0x80, nullptr, nullptr));
    Push(QUV_RT_SYS_EVT, 2); // only in the system mask
    Push(0x80, 1);           // only in the handle's
    Push(DeviceEvent, 10);
    EXPECT_THAT(m_systemListener.Await(1), ElementsAre(Event{m_hVCI, DeviceEvent, 10}));
    EXPECT_EQ(m_listener.Events().size(), 3u);
}

TEST_F(RuntimeEvents, RegistrationsAreReadBackAndEndWithTheRuntime)
{
    const auto registration = [&](UNUM32 handle) {
        // The mask and the tag start with values that none of the checks expect, so a call that
        // left them unwritten would show.
        std::tuple<UNUM32, QUV_RT_EVENT_CALLBACK, void*> read{99, nullptr, this};
        EXPECT_OK(RT(GetEventCallback)(handle, &std::get<0>(read), &std::get<1>(read), &std::get<2>(read)));
        return read;
    };
    using testing::FieldsAre;

    EXPECT_THAT(registration(m_hVCI), FieldsAre(0, nullptr, nullptr));
    ASSERT_OK(Listen(m_hVCI, 0x7FF, m_listener));
    ASSERT_OK(Listen(System, 3, m_systemListener));
    EXPECT_THAT(registration(m_hVCI), FieldsAre(0x7FF, &CListener::Callback, &m_listener));
    EXPECT_THAT(registration(System), FieldsAre(3, &CListener::Callback, &m_systemListener));

    ASSERT_OK(RT(Destruct)());
    // Destruct clears the callback and its tag but leaves the mask at 3. Setting a null callback
    // afterwards resets the mask as well and does not keep the tag that came with it.
    EXPECT_THAT(registration(System), FieldsAre(3, nullptr, nullptr));
    ASSERT_OK(RT(SetEventCallback)(System, 3, nullptr, this));
    EXPECT_THAT(registration(System), FieldsAre(0, nullptr, nullptr));

    // A registration made while the runtime is destructed is still in force after Construct.
    ASSERT_OK(Listen(System, 1, m_systemListener));
    ASSERT_OK(RT(Construct)(nullptr));
    EXPECT_THAT(registration(System), FieldsAre(1, &CListener::Callback, &m_systemListener));
}

TEST_F(RuntimeEvents, EventsBehindASlowCallbackArriveInOrderAlsoAfterTheDisconnect)
{
    ASSERT_OK(RT(SetLogging)(System, 4));
    ASSERT_OK(Listen(m_hVCI, DeviceEvent, m_listener));
    HoldCallbacks();
    std::vector<Event> expected;
    for (UNUM32 number = 0; number < 50; ++number)
    {
        Push(DeviceEvent, number);
        expected.push_back({m_hVCI, DeviceEvent, number});
    }
    // A marker outside the listener's mask. Its line in the log shows that the library has
    // received the 50 events before it, so the disconnect cannot cut any of them off.
    Push(0x80, 0xABC);
    ASSERT_TRUE(AwaitLogLine("uiSubEventType = 0x00000ABC"));

    ASSERT_OK(RT(Disconnect)(m_hVCI));
    // The callback is let go only after Disconnect has returned, so most of the events are
    // delivered when the session is already gone.
    m_bReleased = true;
    EXPECT_EQ(m_listener.Await(expected.size()), expected);
}

TEST_F(RuntimeEvents, CallbackLearnsOfALostSessionAndReconnects)
{
    ASSERT_OK(Listen(System, QUV_RT_SYS_EVT, m_systemListener));
    ASSERT_OK(Listen(m_hVCI, QUV_RT_CON_MGT_EVT, m_listener));
    // Runs on the callback's thread. The calls in the braces are evaluated from left to right: the
    // handle is no longer connected, Destruct is refused inside a callback, Disconnect and Connect
    // succeed, and the old handle is valid again.
    m_listener.React([this](const Event& event) {
        UNUM32 handle = 0;
        m_results.set_value({ReadStatus(event.hVCI), RT(Destruct)(), RT(Disconnect)(event.hVCI),
                             RT(Connect)(m_uiSerial, VCI_IF_LOCAL, &handle), ReadStatus(event.hVCI)});
    });
    m_device.session.DropSessions();

    // Blocks until the reaction has made its last call, so the test does not end while the
    // callback is reconnecting.
    EXPECT_THAT(m_results.get_future().get(),
                ElementsAre(QUV_RT_ERR_NOT_CONNECTED, QUV_RT_ERR_INVALID_ARGUMENT, 0, 0, 0));
    EXPECT_THAT(m_systemListener.Await(1), ElementsAre(Event{System, QUV_RT_SYS_EVT, QUV_RT_SYS_EVT_DEVICE_STATE}));
    EXPECT_THAT(m_listener.Events(), ElementsAre(Event{m_hVCI, QUV_RT_CON_MGT_EVT, 1}));
}

TEST_F(RuntimeEvents, NoPushedFrameKeepsItsMemoryAndOneLongerThanTheDeviceMayPushLosesTheSession)
{
    ASSERT_OK(RT(SetLogging)(System, 4));
    ASSERT_OK(Listen(m_hVCI, DeviceEvent | QUV_RT_CON_MGT_EVT, m_listener));
    const std::shared_ptr<standin::CPushConnection> upstream =
        m_device.session.Upstream(m_device.session.Sessions().back());
    ASSERT_TRUE(upstream);
    // The length in the header and the number of bytes really sent are separate, so a frame can
    // announce more than ever follows.
    const auto pushUnknown = [&](UNUM32 length, std::size_t sent) {
        standin::Bytes frame = WireBytes("#" + std::to_string(length) + " #77");
        frame.resize(sent, 0x55);
        upstream->Push(frame);
    };

    // The frames before an event have been handled once it reaches the callback.
    Push(DeviceEvent, 1);
    ASSERT_THAT(m_listener.Await(1), ElementsAre(Event{m_hVCI, DeviceEvent, 1}));
    // Measured after a first event, so what the session needs to deliver one is already part of
    // the baseline.
    const std::size_t before = AllocatedBytes();
    pushUnknown(MaxPushedFrameLength, MaxPushedFrameLength);
    Push(DeviceEvent, 2);
    ASSERT_THAT(m_listener.Await(2), ElementsAre(Event{m_hVCI, DeviceEvent, 1}, Event{m_hVCI, DeviceEvent, 2}));
    // The frame had 16 MiB, so growth below 4 MiB means that its buffer was not kept.
    EXPECT_LT(AllocatedBytes(), before + 4 * MiB);
    EXPECT_TRUE(AwaitLogLine("WARN sesclt::OnDataReceived Unknown ID = 77 [0x0000004D] MsgLen = 16777216\n"));

    // Announces 256 MiB but sends only 1 MiB. The session is lost although the rest never comes,
    // so the announced length alone is enough.
    pushUnknown(0x10000000, MiB);
    EXPECT_THAT(m_listener.Await(3), ElementsAre(Event{m_hVCI, DeviceEvent, 1}, Event{m_hVCI, DeviceEvent, 2},
                                                 Event{m_hVCI, QUV_RT_CON_MGT_EVT, 1}));
    EXPECT_EQ(ReadStatus(m_hVCI), QUV_RT_ERR_NOT_CONNECTED);
    EXPECT_LT(AllocatedBytes(), before + 4 * MiB);
}

TEST_F(RuntimeEvents, WithoutAMaskALostSessionShowsInTheNextRequest)
{
    ASSERT_OK(RT(SetLogging)(System, 4));
    ASSERT_OK(Listen(System, QUV_RT_ALL_EVENTS, m_systemListener));
    m_device.session.DropSessions();
    // Waits until the library has noticed the loss. The system callback accepts all events but
    // gets none, because the handle has no mask of its own.
    ASSERT_TRUE(AwaitLogLine("No Event Mask Registered"));

    // The first request finds the connection lost, and from then on the handle counts as not
    // connected.
    EXPECT_EQ(ReadStatus(m_hVCI), QUV_RT_ERR_COMMUNICATION_LOST);
    EXPECT_EQ(ReadStatus(m_hVCI), QUV_RT_ERR_NOT_CONNECTED);
    EXPECT_THAT(m_systemListener.Events(), IsEmpty());
}

TEST_F(RuntimeEvents, EventsFlowWhileAnExclusiveCallWaitsForASlowOne)
{
    ASSERT_OK(RT(SetLogging)(System, 4));
    ASSERT_OK(Listen(m_hVCI, QUV_RT_CON_MGT_EVT | QUV_RT_SYS_EVT, m_listener));
    m_device.traffic.Script(CSerialize::SID_SET_IO_SEND, standin::Fault::Hold());
    auto slow = std::async(std::launch::async, RT(PendantReprogram), m_hVCI);
    // The slow call is now inside the library and waits for an answer that the device holds back.
    ASSERT_TRUE(m_device.traffic.WaitFor(CSerialize::SID_SET_IO_SEND));

    auto exclusive = std::async(std::launch::async, RT(ConfigureWifiInterface));
    ASSERT_TRUE(AwaitLogLine("CVCIManager::ConfigureWifiInterface Entering"));
    for (std::size_t count = 1; count <= 5; ++count)
    {
        Push(QUV_RT_SYS_EVT, QUV_RT_SYS_EVT_DEVICE_STATE);
        EXPECT_EQ(m_listener.Await(count).size(), count);
    }
    // The exclusive call has still not returned, so the five events were delivered while it was
    // waiting.
    EXPECT_EQ(exclusive.wait_for(std::chrono::seconds(0)), std::future_status::timeout);

    m_device.traffic.Release();
    EXPECT_OK(slow.get());
    EXPECT_EQ(exclusive.get(), QUV_RT_ERR_API_NOT_AVAILABLE);
}

TEST_F(RuntimeEvents, DestructWaitsForACallbackThatCallsTheApi)
{
    ASSERT_OK(RT(SetLogging)(System, 4));
    ASSERT_OK(Listen(m_hVCI, DeviceEvent, m_listener));
    m_listener.React([this](const Event& event) {
        // Keeps the callback running until Destruct is under way, so that the calls after it meet
        // a runtime that is shutting down.
        AwaitLogLine("CVCIManager::Destruct After UnInitializeStart");
        m_results.set_value({ReadStatus(event.hVCI), RT(Disconnect)(event.hVCI), RT(Construct)(nullptr)});
    });
    Push(DeviceEvent, 1);
    // The callback has to be running before Destruct is called, or there would be nothing for it
    // to wait for.
    m_listener.Await(1);

    ASSERT_OK(RT(Destruct)());
    auto results = m_results.get_future();
    // A wait of zero seconds only asks whether the results are there. They must be, as Destruct
    // may not return before the callback has finished.
    ASSERT_EQ(results.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_THAT(results.get(), ElementsAre(QUV_RT_ERR_NOT_CONSTRUCTED, QUV_RT_ERR_NOT_CONSTRUCTED, QUV_RT_ERR_GENERAL));
}

TEST_F(RuntimeEvents, TwoDisconnectsBesideCallsCloseTheSessionOnce)
{
    // The same handle serves all rounds, as the device gets it again with each reconnect.
    const UNUM32 handle = m_hVCI;
    const CRepeater caller([&] {
        // The repeated calls can fall before, during or after a disconnect, so each of these
        // results is valid.
        EXPECT_THAT(ReadStatus(handle), AnyOf(0, QUV_RT_ERR_NOT_CONNECTED, QUV_RT_ERR_INVALID_HANDLE));
        QUV_RT_APP_STATUS status{};
        EXPECT_THAT(RT(InstallGetStatus)(handle, 0, &status),
                    AnyOf(QUV_RT_ERR_API_NOT_AVAILABLE, QUV_RT_ERR_NOT_CONNECTED, QUV_RT_ERR_INVALID_HANDLE));
    });

    for (std::size_t round = 1; round <= Rounds; ++round)
    {
        // Keeps the first of the two in its shutdown for long enough that the second meets it there.
        m_device.traffic.Script(CSerialize::SID_SESSION_STOP_SEND,
                                standin::Fault::Delay(std::chrono::milliseconds(10)));
        auto other = std::async(std::launch::async, RT(Disconnect), handle);
        EXPECT_OK(RT(Disconnect)(handle));
        EXPECT_OK(other.get());
        // Both disconnects report success, yet each round adds a single stop request to the count.
        EXPECT_EQ(m_device.traffic.Count(CSerialize::SID_SESSION_STOP_SEND), round);
        ASSERT_OK(Connect());
    }
}

TEST_F(RuntimeEvents, DestructSurvivesAFloodOfEventsADisconnectAndASecondDestruct)
{
    m_listener.React([this](const Event& event) { ReadStatus(event.hVCI); });

    for (int round = 0; round < Rounds; ++round)
    {
        ASSERT_OK(Listen(m_hVCI, QUV_RT_ALL_EVENTS, m_listener));
        const std::size_t before = m_listener.Events().size();
        // Lives until the end of the round, so events keep coming during the disconnect, both
        // destructs and the reconnect.
        const CRepeater flood([&] {
            m_device.session.PushEvent(QUV_RT_SYS_EVT, QUV_RT_SYS_EVT_DEVICE_STATE);
            m_device.session.PushEvent(DeviceEvent, 1);
            m_device.session.PushSamples({{1, 2}});
        });
        ASSERT_GE(m_listener.Await(before + 5).size(), before + 5);

        // Even rounds disconnect the real handle and odd ones an unknown handle, which must not
        // upset the shutdown either.
        auto disconnect = std::async(std::launch::async, RT(Disconnect), round % 2 == 0 ? m_hVCI : UnknownHandle);
        auto destruct = std::async(std::launch::async, RT(Destruct));
        const std::vector<UNUM32> results{RT(Destruct)(), destruct.get()};
        // Either thread may win: one Destruct does the work and the other finds the runtime
        // already gone.
        EXPECT_THAT(results, testing::UnorderedElementsAre(0, QUV_RT_ERR_NOT_CONSTRUCTED));
        EXPECT_THAT(disconnect.get(), AnyOf(0, QUV_RT_ERR_NOT_CONSTRUCTED));
        EXPECT_THAT(m_device.session.Sessions(), IsEmpty());

        const std::size_t delivered = m_listener.Events().size();
        ConstructAndConnect();
        // The flood is still running, but Destruct ended the registration, so the new session
        // delivers nothing until the next round listens again.
        EXPECT_EQ(m_listener.Events().size(), delivered);
    }
}

} // namespace
