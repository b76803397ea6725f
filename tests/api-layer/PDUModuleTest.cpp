// Orders of events that a real device produces too seldom to test: here they happen inside the command.

#include "api-layer/PDUModule.h"
#include "tests/support/AcceptingDevice.h"

#include <gmock/gmock.h>

namespace
{

/// A device that accepts everything, and runs `beforeReply` inside the commands that destroy and connect a link.
class PDUModule : public testing::Test, public CAcceptingDevice, public IPDUEventCallback
{
protected:
    // The device is built with this one handle, so two links can carry the same one, which the
    // first test depends on.
    static constexpr UNUM32 DeviceLink = 77;

    PDUModule() : CAcceptingDevice(DeviceLink) { module.Initialize(*this, *this); }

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

    // Addresses the link by the device's handle, not by the one that the module gave out.
    void PushLinkState(T_PDU_STATUS status)
    {
        auto item = std::make_unique<CPDUStatusItem>();
        item->SetData(0, PDU_HANDLE_UNDEF, status, 0);
        module.OnStatus(DeviceLink, std::move(item));
    }

    // The comma runs the hook first and then replies 0, for success. A test must set beforeReply
    // before it destroys or connects a link, since calling an empty std::function throws.
    UNUM32 DestroyComLogicalLink(unsigned int) override { return beforeReply(), 0; }
    UNUM32 Connect(unsigned int, unsigned int&) override { return beforeReply(), 0; }

    void OnPDUEvent(CALLBACKFNC, T_PDU_EVT_DATA, UNUM32, UNUM32, void*) override {}

    CPDUModule module{1};
    std::function<void()> beforeReply;
};

TEST_F(PDUModule, NewLinkKeepsTheDeviceHandleOfOneThatIsBeingDestroyed)
{
    UNUM32 successor = PDU_HANDLE_UNDEF;
    // The second link is created while the destroy command for the first has yet to return, and
    // both have device handle 77. If the end of the destruction removed whatever is kept under 77,
    // the status pushed below would not reach the successor.
    beforeReply = [&] { successor = CreateLink(); };
    ASSERT_EQ(module.PDUDestroyComLogicalLink(CreateLink()), 0U);

    PushLinkState(PDU_CLLST_COMM_STARTED);
    EXPECT_EQ(StatusOf(successor), PDU_CLLST_COMM_STARTED);
}

TEST_F(PDUModule, NothingThatALossOvertakesBringsALinkOnline)
{
    const UNUM32 hCLL = CreateLink();
    // The connection is lost before Connect replies, so its success comes too late and must not
    // count.
    beforeReply = [&] { module.SetConnectionLost(); };
    module.PDUConnect(hCLL);
    EXPECT_EQ(StatusOf(hCLL), PDU_CLLST_OFFLINE);

    // A status that arrives after the loss must not revive the link either.
    PushLinkState(PDU_CLLST_COMM_STARTED);
    EXPECT_EQ(StatusOf(hCLL), PDU_CLLST_OFFLINE);
}

} // namespace
