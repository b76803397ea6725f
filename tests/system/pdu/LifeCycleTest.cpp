/*
 * Follows the library through load, construction, connection, teardown and unload, and checks that
 * nothing outlives its owner, even when the device refuses or two callers compete. The Process
 * tests load the library themselves, because loading, unloading and exiting are what they examine,
 * while the rest use a fixture's. The PDU and VCI APIs are constructed apart but share the
 * device's session, so ending one must leave the other's use of it intact. Faults are scripted on
 * the device's traffic by request, before the call that is to meet them.
 */
#include "tests/system/pdu/PduFixture.h"

#include "tests/support/Resources.h"

#include <sys/wait.h>
#include <unistd.h>

using standin::Fault;
using testing::Pair;

namespace
{

/// A connected module with an online link, through a library that is not a fixture's.
bool OpenEverything(const CPduLibrary& library)
{
    PDU_MODULE_ITEM* modules = nullptr; // left for PDUDestruct to free
    // The calls build on each other in this order, and the first failure ends the sequence and
    // leaves the rest undone.
    if (library.PDUConstruct(nullptr, nullptr) != 0 || library.VCIAPIConstruct(nullptr) != 0 ||
        library.PDUGetModuleIds(&modules) != 0)
        return false;
    const UNUM32 hMod = modules->pModuleData[0].hMod;
    UNUM32 id = 0;
    UNUM32 hCLL = 0;
    char name[] = "CP_Baudrate";
    return library.PDUGetObjectId(PDU_OBJT_COMPARAM, name, &id) == 0 && library.PDUModuleConnect(hMod) == 0 &&
           library.PDUCreateComLogicalLink(hMod, nullptr, CanResource, nullptr, &hCLL, nullptr) == 0 &&
           library.PDUConnect(hMod, hCLL) == 0;
}

TEST(Process, NothingIsLeftAfterDestructAndUnload)
{
    standin::CStandIn device;
    const CResourceCheck resources;
    for (int load = 0; load < 3; ++load)
    {
        {
            // Lives in a block of its own, so that it is unloaded before IsLoaded is asked. Four
            // rounds in each of three loads show up a leak per construction as well as one per
            // load.
            const CPduLibrary library;
            for (int round = 0; round < 4; ++round)
            {
                ASSERT_TRUE(OpenEverything(library));
                ASSERT_OK(library.PDUDestruct());
                ASSERT_OK(library.VCIAPIDestruct());
                EXPECT_THAT(device.session.Sessions(), testing::IsEmpty());
            }
        }
        EXPECT_FALSE(CLoadedLibrary::IsLoaded(CPduLibrary::FileName));
    }
    EXPECT_TRUE(resources.NothingLeft());
}

TEST(Process, ExitsNormallyWithoutDestruct)
{
    // Forked before the stand-in has any thread.
    int ready[2];
    // Made before the fork, so that both processes share it. The child blocks on it until the
    // parent has built the device that the library will talk to.
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    char byte = 0;
    if (child == 0)
    {
        // If the child hangs, the signal kills it, and waitpid returns a status other than 0
        // instead of blocking the test for good.
        alarm(TestDeadline.count());
        if (read(ready[0], &byte, 1) != 1)
            std::abort();
        const CPduLibrary library; // stays loaded, since exit does not unwind
        std::exit(OpenEverything(library) ? 0 : 1);
    }

    const standin::CStandIn device;
    ASSERT_EQ(write(ready[1], &byte, 1), 1);
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(status, 0);
}

TEST(Process, FailedVersionReadAtLoadLastsUntilTheNextLoad)
{
    standin::CStandIn device;
    for (const UNUM32 expected : {UNUM32{PDU_ERR_API_SW_OUT_OF_DATE}, 0U})
    {
        // Scripted before the library is loaded, since the version is read then. Construction
        // still succeeds and the failure shows in PDUModuleConnect. The second pass loads the
        // library again without a fault and connects.
        if (expected != 0)
            device.traffic.Script(CSerialize::SID_GET_CONFIG_SEND, Fault::Result(7));
        const CPduLibrary library;
        ASSERT_OK(library.PDUConstruct(nullptr, nullptr));
        EXPECT_EQ(library.PDUModuleConnect(1), expected);
        EXPECT_OK(library.PDUDestruct());
    }
}

TEST_F(Library, TheTwoApisAreConstructedApartAndShareTheirSessions)
{
    Construct();
    EXPECT_EQ(PDUConstruct(nullptr, nullptr), PDU_ERR_SHARING_VIOLATION);
    EXPECT_EQ(VCIDisconnect(hMod), VCI_VCIAPI_NOT_CONSTRUCTED);
    ASSERT_OK(VCIAPIConstruct(nullptr));
    // A repeated VCI construct is accepted, unlike the PDU one, but is not counted: further down,
    // one destruct undoes both and the next is refused.
    ASSERT_OK(VCIAPIConstruct(nullptr));

    UNUM32 hVCI = 0, sessionId = 0;
    ASSERT_OK(VCIConnect(device.settings.serialNumber, VCI_IF_LOCAL, nullptr, 0, nullptr, &hVCI, &sessionId));
    EXPECT_EQ(hVCI, hMod);
    // The VCI connection is not a PDU one, so for the PDU-API the module is merely available and
    // cannot be disconnected.
    EXPECT_EQ(StatusOf(Undefined), PDU_MODST_AVAIL);
    EXPECT_EQ(PDUModuleDisconnect(hMod), PDU_ERR_MODULE_NOT_CONNECTED);
    // The PDU side is ended once by a disconnect and once by a destruct, each time with a link
    // still open. Its own session goes, while the shared one stays for the VCI side.
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_OK(PDUModuleConnect(hMod));
        EXPECT_EQ(PDUModuleConnect(hMod), PDU_ERR_DEVICE_IN_USE);
        OpenLink();
        ASSERT_OK(round == 0 ? PDUModuleDisconnect(hMod) : PDUDestruct());
        EXPECT_THAT(device.pdu.Sessions(), testing::IsEmpty());
        EXPECT_THAT(device.session.Sessions(), testing::ElementsAre(sessionId));
    }
    EXPECT_OK(VCISetLED(hVCI, VCI_LED_1, VCI_LED_ON));

    Construct();
    // The handle survived PDUDestruct because the VCI side still held the module. After both APIs
    // are destructed, the last lines expect a new one.
    EXPECT_EQ(hMod, hVCI);
    ASSERT_OK(PDUModuleConnect(hMod));
    EXPECT_OK(IoCtl(Undefined, "RESET"));
    // The reset ended the shared session, so it has cost the VCI side its handle too.
    EXPECT_EQ(VCISetLED(hVCI, VCI_LED_1, VCI_LED_ON), VCI_INVALID_VCI_HANDLE);
    EXPECT_THAT(device.session.Sessions(), testing::IsEmpty());

    EXPECT_OK(VCIAPIDestruct());
    EXPECT_EQ(VCIAPIDestruct(), VCI_VCIAPI_NOT_CONSTRUCTED);
    EXPECT_OK(PDUDestruct());
    Construct();
    EXPECT_NE(hMod, hVCI);
}

TEST_F(Library, OptionStringOpensSessionsOrIsUndone)
{
    const std::string local = "VCIName='127.000.0.1' Port=1";
    // VCIName has to come before Port, and both are needed. The option string may have 2047
    // characters but not 2048. A value may have 1023 but not 1024: `local` ends in "1", so 1022
    // more digits pass and 1023 more do not.
    const std::pair<std::string, UNUM32> cases[] = {
        {"VCIName='127.0.0.1'", PDU_ERR_INVALID_PARAMETERS},
        {"Port=1 VCIName=127.0.0.1", PDU_ERR_INVALID_PARAMETERS},
        {local + " VCIName", PDU_ERR_INVALID_PARAMETERS},
        {local + " Other=1", PDU_ERR_INVALID_PARAMETERS},
        {local + std::string(1023, '1'), PDU_ERR_INVALID_PARAMETERS},
        {std::string(2048, ' '), PDU_ERR_INVALID_PARAMETERS},
        {"VCIName=127.0.0 Port=1", PDU_ERR_FCT_FAILED},
        {local + " VCIName=127.0.0.1 Port=2", PDU_ERR_FCT_FAILED},
        {std::string(2047, '='), 0},
        {local + std::string(1022, '1'), 0},
    };
    // Copied rather than bound by reference, because PDUConstruct takes a pointer to writable
    // characters.
    for (auto [options, expected] : cases)
    {
        SCOPED_TRACE(options.substr(0, 60));
        EXPECT_EQ(PDUConstruct(options.data(), nullptr), expected);
        // The accepted string of equals signs names no device, so it constructs the API without a
        // session. In the failing case with two devices, no session may remain for the first one
        // either.
        EXPECT_EQ(device.session.Sessions().size(), expected == 0 && options[0] == 'V' ? 1U : 0U);
        EXPECT_EQ(PDUDestruct(), expected == 0 ? PDU_STATUS_NOERROR : PDU_ERR_PDUAPI_NOT_CONSTRUCTED);
    }
}

TEST_F(Library, ConstructionWorksAgainAfterTheDeviceHasFailedIt)
{
    // Fails each such read until ClearScript, so that no repeated attempt can succeed in between.
    device.traffic.Script(CSerialize::SID_GET_CONFIG_SEND, Fault::Result(7), standin::CTraffic::Always);
    EXPECT_EQ(PDUConstruct(nullptr, nullptr), PDU_ERR_FCT_FAILED);
    EXPECT_NE(VCIAPIConstruct(nullptr), 0U);
    device.traffic.ClearScript();

    Construct();
    PDU_MODULE_ITEM* modules = nullptr;
    ASSERT_OK(PDUGetModuleIds(&modules));
    const PDU_MODULE_DATA& module = modules->pModuleData[0];
    EXPECT_EQ(module.ModuleTypeId, device.settings.moduleType);
    EXPECT_EQ(module.pVendorModuleName, std::to_string(device.settings.serialNumber));
    EXPECT_STREQ(module.pVendorAdditionalInfo, "IFType='Local' IPAddress='127.0.0.1'");
    EXPECT_EQ(module.ModuleStatus, PDU_MODST_AVAIL);

    ASSERT_OK(PDUModuleConnect(hMod));
    ASSERT_OK(PDUGetModuleIds(&modules));
    EXPECT_EQ(modules->pModuleData[0].ModuleStatus, PDU_MODST_READY);
}

TEST_F(Library, RefusedModuleConnectLeavesNoSession)
{
    Construct();
    // A connect first starts the session and then the protocol session in it. When the second
    // request is refused, the session already started has to be stopped again.
    for (const UNUM32 request : {CSerialize::SID_SESSION_START_SEND, CSerialize::SID_PROTOCOL_SESS_CON_SEND})
    {
        device.traffic.Script(request, Fault::Result(VCI_DEVICE_IN_USE));
        EXPECT_EQ(PDUModuleConnect(hMod), PDU_ERR_DEVICE_IN_USE);
        device.traffic.Script(request, Fault::Result(0x12345));
        EXPECT_EQ(PDUModuleConnect(hMod), PDU_ERR_FCT_FAILED);
        // A device code without a PDU counterpart is returned as the general failure, but the last
        // error keeps the original as its extra code.
        EXPECT_THAT(LastError(Undefined, Undefined), Pair(PDU_ERR_FCT_FAILED, 0x12345));
        EXPECT_THAT(device.session.Sessions(), testing::IsEmpty());
        EXPECT_EQ(PDUModuleDisconnect(hMod), PDU_ERR_INVALID_HANDLE);
    }
    EXPECT_OK(PDUModuleConnect(hMod));
}

TEST_F(Library, OtherFirmwareAllowsOnlyVersionsAndUpdates)
{
    // With offset -1 the device is older than the library, so its firmware is out of date. With 1
    // it is newer, and the library is.
    for (const auto& [offset, code] : {std::pair{-1, PDU_ERR_MODULE_FW_OUT_OF_DATE}, {1, PDU_ERR_API_SW_OUT_OF_DATE}})
    {
        device.configuration.Config().Set(standin::ConfigGroup::Vci, "ProductVersion",
                                          std::to_string(device.settings.productVersion + offset));
        Construct();
        ASSERT_OK(VCIAPIConstruct(nullptr));
        EXPECT_EQ(PDUModuleConnect(hMod), code);

        UNUM32 hVCI = 0, sessionId = 0, size = 0, status = 0, timestamp = 0, extra = 0;
        ASSERT_OK(VCIConnect(device.settings.serialNumber, VCI_IF_LOCAL, nullptr, 0, nullptr, &hVCI, &sessionId));
        EXPECT_EQ(VCISetLED(hVCI, VCI_LED_1, VCI_LED_ON), code);
        // The version query gets as far as checking the buffer instead of returning `code`, so it
        // is still allowed.
        EXPECT_EQ(VCIGetVersionInformation(hVCI, &size, nullptr), VCI_INSUFFICIENT_BUFFER_SIZE);
        EXPECT_EQ(VCIBeginFirmwareUpdate(hVCI), 0xFFFFFFFF) << "reaches the transport, which finds no USB address";
        ASSERT_OK(PDUGetStatus(hMod, Undefined, Undefined, &status, &timestamp, &extra));
        EXPECT_EQ(status, PDU_MODST_NOT_READY);
        EXPECT_EQ(extra, code);
        // Called by hand because each pass constructs both APIs anew. The framework calls it once
        // more after the last pass, when nothing is left to destruct.
        TearDown();
    }
}

TEST_F(ConnectedModule, FailedDisconnectStillFreesTheHandle)
{
    // The connection breaks during the disconnect. The call reports that, yet the module counts as
    // disconnected and can be connected again.
    device.traffic.Script(CSerialize::SID_MODULE_DISCONNECT_SEND, Fault::Reset());
    EXPECT_EQ(PDUModuleDisconnect(hMod), PDU_ERR_FCT_FAILED);
    EXPECT_EQ(PDUModuleDisconnect(hMod), PDU_ERR_INVALID_HANDLE);
    EXPECT_OK(PDUModuleConnect(hMod));
}

TEST_F(ConnectedModule, OnlyOneOfTwoDestructsDoesTheWork)
{
    device.traffic.Script(CSerialize::SID_MODULE_DISCONNECT_SEND, Fault::Hold());
    auto first = InBackground([&] { return PDUDestruct(); });
    ASSERT_TRUE(device.traffic.WaitFor(CSerialize::SID_MODULE_DISCONNECT_SEND));
    // Returns at once, though the first destruct is still held in its exchange with the device.
    EXPECT_EQ(PDUDestruct(), PDU_ERR_PDUAPI_NOT_CONSTRUCTED);
    device.traffic.Release();
    EXPECT_OK(first.get());
}

TEST_F(ConnectedModule, OnlyOneOfTwoDisconnectsEndsTheSession)
{
    ASSERT_OK(VCIAPIConstruct(nullptr));
    device.traffic.Script(CSerialize::SID_SESSION_STOP_SEND, Fault::Hold());
    auto first = InBackground([&] { return VCIDisconnect(hMod); });
    ASSERT_TRUE(device.traffic.WaitFor(CSerialize::SID_SESSION_STOP_SEND));
    // Succeeds without a request of its own while the first is held, and the count at the end
    // confirms that just one stop was sent.
    EXPECT_OK(VCIDisconnect(hMod));
    device.traffic.Release();
    EXPECT_OK(first.get());
    EXPECT_EQ(device.traffic.Count(CSerialize::SID_SESSION_STOP_SEND), 1U);
}

} // namespace
