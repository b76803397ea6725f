// A frame that the PDU application pushes, from where the command transport's event socket hands it on, through the
// D-PDU library's module, link and event queue, and out of PDUGetEventItem into a pass-thru channel, which turns it
// into messages for PassThruReadMsgs.
//
// Only the sockets are left out: the transport gets the frame as its event socket would pass it, and the link's
// commands reach a device that accepts them all. The pass-thru side talks to the fake D-PDU library of its unit tests,
// which hands on the real library's items.
//
// The first byte chooses the channel's protocol; the rest is the frame from its identifier on. The device gives the
// link the handle 7.
#include "api-layer/PDUModule.h"
#include "api-layer/RetrievedItemQueue.h"
#include "common/transport/CmdTransport.h"
#include "j2534/Server.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/j2534/FakePdu.h"
#include "tests/support/AcceptingDevice.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>

namespace
{

constexpr UNUM32 DeviceLink = 7;
constexpr std::array<UNUM32, 6> Protocols{CAN, ISO15765, J1850VPW, ISO9141, ISO14230, CAN_PS};

/// What the D-PDU library's session does with what the transport delivers: it hands it to the module.
class CSession : public IVehicleResponse, public IVCIResponse, public IPDUEventCallback
{
public:
    int OnStatus(unsigned int hCLL, std::unique_ptr<CPDUStatusItem> item) override
    {
        return m_pModule->OnStatus(hCLL, std::move(item)), 0;
    }
    int OnError(unsigned int hCLL, std::unique_ptr<CPDUErrorItem> item) override
    {
        return m_pModule->OnError(hCLL, std::move(item)), 0;
    }
    int OnResult(unsigned int hCLL, std::unique_ptr<CPDUResultItem> item) override
    {
        return m_pModule->OnResult(hCLL, std::move(item)), 0;
    }
    int OnInfo(unsigned int hCLL, std::unique_ptr<CPDUInfoItem> item) override
    {
        return m_pModule->OnInfo(hCLL, std::move(item)), 0;
    }
    int OnBulk(COnBulk_Send& record) override { return m_pModule->OnBulk(record), 0; }
    CClientSocket* GetClientSocket() override { return nullptr; }
    int OnVCIEvent(unsigned int) override { return 0; }
    void OnPDUEvent(CALLBACKFNC, T_PDU_EVT_DATA, UNUM32, UNUM32, void*) override {}

    CPDUModule* m_pModule = nullptr;
};

void Require(bool condition, const char* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "pushed-events: %s\n", what);
        std::abort();
    }
}

/// The items that the D-PDU library's code handed out, and how many of them the pass-thru side has destroyed.
struct CHandedItems
{
    CRetrievedItemQueue retrieved;
    std::size_t handed = 0;
    std::atomic<std::size_t> destroyed{0};
};

/// Takes every item that the module's queues hold for `hCLL` and gives it to the fake's link `hLink`.
void HandOn(CPDUModule& module, UNUM32 hCLL, CHandedItems& items, CFakePdu& pdu, UNUM32 hLink)
{
    std::unique_ptr<CPDUEventItem> item;
    while (module.PDUGetEventItem(hCLL, item) == PDU_STATUS_NOERROR && item)
    {
        PDU_EVENT_ITEM* event = items.retrieved.AddItem(std::move(item));
        ++items.handed;
        pdu.PushItem(hLink, *event, [&items, event] {
            Require(items.retrieved.DestroyItem(reinterpret_cast<const PDU_ITEM*>(event)) == PDU_STATUS_NOERROR,
                    "an item that the library does not hold");
            ++items.destroyed;
        });
    }
}

/// Reads until the pass-thru side has destroyed every item that it was given, then until the channel has nothing left.
/// Aborts after a deadline.
void Drain(const CHandedItems& items, J2534_ULONG channel)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::array<PASSTHRU_MSG, 8> messages;
    for (;;)
    {
        const bool handled = items.destroyed == items.handed;
        J2534_ULONG count = messages.size();
        const J2534_LONG status = PassThruReadMsgs(channel, messages.data(), &count, 0);
        Require(count <= messages.size(), "more messages than asked for");
        if (handled && (status != STATUS_NOERROR || count == 0))
            return;
        Require(std::chrono::steady_clock::now() < deadline, "the pass-thru side never took every item");
        if (!handled)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A double release or a forgotten item in the fake is a finding.
    GTEST_FLAG_SET(break_on_failure, true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CSession session;
    static CCmdTransport transport;
    static const bool initialised = (transport.Initialize(nullptr, &session), true);
    (void)initialised;
    if (size < 1 + CArchiveBuffer::ID_SIZE)
        return 0;

    CHandedItems items;
    CFakePdu pdu;
    CJ2534Server& server = *CJ2534Server::GetJ2534Server();
    Require(server.Initialize(false, nullptr), "no pass-thru server");
    J2534_ULONG device = 0;
    J2534_ULONG channel = 0;
    Require(server.PassThruOpen(&CFakePdu::Module, 12, &device) == STATUS_NOERROR, "no device");
    const UNUM32 protocol = Protocols[data[0] % Protocols.size()];
    Require(PassThruConnect(device, protocol, 0, protocol == ISO9141 || protocol == ISO14230 ? 10400 : 500000,
                            &channel) == STATUS_NOERROR,
            "no channel");
    if (protocol == CAN_PS)
    {
        SCONFIG pins{J1962_PINS, 0x060E};
        SCONFIG_LIST list{1, &pins};
        PassThruIoctl(channel, SET_CONFIG, &list, nullptr);
    }
    const UNUM32 hLink = pdu.Links().at(0);

    CAcceptingDevice vehicle(DeviceLink);
    {
        CPDUModule module(1);
        module.Initialize(session, vehicle);
        session.m_pModule = &module;
        UNUM32 hCLL = PDU_HANDLE_UNDEF;
        Require(module.PDUCreateComLogicalLink(nullptr, 1, nullptr, &hCLL, nullptr) == 0, "no link");
        Require(module.PDUConnect(hCLL) == 0, "link offline");
        // The link's own ONLINE status is no part of the input.
        std::unique_ptr<CPDUEventItem> discarded;
        while (module.PDUGetEventItem(hCLL, discarded) == PDU_STATUS_NOERROR && discarded)
            discarded.reset();

        CArchiveBuffer in(false, CArchiveBuffer::GROW_SIZE);
        CArchiveBuffer out(true, CArchiveBuffer::GROW_SIZE);
        LoadFrame(in, data + 1, size - 1);
        transport.OnDataReceived(in, out, "", "");

        HandOn(module, hCLL, items, pdu, hLink);
        HandOn(module, PDU_HANDLE_UNDEF, items, pdu, PDU_HANDLE_UNDEF);
        Drain(items, channel);
        session.m_pModule = nullptr;
    }

    PassThruDisconnect(channel);
    server.PassThruClose(device);
    return 0;
}
