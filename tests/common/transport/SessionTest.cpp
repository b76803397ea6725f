#include "common/net/IFMonitor.h"
#include "common/net/SocketTime.h"
#include "common/records/AppRecords.h"
#include "common/records/SessionRecords.h"
#include "pdu-data/VCISessionRecords.h"
#include "tests/common/transport/TransportFixture.h"
#include "tests/support/DeviceRoot.h"
#include "tests/support/Resources.h"

using namespace std::chrono_literals;
using namespace testing;

namespace
{

using TransportSession = CTransportFixture;
using Id = CSerialize;

TEST_F(TransportSession, WholeLifeIsQuickAndLeavesNothing)
{
    CIFMonitor::GetIFMonitor()->Initialize();
    const CResourceCheck resources;
    Start();
    EXPECT_EQ(address, "127.0.0.1");
    EXPECT_THAT(device.session.Sessions(), ElementsAre(sessionId));
    EXPECT_TRUE(device.application.IsRunning("PDU"));
    EXPECT_EQ(device.traffic.Last<CSessionStart_Send>().m_uiClientType, 2u);
    EXPECT_EQ(device.traffic.Last<CProtocolSesCon_Send>().m_uiTimeoutMs, 10000u);
    EXPECT_TRUE(device.traffic.Requests(Id::SID_SESSION_START_SEND).at(0).enciphered);
    EXPECT_FALSE(device.traffic.Requests(Id::SID_PROTOCOL_SESS_CON_SEND).at(0).enciphered);

    _VCI_VERSION_INFO versions;
    ASSERT_EQ(transport->GetVersion(versions), 0);
    EXPECT_THAT(versions.lists,
                ElementsAre(IsEmpty(), IsEmpty(), IsEmpty(), IsEmpty(),
                            ElementsAre(FieldsAre(StrEq("Firmware"), device.settings.productVersion, 0x20240131)),
                            IsEmpty(), ElementsAre(FieldsAre(StrEq("Hardware"), 0x00010000, 0x26011000))));

    const CStopwatch watch;
    EXPECT_EQ(transport->ModuleDisconnect(), 0u);
    EXPECT_EQ(transport->GetVersion(versions), 0);
    EXPECT_THAT(versions.lists, Each(IsEmpty()));
    EXPECT_EQ(transport->ModuleDisconnect(), 0xFFFFFFFF);
    EXPECT_EQ(transport->SessionDisconnect(5), 0);
    EXPECT_EQ(device.traffic.Last<CSessionStop_Send>().m_uiShutdownOptions, 5u);
    EXPECT_EQ(transport->SessionDisconnect(0), 0x2609);
    transport.reset();

    EXPECT_LT(watch.Elapsed(), 1s);
    EXPECT_THAT(sink.VCIEvents(), IsEmpty());
    EXPECT_THAT(device.pdu.Sessions(), IsEmpty());
    EXPECT_TRUE(resources.NothingLeft());
}

TEST_F(TransportSession, ConnectByAddressFindsTheModuleAndStaysInTheClear)
{
    address = "127.0.0.1";
    moduleId = 0;
    ifType = VCI_IF_USB;
    Start();
    EXPECT_EQ(moduleId, device.settings.serialNumber);
    EXPECT_EQ(ifType, VCI_IF_LOCAL);
    EXPECT_THAT(device.traffic.Requests(), Each(Field(&standin::Request::enciphered, false)));
}

TEST_F(TransportSession, UnknownModuleTakesItsVersionFromTheLinuxVariables)
{
    WriteDeviceScript("/usr/local/bin/linuxvars_read", "echo FIRMWARE_VERSION=3.2.1.9; echo FIRMWARE_DATE=20230405");
    device.configuration.Config().Set(standin::ConfigGroup::Vci, "SerialNumber", "3000000077");
    address = "127.0.0.1";
    moduleId = 0;
    ASSERT_EQ(TryConnect(), 0);

    _VCI_VERSION_INFO versions;
    transport->GetVersion(versions);
    EXPECT_EQ(moduleId, 3000000077u);
    EXPECT_THAT(versions.lists[4], ElementsAre(FieldsAre(_, 0x03020109, 0x20230405)));
}

TEST_F(TransportSession, FailedConnectLeavesNoSession)
{
    CContext withoutLogger;
    EXPECT_EQ(transport->SessionConnect(nullptr, &sink, moduleId, ifType, address, sessionId), 0x2601);
    EXPECT_EQ(transport->SessionConnect(&withoutLogger, &sink, moduleId, ifType, address, sessionId), 0x2602);
    ifType = VCI_IF_ETHERNET;
    EXPECT_EQ(TryConnect(), -1);
    moduleId = 5;
    EXPECT_EQ(TryConnect(), static_cast<int>(CIdentClient::UnknownSerialNumber));

    address = "127.0.0.1";
    moduleId = 0;
    device.traffic.Script(Id::SID_SESSION_START_SEND, Fault::Result(VCI_DEVICE_IN_USE));
    EXPECT_EQ(TryConnect(), VCI_DEVICE_IN_USE);
    CSessionList unlisted;
    device.traffic.Script(Id::SID_GET_ACTIVE_SESSIONS_SEND, Fault::Reply(unlisted));
    EXPECT_EQ(TryConnect(), -1);
    // The transport failure of another service's request does not keep the stop from the session service.
    device.traffic.Script(Id::SID_GET_CONFIG_SEND, Fault::Reset());
    EXPECT_EQ(TryConnect(), Lost);
    device.configuration.Config().Remove(standin::ConfigGroup::Vci, "SerialNumber");
    EXPECT_EQ(TryConnect(), -1);

    EXPECT_EQ(device.traffic.Count(Id::SID_SESSION_STOP_SEND), 3u);
    EXPECT_THAT(device.session.Sessions(), IsEmpty());
    EXPECT_EQ(TryStart(), 0xFFFFFFFF);
    _VCI_VERSION_INFO versions;
    EXPECT_EQ(transport->GetVersion(versions), -1);
}

TEST_F(TransportSession, StartWaitsForABusyServiceAndAsksForNoTimeoutOverUsb)
{
    MoveToUsb(false);
    const UNUM32 control = CControlApplication_Send().m_uiCmd;
    device.traffic.Script(control, Fault::Result(0x5000C006), 3);
    Start();
    EXPECT_EQ(device.traffic.Count(control), 4u);
    EXPECT_EQ(device.traffic.Last<CProtocolSesCon_Send>().m_uiTimeoutMs, 0u);
}

TEST_F(TransportSession, RefusalIsTriedAHundredTimes)
{
    ASSERT_EQ(TryConnect(), 0);
    device.pdu.Stop();
    StartFileLog();
    SetSocketSecond(100ms);
    EXPECT_EQ(TryStart(), 0x2434u);
    EXPECT_EQ(Occurrences(ReadFileLog(), "PduConnection Refused"), 100u);
    EXPECT_THAT(ReadFileLog(), Not(HasSubstr("ARG_CMD_STOP")));
}

TEST_F(TransportSession, StartCanBeRepeatedOnASessionThatStaysOpen)
{
    CIFMonitor::GetIFMonitor()->Initialize();
    const CResourceCheck resources;
    ASSERT_EQ(TryConnect(), 0);
    device.traffic.Script(Id::SID_PROTOCOL_SESS_CON_SEND, Fault::Result(7));
    device.traffic.Script(Id::SID_PROTOCOL_SESS_CON_SEND, WrongReply());
    EXPECT_EQ(TryStart(), 7u);
    EXPECT_EQ(TryStart(), 0x2607u);
    EXPECT_EQ(transport->ModuleDisconnect(), 0xFFFFFFFF);

    ASSERT_EQ(TryStart(), 0u);
    ASSERT_EQ(TryStart(), 0u);
    for (int round = 0; round < 2; ++round)
    {
        OpenLink();
        EXPECT_EQ(transport->ModuleDisconnect(), 0u);
        ASSERT_EQ(TryStart(), 0u);
    }
    EXPECT_THAT(sink.VCIEvents(), IsEmpty());

    IRuntimeNotify* const listener = transport.get();
    transport.reset();
    EXPECT_EQ(CIFMonitor::GetIFMonitor()->UnRegister(listener), IFMonitorError::Failed);
    EXPECT_THAT(device.session.Sessions(), IsEmpty());
    device.pdu.DropSessions();
    EXPECT_TRUE(resources.NothingLeft());
}

TEST_F(TransportSession, DeviceWithoutThePduApplicationGetsNoStartRequest)
{
    device.application.SetApplications(CAppList());
    ASSERT_EQ(TryConnect(), 0);
    EXPECT_EQ(TryStart(), 0xFFFFFFFF);
    EXPECT_EQ(device.traffic.Count(CControlApplication_Send().m_uiCmd), 0u);
}

TEST_F(TransportSession, FailedModuleDisconnectIsNoLoss)
{
    Start();
    device.traffic.Script(Id::SID_MODULE_DISCONNECT_SEND, Fault::Result(9));
    device.traffic.Script(Id::SID_MODULE_DISCONNECT_SEND, WrongReply());
    device.traffic.Script(Id::SID_PROTOCOL_SESS_DISC_SEND, WrongReply());
    device.traffic.Script(Id::SID_MODULE_DISCONNECT_SEND, Fault::Delay(0ms));
    device.traffic.Script(Id::SID_MODULE_DISCONNECT_SEND, Fault::Close());
    EXPECT_EQ(transport->ModuleDisconnect(), 9u);
    EXPECT_EQ(transport->ModuleDisconnect(), 0x260Eu);
    EXPECT_EQ(transport->ModuleDisconnect(), 0x260Bu);
    EXPECT_EQ(transport->SessionDisconnect(0), 0x2609);
    EXPECT_EQ(transport->ModuleDisconnect(), ClientSocketError::ClosedBeforeLength);

    transport.reset();
    EXPECT_THAT(device.session.Sessions(), IsEmpty());
    EXPECT_THAT(sink.VCIEvents(), IsEmpty());
}

TEST_F(TransportSession, DisconnectGivesUpOnAnEventConnectionThatStaysOpen)
{
    Start();
    device.pdu.IgnoreDisconnects(true);
    StartFileLog();
    SetSocketSecond(100ms);
    const CStopwatch watch;
    EXPECT_EQ(transport->ModuleDisconnect(), 0u);
    EXPECT_GE(watch.Elapsed(), 1s);
    EXPECT_THAT(ReadFileLog(), HasSubstr("bCondTimeoutReached = 1"));
}

TEST_F(TransportSession, DisconnectNoticesAnEventConnectionThatClosedEarly)
{
    Start();
    StartFileLog();
    device.pdu.Server().On<CProtocolSesDisc_Send, CProtocolSesDisc_Recv>([this](auto&, auto&) {
        device.pdu.Sessions().at(0)->Events().Close();
        WaitUntil([] { return ReadFileLog().find("OnErrorDetected() Leaving") != std::string::npos; });
    });
    EXPECT_EQ(transport->ModuleDisconnect(), 0u);
    EXPECT_THAT(ReadFileLog(), HasSubstr("bCondTimeoutReached = 0"));
    EXPECT_THAT(sink.VCIEvents(), IsEmpty());
}

} // namespace
