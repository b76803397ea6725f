#pragma once

#include "common/records/A2DRecords.h"
#include "common/services/VCIServiceClient.h"
#include "standin/StandIn.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

/// Notes what a session reports.
class CEventLog : public IEvent
{
public:
    using Event = std::pair<unsigned int, unsigned int>;
    static constexpr Event Loss{2, 1};

    int OnEvent(unsigned int type, unsigned int subType) override
    {
        if (onEvent)
            onEvent();
        const CLock lock(m_mutex);
        m_events.emplace_back(type, subType);
        return 0;
    }

    /// Notes each sample as an event.
    int OnData(CSerialize* record) override
    {
        for (const QUV_RT_AD_STREAM_ITEM& sample : dynamic_cast<CA2DStreamingValue_Send&>(*record).TakeSamples())
            OnEvent(sample.uiTag, sample.iValue);
        return 0;
    }

    std::vector<Event> Events() const
    {
        const CLock lock(m_mutex);
        return m_events;
    }

    std::function<void()> onEvent;

private:
    mutable boost::mutex m_mutex;
    std::vector<Event> m_events;
};

/// A stand-in device and a client whose requests to it are enciphered.
class CServiceFixture : public testing::Test
{
protected:
    static constexpr int Lost = 0x5000200E;

    CServiceFixture() { Address(client); }

    void Address(CVCIServiceClient& target, bool enciphered = true) const
    {
        const UNUM32 keySet = device.settings.moduleType;
        const UNUM32 keyIndex = enciphered ? device.settings.serialNumber : 0;
        target.SetTransferParms("127.0.0.1", "127.0.0.1", keySet, keyIndex);
        target.CIdentServiceClient::SetTransferParms("localhost", "127.0.0.1", keySet, keyIndex);
    }

    int TryOpen(CVCIServiceClient& target, unsigned int& sessionId, VCI_IF_TYPE type = VCI_IF_LOCAL)
    {
        return target.CreateConnection(sessionId, &listener, texts[0], texts[1], texts[2], texts[3], 77, 2, type);
    }

    unsigned int Open(VCI_IF_TYPE type = VCI_IF_LOCAL)
    {
        unsigned int sessionId = 0;
        EXPECT_EQ(TryOpen(client, sessionId, type), 0);
        return sessionId;
    }

    static int AskVersions(CVCIServiceClient& target)
    {
        CArgList versions;
        return target.GetVersionList(versions);
    }

    standin::CStandIn device;
    CEventLog listener;
    std::string texts[4] = {"a", "b", "c", "d"};
    CVCIServiceClient client;
};

inline std::string ValueOf(const CArgList& list, const char* name)
{
    const char* value = "<none>";
    list.FindNameValue(name, value);
    return value;
}
