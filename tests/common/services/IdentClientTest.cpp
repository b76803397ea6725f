#include "common/services/IdentClient.h"
#include "common/core/ProductConfig.h"
#include "common/core/Utilities.h"
#include "common/records/IdentRecords.h"
#include "common/records/SessionRecords.h"
#include "common/records/WifiRecords.h"
#include "common/status/IdentStatusRecords.h"
#include "common/status/VCIStatusDiff.h"
#include "standin/StandIn.h"
#include "tests/support/Feed.h"
#include "tests/support/Waiting.h"
#include "tests/support/WireCase.h"

#include <gmock/gmock.h>

#include <future>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{

constexpr UNUM32 General = 0x50000005;
constexpr UNUM32 Internal = 0x50000006;
constexpr UNUM32 UnknownSerial = 0x50000003;
constexpr char Unreachable[] = "203.0.113.9";

/// Both managers in one; notes "vci <type>" and "runtime <event>/<sub-event>".
class CManagers : public IVCIEventCallback, public IMirvRtEventCallback
{
public:
    void OnVCIEvent(VCI_EVENT_CALLBACK, VCI_EVENT_TYPE type, UNUM32 hVCI, void*) override
    {
        EXPECT_EQ(hVCI, 0u);
        Note("vci " + std::to_string(type));
    }

    void OnMirvRtEvent(QUV_RT_EVENT_CALLBACK, UNUM32 event, UNUM32 subEvent, UNUM32 hVCI, void*) override
    {
        EXPECT_EQ(hVCI, 0xFFFFFFFF);
        Note("runtime " + std::to_string(event) + "/" + std::to_string(subEvent));
    }

    std::vector<std::string> Notes()
    {
        const CLock lock(m_mutex);
        return m_notes;
    }

private:
    void Note(const std::string& note)
    {
        const CLock lock(m_mutex);
        m_notes.push_back(note);
    }

    boost::mutex m_mutex;
    std::vector<std::string> m_notes;
};

/// A client with the parts that the libraries never create.
class CWiredClient : public CIdentClient
{
public:
    void StartNotifying()
    {
        m_pEventQueue = std::make_unique<CDataQueue>();
        m_pNotifyThread = std::make_unique<boost::thread>([this] { NotifyUpper(); });
    }

    UNUM32 ConnectTo(UNUM16 port)
    {
        m_uiClientId = 9;
        m_pClientSocket = std::make_unique<CClientSocket>(true);
        return m_pClientSocket->Initialize(nullptr, CIFTypes::TCP_SOCKET, "127.0.0.1", "127.0.0.1", port, true);
    }
};

class IdentClient : public testing::Test
{
protected:
    ~IdentClient() override { m_client.Uninitialize(); }

    UNUM32 InitializeForPdu() { return m_client.Initialize(static_cast<IVCIEventCallback*>(&m_managers), 0, 1); }
    UNUM32 InitializeForRuntime() { return m_client.Initialize(static_cast<IMirvRtEventCallback*>(&m_managers), 0, 1); }

    /// Hands the client a frame as the server socket does, and gives its answer.
    std::vector<UNUM8> Push(const std::vector<UNUM8>& bytes, int expectedResult = 0)
    {
        std::vector<UNUM8> answer;
        EXPECT_EQ(Feed(m_client, bytes, &answer), expectedResult);
        return answer;
    }

    void PushStatuses(const std::vector<CVCIStatus>& statuses)
    {
        CIdentEvent_Send event(1, 1);
        for (const CVCIStatus& status : statuses)
            event.m_statusMap[status.m_uiSerialNumber] = status;
        EXPECT_EQ(Push(Written(event)), WireBytes("#2076 #0"));
    }

    void PushBindAddress(const char* remote, const char* local)
    {
        CIdentEvent_Send event(0x100, 5);
        event.m_bindMap[remote].push_back({{}, local});
        Push(Written(event));
    }

    CVCIStatus ReadyStatus(UNUM32 serialNumber) const
    {
        CVCIStatus status;
        status.m_uiSerialNumber = serialNumber;
        status.m_eModuleState = VCI_MODULE_STATE_READY;
        status.m_uiModuleType = m_device.settings.moduleType;
        return status;
    }

    CVCIStatus Known(UNUM32 serialNumber)
    {
        CVCIStatus status;
        EXPECT_EQ(m_client.GetVCIStatus(serialNumber, status), 0u);
        return status;
    }

    std::vector<UNUM32> Offered(bool showAll = false)
    {
        CVCIStatusMap statuses;
        statuses[99] = ReadyStatus(99);
        EXPECT_EQ(m_client.GetModuleIds(statuses, 0, showAll), 0u);
        std::vector<UNUM32> serialNumbers;
        for (const auto& entry : statuses.m_statuses)
            serialNumbers.push_back(entry.first);
        return serialNumbers;
    }

    standin::CStandIn m_device;
    const UNUM32 m_uiSerial = m_device.settings.serialNumber;
    CManagers m_managers;
    CWiredClient m_client;
};

} // namespace

TEST_F(IdentClient, KnowsTheLocalDeviceWhileInitialised)
{
    m_device.configuration.Config().Set(standin::ConfigGroup::Vci, "ProductVersion", "4711");
    ASSERT_EQ(InitializeForPdu(), 0u);
    EXPECT_EQ(InitializeForRuntime(), Internal);
    EXPECT_THAT(Offered(), ElementsAre(m_uiSerial));

    CVCIStatus status;
    ASSERT_EQ(m_client.GetModuleInfo("127.0.0.1", status), 0u);
    EXPECT_EQ(status.m_uiSerialNumber, m_uiSerial);
    EXPECT_EQ(status.m_eModuleState, 1u);
    EXPECT_EQ(status.m_uiDetectedIFs, 8u);
    EXPECT_EQ(status.GetProductVersion(), 4711u);
    EXPECT_NE(status.GetProductDate(), 0u);
    EXPECT_EQ(m_client.GetModuleInfo(Unreachable, status), General);
    EXPECT_EQ(m_client.GetModuleInfo(m_uiSerial + 1, status), UnknownSerial);

    ASSERT_EQ(m_client.GetModuleInfo(12345678, status), 0u);
    EXPECT_THAT(std::vector<UNUM32>({status.m_uiSerialNumber, status.m_eModuleState, status.m_uiModuleType,
                                     status.m_uiDetectedIFs, status.m_bTest}),
                ElementsAre(1234, 3, 13, 2, 1));

    std::string address;
    unsigned int ports[2] = {};
    EXPECT_EQ(m_client.GetConnectInfo(m_uiSerial, VCI_IF_LOCAL, address, ports[0], ports[1]), 0u);
    EXPECT_EQ(address, "127.0.0.1");
    EXPECT_THAT(ports, ElementsAre(10123, 8098));
    EXPECT_EQ(m_client.GetConnectInfo(m_uiSerial, VCI_IF_ETHERNET, address, ports[0], ports[1]), 0u);
    EXPECT_EQ(address, "");

    std::list<VCI_VERSION_ITEM> versions;
    EXPECT_EQ(m_client.GetIdentServerVersion(versions), 0u);
    EXPECT_THAT(versions, ElementsAre(testing::FieldsAre(testing::StrEq(""), 0u, 0u)));

    ASSERT_EQ(m_client.Uninitialize(), 0u);
    CVCIStatusMap statuses;
    EXPECT_THAT(std::vector({m_client.Uninitialize(), m_client.GetModuleIds(statuses, 0, false),
                             m_client.GetModuleInfo(m_uiSerial, status), m_client.GetModuleInfo("127.0.0.1", status),
                             m_client.GetIdentServerVersion(versions),
                             m_client.GetConnectInfo(m_uiSerial, VCI_IF_LOCAL, address, ports[0], ports[1])}),
                testing::Each(General));
}

TEST_F(IdentClient, AFailedInitialisationCanBeRepeated)
{
    UNUM32 moduleType = 0;
    ASSERT_TRUE(CUtilities::GetModuleType(moduleType));
    m_device.traffic.Script(CSerialize::SID_GET_CONFIG_SEND, standin::Fault::Result(77));
    EXPECT_EQ(InitializeForPdu(), 77u);

    standin::CGroupStore& config = m_device.configuration.Config();
    for (const char* name : {"SerialNumber", "ProductVersion", "ProductDate"})
    {
        const std::string value = config.Get(standin::ConfigGroup::Vci, name).value();
        config.Remove(standin::ConfigGroup::Vci, name);
        EXPECT_EQ(InitializeForPdu(), 0xFFFFFFFF) << name;
        config.Set(standin::ConfigGroup::Vci, name, value);
    }

    ASSERT_EQ(InitializeForRuntime(), 0u);
    m_client.OnErrorDetected(CServerSocket::iREMOTE_SHUTDOWN);
    EXPECT_THAT(m_managers.Notes(), ElementsAre("runtime 1/2")) << "the failed attempts store no callback";
}

TEST_F(IdentClient, BindAddressesComeFromTheServiceOrTheInterfaces)
{
    ASSERT_EQ(InitializeForPdu(), 0u);
    PushBindAddress(Unreachable, "10.0.0.1");

    const char* bind = nullptr;
    EXPECT_EQ(m_client.GetBindAddr(nullptr, bind), General);
    EXPECT_EQ(m_client.GetBindAddr(Unreachable, bind), General);
    ASSERT_EQ(m_client.GetBindAddr("127.0.0.1", bind), 0u);
    EXPECT_STREQ(bind, "127.0.0.1");

    ASSERT_EQ(m_client.CheckBindAddr(Unreachable, bind), 0u);
    std::thread([this] {
        const char* other = nullptr;
        EXPECT_EQ(m_client.CheckBindAddr("127.0.0.1", other), 0u);
    }).join();
    EXPECT_STREQ(bind, "10.0.0.1") << "another thread's call must leave it alone";

    EXPECT_EQ(m_client.UpdateBindMap(Unreachable), 0u);
    EXPECT_EQ(m_client.CheckBindAddr(Unreachable, bind), General);
    EXPECT_EQ(bind, nullptr);

    PushBindAddress(Unreachable, std::string(64, '1').c_str());
    EXPECT_EQ(m_client.CheckBindAddr(Unreachable, bind), General);
}

TEST_F(IdentClient, PushedDevicesAreClassifiedAndOnlyReachableOnesOffered)
{
    ASSERT_EQ(InitializeForPdu(), 0u);
    std::vector<CVCIStatus> pushed;
    for (UNUM32 serialNumber = 0; serialNumber <= 6; ++serialNumber)
        pushed.push_back(ReadyStatus(serialNumber));
    pushed[1].m_uiModuleType += 1;
    pushed[2].m_infoList.SetNameValue("ProductVersion", "1");
    pushed[3].m_bWifiValid = true;
    for (CVCIStatus* wireless : {&pushed[4], &pushed[5], &pushed[6]})
    {
        wireless->m_bWifiValid = true;
        wireless->m_uiDetectedIFs = VCI_IF_WIRELESS;
        wireless->AddAddr(VCI_IF_WIRELESS, Unreachable);
        wireless->m_sessionList.AddSession(1, VCI_IF_WIRELESS, "", "", "", false);
    }
    pushed[5].m_uiDetectedIFs |= VCI_IF_USB;
    pushed[6].m_uiDetectedIFs = 0;
    pushed[6].AddAddr(VCI_IF_WIRELESS, "127.0.0.1");
    PushStatuses(pushed);

    EXPECT_EQ(Known(1).m_eModuleState, VCI_MODULE_STATE_UNDETERMINED);
    EXPECT_EQ(Known(2).m_eModuleState, VCI_MODULE_STATE_DLL_OUT_OF_DATE);
    EXPECT_EQ(Known(3).m_eModuleState, VCI_MODULE_STATE_READY);
    EXPECT_EQ(Known(3).GetAddr(VCI_IF_WIRELESS), "192.168.174.2");
    EXPECT_EQ(Known(6).m_uiDetectedIFs, VCI_IF_WIRELESS);

    EXPECT_THAT(Offered(true), ElementsAre(2, 3, 5, 6));
    CProductConfig::GetProductConfig()->m_bDisplayAllModuleTypes = true;
    EXPECT_THAT(Offered(false), ElementsAre(2, 3, 5, 6));
    EXPECT_THAT(Offered(true), ElementsAre(1, 2, 3, 5, 6));
    CProductConfig::GetProductConfig()->m_bDisplayAllModuleTypes = false;
    EXPECT_EQ(Known(4).GetAddr(VCI_IF_WIRELESS), Unreachable) << "only the caller's copy loses the address";
}

TEST_F(IdentClient, DeviceListsDifferInTheirMembersOrInTheirItems)
{
    CVCIStatusMap current;
    CVCIStatusMap previous;
    const auto changes = [&] {
        unsigned int changedItems = 0xFF;
        EXPECT_EQ(m_client.CompareDeviceList(current, previous, changedItems), 0u);
        return changedItems;
    };

    EXPECT_EQ(changes(), 0u);
    current[1] = ReadyStatus(1);
    EXPECT_EQ(changes(), 1u);
    previous[2] = ReadyStatus(2);
    EXPECT_EQ(changes(), 1u);
    (current[2] = ReadyStatus(2)).m_bLegacy = true;
    (previous[1] = ReadyStatus(1)).m_uiDiagActive = 1;
    EXPECT_EQ(changes(), CVCIStatusDiff::LEGACY_CHANGED | CVCIStatusDiff::DIAG_ACTIVE_CHANGED);
}

TEST_F(IdentClient, OnlyReadableRecordsAreAnswered)
{
    ASSERT_EQ(InitializeForPdu(), 0u);
    EXPECT_THAT(Push(WireBytes("1B 08 00"), -1), IsEmpty());
    EXPECT_THAT(Push(WireBytes("#2075 #1 #1 #1")), IsEmpty());
    EXPECT_THAT(Push(WireBytes("#2247 #1")), IsEmpty());
    EXPECT_THAT(Push(WireBytes("#2167 #1 01")), IsEmpty());

    CSessionKeepAlive_Send keepAlive;
    CSessionKeepAlive_Recv answer;
    EXPECT_EQ(Push(Written(keepAlive)), Written(answer));

    EXPECT_EQ(Push(WireBytes("#2247 #1 #0x50002009")), WireBytes("#2248 #0"));
    EXPECT_THAT(Offered(), ElementsAre(m_uiSerial));
    EXPECT_EQ(Push(WireBytes("#2247 #1 #0x5000200A")), WireBytes("#2248 #0"));
    EXPECT_THAT(Offered(), IsEmpty());
    EXPECT_EQ(m_client.GetUsbError(), 0x5000200Au);
    PushStatuses({});
    EXPECT_EQ(m_client.GetUsbError(), 0u);
    EXPECT_THAT(m_managers.Notes(), IsEmpty()) << "there is no notify thread";
}

TEST_F(IdentClient, ANotifyThreadPassesEventsAndInterfaceErrorsUp)
{
    ASSERT_EQ(InitializeForPdu(), 0u);
    m_client.Uninitialize();
    ASSERT_EQ(InitializeForRuntime(), 0u);
    m_client.StartNotifying();

    CVCIStatus status = ReadyStatus(1);
    PushStatuses({status});
    status.m_wifiList.SetNameValue("IFEnable", "True");
    PushStatuses({status});
    Push(WireBytes("#2247 #1 #0x50002009"));
    Push(WireBytes("#2247 #1 #0x50002007"));

    EXPECT_TRUE(WaitUntil([this] { return m_managers.Notes().size() >= 5; }));
    EXPECT_THAT(m_managers.Notes(), ElementsAre("vci 4", "runtime 1/1", "vci 4", "runtime 16/6", "runtime 1/1"));

    // Whatever is still queued at the end must be freed.
    for (int i = 0; i < 1000; ++i)
        m_client.OnError(0);
}

TEST_F(IdentClient, ConnectionErrorsReachTheManagers)
{
    ASSERT_EQ(InitializeForRuntime(), 0u);
    EXPECT_EQ(m_client.OnErrorDetected(8), 1);
    m_client.Uninitialize();
    ASSERT_EQ(InitializeForPdu(), 0u);
    for (const int error : {8, CServerSocket::iCONNECTION_LOST, CServerSocket::iREMOTE_SHUTDOWN})
        EXPECT_EQ(m_client.OnErrorDetected(error), 1);
    EXPECT_THAT(m_managers.Notes(), ElementsAre("runtime 1/2", "vci 8", "vci 6", "vci 6", "runtime 1/2"));
}

TEST_F(IdentClient, RequestsNeedAConnectionAndGiveTheServicesResult)
{
    std::string text;
    std::list<QUV_RT_ADAPT_INFO_ITEM> adapters(3);
    bool flags[3] = {};
    CIFList::CIF wifi;
    const struct
    {
        std::function<UNUM32()> call;
        UNUM32 id;
        const char* fields;
        const char* replyFields;
    } cases[] = {
        {[&] { return m_client.WifiConnect(5, text); }, 2233, "#1 #5 #9", "#2 [2] 'up'"},
        {[&] { return m_client.WifiDisconnect(5); }, 2235, "#1 #5 #9", "#1"},
        {[&] { return m_client.SetWifiCredentials(5, 6, "a", "b", "c", ""); }, 2257,
         "#1 #5 #6 [1] 'a' [1] 'b' [1] 'c' [0]", "#1"},
        {[&] { return m_client.EnableAutoWifi(true); }, 2239, "#2 01 #9", "#1"},
        {[&] { return m_client.EnableManualScan(true); }, 2245, "#1 01 #9", "#1"},
        {[&] { return m_client.GetAutoWifoInfo(adapters, flags[0], flags[1], flags[2]); }, 2241, "#1",
         "#2 [1] 07*268 01 00 01"},
        {[&] { return m_client.GetWifiIf(wifi); }, 2243, "#1", nullptr},
        {[&] { return m_client.EnableLogging(true); }, CSerialize::SID_SET_LOGGING_SEND, "#1 #1", "#1"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(row.call(), General) << row.id;
    EXPECT_EQ(m_client.Disconnect(), General);

    standin::CServer service(m_device.traffic, 0, standin::CServer::Connections::Persistent);
    service.On<CWifiAdapterIfInfo_Send, CWifiAdapterIfInfo_Recv>(
        [](auto&, auto& reply) { reply.m_interface.m_strAddr = "10.0.0.2"; });
    service.Start();
    ASSERT_EQ(m_client.ConnectTo(service.GetPort()), 0u);

    const auto script = [this](UNUM32 id, const std::string& reply) {
        const std::size_t size = WireBytes(reply).size() + 4;
        m_device.traffic.Script(id, standin::Fault::Raw(WireBytes("#" + std::to_string(size) + " " + reply)));
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.id);
        const std::string replyId = "#" + std::to_string(row.id + 1);
        script(row.id, replyId + " #55 #0");
        EXPECT_EQ(row.call(), 55u);
        script(row.id, "#1000 #0 #0");
        EXPECT_EQ(row.call(), General);
        if (row.replyFields)
            script(row.id, replyId + " #0 " + row.replyFields);
        EXPECT_EQ(row.call(), 0u);
        EXPECT_EQ(m_device.traffic.Requests(row.id).back().bytes,
                  WireBytes("#" + std::to_string(row.id) + " " + row.fields));
    }
    EXPECT_EQ(text, "up");
    EXPECT_EQ(adapters.size(), 1u);
    EXPECT_THAT(flags, ElementsAre(true, false, true));
    EXPECT_EQ(wifi.m_strAddr, "10.0.0.2");

    m_device.traffic.Script(2235, standin::Fault::Close());
    EXPECT_EQ(m_client.WifiDisconnect(5), ClientSocketError::ClosedBeforeLength);
}

TEST_F(IdentClient, DisconnectWaitsForTheServiceToCloseAndForgetsTheDevices)
{
    ASSERT_EQ(InitializeForPdu(), 0u);
    standin::CServer service(m_device.traffic, 0, standin::CServer::Connections::Persistent);
    service.Acknowledge<CIdentDisconnect_Send, CIdentDisconnect_Recv>();
    service.Start();
    ASSERT_EQ(m_client.ConnectTo(service.GetPort()), 0u);

    std::future<UNUM32> result = std::async(std::launch::async, [this] { return m_client.Disconnect(); });
    ASSERT_TRUE(m_device.traffic.WaitFor(CSerialize::SID_IDENT_DISCONNECT_SEND));
    EXPECT_THAT(Offered(), ElementsAre(m_uiSerial));
    m_client.OnErrorDetected(CServerSocket::iREMOTE_SHUTDOWN);

    EXPECT_EQ(result.wait_for(std::chrono::seconds(8)), std::future_status::ready) << "before the time-out";
    EXPECT_EQ(result.get(), 0u);
    EXPECT_THAT(Offered(), IsEmpty());
    EXPECT_THAT(m_managers.Notes(), IsEmpty());
    EXPECT_EQ(m_client.EnableLogging(true), General);
}
