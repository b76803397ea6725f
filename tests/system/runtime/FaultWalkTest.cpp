// A whole management session, broken at each of its exchanges in turn.
#include "tests/support/FaultWalk.h"
#include "tests/system/runtime/RuntimeFixture.h"

#include <algorithm>
#include <iterator>

using standin::ConfigGroup::Ethernet;
using standin::ConfigGroup::Wifi;
using standin::IoGroup::Leds;

namespace
{

constexpr UNUM32 Led = 1;
constexpr UNUM32 BlinkFrequency = 2;

/// What the example does: finds the VCI, connects, reads its configuration and versions, blinks an LED and reads the
/// voltages of its connector pins.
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
            {"QuvRtConstruct", [this] { return RT(Construct)(nullptr); }},
            {"QuvRtGetModuleIds", [this] { return GetModuleIds(); },
             [this] { EXPECT_EQ(m_uiFound, m_uiSerial) << "the module list"; }},
            {"QuvRtConnect", [this] { return OpenHandle(); },
             [this] { EXPECT_EQ(m_device.session.Sessions().size(), 1U) << "the device's sessions"; }},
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
            {"QuvRtDisconnect", [this] { return Noted(RT(Disconnect)(m_hVCI)); },
             [this] {
                 UNUM32 control = 0;
                 UNUM32 frequency = 0;
                 EXPECT_EQ(RT(GetLED)(m_hVCI, Led, &control, &frequency), UNUM32{QUV_RT_ERR_INVALID_HANDLE});
                 // A connection that is lost is not stopped on the device, which forgets it on its own.
                 EXPECT_TRUE(m_bLost || m_device.session.Sessions().empty()) << "the device's sessions";
             }},
            {"QuvRtDestruct", [this] { return RT(Destruct)(); }},
        };
    }

    void CleanUp() override { RT(Destruct)(); }
    void DropAbandoned() override { m_device.session.DropAbandonedSessions(); }

private:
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

    static SNUM32 VoltageAt(UNUM32 pin) { return static_cast<SNUM32>(1000 + pin); }

    std::string LedOnTheDevice()
    {
        return m_device.configuration.Io().Get(Leds, "led-" + std::to_string(Led)).value_or("none");
    }

    bool m_bLost = false; ///< a call has said that the connection is lost
    UNUM32 m_uiFound = 0;
    QUV_RT_CONFIG_ITEM m_items[2]{};
    UNUM32 m_uiProductVersion = 0;
    UNUM32 m_uiLed[2]{};
    QUV_RT_PIN_VOLTAGE_ITEM m_pins[3]{{6, 0, 0}, {14, 0, 0}, {16, 0, 0}};
};

TEST(RuntimeFaults, EachBrokenExchangeFailsItsCallAndLeavesNothing)
{
    WalkFaults([] { return std::make_unique<RuntimeSession>(); });
}

} // namespace
