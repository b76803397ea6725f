// A module's connect broken at each of its exchanges, with each kind of fault.
#include "tests/support/ConnectFaults.h"
#include "tests/system/pdu/PduFixture.h"

using standin::Fault;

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

namespace
{

/// How the session was opened that a module's connect then finds.
struct Opening
{
    const char* name; ///< in the names of the cases
    void (*open)(Library& test);
    /// A session opened by address starts as one over USB, which sends no keep-alives.
    bool keepsAlive;
};

void OpenByVCIConnect(Library& test)
{
    test.Construct();
    UNUM32 hVCI = Undefined;
    UNUM32 sessionId = 0;
    ASSERT_OK(test.VCIConnect(test.device.settings.serialNumber, VCI_IF_LOCAL, nullptr, 0, nullptr, &hVCI, &sessionId));
    ASSERT_EQ(hVCI, test.hMod);
}

void OpenByOptionString(Library& test)
{
    char options[] = "VCIName='127.0.0.1' Port=1";
    ASSERT_OK(test.PDUConstruct(options, &test));
    PDU_MODULE_ITEM* modules = nullptr;
    ASSERT_OK(test.PDUGetModuleIds(&modules));
    ASSERT_EQ(modules->NumEntries, 1U);
    test.hMod = modules->pModuleData[0].hMod;
    ASSERT_OK(test.PDUDestroyItem(AsItem(modules)));
}

const Opening Openings[] = {{"VCIConnect", OpenByVCIConnect, true}, {"OptionString", OpenByOptionString, false}};

class ModuleConnectOfAnOpenSession : public Library, public testing::WithParamInterface<Opening>
{
public:
    void SetUp() override
    {
        ASSERT_OK(VCIRegisterEventCallback(VCI_HANDLE_UNDEF, VCICallback, this));
        ASSERT_OK(VCIAPIConstruct(nullptr));
        GetParam().open(*this);
        ASSERT_EQ(device.session.Sessions().size(), 1U);
    }

    UNUM32 SetLED() { return VCISetLED(hMod, VCI_LED_1, VCI_LED_ON); }
};

// The application list's connection is reset: the request fails on the wire, which stops the session's service
// clients, and with them its keep-alive, for good.
TEST_P(ModuleConnectOfAnOpenSession, BrokenOnTheWireLosesTheSessionAndSaysSoOnce)
{
    device.traffic.Script(CSerialize::SID_GET_APPLICATIONS_SEND, Fault::Reset());
    EXPECT_EQ(PDUModuleConnect(hMod), PDU_ERR_FCT_FAILED);
    EXPECT_THAT(device.session.Sessions(), testing::IsEmpty()) << "not left to the device's timer";
    EXPECT_EQ(device.traffic.Count(CSerialize::SID_SESSION_STOP_SEND), 1U);

    const std::vector<VCIEvent> lost{{hMod, VCI_EVENT_CONNECTION_LOST}, {Undefined, VCI_EVENT_VCI_LIST_CHANGED}};
    EXPECT_EQ(vciEvents.Await(lost.size()), lost);
    EXPECT_EQ(StatusOf(Undefined), PDU_MODST_NOT_AVAIL);
    EXPECT_EQ(SetLED(), PDU_ERR_DEVICE_NOT_CONNECTED);
    EXPECT_EQ(PDUModuleConnect(hMod), PDU_ERR_FCT_FAILED);
    EXPECT_EQ(device.traffic.Count(CSerialize::SID_GET_APPLICATIONS_SEND), 1U) << "a lost session asks nothing more";

    // The lost session ends with its module's disconnect, and a new connect opens a new one.
    device.traffic.ClearScript();
    EXPECT_EQ(PDUModuleDisconnect(hMod), PDU_ERR_MODULE_NOT_CONNECTED);
    ASSERT_OK(PDUModuleConnect(hMod));
    EXPECT_EQ(device.session.Sessions().size(), 1U);
    EXPECT_EQ(vciEvents.Get(), lost);
}

// A reply that does not read costs no service client: the session goes on as it was.
TEST_P(ModuleConnectOfAnOpenSession, RefusedByAReplyThatDoesNotReadLeavesTheSessionUsable)
{
    device.traffic.Script(CSerialize::SID_GET_APPLICATIONS_SEND, Fault::Truncated());
    EXPECT_NE(PDUModuleConnect(hMod), 0U);

    const std::size_t keepAlives = device.traffic.Count(CSerialize::SID_SESSION_KEEP_ALIVE_SEND);
    if (GetParam().keepsAlive)
    {
        EXPECT_TRUE(device.traffic.WaitFor(CSerialize::SID_SESSION_KEEP_ALIVE_SEND, keepAlives + 2));
    }
    EXPECT_EQ(device.session.Sessions().size(), 1U);
    EXPECT_EQ(StatusOf(Undefined), PDU_MODST_AVAIL);
    EXPECT_OK(SetLED());

    device.traffic.ClearScript();
    ASSERT_OK(PDUModuleConnect(hMod));
    EXPECT_EQ(StatusOf(Undefined), PDU_MODST_READY);
    EXPECT_THAT(vciEvents.Get(), testing::IsEmpty());
}

// A VCI command whose configuration request is reset stops the session's service clients, and with them its
// keep-alives, so the device drops the session on its own: the session is lost, and says so once, also when it has no
// keep-alive that could find it.
class VCICommandOfAnOpenSession : public Library, public testing::WithParamInterface<Opening>
{
public:
    void SetUp() override
    {
        ASSERT_OK(VCIRegisterEventCallback(VCI_HANDLE_UNDEF, VCICallback, this));
        ASSERT_OK(VCIAPIConstruct(nullptr));
        GetParam().open(*this);
    }

    UNUM32 SetLED() { return VCISetLED(hMod, VCI_LED_1, VCI_LED_ON); }
};

TEST_P(VCICommandOfAnOpenSession, BrokenOnTheWireLosesTheSessionAndSaysSoOnce)
{
    ASSERT_OK(PDUModuleConnect(hMod));
    if (GetParam().keepsAlive)
    {
        ASSERT_TRUE(device.traffic.WaitFor(CSerialize::SID_SESSION_KEEP_ALIVE_SEND, 1));
    }

    device.traffic.Script(CSerialize::SID_SET_IO_SEND, Fault::Reset());
    EXPECT_EQ(SetLED(), 0x5000200EU);
    const std::vector<VCIEvent> lost{{hMod, VCI_EVENT_CONNECTION_LOST}, {Undefined, VCI_EVENT_VCI_LIST_CHANGED}};
    EXPECT_EQ(vciEvents.Await(lost.size()), lost);
    EXPECT_EQ(StatusOf(Undefined), PDU_MODST_NOT_AVAIL);
    EXPECT_EQ(SetLED(), PDU_ERR_DEVICE_NOT_CONNECTED);
    EXPECT_EQ(device.traffic.Count(CSerialize::SID_SET_IO_SEND), 1U) << "a lost session asks nothing more";

    // Longer than a keep-alive's period without one.
    const std::size_t keepAlives = device.traffic.Count(CSerialize::SID_SESSION_KEEP_ALIVE_SEND);
    EXPECT_FALSE(
        device.traffic.WaitFor(CSerialize::SID_SESSION_KEEP_ALIVE_SEND, keepAlives + 1, std::chrono::seconds(4)));
    EXPECT_EQ(vciEvents.Get(), lost);

    // The lost session ends with its module's disconnect, and a new connect opens a new one.
    device.traffic.ClearScript();
    EXPECT_OK(PDUModuleDisconnect(hMod));
    ASSERT_OK(PDUModuleConnect(hMod));
    EXPECT_OK(SetLED());
    EXPECT_EQ(device.session.Sessions().size(), 1U);
}

std::string NameOfOpening(const testing::TestParamInfo<Opening>& opening)
{
    return opening.param.name;
}

INSTANTIATE_TEST_SUITE_P(EachOpening, ModuleConnectOfAnOpenSession, testing::ValuesIn(Openings), NameOfOpening);
INSTANTIATE_TEST_SUITE_P(EachOpening, VCICommandOfAnOpenSession, testing::ValuesIn(Openings), NameOfOpening);

} // namespace
