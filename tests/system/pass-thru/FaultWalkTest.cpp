// A whole diagnostic session, broken at each of its exchanges, and at each record that the device pushes, in turn.
#include "tests/support/FaultWalk.h"
#include "tests/system/pass-thru/PassThruSystem.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>

namespace
{

/// ReadDataByIdentifier for the VIN, to the engine's control unit, and its answer.
const Bytes Request = standin::CanMessage(standin::CEcu::RequestId, {0x22, 0xF1, 0x90});

// A positive response repeats the request's service with 0x40 added, 0x22 becoming 0x62, and then
// the identifier F1 90. The VIN follows without the last element of its array.
Bytes Answer()
{
    Bytes answer{0x62, 0xF1, 0x90};
    answer.insert(answer.end(), std::begin(standin::CEcu::Vin), std::end(standin::CEcu::Vin) - 1);
    return standin::CanMessage(standin::CEcu::ResponseId, answer);
}

constexpr UNUM32 BlockSize = 8;
constexpr UNUM32 Battery = 12345;

/// Opens the device, connects an ISO 15765 channel with its flow-control filter, sets it up, reads the battery's
/// voltage, asks the control unit for the VIN and reads the answer, and closes everything again.
class PassThruSession : public PassThruSystem, public CModuleWalkedSession
{
public:
    // PassThruSystem comes first in the list of bases, so m_device already exists when it is
    // handed to CModuleWalkedSession. Only the battery's voltage is changed; the rest of the
    // connector stays as it was.
    PassThruSession() : CModuleWalkedSession(m_device)
    {
        standin::Connector connector = m_device.vehicle.GetConnector();
        connector.batteryMillivolts = Battery;
        m_device.vehicle.SetConnector(connector);
    }

    // The test framework demands a body, but this fixture is created as a plain object by the
    // walks below, and its work lies in Calls.
    void TestBody() override {}

    standin::CTraffic& Traffic() override { return m_device.traffic; }

protected:
    // Each step has a name, the call and, where there is something to see, a check of its effect
    // on the device or of the data it returned. Later steps build on earlier ones, through the
    // device, the channel and the filter, so the order matters. The lambdas hold this, so the
    // steps must not outlive the session.
    std::vector<SessionStep> Calls() override
    {
        return {
            {"PassThruOpen", [this] { return Open(); }, [this] { ExpectDeviceSessions(m_device, 1); }},
            {"PassThruConnect", [this] { return Connect(ISO15765, 500000); },
             [this] { EXPECT_EQ(m_device.vehicle.Links().size(), 1U) << "the device's links"; }},
            {"PassThruStartMsgFilter", [this] { return StartFlowControl(); }, [this] { ExpectFlowControl(); }},
            {"PassThruIoctl SET_CONFIG",
             [this] {
                 return SetConfig({{ISO15765_BS, BlockSize}});
             },
             [this] { EXPECT_EQ(Committed("CP_BlockSize"), BlockSize) << "on the device's link"; }},
            {"PassThruIoctl READ_VBATT", [this] { return ReadBattery(); }, [this] { EXPECT_EQ(m_ulBattery, Battery); }},
            {"PassThruWriteMsgs", [this] { return Write(Request); },
             [this] {
                 EXPECT_EQ(m_ulCount, 1U) << "messages written";
                 EXPECT_THAT(Sent(), testing::Contains(Request)) << "on the bus";
             }},
            {"PassThruReadMsgs", [this] { return ReadAnswer(); }, [this] { EXPECT_EQ(m_answer, Answer()); }},
            {"PassThruIoctl CLEAR_RX_BUFFER", [this] { return Ioctl(CLEAR_RX_BUFFER); }},
            {"PassThruDisconnect", [this] { return PassThruDisconnect(m_ulChannel); },
             [this] { EXPECT_TRUE(m_device.vehicle.Links().empty()) << "the device's links"; }},
            {"PassThruClose", [this] { return Close(); }, [this] { ExpectNoSessionHeld(m_device, HasFailed()); }},
        };
    }

private:
    J2534_LONG Open()
    {
        const J2534_LONG status = PassThruOpen(nullptr, &m_ulDevice);
        // Set only on success, so that Close knows whether there is a device to close.
        m_bOpen = status == STATUS_NOERROR;
        return status;
    }

    J2534_LONG Close()
    {
        // With no device open there is nothing to close, and the step counts as a success without
        // a call to the library.
        if (!m_bOpen)
            return STATUS_NOERROR;
        // Cleared before the call, so a close that fails is not tried a second time.
        m_bOpen = false;
        return PassThruClose(m_ulDevice);
    }

    J2534_LONG StartFlowControl()
    {
        // The mask compares the whole ID, so only the control unit's responses match the pattern.
        // The third message gives the ID on which flow control is sent to it.
        PASSTHRU_MSG mask = MakeMessage(ISO15765, {0xFF, 0xFF, 0xFF, 0xFF});
        PASSTHRU_MSG pattern = MakeMessage(ISO15765, standin::CanMessage(standin::CEcu::ResponseId, {}));
        PASSTHRU_MSG flowControl = MakeMessage(ISO15765, standin::CanMessage(standin::CEcu::RequestId, {}));
        J2534_ULONG filterId = 0;
        return PassThruStartMsgFilter(m_ulChannel, FLOW_CONTROL_FILTER, &mask, &pattern, &flowControl, &filterId);
    }

    /// The link's table of unique response identifiers, as it is in force, has an entry that pairs the control unit's
    /// response with its request.
    void ExpectFlowControl()
    {
        // The copy has to stay alive, because active refers to settings reached through it.
        const std::vector<standin::LinkState> links = m_device.vehicle.Links();
        ASSERT_EQ(links.size(), 1U) << "the device's links";
        const standin::CLinkSettings& active = *links[0].active;
        const std::optional<UNUM32> response =
            active.FindUniqueRespId(ComParamIdOf("CP_CanRespUSDTId"), standin::CEcu::ResponseId);
        // This has to come first: if neither ID were in the table, both searches would come back
        // empty and the comparison below would count them as equal.
        ASSERT_TRUE(response.has_value()) << "the flow-control filter on the device's link";
        EXPECT_EQ(active.FindUniqueRespId(ComParamIdOf("CP_CanPhysReqId"), standin::CEcu::RequestId), response)
            << "the request of the flow-control filter on the device's link";
    }

    J2534_LONG ReadBattery()
    {
        // Zeroed first, so that a call that claims success without storing a value cannot pass
        // with an old reading.
        m_ulBattery = 0;
        return PassThruIoctl(m_ulDevice, READ_VBATT, nullptr, &m_ulBattery);
    }

    /// Reads past the indications to the answer.
    J2534_LONG ReadAnswer()
    {
        // Emptied for the same reason: after a failed read, no earlier answer is left to be
        // compared.
        m_answer.clear();
        for (;;)
        {
            // Each read has its own 1000 ms, and the loop ends with the answer or with the first
            // status that is not a success, such as a timeout when no answer comes.
            const J2534_LONG status = Read(1, 1000);
            if (status != STATUS_NOERROR)
                return status;
            // The echo of the request and the notice that a long answer has begun each carry one
            // of these bits and are skipped. The answer has neither.
            if ((m_vecRead.at(0).RxStatus & (TX_MSG_TYPE | START_OF_MESSAGE)) == 0)
            {
                m_answer = DataOf(m_vecRead[0]);
                return status;
            }
        }
    }

    bool m_bOpen = false;
    J2534_ULONG m_ulBattery = 0;
    Bytes m_answer;
};

TEST(PassThruFaults, EachBrokenExchangeFailsItsCallAndLeavesNothing)
{
    WalkFaults([] { return std::make_unique<PassThruSession>(); });
}

TEST(PassThruFaults, EachBrokenPushedRecordLeavesNoFalseSuccessAndNothing)
{
    // The same session, but here the records that the device sends unasked are broken, and these
    // belong to no single call. So the point is that no call reports a success that did not
    // happen.
    WalkPushFaults([] { return std::make_unique<PassThruSession>(); });
}

} // namespace
