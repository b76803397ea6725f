// A whole management session, broken at each of its exchanges, and at each record that the device pushes, in turn.
#include "tests/support/FaultWalk.h"
#include "tests/system/runtime/RuntimeFixture.h"

#include "common/records/A2DRecords.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

using standin::ConfigGroup::Ethernet;
using standin::ConfigGroup::Wifi;
using standin::IoGroup::Leds;
using testing::ElementsAre;

namespace
{

constexpr UNUM32 Led = 1;
constexpr UNUM32 BlinkFrequency = 2;

/// One of the device's own event types, and the sub-event that it pushes.
constexpr UNUM32 DeviceEvent = 0x20;
constexpr UNUM32 DeviceSubEvent = 7;
constexpr UNUM32 Listened = DeviceEvent | QUV_RT_CON_MGT_EVT | QUV_RT_A2D_EVT;

constexpr UNUM32 StreamedPin = 12;
constexpr UNUM32 StreamRate = 100;
constexpr UNUM32 StreamCount = 10;
const std::vector<QUV_RT_AD_STREAM_ITEM> Samples{{1, 1200}, {2, -35}, {3, 1210}};

/// How long the application waits for a pushed record before it gives up on it.
constexpr std::chrono::seconds PushWait{5};
/// What a step that waits for a pushed record gives when none came.
constexpr long NothingCame = -1;

/// A sample as its tag and value, which compare and print.
using Sample = std::pair<UNUM32, SNUM32>;

template <typename TIterator>
std::vector<Sample> AsPairs(TIterator first, TIterator last)
{
    std::vector<Sample> samples;
    std::transform(first, last, std::back_inserter(samples), [](const QUV_RT_AD_STREAM_ITEM& item) {
        return Sample{item.uiTag, item.iValue};
    });
    return samples;
}

bool IsBrokenConnection(const Event& event)
{
    return event.type == QUV_RT_CON_MGT_EVT && event.subType == QUV_RT_CON_MGT_EVT_BROKEN_CONNECTION;
}

/// What the example does: finds the VCI, connects, reads its configuration and versions, blinks an LED and reads the
/// voltages of its connector pins. Then it listens to the handle's events, takes one that the device pushes, and
/// streams an analogue input, reading the samples that the device pushes.
class RuntimeSession : public LoadedRuntime, public IWalkedSession
{
public:
    RuntimeSession()
    {
        m_device.configuration.Config().Set(Ethernet, "Address", "192.0.2.77");
        m_device.configuration.Config().Set(Wifi, "SSID", "walk");
        for (const QUV_RT_PIN_VOLTAGE_ITEM& pin : m_pins)
            m_device.session.SetVoltage(pin.uiPin, VoltageAt(pin.uiPin));
    }

    void TestBody() override {}

    standin::CTraffic& Traffic() override { return m_device.traffic; }

    std::vector<SessionStep> Steps() override
    {
        return {
            {"QuvRtConstruct", [this] { return Construct(); }},
            {"QuvRtGetModuleIds", [this] { return GetModuleIds(); },
             [this] { EXPECT_EQ(m_uiFound, m_uiSerial) << "the module list"; }},
            {"QuvRtConnect", [this] { return OpenHandle(); },
             [this] { EXPECT_EQ(m_device.session.Sessions().size(), 1U) << "the device's sessions"; }},
            {"QuvRtSetEventCallback", [this] { return StartListening(); }},
            {"QuvRtGetConfigItems", [this] { return GetConfigItems(); },
             [this] {
                 EXPECT_STREQ(m_items[0].szValue, "192.0.2.77");
                 EXPECT_STREQ(m_items[1].szValue, "walk");
             }},
            {"QuvRtGetVersionInformation", [this] { return GetVersions(); },
             [this] { EXPECT_EQ(m_uiProductVersion, m_device.settings.productVersion) << "the VCI's version"; }},
            {"QuvRtSetLED", [this] { return Noted(RT(SetLED)(m_hVCI, Led, QUV_RT_LED_BLINK, BlinkFrequency)); },
             [this] { EXPECT_NE(LedOnTheDevice(), "led-off") << "the device's LED"; }},
            {"QuvRtGetLED", [this] { return GetLed(); },
             [this] {
                 const bool blinks = LedOnTheDevice() != "led-off";
                 EXPECT_EQ(m_uiLed[0], blinks ? UNUM32{QUV_RT_LED_BLINK} : UNUM32{QUV_RT_LED_OFF});
                 EXPECT_EQ(m_uiLed[1], blinks ? BlinkFrequency : 0U);
             }},
            {"QuvRtGetDlcPinVoltages", [this] { return GetPinVoltages(); },
             [this] {
                 for (const QUV_RT_PIN_VOLTAGE_ITEM& pin : m_pins)
                     EXPECT_EQ(pin.iVoltage, VoltageAt(pin.uiPin)) << "pin " << pin.uiPin;
             }},
            {"device event to the callback", [this] { return TakeDeviceEvent(); },
             [this] {
                 EXPECT_THAT(EventsOfTheStep(), ElementsAre(Event{m_hVCI, DeviceEvent, DeviceSubEvent}))
                     << "the events that the callback received";
             }},
            {"QuvRtConfigureA2DStreaming start",
             [this] {
                 return Noted(
                     RT(ConfigureA2DStreaming)(m_hVCI, StreamedPin, StreamRate, StreamCount, QUV_RT_STREAM_START));
             },
             [this] { ExpectStreamRequest(StreamRate, StreamCount, QUV_RT_STREAM_START); }},
            {"QuvRtGetA2DStream", [this] { return TakeSamples(); },
             [this] {
                 EXPECT_THAT(EventsOfTheStep(),
                             ElementsAre(Event{m_hVCI, QUV_RT_A2D_EVT, QUV_RT_A2D_EVT_SAMPLES_QUEUED}))
                     << "the events that the callback received";
                 EXPECT_THAT(m_streamed, ElementsAre(AsPairs(Samples.begin(), Samples.end())))
                     << "the lists of samples read";
             }},
            {"QuvRtConfigureA2DStreaming stop",
             [this] { return Noted(RT(ConfigureA2DStreaming)(m_hVCI, StreamedPin, 0, 0, QUV_RT_STREAM_STOP)); },
             [this] { ExpectStreamRequest(0, 0, QUV_RT_STREAM_STOP); }},
            {"QuvRtDisconnect", [this] { return Disconnect(); },
             [this] {
                 UNUM32 control = 0;
                 UNUM32 frequency = 0;
                 EXPECT_EQ(RT(GetLED)(m_hVCI, Led, &control, &frequency), UNUM32{QUV_RT_ERR_INVALID_HANDLE});
                 // A connection that is lost is not stopped on the device, which forgets it on its own.
                 EXPECT_TRUE(m_bLost || BrokenConnectionReported() || m_bUpstreamEnded ||
                             m_device.session.Sessions().empty())
                     << "the device's sessions";
             }},
            {"QuvRtDestruct", [this] { return RT(Destruct)(); }},
        };
    }

    void CleanUp() override { RT(Destruct)(); }
    void DropAbandoned() override { m_device.session.DropAbandonedSessions(); }

private:
    /// Each session starts with no loss seen, and its events after those of the sessions before.
    UNUM32 Construct()
    {
        m_bLost = false;
        m_bListening = false;
        m_uiSessionEvents = m_listener.Events().size();
        return RT(Construct)(nullptr);
    }

    UNUM32 Noted(UNUM32 result)
    {
        m_bLost = m_bLost || result == QUV_RT_ERR_COMMUNICATION_LOST;
        return result;
    }

    /// After a failure the calls go on with a handle that is not open.
    UNUM32 OpenHandle()
    {
        const UNUM32 result = Connect();
        if (result != 0)
            m_hVCI = UnknownHandle;
        return result;
    }

    /// The library may find the session lost only now, when the device has ended its upstream connection.
    UNUM32 Disconnect()
    {
        const std::vector<UNUM32> sessions = m_device.session.Sessions();
        m_bUpstreamEnded = std::any_of(sessions.begin(), sessions.end(), [this](UNUM32 session) {
            const std::shared_ptr<standin::CPushConnection> upstream = m_device.session.Upstream(session);
            return upstream && !upstream->IsOpen();
        });
        return Noted(RT(Disconnect)(m_hVCI));
    }

    UNUM32 GetModuleIds()
    {
        m_uiFound = 0;
        std::vector<char> buffer(4096);
        auto size = static_cast<UNUM32>(buffer.size());
        const auto* const list = reinterpret_cast<QUV_RT_VCI_ITEM_LIST*>(buffer.data());
        const UNUM32 result = RT(GetModuleIds)(&size, reinterpret_cast<QUV_RT_VCI_ITEM_LIST*>(buffer.data()));
        if (result == 0 && list->uiCount != 0)
            m_uiFound = list->pItems[0].uiSerialNumber;
        return result;
    }

    UNUM32 GetConfigItems()
    {
        m_items[0] = {QUV_RT_CFG_ETH_ADDRESS, ""};
        m_items[1] = {QUV_RT_CFG_WIFI_SSID, ""};
        QUV_RT_CONFIG_ITEM_LIST list{static_cast<UNUM32>(std::size(m_items)), m_items};
        return Noted(RT(GetConfigItems)(m_hVCI, &list));
    }

    UNUM32 GetVersions()
    {
        m_uiProductVersion = 0;
        std::vector<char> buffer(8192);
        auto size = static_cast<UNUM32>(buffer.size());
        auto* const info = reinterpret_cast<QUV_RT_VERSION_INFO*>(buffer.data());
        const UNUM32 result = Noted(RT(GetVersionInformation)(m_hVCI, 0, &size, info));
        if (result == 0 && info->pVciList && info->pVciList->uiCount != 0)
            m_uiProductVersion = info->pVciList->pItems[0].uiVersion;
        return result;
    }

    UNUM32 GetLed()
    {
        m_uiLed[0] = m_uiLed[1] = 99;
        return Noted(RT(GetLED)(m_hVCI, Led, &m_uiLed[0], &m_uiLed[1]));
    }

    UNUM32 GetPinVoltages()
    {
        for (QUV_RT_PIN_VOLTAGE_ITEM& pin : m_pins)
            pin.iVoltage = 0;
        QUV_RT_PIN_VOLTAGE_LIST list{static_cast<UNUM32>(std::size(m_pins)), m_pins};
        return Noted(RT(GetDlcPinVoltages)(m_hVCI, &list));
    }

    UNUM32 StartListening()
    {
        const UNUM32 result = Listen(m_hVCI, Listened, m_listener);
        m_bListening = result == 0;
        return result;
    }

    /// Has the device push the event, and waits for the callback to receive it. What the device could send does not
    /// matter: the application cannot know it.
    long TakeDeviceEvent()
    {
        m_uiStepEvents = m_listener.Events().size();
        m_device.session.PushEvent(DeviceEvent, DeviceSubEvent);
        return AwaitEvent(DeviceEvent) ? 0 : NothingCame;
    }

    /// Has the device push the samples, waits for the event that says that they are queued, and reads the queue until
    /// it is empty, as an application does. Gives the result of the first read.
    long TakeSamples()
    {
        m_streamed.clear();
        m_uiStepEvents = m_listener.Events().size();
        m_device.session.PushSamples(Samples);
        AwaitEvent(QUV_RT_A2D_EVT);

        const auto read = [this] {
            QUV_RT_AD_STREAM_ITEM items[8]{};
            QUV_RT_AD_STREAM_ITEM_LIST list{static_cast<UNUM32>(std::size(items)), items};
            const UNUM32 result = Noted(RT(GetA2DStream)(m_hVCI, &list));
            if (result == 0)
                m_streamed.push_back(AsPairs(items, items + std::min<std::size_t>(list.uiCount, std::size(items))));
            return result;
        };
        const UNUM32 first = read();
        if (first == 0)
            while (read() == 0)
                continue;
        return first;
    }

    /// Whether an event of this type came in the step before the deadline. The application waits only while it listens
    /// and has not learnt that the connection is lost.
    bool AwaitEvent(UNUM32 type)
    {
        bool came = false;
        WaitUntil(
            [&] {
                const std::vector<Event> events = m_listener.Events();
                came = std::any_of(events.begin() + static_cast<std::ptrdiff_t>(m_uiStepEvents), events.end(),
                                   [type](const Event& event) { return event.type == type; });
                return came || !m_bListening || m_bLost || BrokenConnectionReported();
            },
            PushWait);
        return came;
    }

    /// The events of the latest step that waited for one, but for a report of a broken connection: that may come at
    /// any time once an exchange has failed.
    std::vector<Event> EventsOfTheStep()
    {
        const std::vector<Event> events = m_listener.Events();
        std::vector<Event> step;
        std::remove_copy_if(events.begin() + static_cast<std::ptrdiff_t>(m_uiStepEvents), events.end(),
                            std::back_inserter(step), IsBrokenConnection);
        return step;
    }

    bool BrokenConnectionReported()
    {
        const std::vector<Event> events = m_listener.Events();
        return std::any_of(events.begin() + static_cast<std::ptrdiff_t>(m_uiSessionEvents), events.end(),
                           IsBrokenConnection);
    }

    void ExpectStreamRequest(UNUM32 rate, UNUM32 count, UNUM32 command)
    {
        const auto request = m_device.traffic.Last<CConfigureA2DStreaming_Send>();
        EXPECT_THAT((std::vector{request.m_uiPin, request.m_uiRate, request.m_uiCount, request.m_uiCommand}),
                    ElementsAre(StreamedPin, rate, count, command))
            << "the stream's request on the device";
    }

    static SNUM32 VoltageAt(UNUM32 pin) { return static_cast<SNUM32>(1000 + pin); }

    std::string LedOnTheDevice()
    {
        return m_device.configuration.Io().Get(Leds, "led-" + std::to_string(Led)).value_or("none");
    }

    bool m_bLost = false;          ///< a call has said that the connection is lost
    bool m_bUpstreamEnded = false; ///< before the disconnect
    bool m_bListening = false;     ///< the handle's callback is registered
    UNUM32 m_uiFound = 0;
    QUV_RT_CONFIG_ITEM m_items[2]{};
    UNUM32 m_uiProductVersion = 0;
    UNUM32 m_uiLed[2]{};
    QUV_RT_PIN_VOLTAGE_ITEM m_pins[3]{{6, 0, 0}, {14, 0, 0}, {16, 0, 0}};
    std::size_t m_uiSessionEvents = 0;           ///< the callback's events before this session
    std::size_t m_uiStepEvents = 0;              ///< the callback's events before the latest step that waited for one
    std::vector<std::vector<Sample>> m_streamed; ///< the lists read in the stream's step
};

TEST(RuntimeFaults, EachBrokenExchangeFailsItsCallAndLeavesNothing)
{
    WalkFaults([] { return std::make_unique<RuntimeSession>(); });
}

TEST(RuntimeFaults, EachBrokenPushedRecordLeavesNoFalseSuccessAndNothing)
{
    WalkPushFaults([] { return std::make_unique<RuntimeSession>(); });
}

} // namespace
