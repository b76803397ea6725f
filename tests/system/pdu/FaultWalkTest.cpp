// A whole diagnostic session, broken at each of its exchanges, and at each record that the device pushes, in turn.
#include "tests/support/FaultWalk.h"
#include "tests/system/pdu/PduFixture.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

using standin::Bytes;

namespace
{

/// ReadDataByIdentifier for the VIN, and its answer.
const Bytes Request{0x22, 0xF1, 0x90};

// A positive answer starts with the request's service plus 0x40, so 0x22 gives 0x62, and repeats
// the identifier before the data.
Bytes Answer()
{
    Bytes answer{0x62, 0xF1, 0x90};
    answer.insert(answer.end(), std::begin(standin::CEcu::Vin), std::end(standin::CEcu::Vin) - 1);
    return answer;
}

/// What the example does: connects the module, opens a link on CAN, asks the control unit for the VIN and takes the
/// answer, and closes everything again.
class PduSession : public Library, public CModuleWalkedSession
{
public:
    // Library has to stay the first base: `device` must exist before the second base is given it.
    PduSession() : CModuleWalkedSession(device) {}

    // Empty, as the session is created directly and not run by the test framework, but a fixture
    // is abstract without it.
    void TestBody() override {}

    standin::CTraffic& Traffic() override { return device.traffic; }

protected:
    // The handles are read when a step runs, not when the list is built, because each lambda
    // captures `this`. Later steps depend on what earlier ones stored: FindModule sets hMod,
    // CreateOwnLink m_hCLL and StartRequest m_hCoP.
    std::vector<SessionStep> Calls() override
    {
        return {
            {"PDUConstruct", [this] { return PDUConstruct(nullptr, this); }},
            {"PDUGetModuleIds", [this] { return FindModule(); },
             [this] { EXPECT_EQ(m_strModule, std::to_string(device.settings.serialNumber)) << "the module found"; }},
            {"PDUModuleConnect", [this] { return PDUModuleConnect(hMod); },
             [this] { ExpectDeviceSessions(device, 1); }},
            {"PDUCreateComLogicalLink", [this] { return CreateOwnLink(); },
             [this] { EXPECT_EQ(device.vehicle.Links().size(), 1U) << "the device's links"; }},
            {"PDUConnect", [this] { return PDUConnect(hMod, m_hCLL); },
             [this] { EXPECT_TRUE(IsOnline()) << "the device's link"; }},
            {"PDUStartComPrimitive", [this] { return StartRequest(); },
             [this] {
                 const std::vector<standin::Transmission> sent = device.vehicle.Transmissions();
                 EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [](const auto& one) { return one.data == Request; }))
                     << "the request on the bus";
             }},
            {"PDUGetEventItem", [this] { return TakeResult(); },
             [this] { EXPECT_EQ(m_result, Answer()) << "the result"; }},
            {"PDUDisconnect", [this] { return PDUDisconnect(hMod, m_hCLL); },
             [this] { EXPECT_FALSE(IsOnline()) << "the device's link"; }},
            {"PDUDestroyComLogicalLink", [this] { return PDUDestroyComLogicalLink(hMod, m_hCLL); },
             [this] { EXPECT_TRUE(device.vehicle.Links().empty()) << "the device's links"; }},
            {"PDUModuleDisconnect", [this] { return PDUModuleDisconnect(hMod); },
             [this] { ExpectNoSessionHeld(device, HasFailed()); }},
            {"PDUDestruct", [this] { return PDUDestruct(); }},
        };
    }

private:
    /// Without a module the calls go on with a handle that nothing has. Keeps the name of the module found.
    UNUM32 FindModule()
    {
        hMod = Unknown;
        m_strModule.clear();
        PDU_MODULE_ITEM* modules = nullptr;
        const UNUM32 result = PDUGetModuleIds(&modules);
        // A success with no module or with several still returns 0. The name then stays empty, and
        // the step's check catches it.
        if (result == 0 && modules->NumEntries == 1)
        {
            hMod = modules->pModuleData[0].hMod;
            if (const char* name = modules->pModuleData[0].pVendorModuleName)
                m_strModule = name;
        }
        // Freed whatever the result was. The name had to be copied before this, since it belongs
        // to the list.
        if (modules)
            PDUDestroyItem(AsItem(modules));
        return result;
    }

    UNUM32 CreateOwnLink()
    {
        m_hCLL = Unknown;
        const UNUM32 result = PDUCreateComLogicalLink(hMod, nullptr, CanResource, nullptr, &m_hCLL, nullptr);
        // Whatever a failed call may have written is dropped, so that later steps cannot use it as
        // a link.
        if (result != 0)
            m_hCLL = Unknown;
        return result;
    }

    bool IsOnline()
    {
        const std::vector<standin::LinkState> links = device.vehicle.Links();
        // No link, or more than one, counts as not online.
        return links.size() == 1 && links[0].online;
    }

    UNUM32 StartRequest()
    {
        PDU_COP_CTRL_DATA control{};
        // One send and one receive cycle let the ComPrimitive end by itself after one answer,
        // which TakeResult waits for.
        control.NumSendCycles = 1;
        control.NumReceiveCycles = 1;
        Bytes data = Request;
        const UNUM32 result = PDUStartComPrimitive(hMod, m_hCLL, PDU_COPT_SENDRECV, static_cast<UNUM32>(data.size()),
                                                   data.data(), &control, nullptr, &m_hCoP);
        m_bStarted = result == 0;
        return result;
    }

    /// Takes the link's events until the ComPrimitive has ended; fails unless it ended with a result. Without a start
    /// there is nothing to wait for, only the queue to empty.
    UNUM32 TakeResult()
    {
        m_result.clear();
        bool ended = false;
        // Polled until it returns true. `ended` also stops the inner loop, so events after the end
        // stay in the queue.
        const auto takeEvents = [&] {
            PDU_EVENT_ITEM* item = nullptr;
            while (!ended && PDUGetEventItem(hMod, m_hCLL, &item) == 0)
            {
                // The link's own events, such as its going online, carry another handle and are
                // skipped.
                if (item->ItemType == PDU_IT_RESULT && item->hCop == m_hCoP)
                {
                    const auto* const result = static_cast<PDU_RESULT_DATA*>(item->pData);
                    m_result.assign(result->pDataBytes, result->pDataBytes + result->NumDataBytes);
                }
                if (item->ItemType == PDU_IT_STATUS && item->hCop == m_hCoP)
                {
                    const UNUM32 status = *static_cast<UNUM32*>(item->pData);
                    // A cancelled ComPrimitive ends the wait too, so a broken session need not use
                    // up the five seconds.
                    ended = status == PDU_COPST_FINISHED || status == PDU_COPST_CANCELLED;
                }
                PDUDestroyItem(AsItem(item));
            }
            return ended;
        };
        if (!m_bStarted)
        {
            takeEvents();
            return PDU_ERR_EVENT_QUEUE_EMPTY;
        }
        WaitUntil(takeEvents, std::chrono::seconds(5));
        // An end alone is not enough: if the record with the answer is lost but the FINISHED
        // status arrives, m_result is empty and the step fails.
        return ended && !m_result.empty() ? 0 : PDU_ERR_EVENT_QUEUE_EMPTY;
    }

    std::string m_strModule;
    UNUM32 m_hCLL = Unknown;
    UNUM32 m_hCoP = Unknown;
    // Tells TakeResult whether m_hCoP belongs to a ComPrimitive that was really started.
    bool m_bStarted = false;
    Bytes m_result;
};

TEST(PduFaults, EachBrokenExchangeFailsItsCallAndLeavesNothing)
{
    // Given a factory rather than a session, the walk can start over with a new device, library
    // and set of handles.
    WalkFaults([] { return std::make_unique<PduSession>(); });
}

TEST(PduFaults, EachBrokenPushedRecordLeavesNoFalseSuccessAndNothing)
{
    WalkPushFaults([] { return std::make_unique<PduSession>(); });
}

} // namespace
