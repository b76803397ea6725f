// What every function answers in the wrong state, to a bad handle and to a null pointer.

#include "tests/system/pdu/PduFixture.h"

namespace
{

// Makes a braced pair of the call's source text and its result, ready for a Results list. Commas
// inside the call's own parentheses do not split the macro argument.
#define CALL(call)                                                                                                     \
    {                                                                                                                  \
#call, call                                                                                                    \
    }

/// Well-formed arguments for every function. Each list makes its calls, and names their results.
class Arguments : public Library
{
public:
    using Results = std::vector<std::pair<const char*, UNUM32>>;

    // Uses EXPECT so that one wrong answer does not hide the others, and prints the call's text to
    // tell them apart.
    static void ExpectAll(const Results& results, UNUM32 expected)
    {
        for (const auto& [call, result] : results)
            EXPECT_EQ(result, expected) << call;
    }

    // The calls run while the list is being built, so the results belong to the state at that
    // moment and not to the time of ExpectAll. Callers vary one handle at a time, for instance a
    // known module with an unknown link, to find out which check answers.
    Results LinkCalls(UNUM32 module, UNUM32 link)
    {
        return {CALL(PDUDestroyComLogicalLink(module, link)),
                CALL(PDUConnect(module, link)),
                CALL(PDUDisconnect(module, link)),
                CALL(PDULockResource(module, link, 1)),
                CALL(PDUUnlockResource(module, link, 1)),
                CALL(PDUGetComParam(module, link, 1, &pParam)),
                CALL(PDUSetComParam(module, link, &param)),
                CALL(PDUGetUniqueRespIdTable(module, link, &pTable)),
                CALL(PDUSetUniqueRespIdTable(module, link, &table)),
                CALL(PDUStartComPrimitive(module, link, PDU_COPT_SENDRECV, 0, nullptr, nullptr, nullptr, &n)),
                CALL(PDUCancelComPrimitive(module, link, 1)),
                CALL(PDURegisterEventCallback(module, link, nullptr)),
                CALL(PDUGetEventItem(module, link, &pEvent)),
                CALL(PDUGetEventItems(module, link, &n, &pEvent)),
                CALL(PDUGetLastError(module, link, &n, &n, &n, &n))};
    }

    // Needs only a module handle. The optional pointers are null here, so a refusal can be put
    // down to the handle or the state.
    Results ModuleCalls(UNUM32 module)
    {
        return {CALL(PDUCreateComLogicalLink(module, nullptr, CanResource, nullptr, &n, nullptr)),
                CALL(PDUGetTimestamp(module, &n)), CALL(PDUGetVersion(module, &version)),
                CALL(PDUModuleDisconnect(module))};
    }

    /// Those whose filters let the missing module's code through as PDU_ERR_FCT_FAILED only.
    Results NarrowCalls(UNUM32 module, UNUM32 link)
    {
        return {CALL(PDUGetStatus(module, link, Undefined, &n, &n, &n)),
                CALL(PDUIoCtl(module, link, 2, nullptr, nullptr))};
    }

    // Where a call takes a count and a buffer, n is 0 and the buffer may be null, which is
    // well-formed. BadVCIArgumentsAreRefused uses a count above 0 with a null buffer for the
    // opposite case.
    Results SessionCalls(UNUM32 hVCI)
    {
        return {CALL(VCIShutdown(hVCI)),
                CALL(VCIGetVersionInformation(hVCI, &n, nullptr)),
                CALL(VCISetLED(hVCI, VCI_LED_1, VCI_LED_ON)),
                CALL(VCIGetLED(hVCI, VCI_LED_1, &led, nullptr)),
                CALL(VCISetAudio(hVCI, VCI_SPEAKER_INTERNAL, 0, 0)),
                CALL(VCIGetAudio(hVCI, VCI_SPEAKER_INTERNAL, &audio)),
                CALL(VCISetVpp(hVCI, VCI_VPP_OFF)),
                CALL(VCIGetVpp(hVCI, &vpp)),
                CALL(VCIGetA2D(hVCI, VCI_A2D_FIRST, &n)),
                CALL(VCISetConfigItems(hVCI, &config)),
                CALL(VCIGetConfigItems(hVCI, &n, nullptr)),
                CALL(VCIGetWirelessInfo(hVCI, &n, nullptr)),
                CALL(VCIGetWirelessConnection(hVCI, nullptr)),
                CALL(VCIBeginFirmwareUpdate(hVCI)),
                CALL(VCIFirmwareUpdate(hVCI, nullptr, &byte, 1, 0)),
                CALL(VCIEndFirmwareUpdate(hVCI)),
                CALL(VCIStoreHostInfo(hVCI, name, Primary, &n, &byte)),
                CALL(VCIRetrieveHostInfo(hVCI, name, Primary, &n, &byte)),
                CALL(VCIDeleteHostInfo(hVCI, name, Primary)),
                CALL(VCIRetrieveHostInfoList(hVCI, &n, nullptr)),
                CALL(VCIGetValidApps(hVCI, &n, nullptr)),
                CALL(VCIControlApp(hVCI, 1, 1)),
                CALL(VCIStartSelfTest(hVCI)),
                CALL(VCIGetSelfTestResults(hVCI, &n, &byte)),
                CALL(VCIGetLogFile(hVCI, 1, &byte, &n, &byte))};
    }

    // These take no session handle, so their answer depends only on whether the VCI API is
    // constructed: 0 if it is, VCI_VCIAPI_NOT_CONSTRUCTED if not.
    Results RemoteIdentCalls()
    {
        return {CALL(VCIAddRemoteIdentServer(nullptr, nullptr, 0, nullptr)),
                CALL(VCIRemoveRemoteIdentServer(1)),
                CALL(VCIConnectRemoteIdentServer(1)),
                CALL(VCIDisconnectRemoteIdentServer(1)),
                CALL(VCIGetRemoteIdentServerList(nullptr, nullptr)),
                CALL(VCIGetRemoteIdentLastError(1, nullptr))};
    }

    // Constructs both APIs and opens a VCI session, but does not connect the D-PDU module. Tests
    // that need the module call PDUModuleConnect themselves, and
    // SessionWithoutModuleRefusesModuleCalls relies on its absence.
    void ConnectSession()
    {
        Construct();
        ASSERT_OK(VCIAPIConstruct(nullptr));
        ASSERT_OK(VCIConnect(device.settings.serialNumber, VCI_IF_LOCAL, nullptr, 0, nullptr, &hMod, &n));
        // VCIConnect used n as an output. It goes back to 0 because the lists pass it on as a
        // count or size.
        n = 0;
    }

    static constexpr VCI_HOST_INFO_LOCATION Primary = VCI_HOST_INFO_PRIMARY;

    // Shared scratch number: output, count and size in the lists, and also the target of ids and
    // param. A call that writes through one of them changes what the others see.
    UNUM32 n = 0;
    UNUM8 byte = 0;
    // Writable because names needs a plain char pointer. It serves as object name in the D-PDU
    // calls and as host info name in the VCI calls.
    char name[3] = "HI";
    char* names[1] = {name};
    UNUM32* ids[1] = {&n};
    PDU_PARAM_ITEM param{PDU_IT_PARAM, 1, PDU_PT_UNUM32, PDU_PC_COM, &n};
    PDU_UNIQUE_RESP_ID_TABLE_ITEM table{PDU_IT_UNIQUE_RESP_ID_TABLE, 0, nullptr};
    PDU_RSC_DATA resource{};
    // Zero entries with a null array is consistent and so well-formed, unlike noModules further
    // down, which claims one entry.
    PDU_MODULE_ITEM modules{PDU_IT_MODULE_ID, 0, nullptr};
    PDU_VERSION_DATA version{};
    PDU_PARAM_ITEM* pParam = nullptr;
    PDU_UNIQUE_RESP_ID_TABLE_ITEM* pTable = nullptr;
    PDU_EVENT_ITEM* pEvent = nullptr;
    PDU_RSC_ID_ITEM* pIds = nullptr;
    PDU_RSC_CONFLICT_ITEM* pConflicts = nullptr;
    VCI_LED_CONTROL led{};
    VCI_AUDIO_STATUS audio{};
    VCI_VPP_ID vpp{};
    VCI_CONFIG_ITEM configItem{};
    // Refers to configItem, one valid element for the count of 1. UnknownHandlesAreRefused lowers
    // the count to 0, which reaches no other test, since GoogleTest builds a new fixture for each.
    VCI_CONFIG_LIST config{1, &configItem};
};

TEST_F(Arguments, DPduCallsNeedTheirOwnApi)
{
    // Only the VCI API is constructed, to show that it does not open the D-PDU calls as well.
    ASSERT_OK(VCIAPIConstruct(nullptr));
    // Several of these pass null pointers that would be refused with PDU_ERR_INVALID_PARAMETERS on
    // a constructed API. Getting the other code here shows that the state is checked before the
    // arguments.
    const Results others = {CALL(PDUDestruct()),
                            CALL(PDUModuleConnect(1)),
                            CALL(PDUGetModuleIds(nullptr)),
                            CALL(PDUIoCtl(1, Undefined, 1, nullptr, nullptr)),
                            CALL(PDUGetObjectId(PDU_OBJT_PINTYPE, name, &n)),
                            CALL(PDUGetObjectIds(PDU_OBJT_PINTYPE, 1, names, ids)),
                            CALL(PDUGetResourceIds(1, &resource, &pIds)),
                            CALL(PDUGetConflictingResources(1, &modules, &pConflicts)),
                            CALL(PDUGetResourceStatus(nullptr)),
                            CALL(PDUDestroyItem(nullptr)),
                            CALL(PDUDestroyItems(0, nullptr))};
    // No handle with the value 1 was handed out, yet the answer is about the API and not the
    // handle, so the state check also comes before the handle lookup.
    for (const Results& results : {others, LinkCalls(1, 1), ModuleCalls(1), NarrowCalls(1, 1)})
        ExpectAll(results, PDU_ERR_PDUAPI_NOT_CONSTRUCTED);
    ExpectAll(RemoteIdentCalls(), 0);
}

TEST_F(Arguments, VCICallsNeedTheirOwnApi)
{
    // The reverse case: the D-PDU API alone is constructed, and hMod is a module it knows, but the
    // VCI calls must still refuse it.
    Construct();
    const Results others = {CALL(VCIAPIDestruct()),
                            CALL(VCIGetModuleIds(0, nullptr, nullptr)),
                            CALL(VCIGetModuleInfo(1, nullptr, nullptr)),
                            CALL(VCIConnect(1, VCI_IF_LOCAL, nullptr, 0, nullptr, nullptr, nullptr)),
                            CALL(VCIConnectIP("127.0.0.1", 0, 0, nullptr, 0, nullptr, nullptr, nullptr, nullptr)),
                            CALL(VCIDisconnect(hMod)),
                            CALL(VCISetLogServer("127.0.0.1", 1)),
                            CALL(VCIGetLogger(nullptr))};
    for (const Results& results : {others, SessionCalls(hMod), RemoteIdentCalls()})
        ExpectAll(results, VCI_VCIAPI_NOT_CONSTRUCTED);

    // Registering for events on the undefined handle has to work before the API is constructed, so
    // that an application can miss none.
    EXPECT_OK(VCIRegisterEventCallback(VCI_HANDLE_UNDEF, VCICallback, this));
    // The two logging calls do not take part in the state check and answer 1 here.
    EXPECT_EQ(VCIStartLogging(hMod, nullptr, {}, {}, {}), 1U);
    EXPECT_EQ(VCIStopLogging(hMod), 1U);
    // A null address is refused before the state is looked at. The same function with a valid
    // address answers VCI_VCIAPI_NOT_CONSTRUCTED in the list above.
    EXPECT_EQ(VCIConnectIP(nullptr, 0, 0, nullptr, 0, nullptr, &n, &n, &n), VCI_INVALID_PARAMETER);
    // Also checked ahead of the state, but answered with the D-PDU code and not with
    // VCI_INVALID_PARAMETER.
    EXPECT_EQ(VCISetLogServer(nullptr, 1), PDU_ERR_INVALID_PARAMETERS);
}

TEST_F(Arguments, SessionWithoutModuleRefusesModuleCalls)
{
    ConnectSession();
    // Link 1 does not exist either, but the missing module connection is reported first.
    ExpectAll(LinkCalls(hMod, 1), PDU_ERR_MODULE_NOT_CONNECTED);
    ExpectAll(ModuleCalls(hMod), PDU_ERR_MODULE_NOT_CONNECTED);
    ExpectAll(NarrowCalls(hMod, 1), PDU_ERR_FCT_FAILED);
}

TEST_F(Arguments, LostSessionRefusesVCICalls)
{
    ConnectSession();
    // The callback has to be registered before the sessions are dropped, or the event awaited
    // below would have no receiver.
    ASSERT_OK(VCIRegisterEventCallback(hMod, VCICallback, this));
    device.session.DropSessions();
    // The library learns of the loss asynchronously. Without this wait the calls below could still
    // run on a session it takes to be alive.
    ASSERT_THAT(vciEvents.Await(1), testing::ElementsAre(VCIEvent{hMod, VCI_EVENT_CONNECTION_LOST}));
    ExpectAll(SessionCalls(hMod), PDU_ERR_DEVICE_NOT_CONNECTED);
    // A lost session still has its handle, and giving that up must succeed although the device is
    // gone.
    EXPECT_OK(VCIDisconnect(hMod));
}

TEST_F(Arguments, UnknownHandlesAreRefused)
{
    ConnectSession();
    // With the module connected, the state checks pass and an unknown handle is the only thing
    // left to refuse.
    ASSERT_OK(PDUModuleConnect(hMod));
    // These are the calls not covered by the lists, among them PDUGetStatus with an unknown module
    // and no link.
    const Results others = {CALL(PDUModuleConnect(Unknown)), CALL(PDUModuleConnect(Undefined)),
                            CALL(PDUGetResourceIds(Unknown, &resource, &pIds)),
                            CALL(PDUGetStatus(Unknown, Undefined, Undefined, &n, &n, &n)),
                            CALL(VCIRegisterEventCallback(Unknown, nullptr, nullptr))};
    for (const Results& results : {others, LinkCalls(Unknown, 1), ModuleCalls(Unknown), NarrowCalls(Unknown, 1)})
        ExpectAll(results, PDU_ERR_INVALID_HANDLE);
    EXPECT_THAT(LastError(Undefined, Undefined), testing::Pair(0, 0)) << "the manager's own checks are not recorded";

    // Here the module is known and only the link is wrong. Unlike the refusals above, these reach
    // the module and are recorded as its last error, which the check after them reads.
    ExpectAll(LinkCalls(hMod, Unknown), PDU_ERR_INVALID_HANDLE);
    ExpectAll(NarrowCalls(hMod, Unknown), PDU_ERR_INVALID_HANDLE);
    EXPECT_THAT(LastError(hMod, Undefined), testing::Pair(PDU_ERR_INVALID_HANDLE, PDU_ERR_INVALID_HANDLE));

    // The VCI calls have a code of their own for an unknown handle, different from the D-PDU one.
    ExpectAll(SessionCalls(Unknown), VCI_INVALID_VCI_HANDLE);
    // Disconnecting something that is not connected counts as done, not as an error.
    EXPECT_OK(VCIDisconnect(Unknown));
    // With nothing to set, the call succeeds before it looks at the handle. With one item, the
    // same call in SessionCalls was refused for the same handle.
    config.uiCount = 0;
    EXPECT_OK(VCISetConfigItems(Unknown, &config));
}

TEST_F(Arguments, BadDPduArgumentsAreRefused)
{
    ConnectSession();
    ASSERT_OK(PDUModuleConnect(hMod));
    // A real link on a connected module, so that the handles in most of the calls below are good
    // and the argument is what gets refused.
    const UNUM32 hCLL = OpenLink();
    // The array itself is not null, only its entry, so the check has to look at the elements too.
    UNUM32* noIds[] = {nullptr};
    // Differs from the well-formed param only in its class, as typeless does only in its type of
    // 0.
    PDU_PARAM_ITEM uniqueId{PDU_IT_PARAM, 1, PDU_PT_UNUM32, PDU_PC_UNIQUE_ID, &n};
    PDU_PARAM_ITEM typeless{PDU_IT_PARAM, 1, 0, PDU_PC_COM, &n};
    // A resource status item where an I/O control expects an input item, so the item type has to
    // be checked and not just the pointer.
    PDU_DATA_ITEM noIoItem{PDU_IT_RSC_STATUS, &n};
    // Claims one entry but has no array, as does noEntries for the resource status.
    PDU_MODULE_ITEM noModules{PDU_IT_MODULE_ID, 1, nullptr};
    PDU_RSC_STATUS_ITEM noEntries{PDU_IT_RSC_STATUS, 1, nullptr};
    PDU_EXP_RESP_DATA response{};
    // Announces 1001 expected responses while the pointer leads to a single one. The count must be
    // refused before the array is read, or the read would run past its end.
    PDU_COP_CTRL_DATA tooManyResponses{0, 1, 1, 0, {}, 1001, &response};

    // PDUSetComParam is given an unknown module with uniqueId and typeless, so their content is
    // checked before the handle. The data size of 100,000,001 comes with a one-byte buffer and
    // must be refused before copying. PDUDestroyItem gets the fixture's own param, which the
    // library did not allocate and must not free.
    ExpectAll({CALL(PDUGetModuleIds(nullptr)),
               CALL(PDUGetVersion(hMod, nullptr)),
               CALL(PDUGetTimestamp(hMod, nullptr)),
               CALL(PDUGetStatus(hMod, hCLL, Undefined, &n, &n, nullptr)),
               CALL(PDUGetLastError(hMod, hCLL, &n, nullptr, &n, &n)),
               CALL(PDUIoCtl(hMod, hCLL, 3, &noIoItem, nullptr)),
               CALL(IoCtl(Undefined, "READ_VBATT")),
               CALL(PDUGetObjectId(PDU_OBJT_PINTYPE, nullptr, &n)),
               CALL(PDUGetObjectId(PDU_OBJT_PINTYPE, name, nullptr)),
               CALL(PDUGetObjectId(0, name, &n)),
               CALL(PDUGetObjectIds(PDU_OBJT_PINTYPE, 0, names, ids)),
               CALL(PDUGetObjectIds(PDU_OBJT_PINTYPE, 1, nullptr, ids)),
               CALL(PDUGetObjectIds(PDU_OBJT_PINTYPE, 1, names, noIds)),
               CALL(PDUGetResourceIds(hMod, nullptr, &pIds)),
               CALL(PDUGetResourceIds(hMod, &resource, nullptr)),
               CALL(PDUGetConflictingResources(1, nullptr, &pConflicts)),
               CALL(PDUGetConflictingResources(1, &modules, nullptr)),
               CALL(PDUGetConflictingResources(1, &noModules, &pConflicts)),
               CALL(PDUGetResourceStatus(nullptr)),
               CALL(PDUGetResourceStatus(&noEntries)),
               CALL(PDUCreateComLogicalLink(hMod, nullptr, CanResource, nullptr, nullptr, nullptr)),
               CALL(PDUGetComParam(hMod, hCLL, 1, nullptr)),
               CALL(PDUSetComParam(hMod, hCLL, nullptr)),
               CALL(PDUSetComParam(Unknown, hCLL, &uniqueId)),
               CALL(PDUSetComParam(Unknown, hCLL, &typeless)),
               CALL(PDUGetUniqueRespIdTable(hMod, hCLL, nullptr)),
               CALL(PDUSetUniqueRespIdTable(hMod, hCLL, nullptr)),
               CALL(PDUStartComPrimitive(hMod, hCLL, PDU_COPT_SENDRECV, 1, &byte, nullptr, nullptr, nullptr)),
               CALL(PDUStartComPrimitive(hMod, hCLL, PDU_COPT_SENDRECV, 100'000'001, &byte, nullptr, nullptr, &n)),
               CALL(PDUStartComPrimitive(hMod, hCLL, PDU_COPT_SENDRECV, 1, nullptr, nullptr, nullptr, &n)),
               CALL(PDUStartComPrimitive(hMod, hCLL, PDU_COPT_SENDRECV, 1, &byte, &tooManyResponses, nullptr, &n)),
               CALL(PDUGetEventItem(hMod, hCLL, nullptr)),
               CALL(PDUGetEventItems(hMod, hCLL, nullptr, &pEvent)),
               CALL(PDUGetEventItems(hMod, hCLL, &n, nullptr)),
               CALL(PDUDestroyItem(nullptr)),
               CALL(PDUDestroyItem(AsItem(&param))),
               CALL(PDUDestroyItems(1, nullptr))},
              PDU_ERR_INVALID_PARAMETERS);
    // The bad primitives must be stopped in the library, without a message to the device.
    EXPECT_EQ(device.traffic.Count(CSerialize::SID_START_COMPRIMITIVE_SEND), 0U);
}

TEST_F(Arguments, BadVCIArgumentsAreRefused)
{
    ConnectSession();
    ASSERT_OK(PDUModuleConnect(hMod));
    // Stores an entry under the name used below, so that a refused retrieve or delete is due to
    // its argument and not to a missing entry.
    device.configuration.SetHostInfo(Primary, name, {1});
    const UNUM32 serial = device.settings.serialNumber;
    // A location outside the valid ones, which a cast from a number can produce.
    const auto elsewhere = static_cast<VCI_HOST_INFO_LOCATION>(2);
    // A count above 0 promises room in the buffer, so it is invalid together with a null pointer.
    UNUM32 plenty = 10000;
    // One byte above the limit, with a buffer of a single byte, so the size must be refused before
    // the buffer is touched.
    UNUM32 tooMuch = VCI_MAX_HOST_INFO_SIZE + 1;
    VCI_CONFIG_LIST noItems{1, nullptr};

    // VCIStoreHostInfo with n is refused for its size, as n is still the 0 that ConnectSession
    // left. Enumerations are tried just outside their range, such as LED 0 and LED 8, because a
    // cast lets such values through.
    ExpectAll({CALL(VCIGetModuleIds(0, nullptr, nullptr)),
               CALL(VCIGetModuleIds(0, &plenty, nullptr)),
               CALL(VCIGetModuleInfo(serial, nullptr, nullptr)),
               CALL(VCIGetModuleInfo(serial, &plenty, nullptr)),
               CALL(VCIGetModuleInfo(Unknown, &n, nullptr)),
               CALL(VCIGetVersionInformation(hMod, nullptr, nullptr)),
               CALL(VCIGetVersionInformation(0, &plenty, nullptr)),
               CALL(VCIConnect(serial, VCI_IF_LOCAL, nullptr, 0, nullptr, nullptr, &n)),
               CALL(VCIConnect(serial, VCI_IF_LOCAL, nullptr, 0, nullptr, &n, nullptr)),
               CALL(VCIConnectIP("127.0.0.1", 0, 0, nullptr, 0, nullptr, &n, &n, nullptr)),
               CALL(VCISetLED(hMod, static_cast<VCI_LED_IDS>(0), VCI_LED_ON)),
               CALL(VCIGetLED(hMod, static_cast<VCI_LED_IDS>(8), &led, nullptr)),
               CALL(VCIGetLED(hMod, VCI_LED_1, nullptr, nullptr)),
               CALL(VCISetAudio(hMod, static_cast<VCI_AUDIO_ITEM>(3), 0, 0)),
               CALL(VCIGetAudio(hMod, static_cast<VCI_AUDIO_ITEM>(0), &audio)),
               CALL(VCIGetAudio(hMod, VCI_SPEAKER_INTERNAL, nullptr)),
               CALL(VCISetVpp(hMod, VCI_VPP_GROUND)),
               CALL(VCIGetVpp(hMod, nullptr)),
               CALL(VCIGetA2D(hMod, static_cast<VCI_A2D_ID>(20), &n)),
               CALL(VCIGetA2D(hMod, VCI_A2D_LAST, nullptr)),
               CALL(VCISetConfigItems(hMod, nullptr)),
               CALL(VCISetConfigItems(hMod, &noItems)),
               CALL(VCIGetConfigItems(hMod, nullptr, nullptr)),
               CALL(VCIGetConfigItems(hMod, &plenty, nullptr)),
               CALL(VCIGetConfigItems(hMod, &plenty, &noItems)),
               CALL(VCIGetWirelessInfo(hMod, nullptr, nullptr)),
               CALL(VCIFirmwareUpdate(hMod, name, nullptr, 1, 0)),
               CALL(VCIStoreHostInfo(hMod, nullptr, Primary, &plenty, &byte)),
               CALL(VCIStoreHostInfo(hMod, name, Primary, nullptr, &byte)),
               CALL(VCIStoreHostInfo(hMod, name, Primary, &n, &byte)),
               CALL(VCIStoreHostInfo(hMod, name, Primary, &plenty, nullptr)),
               CALL(VCIStoreHostInfo(hMod, name, elsewhere, &plenty, &byte)),
               CALL(VCIRetrieveHostInfo(hMod, nullptr, Primary, &n, &byte)),
               CALL(VCIRetrieveHostInfo(hMod, name, Primary, nullptr, &byte)),
               CALL(VCIRetrieveHostInfo(hMod, name, Primary, &plenty, nullptr)),
               CALL(VCIRetrieveHostInfo(hMod, name, Primary, &tooMuch, &byte)),
               CALL(VCIStoreHostInfo(hMod, name, Primary, &tooMuch, &byte)),
               CALL(VCIDeleteHostInfo(hMod, nullptr, Primary)),
               CALL(VCIDeleteHostInfo(hMod, name, elsewhere)),
               CALL(VCIRetrieveHostInfoList(hMod, nullptr, nullptr)),
               CALL(VCIRetrieveHostInfoList(hMod, &plenty, nullptr)),
               CALL(VCIGetValidApps(hMod, nullptr, nullptr)),
               CALL(VCIGetValidApps(hMod, &plenty, nullptr)),
               CALL(VCIGetLogger(nullptr)),
               CALL(VCIGetLogFile(hMod, 1, nullptr, &plenty, &byte)),
               CALL(VCIGetLogFile(hMod, 1, &byte, nullptr, &byte))},
              VCI_INVALID_PARAMETER);
    // The oversized request was lowered to the limit, which tells the caller what would fit.
    EXPECT_EQ(tooMuch, UNUM32{VCI_MAX_HOST_INFO_SIZE});
    // The other refusals must leave the caller's count as it was, since the calls share this one
    // variable.
    EXPECT_EQ(plenty, 10000U);
}

} // namespace
