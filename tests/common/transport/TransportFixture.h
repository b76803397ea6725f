#pragma once

#include "common/logging/Context.h"
#include "common/services/IdentClient.h"
#include "common/status/IdentStatusRecords.h"
#include "common/transport/CmdTransport.h"
#include "pdu-data/VehicleCommands.h"
#include "standin/StandIn.h"
#include "tests/support/Collector.h"
#include "tests/support/Feed.h"
#include "tests/support/Waiting.h"
#include "tests/support/WireCase.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

using standin::Bytes;
using standin::Fault;

/// An event as a sink got it: `code` for a status, error or information, `data` for a result.
struct Seen
{
    bool operator==(const Seen& other) const
    {
        return std::tie(type, hCLL, hCoP, code, data) ==
               std::tie(other.type, other.hCLL, other.hCoP, other.code, other.data);
    }

    friend std::ostream& operator<<(std::ostream& stream, const Seen& seen)
    {
        return stream << std::hex << seen.type << ' ' << seen.hCLL << ' ' << seen.hCoP << ' ' << seen.code << ' '
                      << testing::PrintToString(seen.data);
    }

    T_PDU_IT type;
    UNUM32 hCLL;
    UNUM32 hCoP;
    UNUM32 code;
    Bytes data{};
};

/// Plays the VCI session: notes what it is told, and takes a link's lock for it as a session does.
class CSessionLog : public IVCIResponse, public IVehicleResponse
{
public:
    static constexpr int Answer = 0x20;

    int OnVCIEvent(unsigned int code) override
    {
        ++entered;
        const CRecursiveLock lock(linkLock);
        const CLock logLock(m_mutex);
        m_vciEvents.push_back(code);
        return Answer;
    }

    int OnStatus(unsigned int hCLL, std::unique_ptr<CPDUStatusItem> item) override { return Note(hCLL, *item); }
    int OnError(unsigned int hCLL, std::unique_ptr<CPDUErrorItem> item) override { return Note(hCLL, *item); }
    int OnResult(unsigned int hCLL, std::unique_ptr<CPDUResultItem> item) override { return Note(hCLL, *item); }
    int OnInfo(unsigned int hCLL, std::unique_ptr<CPDUInfoItem> item) override { return Note(hCLL, *item); }
    CClientSocket* GetClientSocket() override { return nullptr; }

    /// Takes every other item, and leaves the rest to the record.
    int OnBulk(COnBulk_Send& record) override
    {
        for (UNUM32 i = 0; i < record.GetItemCount(); ++i)
            Note(record.m_hCLL, i % 2 == 0 ? *record.TakeItem(i) : *record.GetItem(i));
        return Answer;
    }

    std::vector<unsigned int> VCIEvents() const
    {
        const CLock lock(m_mutex);
        return m_vciEvents;
    }

    /// Waits for `count` events, and takes all that are there.
    std::vector<Seen> Take(std::size_t count) { return m_events.Take(count); }

    boost::recursive_mutex linkLock;
    std::atomic<int> entered{0}; ///< calls begun, also those that wait for the lock

private:
    int Note(UNUM32 hCLL, const CPDUEventItem& item)
    {
        ++entered;
        const PDU_EVENT_ITEM& event = item.GetPDUData();
        Seen seen{event.ItemType, hCLL, event.hCop, 0};
        if (const auto* result = dynamic_cast<const CPDUResultItem*>(&item))
            seen.data.assign(result->GetData().pDataBytes,
                             result->GetData().pDataBytes + result->GetData().NumDataBytes);
        else
            seen.code = *static_cast<const UNUM32*>(event.pData);

        const CRecursiveLock lock(linkLock);
        m_events.Add(std::move(seen));
        return Answer;
    }

    mutable boost::mutex m_mutex;
    std::vector<unsigned int> m_vciEvents;
    CCollector<Seen> m_events;
};

inline std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

/// A stand-in device that the identification client knows, and a transport that is not connected yet.
class CTransportFixture : public testing::Test
{
protected:
    static constexpr int Lost = 0x5000200E;
    static constexpr unsigned int LossEvent = 0x2001;
    static constexpr UNUM32 UdsOnCan = 22; ///< a resource

    CTransportFixture()
    {
        EXPECT_EQ(CIdentClient::GetIdentClient()->InitializeCommon(device.settings.productVersion, 1), 0u);
        context.SetSessionLogger(&logger);
        transport = std::make_unique<CCmdTransport>();
        device.traffic.ClearRequests();
    }

    ~CTransportFixture() override
    {
        transport.reset();
        CIdentClient::GetIdentClient()->Uninitialize();
    }

    int TryConnect() { return transport->SessionConnect(&context, &sink, moduleId, ifType, address, sessionId); }

    UNUM32 TryStart()
    {
        transport->Initialize(&context, &sink);
        return transport->StartPDU();
    }

    void Start()
    {
        ASSERT_EQ(TryConnect(), 0);
        ASSERT_EQ(TryStart(), 0u);
    }

    /// A new transport, as for the next case of a table.
    void Restart()
    {
        transport = std::make_unique<CCmdTransport>();
        address.clear();
        Start();
    }

    /// Has the identification client know the device at a USB address.
    void MoveToUsb(bool legacy)
    {
        CIdentEvent_Send event(1, 1);
        CVCIStatus& status = event.m_statusMap[moduleId];
        ASSERT_EQ(CIdentClient::GetIdentClient()->GetModuleInfo(moduleId, status), 0u);
        status.m_bLegacy = legacy;
        status.AddAddr(VCI_IF_USB, "127.0.0.1");
        ASSERT_EQ(Feed(*CIdentClient::GetIdentClient(), Written(event)), 0);
        ifType = VCI_IF_USB;
    }

    UNUM32 OpenLink(UNUM32 resourceId = UdsOnCan, standin::Flags flags = {})
    {
        CPDUFlagData flagData;
        flagData.SetData(4, flags.data());
        unsigned int hCLL = 0;
        unsigned int timestamp = 0;
        EXPECT_EQ(transport->CreateComLogicalLink(nullptr, resourceId, &flagData, hCLL), 0u);
        EXPECT_EQ(transport->Connect(hCLL, timestamp), 0u);
        return hCLL;
    }

    UNUM32 SendReceive(UNUM32 hCLL, const Bytes& data, SNUM32 sends, SNUM32 receives, UNUM32 time = 0,
                       standin::Flags txFlag = {})
    {
        CPDUCoPCtrlData control;
        control.SetCoPCtrlData(time, sends, receives, 0, {4, txFlag.data()}, 0, nullptr);
        unsigned int hCoP = 0;
        EXPECT_EQ(transport->StartComPrimitive(hCLL, PDU_COPT_SENDRECV, static_cast<unsigned int>(data.size()),
                                               data.data(), &control, hCoP),
                  0u);
        return hCoP;
    }

    /// The latest such request, from its identifier on.
    Bytes LastBytes(UNUM32 id) const
    {
        const std::vector<standin::Request> requests = device.traffic.Requests(id);
        return requests.empty() ? Bytes() : requests.back().bytes;
    }

    static Fault WrongReply()
    {
        CResultReply<CSerialize::SID_ONINFO_RECV> other;
        return Fault::Reply(other);
    }

    bool WaitForLoss() const
    {
        return WaitUntil([this] { return !sink.VCIEvents().empty(); });
    }

    standin::CStandIn device;
    CVCILogger logger{"session", CVCILogger::VCILOG_ERROR, -1, true};
    CContext context;
    CSessionLog sink;
    unsigned int moduleId = device.settings.serialNumber;
    VCI_IF_TYPE ifType = VCI_IF_LOCAL;
    std::string address;
    unsigned int sessionId = 0;
    std::unique_ptr<CCmdTransport> transport;
};
