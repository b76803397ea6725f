/*
 * Checks when the library calls back for link and VCI events, with which handles, and what a
 * callback may do to the objects it was made for. Most tests stop the callback's thread at a
 * barrier, change links or modules from the test's thread meanwhile, and then open the barrier and
 * compare what was recorded. The handlers record on the callback's thread, so a test has to
 * settle, await or tear down before what it reads is complete.
 */
#include "tests/system/pdu/PduFixture.h"

using namespace std::chrono_literals;
using testing::ElementsAre;

namespace
{

class Callbacks : public ConnectedModule
{
public:
    /// A link whose callback has been called, for its going online, and is held up at `barrier`.
    UNUM32 HoldCallbackThread(std::function<void(UNUM32 hCLL)> afterwards = [](UNUM32) {})
    {
        // The link is recorded last, so `called` is still empty while `afterwards` runs for the
        // first callback. A handler can tell the first call from later ones by that.
        onEvent = [this, afterwards](UNUM32, UNUM32 hCLL, void*) {
            barrier.Pass();
            afterwards(hCLL);
            called.Add(hCLL);
        };
        const UNUM32 hCLL = ConnectWithCallback();
        EXPECT_TRUE(barrier.AwaitArrival());
        return hCLL;
    }

    UNUM32 ConnectWithCallback()
    {
        const UNUM32 hCLL = CreateLink();
        // Registered before the connect: going online is the event to be called back for, and a
        // link that is online refuses a new callback.
        EXPECT_OK(PDURegisterEventCallback(hMod, hCLL, Callback));
        EXPECT_OK(PDUConnect(hMod, hCLL));
        return hCLL;
    }

    /// Returns once the callbacks that are due have been made.
    void Settle() { EXPECT_OK(PDURegisterEventCallback(hMod, CreateLink(), nullptr)); }

    CBarrier barrier;
    CRecorder<UNUM32> called;
    CRecorder<UNUM32> results;
};

TEST_F(Callbacks, LinkFallsBackOnItsModuleAndThatOnTheSystem)
{
    // Static, so that the lambdas can use it without a capture and still convert to plain function
    // pointers.
    static CRecorder<int> levels;
    onEvent = [this](UNUM32 module, UNUM32 hCLL, void* tag) {
        EXPECT_EQ(module, hMod);
        EXPECT_EQ(tag, &barrier);
        called.Add(hCLL);
    };
    const UNUM32 hCLL = CreateLink(&barrier);
    // Going online and offline raises two events but one callback, as the queue is not emptied in
    // between. The Take at the end empties it, so that the next round calls back again.
    const auto raiseEvents = [&] {
        EXPECT_OK(PDUConnect(hMod, hCLL));
        EXPECT_OK(PDUDisconnect(hMod, hCLL));
        Settle();
        Take(hCLL);
    };

    raiseEvents();
    ASSERT_OK(PDURegisterEventCallback(Undefined, Undefined, Callback));
    raiseEvents();
    ASSERT_OK(PDURegisterEventCallback(hMod, Undefined, [](UNUM32, UNUM32, UNUM32, void*, void*) { levels.Add(1); }));
    raiseEvents();
    ASSERT_OK(PDURegisterEventCallback(hMod, hCLL, [](UNUM32, UNUM32, UNUM32, void*, void*) { levels.Add(2); }));
    raiseEvents();
    // Round one finds no callback, round two the system's, round three the module's and round four
    // the link's own. Just the nearest one is called, never those behind it.
    EXPECT_THAT(called.Get(), ElementsAre(hCLL));
    EXPECT_THAT(levels.Get(), ElementsAre(1, 2));

    ASSERT_OK(PDUConnect(hMod, hCLL));
    EXPECT_EQ(PDURegisterEventCallback(hMod, hCLL, nullptr), PDU_ERR_CLL_CONNECTED);
    device.vehicle.Push(DeviceLink(), standin::StatusEvent(Undefined, PDU_CLLST_COMM_STARTED));
    // Two events, online and the pushed COMM_STARTED, must have arrived before the next call,
    // which is accepted only because the link has left the online state.
    ASSERT_EQ(Take(hCLL, 2).size(), 2U);
    EXPECT_OK(PDURegisterEventCallback(hMod, hCLL, nullptr));
}

TEST_F(Callbacks, PendingNotificationIsNotQueuedTwice)
{
    const UNUM32 first = HoldCallbackThread();
    const UNUM32 second = ConnectWithCallback();
    // Empties the queue while the notification is still pending, so the disconnect puts its event
    // into an empty queue, the case that would otherwise ask for a second callback.
    Take(second);
    ASSERT_OK(PDUDisconnect(hMod, second));
    barrier.Open();
    Settle();
    EXPECT_THAT(called.Get(), ElementsAre(first, second));
}

TEST_F(Callbacks, DestroyWaitsForARunningCallbackWithoutHoldingOthersUp)
{
    const UNUM32 hCLL = HoldCallbackThread([this](UNUM32 link) { Take(link); });
    auto destroy = InBackground([&] { return PDUDestroyComLogicalLink(hMod, hCLL); });
    // The handle goes before the wait for the callback, which shows that the destroy is under way.
    ASSERT_TRUE(WaitUntil([&] { return StatusOf(hCLL) == PDU_ERR_INVALID_HANDLE; }));

    auto exclusive = InBackground([&] { return VCIAPIConstruct(nullptr); });
    EXPECT_EQ(exclusive.wait_for(TestDeadline / 2), std::future_status::ready);
    EXPECT_EQ(destroy.wait_for(0s), std::future_status::timeout);
    barrier.Open();
    EXPECT_OK(destroy.get());
    EXPECT_THAT(called.Get(), ElementsAre(hCLL));
}

TEST_F(Callbacks, DestructWaitsForARunningCallbackWithoutHoldingOthersUp)
{
    const UNUM32 hCLL = HoldCallbackThread([this](UNUM32 link) { Take(link); });
    auto destruct = InBackground([&] { return PDUDestruct(); });
    ASSERT_TRUE(device.traffic.WaitFor(CSerialize::SID_MODULE_DISCONNECT_SEND));

    auto exclusive = InBackground([&] { return PDUConstruct(nullptr, nullptr); });
    EXPECT_EQ(exclusive.wait_for(TestDeadline / 2), std::future_status::ready);
    barrier.Open();
    EXPECT_EQ(exclusive.get(), PDU_ERR_SHARING_VIOLATION);
    EXPECT_OK(destruct.get());
    EXPECT_THAT(called.Get(), ElementsAre(hCLL));
}

TEST_F(Callbacks, CallbackMayEndLinksAndModulesWhichAreThenNotCalledBack)
{
    std::atomic<UNUM32> destroyed{0};
    // The first callback destroys the second link, whose own is still pending. The next one made
    // is therefore the third link's, which ends its link and the module, so the fourth is not
    // called. PDUDestruct from within a callback is refused.
    const UNUM32 first = HoldCallbackThread([&](UNUM32 link) {
        if (called.Get().empty())
            return results.Add(PDUDestroyComLogicalLink(hMod, destroyed));
        results.Add(PDUDestroyComLogicalLink(hMod, link));
        results.Add(PDUModuleDisconnect(hMod));
        results.Add(PDUDestruct());
    });
    destroyed = ConnectWithCallback();
    const UNUM32 third = ConnectWithCallback();
    ConnectWithCallback();
    barrier.Open();

    EXPECT_THAT(results.Await(4), ElementsAre(0, 0, 0, PDU_ERR_FCT_FAILED));
    ASSERT_OK(PDURegisterEventCallback(Undefined, Undefined, nullptr));
    EXPECT_THAT(called.Get(), ElementsAre(first, third));
}

TEST_F(Callbacks, OnlyKnownVCIEventsArePassedOn)
{
    onEvent = [this](UNUM32 module, UNUM32, void*) { called.Add(module); };
    ASSERT_OK(VCIAPIConstruct(nullptr));
    ASSERT_OK(PDURegisterEventCallback(Undefined, Undefined, Callback));
    ASSERT_OK(VCIRegisterEventCallback(VCI_HANDLE_UNDEF, VCICallback, this));
    // The three codes that must be dropped come first, so they would show up among the four
    // awaited.
    for (const UNUM32 code : {1, 5, 11, 6, 9, 9, 10})
        device.pdu.PushVCIEvent(code);

    EXPECT_THAT(vciEvents.Await(4),
                ElementsAre(VCIEvent{hMod, 6}, VCIEvent{hMod, 9}, VCIEvent{hMod, 9}, VCIEvent{hMod, 10}));
    EXPECT_THAT(called.Await(1), ElementsAre(Undefined));
    EXPECT_THAT(TakeFrom(Undefined, Undefined), ElementsAre(Seen{PDU_INFO_MODULE_LIST_CHG}));
}

TEST_F(Callbacks, VCICallbackMayCallTheApiDuringTheTeardown)
{
    onVCIEvent = [this] {
        barrier.Pass();
        results.Add(VCIDisconnect(hMod));
        results.Add(VCIAPIConstruct(nullptr));
    };
    ASSERT_OK(VCIAPIConstruct(nullptr));
    ASSERT_OK(VCIRegisterEventCallback(hMod, VCICallback, this));
    device.pdu.PushVCIEvent(7);
    ASSERT_TRUE(barrier.AwaitArrival());

    ASSERT_OK(PDUDestruct());
    auto destruct = InBackground([&] { return VCIAPIDestruct(); });
    ASSERT_TRUE(device.traffic.WaitFor(CSerialize::SID_SESSION_STOP_SEND));
    barrier.Open();
    EXPECT_OK(destruct.get());
    EXPECT_THAT(results.Get(), ElementsAre(VCI_VCIAPI_NOT_CONSTRUCTED, PDU_ERR_SHARING_VIOLATION));
}

} // namespace
