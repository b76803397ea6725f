#pragma once

// The way of a pushed frame below the command transport: the D-PDU library's module, link and event queue, then
// PDUGetEventItem into a pass-thru channel, which turns what it gets into messages for PassThruReadMsgs.
//
// The link's commands reach a device that accepts them all. The pass-thru side talks to the fake D-PDU library of its
// unit tests, which hands on the real library's items. The device gives the link the handle 7.
#include "api-layer/PDUModule.h"
#include "api-layer/RetrievedItemQueue.h"
#include "common/transport/VCIResponse.h"
#include "common/transport/VehicleCommand.h"
#include "common/transport/VehicleResponse.h"
#include "j2534/Server.h"
#include "tests/j2534/FakePdu.h"
#include "tests/support/AcceptingDevice.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

constexpr UNUM32 DeviceLink = 7;
constexpr std::array<UNUM32, 6> Protocols{CAN, ISO15765, J1850VPW, ISO9141, ISO14230, CAN_PS};

inline void Require(bool condition, const char* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "fuzz: %s\n", what);
        std::abort();
    }
}

/// What the D-PDU library's session does with what the transport delivers: it hands it to the module, if there is one.
/// The module is set and cleared while no frame is being delivered.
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

/// One input's pass-thru device, channel, module and link, from the module's ONLINE status on. While it exists, the
/// session hands what the transport delivers to its module.
class CPassThruPath
{
public:
    /// `protocol` is one of `Protocols`.
    CPassThruPath(CSession& session, UNUM32 protocol) : m_session(session)
    {
        CJ2534Server& server = *CJ2534Server::GetJ2534Server();
        Require(server.Initialize(false, nullptr), "no pass-thru server");
        Require(server.PassThruOpen(&CFakePdu::Module, 12, &m_device) == STATUS_NOERROR, "no device");
        Require(PassThruConnect(m_device, protocol, 0, protocol == ISO9141 || protocol == ISO14230 ? 10400 : 500000,
                                &m_channel) == STATUS_NOERROR,
                "no channel");
        if (protocol == CAN_PS)
        {
            SCONFIG pins{J1962_PINS, 0x060E};
            SCONFIG_LIST list{1, &pins};
            PassThruIoctl(m_channel, SET_CONFIG, &list, nullptr);
        }
        m_hLink = m_pdu.Links().at(0);

        m_module.emplace(1);
        m_module->Initialize(session, m_vehicle);
        Require(m_module->PDUCreateComLogicalLink(nullptr, 1, nullptr, &m_hCLL, nullptr) == 0, "no link");
        Require(m_module->PDUConnect(m_hCLL) == 0, "link offline");
        // The link's own ONLINE status is no part of the input.
        std::unique_ptr<CPDUEventItem> discarded;
        while (m_module->PDUGetEventItem(m_hCLL, discarded) == PDU_STATUS_NOERROR && discarded)
            discarded.reset();
        session.m_pModule = &*m_module;
    }

    ~CPassThruPath()
    {
        m_session.m_pModule = nullptr;
        m_module.reset();
        PassThruDisconnect(m_channel);
        CJ2534Server::GetJ2534Server()->PassThruClose(m_device);
    }

    CPassThruPath(const CPassThruPath&) = delete;
    CPassThruPath& operator=(const CPassThruPath&) = delete;

    /// Hands every item that the module holds to the pass-thru side, and reads until the pass-thru side has destroyed
    /// each and the channel has nothing left. Gives the messages read. Aborts after a deadline.
    std::vector<PASSTHRU_MSG> Deliver()
    {
        HandOn(m_hCLL, m_hLink);
        HandOn(PDU_HANDLE_UNDEF, PDU_HANDLE_UNDEF);

        std::vector<PASSTHRU_MSG> read;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::array<PASSTHRU_MSG, 8> messages;
        for (;;)
        {
            const bool handled = m_destroyed == m_handed;
            J2534_ULONG count = messages.size();
            const J2534_LONG status = PassThruReadMsgs(m_channel, messages.data(), &count, 0);
            Require(count <= messages.size(), "more messages than asked for");
            if (status == STATUS_NOERROR)
                read.insert(read.end(), messages.begin(), messages.begin() + count);
            if (handled && (status != STATUS_NOERROR || count == 0))
                return read;
            Require(std::chrono::steady_clock::now() < deadline, "the pass-thru side never took every item");
            if (!handled)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

private:
    /// Takes every item that the module's queues hold for `hCLL` and gives it to the fake's link `hLink`.
    void HandOn(UNUM32 hCLL, UNUM32 hLink)
    {
        std::unique_ptr<CPDUEventItem> item;
        while (m_module->PDUGetEventItem(hCLL, item) == PDU_STATUS_NOERROR && item)
        {
            PDU_EVENT_ITEM* event = m_retrieved.AddItem(std::move(item));
            ++m_handed;
            m_pdu.PushItem(hLink, *event, [this, event] {
                Require(m_retrieved.DestroyItem(reinterpret_cast<const PDU_ITEM*>(event)) == PDU_STATUS_NOERROR,
                        "an item that the library does not hold");
                ++m_destroyed;
            });
        }
    }

    CSession& m_session;
    // The items that the D-PDU library's code handed out, and how many of them the pass-thru side has destroyed.
    CRetrievedItemQueue m_retrieved;
    std::size_t m_handed = 0;
    std::atomic<std::size_t> m_destroyed{0};
    CFakePdu m_pdu;
    J2534_ULONG m_device = 0;
    J2534_ULONG m_channel = 0;
    UNUM32 m_hLink = 0;
    CAcceptingDevice m_vehicle{DeviceLink};
    std::optional<CPDUModule> m_module;
    UNUM32 m_hCLL = PDU_HANDLE_UNDEF;
};
