// A host program that links libqorn4j32 and binds other libraries through its loader classes.
#include "qorn/DeviceResLoader.h"
#include "qorn/J2534APILoader.h"
#include "qorn/MIRVAPILoader.h"
#include "qorn/QuvRtLoader.h"
#include "qorn/RP1210APILoader.h"
#include "standin/StandIn.h"
#include "tests/support/FreshStart.h"
#include "tests/support/Project.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

using namespace testing;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace
{

/// Every function of a stub library returns its own name.
template <class Function>
std::string BoundName(Function* pFunction)
{
    // Goes through `void*` to call any bound pointer as a function without arguments. A null
    // pointer, for a function that was not bound, gives an empty name.
    return pFunction != nullptr ? reinterpret_cast<const char* (*)()>(reinterpret_cast<void*>(pFunction))() : "";
}

bool IsLoaded(const std::string& path)
{
    // With RTLD_NOLOAD this never loads the library, but a hit still adds a reference, which must
    // be closed again or the check itself would keep the library open.
    void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    return handle != nullptr && dlclose(handle) == 0;
}

// The stubs differ in what they export: one satisfies every loader, one makes the VCI loader fail
// at the PDU functions, and one has the PDU functions but lacks some of each other interface. The
// paths are not const because most loaders take a `char*`. The loaders keep their state outside
// the fixture, so it lasts from one test to the next within a process.
class Loaders : public Test
{
protected:
    std::string m_strComplete = BuildPath("lib/libstub-complete.so");
    std::string m_strWithoutPdu = BuildPath("lib/libstub-without-pdu.so");
    std::string m_strWithoutOthers = BuildPath("lib/libstub-without-others.so");
    std::string m_strMissing = BuildPath("lib/libmissing.so");
    CRP1210APILoader& m_rp1210 = *CRP1210APILoader::GetRP1210APILoader();
    CDeviceResLoader& m_deviceRes = *CDeviceResLoader::GetDeviceResLoader();
};

TEST_F(Loaders, EachKeepsItsLibraryOpenUntilItUnloadsAlsoAfterAFailedBind)
{
    // Brings static and member functions to one signature. The lambdas also choose among
    // overloads, since some loaders take a handle as well as a path.
    const std::pair<std::function<bool(char*)>, std::function<int()>> loaders[] = {
        {[](char* path) { return CJ2534APILoader::LoadAPI(path); }, [] { return CJ2534APILoader::UnloadAPI(); }},
        {[&](char* path) { return m_rp1210.LoadAPI(path); }, [&] { return m_rp1210.UnloadAPI(); }},
        {[&](char* path) { return m_deviceRes.LoadAPI(path); }, [&] { return m_deviceRes.UnloadAPI(); }},
        {CMIRVAPILoader::LoadAPI, CMIRVAPILoader::UnloadAPI},
        {CQuvRtLoader::LoadAPI, CQuvRtLoader::UnloadAPI},
    };
    for (const auto& loader : loaders)
    {
        SCOPED_TRACE(&loader - loaders);
        const auto& [load, unload] = loader;
        // A copy for each round, as the loaders want a writable path.
        for (std::string path : {m_strComplete, m_strWithoutOthers})
        {
            // The incomplete library fails to bind, yet must stay open until the unload below.
            EXPECT_EQ(load(path.data()), path == m_strComplete);
            EXPECT_TRUE(IsLoaded(path));
            EXPECT_EQ(unload(), 0);
            EXPECT_FALSE(IsLoaded(path));
            // A second unload finds nothing to close and still reports success.
            EXPECT_EQ(unload(), 0);
        }
    }
}

TEST_F(Loaders, OnlyThePassThruAndVciLoadersReportAMissingLibrary)
{
    CaptureStdout();
    EXPECT_FALSE(m_rp1210.LoadAPI(m_strMissing.data()));
    EXPECT_FALSE(m_deviceRes.LoadAPI(m_strMissing.data()));
    // Without an argument the loader picks the path itself; that failure must be silent too.
    EXPECT_FALSE(m_deviceRes.LoadAPI());
    EXPECT_FALSE(CQuvRtLoader::LoadAPI(m_strMissing.data()));
    EXPECT_EQ(GetCapturedStdout(), "");

    // Matches the loaders' message to the letter, spelling included. The end is the system's text
    // for a missing file, so only its last word is compared.
    const auto isReport = AllOf(StartsWith("Cound not load library: " + m_strMissing + " ["), EndsWith("directory]\n"));
    CaptureStdout();
    EXPECT_FALSE(CJ2534APILoader::LoadAPI(m_strMissing.data()));
    EXPECT_THAT(GetCapturedStdout(), isReport);
    CaptureStdout();
    EXPECT_FALSE(CMIRVAPILoader::LoadAPI(m_strMissing.data()));
    EXPECT_THAT(GetCapturedStdout(), isReport);
}

TEST_F(Loaders, ALibraryBoundByHandleStaysItsOpeners)
{
    // To dlsym, null would mean the program itself, which has the pass-thru functions.
    EXPECT_FALSE(CJ2534APILoader::LoadAPI(static_cast<void*>(nullptr)));

    // This is the only reference to the library, so a loader that closed the handle would unload
    // it and the check below would fail.
    void* handle = dlopen(m_strComplete.c_str(), RTLD_LAZY);
    EXPECT_TRUE(CJ2534APILoader::LoadAPI(handle) && m_rp1210.LoadAPI(handle) && m_deviceRes.LoadAPI(handle));
    // Both ways to unload are tried on each loader: with the opener's handle, and without one,
    // when the loader has no library of its own to close.
    CJ2534APILoader::UnloadAPI(handle);
    CJ2534APILoader::UnloadAPI();
    m_rp1210.UnloadAPI(handle);
    m_rp1210.UnloadAPI();
    m_deviceRes.UnloadAPI(handle);
    m_deviceRes.UnloadAPI();
    ASSERT_TRUE(IsLoaded(m_strComplete));
    // The address outlives the unloading and can still be called, because the library is still
    // open.
    EXPECT_EQ(BoundName(CJ2534APILoader::m_fnPassThruIoctl), "PassThruIoctl");
    dlclose(handle);
}

TEST_F(Loaders, ThePassThruLoaderStopsAtAMissingFunctionAndTheOthersGoOn)
{
    // The loaders keep the addresses of an earlier library, unloaded or not, where a bind finds no function.
    if (!StartsItsProcess())
        return;
    // The output shows that binding ended at the first missing function: one line, though
    // `PassThruGetLastError` is unbound as well.
    CaptureStdout();
    EXPECT_FALSE(CJ2534APILoader::LoadAPI(m_strWithoutOthers.data()));
    EXPECT_EQ(GetCapturedStdout(), "PTReadVersion failed!!!\n");
    // What was bound before the failure is kept.
    EXPECT_EQ(BoundName(CJ2534APILoader::m_fnPassThruSetProgrammingVoltage), "PassThruSetProgrammingVoltage");
    EXPECT_EQ(BoundName(CJ2534APILoader::m_fnPassThruGetLastError), "");

    // The other loaders also return false, but a function that follows a missing one is bound all
    // the same. Each pair below checks one that is absent and one that is present.
    EXPECT_FALSE(m_rp1210.LoadAPI(m_strWithoutOthers.data()));
    EXPECT_EQ(BoundName(m_rp1210.m_fnRP1210_ClientConnect), "");
    EXPECT_EQ(BoundName(m_rp1210.m_fnRP1210_Ioctl), "RP1210_Ioctl");

    EXPECT_FALSE(m_deviceRes.LoadAPI(m_strWithoutOthers.data()));
    EXPECT_EQ(BoundName(m_deviceRes.m_fnConnect), "");
    EXPECT_EQ(BoundName(m_deviceRes.m_fnLoadDeviceBmps), "LoadDeviceBmps");

    EXPECT_FALSE(CQuvRtLoader::LoadAPI(m_strWithoutOthers.data()));
    EXPECT_EQ(BoundName(CQuvRtLoader::m_fnQuvRtLog), "");
    // The member and the exported function have different names here.
    EXPECT_EQ(BoundName(CQuvRtLoader::m_fnMirvGetConStatus), "QuvRtGetConStatus");
}

TEST_F(Loaders, VciFunctionsAreBoundOnlyAfterAllPduFunctions)
{
    if (!StartsItsProcess())
        return;
    // With a PDU function missing, the loader gives up before it tries the first VCI function.
    EXPECT_FALSE(CMIRVAPILoader::LoadAPI(m_strWithoutPdu.data()));
    EXPECT_EQ(BoundName(CMIRVAPILoader::m_fnVCIAPIConstruct), "");
    CMIRVAPILoader::UnloadAPI();

    // Now all PDU functions are found, so binding goes on to the VCI functions and fails among
    // those.
    EXPECT_FALSE(CMIRVAPILoader::LoadAPI(m_strWithoutOthers.data()));
    EXPECT_EQ(BoundName(CPDUAPILoader::m_fnPDUGetTimestamp), "PDUGetTimestamp");
    EXPECT_EQ(BoundName(CMIRVAPILoader::m_fnVCIGetConfig), "VCIGetConfigItems");
    EXPECT_EQ(BoundName(CMIRVAPILoader::m_fnVCIGetSelfTestResults), "");
    // Loading through the VCI loader fills the function pointers of its base but not the base's
    // library handle.
    EXPECT_EQ(CPDUAPILoader::m_hPDUAPI, nullptr);
}

TEST_F(Loaders, TheVciLoaderUnloadsTheLibraryOfItsBaseOnlyWithItsOwn)
{
    // The base needs the PDU functions alone, so this stub is complete for it.
    ASSERT_TRUE(CPDUAPILoader::LoadAPI(m_strWithoutOthers.data()));
    // The VCI loader has no library of its own yet, so this must leave the base's open.
    CMIRVAPILoader::UnloadAPI();
    EXPECT_TRUE(IsLoaded(m_strWithoutOthers));

    ASSERT_TRUE(CMIRVAPILoader::LoadAPI(m_strComplete.data()));
    // Now it has one, and unloading it releases the base's library too, though that was loaded
    // separately.
    CMIRVAPILoader::UnloadAPI();
    EXPECT_FALSE(IsLoaded(m_strWithoutOthers));
}

TEST_F(Loaders, OurOwnLibrariesWorkThroughThem)
{
    // Must exist before the libraries are used, as opening a pass-thru device below needs one to
    // answer.
    const standin::CStandIn device;
    std::string pduPath = BuildPath("lib/libqorn-vci-pdu.so");
    ASSERT_TRUE(CMIRVAPILoader::LoadAPI(pduPath.data()));
    // The error for a library that was not constructed shows that the call reached the real
    // function; no stub returns this code.
    EXPECT_EQ(CMIRVAPILoader::m_fnVCIAPIDestruct(), VCI_VCIAPI_NOT_CONSTRUCTED);
    EXPECT_EQ(CMIRVAPILoader::m_fnPDUConstruct(nullptr, nullptr), PDU_STATUS_NOERROR);
    EXPECT_EQ(CMIRVAPILoader::m_fnPDUDestruct(), PDU_STATUS_NOERROR);
    EXPECT_EQ(CMIRVAPILoader::UnloadAPI(), 0);
    EXPECT_FALSE(IsLoaded(pduPath));

    ASSERT_TRUE(CQuvRtLoader::LoadAPI(BuildPath("lib/libqorn-vci-rt-p.so").c_str()));
    EXPECT_EQ(CQuvRtLoader::m_fnQuvRtDestruct(), QUV_RT_ERR_NOT_CONSTRUCTED);
    EXPECT_EQ(CQuvRtLoader::UnloadAPI(), 0);

    J2534_ULONG deviceId = 0;
    // The temporary string lives until the end of the full expression, so the pointer from
    // `data()` holds for the call.
    ASSERT_TRUE(CJ2534APILoader::LoadAPI(BuildPath("lib/libqorn4j32.so").data()));
    ASSERT_EQ(CJ2534APILoader::m_fnPassThruOpen(nullptr, &deviceId), STATUS_NOERROR);
    EXPECT_EQ(CJ2534APILoader::m_fnPassThruClose(deviceId), STATUS_NOERROR);
    EXPECT_EQ(CJ2534APILoader::UnloadAPI(), 0);
}

TEST_F(Loaders, CodesHaveNamesAndEachLoaderItsOwnFallback)
{
    const CPDUAPILoader& pdu = *CPDUAPILoader::GetPDUAPILoader();
    const CMIRVAPILoader& vci = *CMIRVAPILoader::GetMIRVAPILoader();
    const CJ2534APILoader& passThru = *CJ2534APILoader::GetJ2534APILoader();
    // The names are held as strings so that the comparison is by content, not by address. Codes
    // without a name show the fallbacks: the PDU and pass-thru loaders give "-Unknown-Error" for
    // an error, the VCI loader gives an empty text, and a PDU status of 0 is empty too. RP1210 has
    // separate fallbacks for errors and commands.
    const std::pair<std::string, const char*> cases[] = {
        {pdu.GetError(0x900), "PDU_ERR_DEVICE_IN_USE"},
        {pdu.GetError(-1), "-Unknown-Error"},
        {pdu.GetItemType(0x1700), "PDU_IT_UNIQUE_RESP_ID_TABLE"},
        {pdu.GetIOCTLFilterType(0x11), "PDU_FLT_PASS_UUDT"},
        {pdu.GetEventQueueMode(0), "PDU_QUE_UNLIMITED"},
        {pdu.GetComParamDataType(0x107), "PDU_PT_BYTEFIELD"},
        {pdu.GetEvtDataType(0x802), "PDU_EVT_DATA_LOST"},
        {pdu.GetInfoType(0x8071), "PDU_INFO_RSC_LOCK_CHG"},
        {pdu.GetStatus(0x8063), "PDU_MODST_AVAIL"},
        {pdu.GetStatus(0), ""},
        {pdu.GetCoPType(0x8005), "PDU_COPT_DELAY"},
        {pdu.GetObjectType(0x8025), "PDU_OBJT_PINTYPE"},
        {pdu.GetEvtError(0x106), "PDU_ERR_EVT_LOST_COMM_TO_VCI"},
        {vci.GetComParamClassType(7), "PDU_PC_TESTER_PRESENT"},
        {vci.GetError(0x10000008), "VCI_DEVICE_IN_USE"},
        {vci.GetError(0x10000001), ""},
        {passThru.GetError(27), "ERR_ADDRESS_NOT_CLAIMED"},
        {passThru.GetError(28), "-Unknown-Error"},
        {m_rp1210.GetError(602), "ERR_HARDWARE_NOT_SUPPORTED"},
        {m_rp1210.GetError(203), "-Unknown-Error"},
        {m_rp1210.GetCommand(305), "RP1210_Set_J1708_Baud"},
        {m_rp1210.GetCommand(1), "-Unknown-Command"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(name, expected);
    EXPECT_EQ(m_rp1210.GetAllCommands().size(), 40U);
}

TEST_F(Loaders, PduConstantsAreFoundByNameAndListed)
{
    const CPDUAPILoader pdu;
    EXPECT_EQ(pdu.GetComParamClassTypeId("PDU_PC_COM"), 3U);
    // The prefix may be left out for a class, so both spellings give 3. A data type needs its full
    // name: "UNUM8" alone is answered with 0xFFFFFFFE, the value for an unknown name.
    EXPECT_EQ(pdu.GetComParamClassTypeId("COM"), 3U);
    EXPECT_EQ(pdu.GetComParamClassTypeId("NONE"), 0xFFFFFFFE);
    EXPECT_EQ(pdu.GetComParamDataTypeId("PDU_PT_UNUM8"), 0x101U);
    EXPECT_EQ(pdu.GetComParamDataTypeId("UNUM8"), 0xFFFFFFFE);

    // One vector serves all four lists, so each call must replace what the last one left;
    // otherwise the exact matches below would fail from the second on.
    std::vector<UNUM32> values;
    pdu.GetComParamDataTypeList(values);
    EXPECT_THAT(values, ElementsAre(0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0x107, 0x108, 0x109));
    pdu.GetObjectTypeList(values);
    EXPECT_THAT(values, ElementsAre(0x8021, 0x8022, 0x8023, 0x8024, 0x8025, 0x8026));
    pdu.GetComParamClassList(values);
    EXPECT_THAT(values, ElementsAre(1, 2, 3, 4, 5, 6, 7));
    pdu.GetCoPTypeList(values);
    EXPECT_THAT(values, ElementsAre(0x8001, 0x8002, 0x8003, 0x8004, 0x8005, 0x8006));
}

} // namespace
