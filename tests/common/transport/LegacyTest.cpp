#include "common/records/ControlRecords.h"
#include "pdu-data/VCISessionRecords.h"
#include "standin/LegacyPeer.h"
#include "tests/common/transport/TransportFixture.h"

using namespace std::chrono_literals;
using namespace testing;

namespace
{

using Id = CSerialize;

class LegacySession : public CTransportFixture
{
protected:
    LegacySession() { MoveToUsb(true); }
    ~LegacySession() override { transport.reset(); }

    int Send(const std::string& name, unsigned int timeoutMs = 20000)
    {
        const unsigned char data[] = {1, 2, 3};
        return transport->FirmwareUpdate(name, data, sizeof data, timeoutMs);
    }

    standin::CLegacyPeer peer{device.traffic, device.vehicle};
};

class FirmwareUpdate : public LegacySession
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(TryConnect(), 0);
        ASSERT_EQ(transport->BeginFirmwareUpdate(), 0);
    }
};

TEST_F(LegacySession, ConnectsSendsCommandsAndDisconnects)
{
    context.SetLoggerInfo("10.0.0.9", 8081, 22136, nullptr);
    ASSERT_EQ(TryConnect(), 0);
    EXPECT_EQ(sessionId, 0x4711u);
    const auto request = device.traffic.Last<CSessionConnect_Send>();
    EXPECT_EQ(request.m_strLogServer, "10.0.0.9");
    EXPECT_EQ(request.m_strSecondText, std::nullopt);
    EXPECT_THAT(std::tie(request.m_uiTimeoutMs, request.m_uiLogServerPort, request.m_uiLogSessionPort),
                FieldsAre(10000, 8081, 22136));
    ASSERT_THAT(request.m_configList.m_items, ElementsAre(Field(&VCI_CONFIG_ITEM::uiId, 10)));
    EXPECT_THAT(std::string(request.m_configList.m_items.front().szValue),
                MatchesRegex("[0-9]{2}/[0-9]{2}/[0-9]{4}, [0-9]{2}:[0-9]{2}\\.[0-9]{2}"));

    const CStopwatch sinceCommand;
    OpenLink();
    std::list<VCI_CONFIG_ITEM> items{{2, ""}, {5, ""}};
    EXPECT_EQ(transport->GetConfigItems(items), 0);
    EXPECT_THAT(items, ElementsAre(FieldsAre(1, StrEq("42"))));
    EXPECT_EQ(Send("image"), 0x264A);
    EXPECT_EQ(transport->EndFirmwareUpdate(), 0x2649);

    ASSERT_TRUE(
        device.traffic.WaitFor(Id::SID_VCI_KEEP_ALIVE_SEND, device.traffic.Count(Id::SID_VCI_KEEP_ALIVE_SEND) + 1));
    EXPECT_GE(sinceCommand.Elapsed(), 1s);
    EXPECT_EQ(device.traffic.Requests(Id::SID_VCI_KEEP_ALIVE_SEND).back().port, peer.Session()->Commands().GetPort());

    EXPECT_EQ(transport->SessionDisconnect(0), 0);
    EXPECT_EQ(device.traffic.Last<CSessionDisconnect_Send>().m_uiSessionId, 0x4711u);
    EXPECT_EQ(transport->SessionDisconnect(0), 0x2609);
    EXPECT_THAT(sink.VCIEvents(), IsEmpty());
}

TEST_F(LegacySession, RefusedConnectCanBeRepeated)
{
    device.traffic.Script(Id::SID_SESSION_CONNECT_SEND, Fault::Result(VCI_DEVICE_IN_USE));
    device.traffic.Script(Id::SID_SESSION_CONNECT_SEND, WrongReply());
    EXPECT_EQ(TryConnect(), VCI_DEVICE_IN_USE);
    EXPECT_EQ(TryConnect(), 0x2607);
    EXPECT_EQ(transport->SessionDisconnect(0), 0x2609);
    EXPECT_EQ(transport->BeginFirmwareUpdate(), static_cast<int>(CIdentClient::UnknownSerialNumber));
    EXPECT_EQ(TryConnect(), 0);
}

TEST_F(LegacySession, SessionWithoutACommandConnection)
{
    peer.sessionId = 0xDEAD;
    ASSERT_EQ(TryConnect(), 0);
    ASSERT_TRUE(device.traffic.WaitFor(Id::SID_VCI_KEEP_ALIVE_SEND));
    EXPECT_EQ(device.traffic.Requests(Id::SID_VCI_KEEP_ALIVE_SEND).at(0).port, standin::CLegacyPeer::SessionPort);
    EXPECT_EQ(transport->DestroyComLogicalLink(1), 0x2612u);
    EXPECT_EQ(transport->VCISetVpp(VCI_VPP_ON), 0x2659);
    EXPECT_EQ(transport->ModuleDisconnect(), 0u);
    EXPECT_THAT(sink.VCIEvents(), IsEmpty());
}

TEST_F(LegacySession, SameIdFromTheSessionServiceMeansNothing)
{
    MoveToUsb(false);
    standin::SessionBehaviour behaviour;
    behaviour.fixedId = 0xDEAD;
    device.session.SetBehaviour(behaviour);
    Start();
    OpenLink();
    EXPECT_EQ(transport->ModuleDisconnect(), 0u);
    EXPECT_EQ(device.traffic.Count(Id::SID_PROTOCOL_SESS_DISC_SEND), 1u);
}

TEST_F(LegacySession, FailedKeepAliveIsALoss)
{
    device.traffic.Script(Id::SID_VCI_KEEP_ALIVE_SEND, WrongReply());
    ASSERT_EQ(TryConnect(), 0);
    ASSERT_TRUE(WaitForLoss());
    EXPECT_EQ(transport->DestroyComLogicalLink(1), UNUM32{Lost});
    transport.reset();
    EXPECT_THAT(sink.VCIEvents(), ElementsAre(LossEvent));
}

TEST_F(LegacySession, UpdateOfANewerDeviceHidesTheEndOfItsPduApplication)
{
    MoveToUsb(false);
    device.pdu.Server().Acknowledge<CBeginReprogramming_Send, CBeginReprogramming_Recv>();
    Start();
    ASSERT_EQ(transport->BeginFirmwareUpdate(), 0);

    transport->OnErrorDetected(CServerSocket::iREMOTE_SHUTDOWN);
    EXPECT_EQ(transport->DestroyComLogicalLink(1), 0x2612u);
    transport->OnErrorDetected(CServerSocket::iCONNECTION_LOST);
    EXPECT_EQ(transport->DestroyComLogicalLink(1), UNUM32{Lost});
    EXPECT_EQ(Send("install.sc", 200), 0x266E);
    EXPECT_THAT(sink.VCIEvents(), IsEmpty());
}

TEST_F(FirmwareUpdate, FilesAndScriptsReachTheDeviceInOrder)
{
    EXPECT_EQ(transport->SetLED(VCI_LED_1, VCI_LED_ON), 0x263F);
    EXPECT_EQ(Send("image.bin"), 0);
    EXPECT_EQ(LastBytes(Id::SID_FIRMWARE_UPDATE_SEND),
              WireBytes("#" + std::to_string(Id::SID_FIRMWARE_UPDATE_SEND) + " [9] 'image.bin' [3] #6 01 02 03"));
    EXPECT_EQ(Send("unwatched.sc", 0), 0);
    EXPECT_EQ(Send("a.script"), 0);
    EXPECT_EQ(transport->EndFirmwareUpdate(), 0);

    std::vector<UNUM32> ids;
    for (const standin::Request& request : device.traffic.Requests())
    {
        if (request.id != Id::SID_VCI_KEEP_ALIVE_SEND)
            ids.push_back(request.id);
    }
    EXPECT_THAT(ids,
                ElementsAre(Id::SID_SESSION_CONNECT_SEND, Id::SID_SESSION_DISCONNECT_SEND,
                            Id::SID_BEGIN_REPROGRAMMING_SEND, Id::SID_SUSPEND_KEEPALIVE_SEND,
                            Id::SID_FIRMWARE_UPDATE_SEND, Id::SID_FIRMWARE_UPDATE_SEND, Id::SID_FIRMWARE_UPDATE_SEND,
                            Id::SID_FIRMWARE_UPDATE_STATUS_SEND, Id::SID_SHUTDOWN_SEND));

    EXPECT_EQ(Send("late.bin"), 0x264A);
    EXPECT_EQ(transport->EndFirmwareUpdate(), 0x2649);
    EXPECT_EQ(transport->SessionDisconnect(0), 0);
    EXPECT_EQ(transport->SessionDisconnect(0), 0x2609);
    EXPECT_THAT(sink.VCIEvents(), IsEmpty());
}

TEST_F(FirmwareUpdate, FailedScriptIsNeverASuccessNorHeldAgainstTheNextFile)
{
    peer.scriptStatus = CFirmwareUpdateStatus_Recv::StatusFailed;
    EXPECT_EQ(Send("a.sc"), -1);
    peer.scriptResult = 33;
    EXPECT_EQ(Send("b.sc"), 33);
    EXPECT_EQ(Send("image"), 0);

    peer.scriptStatus = 1;
    EXPECT_EQ(Send("slow.sc", 1500), 0x266E);
    device.traffic.Script(Id::SID_FIRMWARE_UPDATE_SEND, Fault::Result(8));
    EXPECT_EQ(Send("refused.sc"), 8);
}

TEST_F(FirmwareUpdate, BrokenExchangesHaveTheirCodes)
{
    device.traffic.Script(Id::SID_SUSPEND_KEEPALIVE_SEND, WrongReply());
    device.traffic.Script(Id::SID_FIRMWARE_UPDATE_SEND, WrongReply());
    device.traffic.Script(Id::SID_SHUTDOWN_SEND, WrongReply());
    device.traffic.Script(Id::SID_FIRMWARE_UPDATE_STATUS_SEND, Fault::Close());
    EXPECT_EQ(Send("image"), 0x2666);
    EXPECT_EQ(Send("image"), 0x264C);
    EXPECT_EQ(transport->EndFirmwareUpdate(), 0x2660);

    EXPECT_EQ(Send("a.sc"), 0x2665);
    EXPECT_TRUE(WaitForLoss());
    EXPECT_EQ(Send("b.sc"), 0x264C);
}

} // namespace
