// Orders of events that a real device produces too seldom to test: here they happen inside the command.

#include "api-layer/PDUModule.h"

#include <gmock/gmock.h>

namespace
{

/// A device that gives every link the same handle and accepts everything.
class PDUModule : public testing::Test, public IVehicleCommand, public IPDUEventCallback
{
protected:
    static constexpr UNUM32 DeviceLink = 77;

    PDUModule() { module.Initialize(*this, *this); }

    UNUM32 CreateLink()
    {
        UNUM32 hCLL = PDU_HANDLE_UNDEF;
        EXPECT_EQ(module.PDUCreateComLogicalLink(nullptr, 1, nullptr, &hCLL, nullptr), 0U);
        return hCLL;
    }

    UNUM32 StatusOf(UNUM32 hCLL)
    {
        UNUM32 status = 0, timestamp = 0, extra = 0;
        EXPECT_EQ(module.PDUGetStatus(hCLL, PDU_HANDLE_UNDEF, status, timestamp, extra), 0U);
        return status;
    }

    void PushLinkState(T_PDU_STATUS status)
    {
        auto item = std::make_unique<CPDUStatusItem>();
        item->SetData(0, PDU_HANDLE_UNDEF, status, 0);
        module.OnStatus(DeviceLink, std::move(item));
    }

    UNUM32 CreateComLogicalLink(const CPDUResourceData*, UNUM32, const CPDUFlagData*, UNUM32& hCLL) override
    {
        hCLL = DeviceLink;
        return 0;
    }
    UNUM32 DestroyComLogicalLink(UNUM32) override { return beforeReply(), 0; }
    UNUM32 Connect(UNUM32, UNUM32&) override { return beforeReply(), 0; }

    UNUM32 Initialize(CContext*, IVehicleResponse*) override { return 0; }
    UNUM32 ModuleDisconnect() override { return 0; }
    UNUM32 StartPDU() override { return 0; }
    UNUM32 LockRsc(UNUM32, UNUM32) override { return 0; }
    UNUM32 UnlockRsc(UNUM32, UNUM32) override { return 0; }
    UNUM32 GetComParam(UNUM32, UNUM32, std::unique_ptr<CPDUComParam>&) override { return 0; }
    UNUM32 SetComParam(UNUM32, const CPDUComParam&) override { return 0; }
    UNUM32 GetUniqueRespIdTable(UNUM32, std::unique_ptr<CPDUUniqueRespIdTable>&) override { return 0; }
    UNUM32 SetUniqueRespIdTable(UNUM32, const CPDUUniqueRespIdTable&) override { return 0; }
    UNUM32 Disconnect(UNUM32, UNUM32&) override { return 0; }
    UNUM32 StartComPrimitive(UNUM32, UNUM32, UNUM32, const UNUM8*, const CPDUCoPCtrlData*, UNUM32&) override
    {
        return 0;
    }
    UNUM32 CancelComPrimitive(UNUM32, UNUM32) override { return 0; }
    UNUM32 IOCtl(UNUM32, UNUM32, const CPDUDataItem*, std::unique_ptr<CPDUDataItem>&, UNUM32&) override { return 0; }
    UNUM32 GetResourceStatus(CPDURscStatusItem&) override { return 0; }
    void OnPDUEvent(CALLBACKFNC, T_PDU_EVT_DATA, UNUM32, UNUM32, void*) override {}

    CPDUModule module{1};
    std::function<void()> beforeReply;
};

TEST_F(PDUModule, NewLinkKeepsTheDeviceHandleOfOneThatIsBeingDestroyed)
{
    UNUM32 successor = PDU_HANDLE_UNDEF;
    beforeReply = [&] { successor = CreateLink(); };
    ASSERT_EQ(module.PDUDestroyComLogicalLink(CreateLink()), 0U);

    PushLinkState(PDU_CLLST_COMM_STARTED);
    EXPECT_EQ(StatusOf(successor), PDU_CLLST_COMM_STARTED);
}

TEST_F(PDUModule, NothingThatALossOvertakesBringsALinkOnline)
{
    const UNUM32 hCLL = CreateLink();
    beforeReply = [&] { module.SetConnectionLost(); };
    module.PDUConnect(hCLL);
    EXPECT_EQ(StatusOf(hCLL), PDU_CLLST_OFFLINE);

    PushLinkState(PDU_CLLST_COMM_STARTED);
    EXPECT_EQ(StatusOf(hCLL), PDU_CLLST_OFFLINE);
}

} // namespace
