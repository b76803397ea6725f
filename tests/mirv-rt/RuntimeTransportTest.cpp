#include "common/net/IFMonitor.h"
#include "common/records/ControlRecords.h"
#include "mirv-rt/device/MirvRtCmdTransport.h"
#include "pdu-data/VCISessionRecords.h"
#include "standin/LegacyPeer.h"
#include "tests/mirv-rt/DeviceFixture.h"
#include "tests/support/Resources.h"
#include "tests/support/Waiting.h"

using standin::Fault;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

namespace
{

constexpr UNUM32 Connect = CSerialize::SID_SESSION_CONNECT_SEND;
constexpr UNUM32 Disconnect = CSerialize::SID_SESSION_DISCONNECT_SEND;
constexpr UNUM32 KeepAlive = CSerialize::SID_VCI_KEEP_ALIVE_SEND;
constexpr UNUM32 Begin = CSerialize::SID_BEGIN_REPROGRAMMING_SEND;
constexpr UNUM32 File = CSerialize::SID_FIRMWARE_UPDATE_SEND;
constexpr UNUM32 Status = CSerialize::SID_FIRMWARE_UPDATE_STATUS_SEND;
constexpr UNUM32 Suspend = CSerialize::SID_SUSPEND_KEEPALIVE_SEND;
constexpr UNUM32 Shutdown = CSerialize::SID_SHUTDOWN_SEND;

Fault Unreadable()
{
    CVCIUnrecognizedObject record;
    return Fault::Reply(record);
}

class RuntimeTransport : public CKnownDevice
{
protected:
    RuntimeTransport() { m_peer.ServeSessions(m_device.pdu.Server()); }
    ~RuntimeTransport() override
    {
        m_pTransport.reset();
        m_device.pdu.Stop();
    }

    int Open(UNUM32 ifType = VCI_IF_LOCAL) { return m_pTransport->SessionConnect(&m_events, m_uiSerial, ifType); }

    int Send(std::string name, UNUM32 milliseconds = 20000)
    {
        UNUM8 data[] = {1, 2, 250};
        return m_pTransport->FirmwareUpdate(name, data, sizeof data, milliseconds);
    }

    Numbers Ports(UNUM32 id) const
    {
        Numbers ports;
        for (const standin::Request& request : m_traffic.Requests(id))
            ports.push_back(request.port);
        return ports;
    }

    standin::CLegacyPeer m_peer{m_traffic, m_device.vehicle};
    std::unique_ptr<CMirvRtCmdTransport> m_pTransport = std::make_unique<CMirvRtCmdTransport>();
};

/// An update that has begun, on a VCI that is not ready and so gets no preparation.
class RuntimeFirmware : public RuntimeTransport
{
protected:
    void SetUp() override
    {
        SetModuleState(3);
        ASSERT_EQ(Open(), 0);
        ASSERT_EQ(m_pTransport->BeginFirmwareUpdate(), 0);
        EXPECT_EQ(m_traffic.Count(File), 0u);
    }
};

} // namespace

TEST_F(RuntimeTransport, OneSessionIsOpenedKeptAliveAndClosed)
{
    EXPECT_EQ(m_pTransport->SessionDisconnect(), 0);
    const CStopwatch stopwatch;
    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(Open(), -1);
    EXPECT_EQ(Ports(Connect), Numbers{10123});
    const auto request = m_traffic.Last<CSessionConnect_Send>();
    EXPECT_EQ(request.m_uiTimeoutMs, 10000u);
    EXPECT_FALSE(request.m_strLogServer || request.m_strSecondText);
    ASSERT_THAT(request.m_configList.m_items, ElementsAre(testing::Field(&VCI_CONFIG_ITEM::uiId, 10)));
    EXPECT_THAT(request.m_configList.m_items.front().szValue,
                testing::MatchesRegex("[0-9]{2}/[0-9]{2}/[0-9]{4}, [0-9]{2}:[0-9]{2}\\.[0-9]{2}"));

    ASSERT_TRUE(m_traffic.WaitFor(KeepAlive, 2));
    EXPECT_GE(stopwatch.Elapsed().count(), 1000);
    EXPECT_EQ(Ports(KeepAlive).at(0), m_peer.Session()->Commands().GetPort());

    const CStopwatch disconnecting;
    EXPECT_EQ(m_pTransport->SessionDisconnect(), 0);
    EXPECT_LT(disconnecting.Elapsed().count(), 10000) << "the close of the event connection ends the wait";
    EXPECT_EQ(m_pTransport->SessionDisconnect(), 0);
    EXPECT_EQ(m_traffic.Count(Disconnect), 1u);
    EXPECT_EQ(m_traffic.Last<CSessionDisconnect_Send>().m_uiSessionId, 0x4711u);
    EXPECT_THAT(m_events.Take(), IsEmpty());
}

TEST_F(RuntimeTransport, ARecoverySessionOnTheFallbackPortUsesNoOtherPort)
{
    m_device.pdu.Stop();
    m_peer.sessionId = 0xDEAD;
    ASSERT_EQ(Open(), 0);
    ASSERT_TRUE(m_traffic.WaitFor(KeepAlive));
    EXPECT_EQ(m_pTransport->SessionDisconnect(), 0);

    EXPECT_EQ(Ports(Connect), Numbers{8080});
    EXPECT_THAT(Ports(KeepAlive), testing::Each(8080));
    EXPECT_EQ(m_traffic.Count(Disconnect), 0u);
}

TEST_F(RuntimeTransport, AFailedConnectLeavesNothingOpenAndCanBeRepeated)
{
    ASSERT_EQ(CIFMonitor::GetIFMonitor()->Initialize(), 0u);
    const CResourceCheck resources;
    EXPECT_EQ(m_pTransport->SessionConnect(&m_events, 99, VCI_IF_LOCAL), InvalidArgument);
    EXPECT_EQ(Open(VCI_IF_ETHERNET), -1);
    m_traffic.Script(Connect, Fault::Result(77));
    EXPECT_EQ(Open(), 77);
    m_traffic.Script(Connect, Unreadable());
    EXPECT_EQ(Open(), 0x2607);
    m_traffic.Script(Connect, Fault::Close(), 2);
    EXPECT_EQ(Open(), static_cast<int>(ClientSocketError::ClosedBeforeLength));
    EXPECT_EQ(Ports(Connect), (Numbers{10123, 10123, 10123, 8080}));
    EXPECT_TRUE(resources.NothingLeft());

    // As the event socket would, had the VCI dropped it before the sink was known.
    EXPECT_EQ(m_pTransport->OnErrorDetected(CServerSocket::iREMOTE_SHUTDOWN), 1);
    EXPECT_EQ(m_pTransport->BeginFirmwareUpdate(), 0x2645);
    EXPECT_EQ(Open(), 0);
    EXPECT_THAT(m_events.Take(), IsEmpty());
}

TEST_F(RuntimeTransport, AnUnreadableKeepAliveIsALossAndDestructionClosesWhatIsLeft)
{
    m_traffic.Script(KeepAlive, Unreadable());
    ASSERT_EQ(Open(), 0);
    EXPECT_THAT(m_events.Take(1), ElementsAre(Pair(2, 1)));
    EXPECT_EQ(m_pTransport->SessionDisconnect(), 0);
    EXPECT_EQ(m_traffic.Count(Disconnect), 0u);

    m_pTransport.reset();
    EXPECT_TRUE(WaitUntil([&] { return !m_peer.Session()->Events().IsOpen(); }));
    EXPECT_THAT(m_events.Take(), IsEmpty());
}

TEST_F(RuntimeTransport, AClosedEventConnectionIsALoss)
{
    ASSERT_EQ(Open(), 0);
    m_peer.Session()->Events().Close();
    EXPECT_THAT(m_events.Take(1), ElementsAre(Pair(2, 1)));

    m_traffic.Script(Disconnect, Fault::Result(77));
    EXPECT_EQ(m_pTransport->SessionDisconnect(), 77);
}

TEST_F(RuntimeTransport, AnUpdateTakesItsStepsInOrderAndEachOnlyOnce)
{
    ASSERT_EQ(Open(), 0);
    EXPECT_EQ(Send("early.bin"), 0x264A);
    EXPECT_EQ(m_pTransport->EndFirmwareUpdate(), 0x2649);

    ASSERT_EQ(m_pTransport->BeginFirmwareUpdate(), 0);
    EXPECT_EQ(m_pTransport->BeginFirmwareUpdate(), 0x2645);
    EXPECT_EQ(Send("image.bin", 30000), 0);
    EXPECT_EQ(m_traffic.Last<CSuspendKeepAlive_Send>().m_uiDurationMs, 30000u);
    EXPECT_EQ(m_traffic.Last<CFirmwareUpdate_Send>().m_uiChecksum, 253u);
    EXPECT_EQ(Send("install.sc"), 0);
    EXPECT_EQ(m_pTransport->EndFirmwareUpdate(), 0);
    EXPECT_EQ(m_pTransport->EndFirmwareUpdate(), 0x2649);
    EXPECT_EQ(Send("late.bin"), 0x264A);
    EXPECT_EQ(m_pTransport->SessionDisconnect(), 0);

    Numbers steps;
    std::vector<std::string> files;
    for (const standin::Request& request : m_traffic.Requests())
    {
        if (request.id != KeepAlive && request.port != 9004)
            steps.push_back(request.id);
        CFirmwareUpdate_Send file;
        if (request.Read(file))
            files.push_back(file.m_strName + ":" +
                            std::string(file.m_data.GetData(), file.m_data.GetData() + file.m_data.GetSize()));
    }
    EXPECT_EQ(steps, (Numbers{Connect, File, File, Disconnect, Begin, Suspend, File, File, Status, Shutdown}));
    EXPECT_THAT(files, ElementsAre("special.sc:#!/bin/sh\nrm /usr/local/bin/stop_ethernet.sh\n",
                                   "special2.sc:#!/bin/sh\ntouch /usr/local/bin/stop_ethernet.sh\n"
                                   "chmod 755 /usr/local/bin/stop_ethernet.sh\n",
                                   "image.bin:\x01\x02\xFA", "install.sc:\x01\x02\xFA"));
    EXPECT_EQ(Ports(Shutdown), Numbers{8090});
    EXPECT_THAT(m_events.Take(), IsEmpty());
}

TEST_F(RuntimeTransport, ARefusedScriptIsPassedOverButARefusedBeginIsNot)
{
    ASSERT_EQ(Open(), 0);
    m_traffic.Script(File, Fault::Result(5));
    m_traffic.Script(Begin, Fault::Result(77));
    EXPECT_EQ(m_pTransport->BeginFirmwareUpdate(), 77);
    EXPECT_EQ(m_traffic.Count(File), 1u);
}

TEST_F(RuntimeTransport, AnUnansweredScriptStopsTheBeginning)
{
    ASSERT_EQ(Open(), 0);
    m_traffic.Script(File, Unreadable());
    EXPECT_EQ(m_pTransport->BeginFirmwareUpdate(), 0x264C);
    EXPECT_EQ(m_pTransport->BeginFirmwareUpdate(), 0x2646);
    EXPECT_EQ(m_traffic.Count(Begin), 0u);
}

TEST_F(RuntimeFirmware, AScriptGivesItsOwnOutcomeAndNoLaterFileDoes)
{
    m_peer.scriptStatus = CFirmwareUpdateStatus_Recv::StatusFailed;
    EXPECT_EQ(Send("unwatched.sc", 0), 0);
    EXPECT_EQ(Send("silent.sc"), -1);
    m_peer.scriptResult = 77;
    EXPECT_EQ(Send("failing.sc"), 77);
    EXPECT_EQ(Send("image.bin"), 0);

    m_peer.scriptStatus = 1;
    EXPECT_EQ(Send("endless.sc", 1500), 0x266E);
    m_traffic.Script(File, Fault::Result(5));
    EXPECT_EQ(Send("refused.sc"), 5);
}

TEST_F(RuntimeFirmware, AFileWithoutAGoodReplyIsNoSuccess)
{
    m_traffic.Script(Suspend, Unreadable());
    EXPECT_EQ(Send("image.bin"), 0x2666);
    m_traffic.Script(File, Fault::Result(5));
    EXPECT_EQ(Send("image.bin"), 5);
    std::string name = "image.bin";
    EXPECT_EQ(m_pTransport->FirmwareUpdate(name, nullptr, 3, 1000), 0x264B);
    m_traffic.Script(Shutdown, Unreadable());
    EXPECT_EQ(m_pTransport->EndFirmwareUpdate(), 0x2660);
    m_traffic.Script(File, Fault::Close());
    EXPECT_EQ(Send("image.bin"), 0x264C);
}

TEST_F(RuntimeFirmware, ALossEndsTheWaitForAScript)
{
    m_traffic.Script(Status, Fault::Reset());
    EXPECT_EQ(Send("install.sc", 60000), 0x2665);
    EXPECT_THAT(m_events.Take(1), ElementsAre(Pair(2, 1)));
}
