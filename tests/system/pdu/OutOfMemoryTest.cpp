// Every function, on its main path, when the first allocation of the calling thread fails.
#include "tests/system/pdu/PduFixture.h"

#include "tests/support/FailingAllocation.h"
#include "tests/support/Resources.h"

#include <utility>

namespace
{

// Makes a pair of the call's source text, used as the trace, and a lambda that runs it. The lambda
// holds only this, so handles and pointers are read when it runs and not when the list is built;
// that is why one list survives each Reopen.
#define CALL(call)                                                                                                     \
    {                                                                                                                  \
#call, [this] { return UNUM32(call); }                                                                         \
    }

/// Both APIs constructed, the local module connected, a link online and a ComPrimitive listening on it.
class OutOfMemory : public Library
{
public:
    using Calls = std::vector<std::pair<const char*, std::function<UNUM32()>>>;

    void SetUp() override { Reopen(); }

    void Reopen()
    {
        // Comes first even in SetUp, so that each construction starts from nothing, whatever the
        // last call left behind or has already ended.
        Library::TearDown();
        Construct();
        ASSERT_OK(VCIAPIConstruct(nullptr));
        ASSERT_OK(PDUModuleConnect(hMod));
        hCLL = OpenLink();
        // Listening keeps the ComPrimitive executing, which IsIntact checks and
        // PDUCancelComPrimitive needs.
        hCoP = Listen(hCLL);
        // Gives PDUSetComParam a valid item to pass back and PDUGetComParam an id to ask for.
        ASSERT_OK(PDUGetComParam(hMod, hCLL, IdOf(PDU_OBJT_COMPARAM, "CP_Baudrate"), &pParam));
        control.NumSendCycles = 1;
        control.NumReceiveCycles = 1;
        readVoltage = IdOf(PDU_OBJT_IO_CTRL, "PDU_IOCTL_READ_VBATT");
    }

    /// Whether the module, the link and the ComPrimitive are there.
    bool IsIntact()
    {
        // The last term constructs the VCI API a second time, which has to return 0 while it is
        // already up. It runs only if the three states before it are right.
        return StatusOf(Undefined) == PDU_MODST_READY && StatusOf(hCLL) == PDU_CLLST_ONLINE &&
               StatusOf(hCLL, hCoP) == PDU_COPST_EXECUTING && VCIAPIConstruct(nullptr) == 0;
    }

    /// Items to destroy, and a fresh buffer for the VCI lists.
    void Prepare()
    {
        // Two separate lists, because PDUDestroyItem and PDUDestroyItems each use one up.
        ASSERT_OK(PDUGetModuleIds(&pModules));
        ASSERT_OK(PDUGetModuleIds(&pOtherModules));
        // The VCI calls change the size they are given, so it is set back to the whole buffer
        // before each run.
        size = static_cast<UNUM32>(buffer.size());
        std::fill(buffer.begin(), buffer.end(), 0);
    }

    /// Those that end something come last.
    Calls All()
    {
        // A call with null or made-up arguments may well fail on its own. That does no harm, as
        // the result is looked at only if an allocation failed during the call.
        Calls calls = {CALL(PDUConstruct(nullptr, this)),
                       CALL(PDUGetModuleIds(&pModules)),
                       CALL(PDUModuleConnect(hMod)),
                       CALL(PDUGetVersion(hMod, &version)),
                       CALL(PDUGetTimestamp(hMod, &n)),
                       CALL(PDUGetStatus(hMod, hCLL, hCoP, &n, &n, &n)),
                       CALL(PDUGetLastError(hMod, hCLL, &n, &n, &n, &n)),
                       CALL(PDUIoCtl(hMod, Undefined, readVoltage, nullptr, &pData)),
                       CALL(PDUGetObjectId(PDU_OBJT_PINTYPE, name, &n)),
                       CALL(PDUGetObjectIds(PDU_OBJT_PINTYPE, 1, names, ids)),
                       CALL(PDUGetResourceIds(hMod, &resource, &pIds)),
                       CALL(PDUGetConflictingResources(CanResource, pModules, &pConflicts)),
                       CALL(PDUGetResourceStatus(&resourceStatus)),
                       CALL(PDULockResource(hMod, hCLL, 1)),
                       CALL(PDUUnlockResource(hMod, hCLL, 1)),
                       CALL(PDUCreateComLogicalLink(hMod, nullptr, CanResource, nullptr, &n, nullptr)),
                       CALL(PDUConnect(hMod, hCLL)),
                       CALL(PDUGetComParam(hMod, hCLL, pParam->ComParamId, &pOtherParam)),
                       CALL(PDUSetComParam(hMod, hCLL, pParam)),
                       CALL(PDUGetUniqueRespIdTable(hMod, hCLL, &pTable)),
                       CALL(PDUSetUniqueRespIdTable(hMod, hCLL, &table)),
                       CALL(PDUStartComPrimitive(hMod, hCLL, PDU_COPT_SENDRECV, sizeof testerPresent, testerPresent,
                                                 &control, nullptr, &n)),
                       CALL(PDURegisterEventCallback(hMod, Undefined, nullptr)),
                       CALL(PDUGetEventItem(hMod, Undefined, &pEvent)),
                       CALL(PDUGetEventItems(hMod, hCLL, &n, &pEvent)),
                       CALL(PDUDestroyItem(AsItem(pModules))),
                       CALL(PDUDestroyItems(2, otherModules)),
                       CALL(VCIAPIConstruct(nullptr)),
                       CALL(VCIRegisterEventCallback(hMod, VCICallback, this)),
                       CALL(VCIGetModuleIds(0, &size, Buffer<VCI_ITEM_LIST>())),
                       CALL(VCIGetModuleInfo(serial, &size, Buffer<VCI_INFO>())),
                       CALL(VCIGetVersionInformation(hMod, &size, Buffer<VCI_VERSION_INFO>())),
                       CALL(VCIConnect(serial, VCI_IF_LOCAL, nullptr, 0, nullptr, &n, &n)),
                       CALL(VCIConnectIP("127.0.0.1", 0, 0, nullptr, 0, nullptr, &n, &n, &n)),
                       CALL(VCISetLED(hMod, VCI_LED_1, VCI_LED_ON)),
                       CALL(VCIGetLED(hMod, VCI_LED_1, &led, nullptr)),
                       CALL(VCISetAudio(hMod, VCI_SPEAKER_INTERNAL, 440, 1)),
                       CALL(VCIGetAudio(hMod, VCI_SPEAKER_INTERNAL, &audio)),
                       CALL(VCISetVpp(hMod, VCI_VPP_ON)),
                       CALL(VCIGetVpp(hMod, &vpp)),
                       CALL(VCIGetA2D(hMod, VCI_A2D_FIRST, &n)),
                       CALL(VCISetConfigItems(hMod, &config)),
                       CALL(VCIGetConfigItems(hMod, &size, Buffer<VCI_CONFIG_LIST>())),
                       CALL(VCIGetWirelessInfo(hMod, &size, Buffer<VCI_WIRELESS_INFO_LIST>())),
                       CALL(VCIGetWirelessConnection(hMod, Buffer<VCI_ACCESS_POINT_RESULTS>())),
                       CALL(VCIBeginFirmwareUpdate(hMod)),
                       CALL(VCIFirmwareUpdate(hMod, name, &byte, 1, 0)),
                       CALL(VCIEndFirmwareUpdate(hMod)),
                       CALL(VCIStoreHostInfo(hMod, name, Primary, &one, &byte)),
                       CALL(VCIRetrieveHostInfo(hMod, name, Primary, &size, buffer.data())),
                       CALL(VCIRetrieveHostInfoList(hMod, &size, Buffer<VCI_HOST_INFO_LIST>())),
                       CALL(VCIDeleteHostInfo(hMod, name, Primary)),
                       CALL(VCIGetValidApps(hMod, &size, Buffer<VCI_APP_LIST>())),
                       CALL(VCIControlApp(hMod, 1, 2)),
                       CALL(VCIStartSelfTest(hMod)),
                       CALL(VCIGetSelfTestResults(hMod, &size, buffer.data())),
                       CALL(VCIGetLogFile(hMod, sizeof request, request, &size, buffer.data())),
                       CALL(VCISetLogServer("127.0.0.1", 1)),
                       CALL(VCIGetLogger(&logger)),
                       CALL(VCIStartLogging(hMod, nullptr, {}, {}, {})),
                       CALL(VCIStopLogging(hMod)),
                       CALL(VCIAddRemoteIdentServer(nullptr, nullptr, 0, nullptr)),
                       CALL(VCIRemoveRemoteIdentServer(1)),
                       CALL(VCIConnectRemoteIdentServer(1)),
                       CALL(VCIDisconnectRemoteIdentServer(1)),
                       CALL(VCIGetRemoteIdentServerList(nullptr, nullptr)),
                       CALL(VCIGetRemoteIdentLastError(1, nullptr))};
        // These take down what Reopen built, from the ComPrimitive up to both APIs. Each still
        // finds everything in place, since the test reopens before it runs the next one.
        calls.insert(calls.end(), {CALL(PDUCancelComPrimitive(hMod, hCLL, hCoP)), CALL(PDUDisconnect(hMod, hCLL)),
                                   CALL(PDUDestroyComLogicalLink(hMod, hCLL)), CALL(VCIShutdown(hMod)),
                                   CALL(PDUModuleDisconnect(hMod)), CALL(VCIDisconnect(hMod)), CALL(PDUDestruct()),
                                   CALL(VCIAPIDestruct())});
        return calls;
    }

    template <typename Head>
    Head* Buffer()
    {
        // One block serves all the VCI structures, each call seeing it as the type it wants. Calls
        // that take no size, like VCIGetWirelessConnection, rely on it being large enough.
        return reinterpret_cast<Head*>(buffer.data());
    }

    static constexpr VCI_HOST_INFO_LOCATION Primary = VCI_HOST_INFO_PRIMARY;

    // Kept apart from n, which receives the handles that the listed calls create; otherwise the
    // link under test would be overwritten.
    UNUM32 hCLL = Undefined;
    UNUM32 hCoP = Undefined;
    UNUM32 serial = device.settings.serialNumber;
    // Takes any number that is returned but not looked at, which is why one call may get its
    // address several times.
    UNUM32 n = 0;
    // The length of the single byte that VCIStoreHostInfo stores; size could not be used, as it
    // holds that of the whole buffer.
    UNUM32 one = 1;
    UNUM32 size = 0;
    UNUM8 byte = 0;
    UNUM8 request[4] = "log";
    UNUM8 testerPresent[2] = {0x3E, 0x00};
    PDU_COP_CTRL_DATA control{};
    UNUM32 readVoltage = PDU_ID_UNDEF;
    char name[3] = "HI";
    // The arrays here point to other members of the same object, so they stay valid as long as the
    // fixture is not copied or moved.
    char* names[1] = {name};
    UNUM32* ids[1] = {&n};
    // 65536 bytes, allocated with the fixture and thus well before an allocation is made to fail.
    std::vector<UNUM8> buffer = std::vector<UNUM8>(0x10000);
    PDU_UNIQUE_RESP_ID_TABLE_ITEM table{PDU_IT_UNIQUE_RESP_ID_TABLE, 0, nullptr};
    PDU_RSC_DATA resource{};
    PDU_RSC_STATUS_DATA statusEntry{};
    // Announces one entry and points to statusEntry, which the test fills in after each Reopen
    // because the module handle belongs there.
    PDU_RSC_STATUS_ITEM resourceStatus{PDU_IT_RSC_STATUS, 1, &statusEntry};
    PDU_VERSION_DATA version{};
    PDU_MODULE_ITEM* pModules = nullptr;
    PDU_MODULE_ITEM* pOtherModules = nullptr;
    // Only the first entry is set by the test; the second stays null, so PDUDestroyItems is given
    // a null item along with a real one.
    PDU_ITEM* otherModules[2] = {};
    PDU_PARAM_ITEM* pParam = nullptr;
    PDU_PARAM_ITEM* pOtherParam = nullptr;
    PDU_UNIQUE_RESP_ID_TABLE_ITEM* pTable = nullptr;
    PDU_EVENT_ITEM* pEvent = nullptr;
    PDU_DATA_ITEM* pData = nullptr;
    PDU_RSC_ID_ITEM* pIds = nullptr;
    PDU_RSC_CONFLICT_ITEM* pConflicts = nullptr;
    VCI_LED_CONTROL led{};
    VCI_AUDIO_STATUS audio{};
    VCI_VPP_ID vpp{};
    VCI_CONFIG_ITEM configItem{};
    // A list of one item that is all zero, enough to take VCISetConfigItems along its path.
    VCI_CONFIG_LIST config{1, &configItem};
    CVCILogger* logger = nullptr;
};

TEST_F(OutOfMemory, NoExceptionLeavesAnExportAndNothingStaysTaken)
{
    const CResourceCheck resources;
    // Counts the calls in which an allocation really failed.
    std::size_t failed = 0;
    for (const auto& [call, run] : All())
    {
        // Afresh for each, since what a call has begun may go on after it has returned, and a call that ran out of
        // memory must not keep the next construction from working either.
        SCOPED_TRACE(call);
        Reopen();
        // Also judges the call before this one: if that one left a lock taken or a count raised,
        // it shows here, though under the name of the current call.
        ASSERT_TRUE(IsIntact());
        Prepare();
        // Set after Reopen and Prepare, as the module handle and the list of modules are new each
        // time.
        statusEntry = {hMod, CanResource, 0};
        otherModules[0] = AsItem(pOtherModules);

        // Armed directly before the call, so that the failure hits the call and not the test's own
        // preparations.
        FailNextAllocation();
        const UNUM32 result = run();
        // Asked before the checks below, which may allocate memory themselves.
        if (NoAllocationFailed())
            continue; // it needed no memory of its own
        ++failed;
        // An exception that left the function would end the test before this point, so what
        // remains is to see that the failure is reported and not swallowed.
        EXPECT_NE(result, 0U) << "a call that ran out of memory succeeded";
    }
    // Were no allocation ever made to fail, the loop would skip all its checks and the test would
    // pass without having shown anything.
    EXPECT_GT(failed, 0U);

    // No lock was left taken and no call counted, and the teardown ends what the calls began.
    Reopen();
    // The last call in the list has no successor to reveal its damage, so the state is checked
    // once more here.
    ASSERT_TRUE(IsIntact());
    EXPECT_OK(PDUDestruct());
    EXPECT_OK(VCIAPIDestruct());
    // The device notices the end of a session in its own time, and a session still open would be
    // counted as a leftover.
    EXPECT_TRUE(WaitUntil([&] { return device.session.Sessions().empty(); }));
    EXPECT_TRUE(resources.NothingLeft());
}

} // namespace
