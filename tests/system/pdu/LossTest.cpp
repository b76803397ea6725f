/*
 * Breaks the connection between the client library and a simulated device and checks what the
 * application sees of it: return codes, status, queued events and the reports to the VCI callback.
 * A test scripts a fault for one kind of message, drops the device's sessions or pushes a frame
 * that is too long. The stress tests keep threads calling the API meanwhile; these share the flag
 * stop, and some pace themselves by the counter ended, which the event callback raises. After a
 * loss, the module is disconnected before it is connected again.
 */
#include "tests/system/pdu/PduFixture.h"

#include "common/net/ServerSocket.h"
#include "tests/support/Resources.h"
#include "tests/support/WireCase.h"

using standin::Fault;
using testing::ElementsAre;
using testing::Pair;

namespace
{

// What LastError pairs with PDU_ERR_FCT_FAILED after the call that ran into the loss.
constexpr UNUM32 CommunicationLost = 0x5000200E;

class Loss : public ConnectedModule
{
public:
    void SetUp() override
    {
        ConnectedModule::SetUp();
        ASSERT_OK(VCIAPIConstruct(nullptr));
        ASSERT_OK(VCIRegisterEventCallback(VCI_HANDLE_UNDEF, VCICallback, this));
    }

    /// What the system's VCI callback has heard after this many losses.
    std::vector<VCIEvent> Reports(std::size_t losses) const
    {
        // The count is tested before it is lowered, so 0 gives an empty list and 2 gives four
        // events, a lost connection and a changed list for each loss.
        std::vector<VCIEvent> events;
        while (losses-- != 0)
            events.insert(events.end(), {{hMod, VCI_EVENT_CONNECTION_LOST}, {Undefined, VCI_EVENT_VCI_LIST_CHANGED}});
        return events;
    }

    /// Runs `step` again and again on a thread of its own, until the test sets `stop`.
    void Repeat(std::function<void()> step)
    {
        // The step is copied, since the caller's object may be gone while the thread runs. As stop
        // is read only between steps, a step that waits has to watch it too, as AwaitAnEnd does.
        workers.push_back(InBackground([this, step] {
            while (!stop)
                step();
        }));
    }

    /// Paces a worker by the ComPrimitives that end. In a tight loop, a sender would keep its link's lock from the
    /// event thread, and an exclusive call the API's from the callback thread, for as long as locks that are not
    /// fair let them.
    void AwaitAnEnd(std::size_t seen)
    {
        // Callers read the counter before they send, so an end that comes before this wait begins
        // still counts.
        WaitUntil([&] { return ended != seen || stop; });
    }

    std::atomic<bool> stop{false};
    std::atomic<std::size_t> ended{0}; ///< ComPrimitives that have ended
    // Cleared only after stop is set, and stop is lowered only after that, or a worker could miss
    // it and run on.
    std::vector<std::future<void>> workers;
};

TEST_F(Loss, IsReportedEverywhereOnceAndANewConnectWorks)
{
    const UNUM32 hCLL = OpenLink();
    const UNUM32 hCoP = Listen(hCLL);
    // Never connected, so the loss must leave no event in its queue.
    const UNUM32 offline = CreateLink();

    device.traffic.Script(CSerialize::SID_START_COMPRIMITIVE_SEND, Fault::Reset());
    EXPECT_EQ(Send(hCLL, {0x3E, 0x00}), PDU_ERR_FCT_FAILED);
    EXPECT_THAT(LastError(Undefined, Undefined), Pair(PDU_ERR_FCT_FAILED, CommunicationLost));
    // The loss has already been noticed by now; dropping what is left must not lead to a second
    // report.
    device.pdu.DropSessions();
    device.session.DropSessions();

    // Only the call that met the loss fails with the general code. A later send is told that the
    // VCI cannot be reached.
    EXPECT_EQ(Send(hCLL, {0x3E, 0x00}), PDU_ERR_COMM_PC_TO_VCI_FAILED);
    EXPECT_EQ(PDULockResource(hMod, hCLL, 1), PDU_ERR_FCT_FAILED);
    EXPECT_EQ(StatusOf(Undefined), PDU_MODST_NOT_AVAIL);
    EXPECT_EQ(StatusOf(hCLL), PDU_CLLST_OFFLINE);
    EXPECT_THAT(Take(Undefined), ElementsAre(Seen{PDU_ERR_EVT_LOST_COMM_TO_VCI}));
    // The listening ComPrimitive ends before its link goes offline, and the application relies on
    // that order.
    EXPECT_THAT(Take(hCLL), ElementsAre(Seen{PDU_COPST_CANCELLED, hCoP}, Seen{PDU_CLLST_OFFLINE}));
    EXPECT_THAT(Take(offline), testing::IsEmpty());

    ASSERT_OK(PDUModuleDisconnect(hMod));
    ASSERT_OK(PDUModuleConnect(hMod));
    EXPECT_OK(Send(OpenLink(), {0x3E, 0x00}));
    // One loss makes two events, although the connections were broken in three places and the
    // module was connected anew since.
    EXPECT_EQ(vciEvents.Await(2), Reports(1));
}

TEST_F(Loss, EndsTheSessionOnThisSideAloneAndLeavesItToTheDevicesTimer)
{
    device.traffic.Script(CSerialize::SID_START_COMPRIMITIVE_SEND, Fault::Reset());
    EXPECT_EQ(Send(OpenLink(), {0x3E, 0x00}), PDU_ERR_FCT_FAILED);
    EXPECT_OK(PDUModuleDisconnect(hMod));
    // The client must not try to say goodbye over a broken connection, so the device still holds
    // the session afterwards.
    EXPECT_EQ(device.traffic.Count(CSerialize::SID_SESSION_STOP_SEND), 0U);
    EXPECT_EQ(device.session.Sessions().size(), 1U) << "left to the device's timer";
}

TEST_F(Loss, NoFrameKeepsItsMemoryAndOneLongerThanTheDeviceMayPushIsALoss)
{
    const UNUM32 hCLL = OpenLink();
    standin::CEventChannel& events = device.pdu.Sessions().at(0)->Events();
    // The frames before it have been handled once this reaches the application.
    const auto passEvent = [&] {
        events.Push(standin::EventFrame(DeviceLink(), standin::InfoEvent(PDU_INFO_PHYS_COMPARAM_CHG)));
        EXPECT_THAT(Take(hCLL, 1), ElementsAre(Seen{PDU_INFO_PHYS_COMPARAM_CHG}));
    };
    const auto pushUnknown = [&](UNUM32 length, std::size_t sent) {
        // The announced length and the number of bytes sent are separate, so a frame can claim
        // more than ever arrives.
        standin::Bytes frame = WireBytes("#" + std::to_string(length) + " #77");
        frame.resize(sent, 0x55);
        events.Push(frame);
    };

    // One event passes before the measurement, so that whatever its first handling allocates for
    // good is in the baseline.
    passEvent();
    const std::size_t before = AllocatedBytes();
    // A frame of exactly the greatest length is tolerated even if its content is unknown: the link
    // still sends and no loss is reported.
    pushUnknown(MaxPushedFrameLength, MaxPushedFrameLength);
    passEvent();
    EXPECT_LT(AllocatedBytes(), before + 4 * MiB);
    EXPECT_OK(Send(hCLL, {0x3E, 0x00}));
    EXPECT_THAT(vciEvents.Get(), testing::IsEmpty());

    // Announces 256 MiB but sends only 1. The client has to give up on the length alone and
    // without reserving that much, as the bound stays 4 MiB above the baseline.
    pushUnknown(0x10000000, MiB);
    EXPECT_EQ(vciEvents.Await(2), Reports(1));
    EXPECT_EQ(StatusOf(Undefined), PDU_MODST_NOT_AVAIL);
    EXPECT_LT(AllocatedBytes(), before + 4 * MiB);
}

TEST_F(Loss, CallbackMayReconnect)
{
    CRecorder<UNUM32> results;
    onEvent = [&](UNUM32 module, UNUM32, void*) {
        // All three calls run inside the callback itself. The last one registers it for the new
        // connection, without which the next round would wait in vain.
        results.Add(PDUModuleDisconnect(module));
        results.Add(PDUModuleConnect(module));
        results.Add(PDURegisterEventCallback(module, Undefined, Callback));
    };
    ASSERT_OK(PDURegisterEventCallback(hMod, Undefined, Callback));
    for (std::size_t round = 1; round <= 10; ++round)
    {
        device.pdu.DropSessions();
        // The results add up over the rounds: round 2 expects six zeros, three from each loss so
        // far.
        ASSERT_EQ(results.Await(3 * round), std::vector<UNUM32>(3 * round, 0));
    }
    // The callback refers to the local results, so the library is torn down while they still
    // exist. The fixture's own TearDown then comes as a second call.
    TearDown();
}

TEST_F(Loss, StrikesWhileEverythingElseIsGoingOn)
{
    // The 18 rounds go through these six ways three times; round 7, for example, takes the second,
    // since 7 % 6 is 1.
    const std::function<void()> deaths[] = {
        [&] { device.traffic.Script(CSerialize::SID_START_COMPRIMITIVE_SEND, Fault::Reset()); },
        [&] { device.traffic.Script(CSerialize::SID_CONNECT_SEND, Fault::Close()); },
        [&] { device.traffic.Script(CSerialize::SID_DESTROY_CLL_SEND, Fault::Reset()); },
        [&] { device.pdu.DropSessions(); },
        [&] { device.session.DropSessions(); },
        [&] { device.pdu.DropSessions(), device.session.DropSessions(); },
    };
    std::atomic<std::size_t> started{0};
    onEvent = [&](UNUM32 module, UNUM32 hCLL, void*) {
        // Takes whatever is queued for the link. An event that is neither kind of end adds 0.
        for (const Seen& seen : TakeFrom(module, hCLL))
            ended += seen.code == PDU_COPST_FINISHED || seen.code == PDU_COPST_CANCELLED;
    };

    for (std::size_t round = 0; round < 3 * std::size(deaths); ++round)
    {
        SCOPED_TRACE(round);
        for (int sender = 0; sender < 3; ++sender)
        {
            const UNUM32 hCLL = CreateLink();
            ASSERT_OK(PDURegisterEventCallback(hMod, hCLL, Callback));
            ASSERT_OK(PDUConnect(hMod, hCLL));
            // The handle is copied because the variable ends with the loop pass. Once sends fail
            // after the loss, the worker rests in AwaitAnEnd until stop is set.
            Repeat([&, hCLL] {
                const std::size_t seen = ended;
                started += Send(hCLL, {0x22, 0xF1, 0x90}) == 0;
                AwaitAnEnd(seen);
            });
        }
        Repeat([&] {
            // The results are ignored, as the loss may fall between any two of these calls. This
            // worker also causes the connect and destroy messages that two of the scripted faults
            // need.
            UNUM32 hCLL = Undefined;
            PDUCreateComLogicalLink(hMod, nullptr, CanResource, nullptr, &hCLL, nullptr);
            PDUConnect(hMod, hCLL);
            PDUDestroyComLogicalLink(hMod, hCLL);
        });
        Repeat([&] {
            const std::size_t seen = ended;
            // Refused before the loss and after it alike, until the module is disconnected.
            EXPECT_EQ(PDUModuleConnect(hMod), PDU_ERR_DEVICE_IN_USE);
            PDU_MODULE_ITEM* modules = nullptr;
            EXPECT_OK(PDUGetModuleIds(&modules));
            EXPECT_OK(PDUDestroyItem(AsItem(modules)));
            AwaitAnEnd(seen);
        });

        const std::size_t before = ended;
        // Five more ComPrimitives have to end in round 0 and 22 in round 17, which shifts the
        // moment of the break.
        EXPECT_TRUE(WaitUntil([&] { return ended >= before + 5 + round; }));
        deaths[round % std::size(deaths)]();
        const std::vector<VCIEvent> reports = vciEvents.Await(2 * (round + 1));
        stop = true;
        workers.clear();
        stop = false;

        EXPECT_EQ(reports, Reports(round + 1));
        // Both counters run on over the rounds, and only sends that returned 0 raise the first, so
        // one end too few or too many shows up here.
        EXPECT_TRUE(WaitUntil([&] { return ended == started; })) << "every ComPrimitive ends, and only once";
        EXPECT_THAT(Take(Undefined), ElementsAre(Seen{PDU_ERR_EVT_LOST_COMM_TO_VCI}));
        ASSERT_OK(PDUModuleDisconnect(hMod));
        // A loss can leave sessions behind on the device; they are cleared away before the next
        // round connects.
        device.pdu.DropSessions();
        ASSERT_OK(PDUModuleConnect(hMod));
    }
    TearDown();
}

TEST_F(Loss, StrikesDuringTheTeardown)
{
    // Ends what SetUp built, so that the resource check starts from a library that is down.
    TearDown();
    const CResourceCheck resources;
    for (std::size_t round = 0; round < 20; ++round)
    {
        Construct();
        ASSERT_OK(PDUModuleConnect(hMod));
        const UNUM32 hCLL = OpenLink();
        // This sender keeps calling right through PDUDestruct and is stopped only afterwards. Its
        // results mean nothing, as the handle may be gone.
        Repeat([&, hCLL] { Send(hCLL, {0x3E, 0x00}); });
        auto death = InBackground([&] {
            std::this_thread::sleep_for(std::chrono::microseconds(100 * round)); // at a different step each time
            device.pdu.DropSessions();
            device.session.DropSessions();
        });
        // Odd rounds disconnect the module first; even rounds leave the open module and link to
        // PDUDestruct.
        if (round % 2 != 0)
            PDUModuleDisconnect(hMod);
        EXPECT_OK(PDUDestruct());
        stop = true;
        workers.clear();
        stop = false;
    }
    EXPECT_TRUE(resources.NothingLeft());
}

} // namespace
