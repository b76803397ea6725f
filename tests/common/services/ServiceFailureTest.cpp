// What the clients make of a service that misbehaves, and what they do without one.
#include "common/records/CompList.h"
#include "common/records/ConfigRecords.h"
#include "common/records/SessionList.h"
#include "common/services/InProcessServices.h"
#include "tests/common/services/ServiceFixture.h"
#include "tests/support/DeviceRoot.h"
#include "tests/support/Resources.h"
#include "tests/support/Waiting.h"
#include "tests/support/WireCase.h"

#include <future>

using namespace std::chrono_literals;
using standin::Fault;
using testing::HasSubstr;

namespace
{

using ServiceFailure = CServiceFixture;

constexpr UNUM32 VersionRequest = CSerialize::SID_GET_VERSION_LIST_SEND;

TEST_F(ServiceFailure, OnlyATransportFailureStopsEveryPartForGood)
{
    CSetConfig_Recv wrongRecord;
    const struct
    {
        const char* name;
        Fault fault;
        int result;
    } cases[] = {
        {"service's result", Fault::Result(0x1234), 0x1234},
        {"wrong record", Fault::Reply(wrongRecord), -1},
        {"short record", Fault::Raw(WireBytes("#12 #2232 #0")), -1},
        {"ragged cipher text", Fault::Raw(WireBytes("#11 #0x88B8 01 02 03")), -1},
        {"close", Fault::Close(), Lost},
        {"reset", Fault::Reset(), Lost},
        {"close in mid-frame", Fault::Raw(WireBytes("#100 #2232")), Lost},
        {"4 GiB announced", Fault::Raw(WireBytes("#-1 #2232")), Lost},
    };

    const CResourceCheck resources;
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        CVCIServiceClient victim;
        Address(victim);
        device.traffic.Script(VersionRequest, row.fault);
        EXPECT_EQ(AskVersions(victim), row.result);

        device.traffic.ClearRequests();
        const bool lost = row.result == Lost;
        EXPECT_EQ(victim.VCIControlApp(1, 2), lost ? Lost : 0);
        EXPECT_EQ(AskVersions(victim), lost ? Lost : 0);
        EXPECT_EQ(device.traffic.Requests().size(), lost ? 0U : 2U);
        EXPECT_TRUE(resources.NothingLeft());
    }
}

TEST_F(ServiceFailure, EachOperationWaitsAsLongAsItsOwnTimeOut)
{
    using Operation = std::function<int(CVCIServiceClient&)>;
    const Fault late = Fault::Delay(12s);
    CIo io;
    CConfig config;
    CArgList args;
    CGetSelfTestResults_Recv results;
    CHostInfoStats stats;
    unsigned int id = 0;
    const struct
    {
        UNUM32 request;
        Fault fault;
        Operation operation;
        int result;
    } cases[] = {
        {VersionRequest, late, AskVersions, Lost},
        {CSerialize::SID_GET_HOST_INFO_STATS_SEND, Fault::HalfFrame(),
         [&](auto& victim) { return victim.GetAvailableClientSpace(stats); }, Lost},
        {CSerialize::SID_SET_IO_SEND, late, [&](auto& victim) { return victim.SetIo(1, io, 60000); }, 0},
        {CSerialize::SID_SET_CONFIG_SEND, late, [&](auto& victim) { return victim.SetConfig(1, config, true); }, 0},
        {CSerialize::SID_START_SELF_TEST_SEND, late, [&](auto& victim) { return victim.RunSelfTest(1, results); }, 0},
        {CSerialize::SID_CONTROL_APP_SEND, late, [&](auto& victim) { return victim.VCIControlApp(1, 2); }, 0},
        {CSerialize::SID_CONTROL_APPLICATION_SEND, late,
         [&](auto& victim) { return victim.ControlApplication(1, 0, args); }, 0},
        {CSerialize::SID_END_REPROGRAMMING_SEND, late, [&](auto& victim) { return victim.EndReproProcess(1, 15000); },
         0},
        {CSerialize::SID_SESSION_START_SEND, late, [&](auto& victim) { return TryOpen(victim, id, VCI_IF_WIRELESS); },
         0},
    };

    const CResourceCheck resources;
    std::vector<std::future<void>> runs;
    for (const auto& row : cases)
    {
        device.traffic.Script(row.request, row.fault);
        runs.push_back(std::async(std::launch::async, [&] {
            CVCIServiceClient victim;
            Address(victim);
            EXPECT_EQ(row.operation(victim), row.result) << row.request;
        }));
    }
    runs.clear();
    EXPECT_TRUE(resources.NothingLeft());
}

TEST_F(ServiceFailure, AServiceThatStartsLateIsAwaitedTwentyTimes)
{
    StartFileLog();
    device.configuration.Stop();
    auto request = std::async(std::launch::async, [&] { return AskVersions(client); });
    ASSERT_TRUE(
        WaitUntil([] { return ReadFileLog().find("Waiting for VCI to Init Count = 19") != std::string::npos; }));
    device.configuration.Start();
    EXPECT_EQ(request.get(), 0);

    device.configuration.Stop();
    const CResourceCheck resources;
    const CStopwatch watch;
    EXPECT_EQ(AskVersions(client), Lost);
    EXPECT_GE(watch.Elapsed(), 5s);
    EXPECT_THAT(ReadFileLog(), HasSubstr("PltClt::SendRecv_ArchiveBuffer [127.0.0.1] iRet = 9268 - ObjId = 2231"));
    EXPECT_TRUE(resources.NothingLeft());
}

TEST_F(ServiceFailure, AJobThatFailsIsLoggedWithoutTheAddress)
{
    StartFileLog();
    CAppVersion version;
    device.traffic.Script(CSerialize::SID_APP_VERSION, Fault::Result(5));
    device.traffic.Script(CSerialize::SID_APP_VERSION, Fault::Close());
    EXPECT_EQ(client.WriteVersion(0, version, 0), 5);
    EXPECT_EQ(client.WriteVersion(0, version, 0), Lost);
    EXPECT_THAT(ReadFileLog(), HasSubstr("PltClt::SendRecv_ArchiveBuffer_1 RespObj.m_iRet iRet = 5"));
    EXPECT_THAT(ReadFileLog(), HasSubstr("PltClt::SendRecv_ArchiveBuffer_1 9255 - ObjId = 2143"));
}

TEST_F(ServiceFailure, AClientThatCannotPrepareItsConnectionSendsNothingAndStaysUsable)
{
    const CResourceCheck resources;
    CVCIServiceClient fresh;
    EXPECT_EQ(fresh.SetTransferParms("127.0.0.1", nullptr, 0, 0), -1);
    EXPECT_EQ(AskVersions(fresh), -1);

    fresh.SetTransferParms("127.0.0.1", "192.0.2.1", 0, 0);
    EXPECT_EQ(AskVersions(fresh), 0x240F);
    fresh.SetTransferParms("127.0.0.1", "127.0.0.1", 99, 1);
    EXPECT_EQ(AskVersions(fresh), -1) << "there is no such key set";

    fresh.SetTransferParms("127.0.0.1", "127.0.0.1", 0, 0);
    EXPECT_EQ(fresh.NotifyIdent(), -1) << "the identification part is addressed on its own";
    EXPECT_THAT(device.traffic.Requests(), testing::IsEmpty());
    EXPECT_EQ(AskVersions(fresh), 0);
    EXPECT_TRUE(resources.NothingLeft());
}

TEST_F(ServiceFailure, AbortEndsTheExchangesOfAllPartsButNeedsASession)
{
    device.traffic.Script(VersionRequest, Fault::Hold(), 2);
    auto versions = std::async(std::launch::async, [&] { return AskVersions(client); });
    ASSERT_TRUE(device.traffic.WaitFor(VersionRequest));
    EXPECT_EQ(client.AbortCommunication(), -1);
    device.traffic.Release();
    EXPECT_EQ(versions.get(), 0);

    // The session list is read with the session client's lock held.
    const unsigned int id = Open();
    CSessionList sessions;
    CGetSelfTestResults_Recv results;
    device.traffic.Script(CSerialize::SID_GET_ACTIVE_SESSIONS_SEND, Fault::Hold());
    device.traffic.Script(CSerialize::SID_START_SELF_TEST_SEND, Fault::Hold());
    std::future<int> requests[] = {
        std::async(std::launch::async, [&] { return AskVersions(client); }),
        std::async(std::launch::async, [&] { return client.GetActiveSessions(sessions); }),
        std::async(std::launch::async, [&] { return client.RunSelfTestVs(id, results); }),
    };
    ASSERT_TRUE(device.traffic.WaitFor(VersionRequest, 2));
    ASSERT_TRUE(device.traffic.WaitFor(CSerialize::SID_GET_ACTIVE_SESSIONS_SEND));
    ASSERT_TRUE(device.traffic.WaitFor(CSerialize::SID_START_SELF_TEST_SEND));

    const CStopwatch watch;
    EXPECT_EQ(client.AbortCommunication(), 0);
    for (std::future<int>& request : requests)
        EXPECT_EQ(request.get(), Lost);
    EXPECT_LT(watch.Elapsed(), 5s);
}

TEST_F(ServiceFailure, TheFirstServiceThatChecksAnItemIsKept)
{
    constexpr UNUM32 Check = CSerialize::SID_CHECK_REPRO_ITEM_SEND;
    unsigned int status = 0;
    std::string text;
    const auto reprogrammingServiceAsked = [this] {
        std::vector<bool> asked;
        for (const standin::Request& request : device.traffic.Requests(Check))
            asked.push_back(request.port == 9003);
        device.traffic.ClearRequests();
        return asked;
    };

    const unsigned int id = Open();
    device.traffic.Script(Check, Fault::Result(7), 3);
    for (const int result : {7, 0, 0})
        EXPECT_EQ(client.CheckReproItem(id, 1, status, text), result);
    EXPECT_THAT(reprogrammingServiceAsked(), testing::ElementsAre(false, true, false, true, true));

    CVCIServiceClient other;
    unsigned int otherId = 0;
    Address(other);
    ASSERT_EQ(TryOpen(other, otherId), 0);
    EXPECT_EQ(other.CheckReproItem(otherId, 1, status, text), 0);
    device.traffic.Script(Check, Fault::Result(7));
    EXPECT_EQ(other.CheckReproItem(otherId, 1, status, text), 7);
    EXPECT_THAT(reprogrammingServiceAsked(), testing::ElementsAre(false, false));
}

TEST_F(ServiceFailure, InProcessModeNeverReachesTheDevice)
{
    const unsigned int id = Open(VCI_IF_USB);
    device.traffic.ClearRequests();
    EXPECT_EQ(client.EnableEvents(false), -1);

    g_bCombinedClientServer = true;
    CConfig config;
    CIo io;
    CArgList args;
    CHostInfoItem item;
    CHostInfoList items;
    CHostInfoStats stats;
    CAppList apps;
    CCompList comps;
    CIFList interfaces;
    CSessionList sessions;
    const std::vector<int> results{
        client.GetConfig(1, config),
        client.GetConfig(1, args),
        client.SetConfig(id, config, true),
        client.GetIo(io),
        client.SetIo(id, io, 0),
        client.StoreHostInfoItem(item),
        client.GetHostInfoItem(item),
        client.DeleteHostInfoItem(item),
        client.GetHostInfoList(items),
        client.GetAvailableClientSpace(stats),
        client.GetVersionList(args),
        client.GetApplications(apps, 2),
        client.GetSystemComps(comps, 2),
        client.GetAppComps(comps, 2),
        client.ControlApplication(id, 0, args),
        client.NotifyIdent(),
        client.GetIFList("", "", interfaces),
        client.EnableIdent(true),
        client.GetActiveSessions(sessions),
        client.GetConfigVs(id, 1, config),
        client.NotifyEvent(1, 2),
        client.NotifyData(&config),
    };
    EXPECT_THAT(results, testing::Each(-1));

    CGetSelfTestResults_Recv selfTest;
    EXPECT_EQ(client.RunSelfTest(id, selfTest), 0x50000007);
    EXPECT_EQ(client.RunSelfTestVs(id, selfTest), 0x50000007);
    EXPECT_EQ(client.EnableEvents(false), 0);
    EXPECT_EQ(client.NotifyEvent(1, 2), 0);
    EXPECT_THAT(device.traffic.Requests(), testing::IsEmpty());

    EXPECT_EQ(client.VCIControlApp(1, 2), 0) << "it has no in-process form";
    g_bCombinedClientServer = false;
}

TEST_F(ServiceFailure, ARouteIsRemembered)
{
    CPlatformServiceClient& part = static_cast<CCfgServiceClient&>(client);
    char remote[] = "127.0.0.9";
    std::string local = "127.0.0.1";
    EXPECT_EQ(part.CheckAddress(remote, local), -1);
    EXPECT_EQ(part.TraceRoute(nullptr, local), -1);
    EXPECT_EQ(part.TraceRoute(remote, local), 0);

    local.clear();
    EXPECT_EQ(part.TraceRoute(remote, local), 0);
    EXPECT_EQ(local, "127.0.0.1");
}

} // namespace
