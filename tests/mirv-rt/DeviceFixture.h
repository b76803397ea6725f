#pragma once

#include "common/records/ConfigRecords.h"
#include "common/services/IdentClient.h"
#include "common/status/IdentStatusRecords.h"
#include "mirv-rt/device/DeviceMgr.h"
#include "standin/StandIn.h"
#include "tests/support/Collector.h"
#include "tests/support/Feed.h"
#include "tests/support/WireCase.h"

#include <gmock/gmock.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

using Pairs = std::map<std::string, std::string>;
using Numbers = std::vector<UNUM32>;

constexpr int InvalidArgument = 0x50000003;
constexpr int BufferTooSmall = 0x50000004;
constexpr int General = 0x50000005;
constexpr int Internal = 0x50000006;
constexpr int NotAvailable = 0x50000007;
constexpr int QueueEmpty = 0x50000008;

inline Pairs PairsOf(const CArgList& list)
{
    Pairs pairs;
    const char* name = nullptr;
    const char* value = nullptr;
    for (UNUM32 index = 0; list.GetNameValue(index, name, value) == 0; ++index)
        pairs[name] = value;
    return pairs;
}

inline CArgList ListOf(const Pairs& pairs)
{
    CArgList list;
    for (const auto& [name, value] : pairs)
        list.SetNameValue(name.c_str(), value.c_str());
    return list;
}

/// A caller's buffer of exactly `size` bytes, so that the sanitizer sees any write beyond it.
template <typename TList>
class CListBuffer
{
public:
    explicit CListBuffer(std::size_t size) : m_bytes(size, 'x') {}
    TList* Get() { return reinterpret_cast<TList*>(m_bytes.data()); }
    TList* operator->() { return Get(); }

private:
    std::vector<char> m_bytes;
};

class CEventRecorder : public IEvent
{
public:
    using Events = std::vector<std::pair<UNUM32, UNUM32>>;

    int OnEvent(unsigned int type, unsigned int subType) override
    {
        m_events.Add({type, subType});
        return 0;
    }

    int OnData(CSerialize*) override { return 0; }

    /// Takes the events so far, once there are `count` of them or the time is up.
    Events Take(std::size_t count = 0) { return m_events.Take(count); }

private:
    CCollector<Events::value_type> m_events;
};

/// The stand-in device, known to the identification client.
class CKnownDevice : public testing::Test
{
protected:
    CKnownDevice()
    {
        EXPECT_EQ(CIdentClient::GetIdentClient()->Initialize(static_cast<IMirvRtEventCallback*>(nullptr), 0, 1), 0u);
    }
    ~CKnownDevice() override { CIdentClient::GetIdentClient()->Uninitialize(); }

    /// Lets `change` edit the device's status, and hands that in as the identification service would. The status has no
    /// product version, which keeps a ready device ready.
    template <typename TChange>
    void ChangeStatus(TChange change)
    {
        CIdentEvent_Send event(QUV_RT_SYS_EVT, QUV_RT_SYS_EVT_DEVICE_STATE);
        CVCIStatus& status = event.m_statusMap[m_uiSerial];
        CIdentClient::GetIdentClient()->GetVCIStatus(m_uiSerial, status);
        status.m_infoList.RemoveNameValue("ProductVersion");
        change(status);
        ASSERT_EQ(Feed(*CIdentClient::GetIdentClient(), Written(event)), 0);
    }

    void SetModuleState(UNUM32 state)
    {
        ChangeStatus([state](CVCIStatus& status) { status.m_eModuleState = static_cast<VCI_MODULE_STATE>(state); });
    }

    standin::CStandIn m_device;
    standin::CTraffic& m_traffic = m_device.traffic;
    const UNUM32 m_uiSerial = m_device.settings.serialNumber;
    CEventRecorder m_events;
};

/// A device manager that is connected to the stand-in.
class CConnectedDevice : public CKnownDevice
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_manager.Initialize(&m_events), 0);
        ASSERT_EQ(m_manager.ConnectToDevice(m_uiSerial, VCI_IF_LOCAL), 0);
        m_traffic.ClearRequests();
    }

    void Reconnect()
    {
        ASSERT_EQ(m_manager.DisconnectFromDevice(0), 0);
        ASSERT_EQ(m_manager.ConnectToDevice(m_uiSerial, VCI_IF_LOCAL), 0);
    }

    /// Replaces an I/O group of the device.
    void GiveIo(UNUM32 group, const Pairs& pairs)
    {
        m_device.configuration.Io().RemoveGroup(group);
        m_device.configuration.Io().Merge({{group, ListOf(pairs)}});
    }

    /// The one I/O write since the last call, which must be of `group` alone and name the session. Nothing without one.
    std::optional<Pairs> TakeWrite(UNUM32 group, const char* listName = "")
    {
        const std::vector<standin::Request> writes = m_traffic.Requests(CSerialize::SID_SET_IO_SEND);
        m_traffic.ClearRequests();
        CSetIo_Send write;
        if (writes.empty() || !writes[0].Read(write))
            return std::nullopt;

        EXPECT_EQ(writes.size(), 1u);
        EXPECT_EQ(write.m_pIo->GetIoItems(), group);
        EXPECT_EQ(write.m_pIo->GetIo(group).m_strName, listName);
        EXPECT_EQ(write.m_uiSessionId, m_device.session.Sessions().at(0));
        return PairsOf(write.m_pIo->GetIo(group));
    }

    CDeviceMgr m_manager;
};
