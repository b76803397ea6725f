// The I/O groups of the VCI and of its pendant: what each write sends, and what each read makes of the reply.
#include "tests/mirv-rt/DeviceFixture.h"

#include <functional>

using standin::Fault;
using namespace standin::IoGroup;

namespace
{

constexpr UNUM32 Untouched = 99;
constexpr auto Nothing = std::nullopt;

class DeviceIoGroups : public CConnectedDevice
{
protected:
    /// The result of a read and then its three outputs.
    using Outcome = std::vector<int>;
    using Read = std::function<int(UNUM32&, UNUM32&, UNUM32&)>;

    static Outcome Run(const Read& read)
    {
        UNUM32 first = Untouched, second = Untouched, third = Untouched;
        const int result = read(first, second, third);
        return {result, static_cast<int>(first), static_cast<int>(second), static_cast<int>(third)};
    }

    void ExpectReads(UNUM32 group, const Read& read, const std::vector<std::pair<Pairs, Outcome>>& cases)
    {
        for (const auto& [reply, outcome] : cases)
        {
            GiveIo(group, reply);
            EXPECT_EQ(Run(read), outcome) << testing::PrintToString(reply);
        }
        m_traffic.Script(CSerialize::SID_GET_IO_SEND, Fault::Result(77));
        EXPECT_EQ(Run(read).at(0), 77);
    }

    /// The result of a write, and what it has sent.
    using Written = std::pair<int, std::optional<Pairs>>;
    static Written Sends(const Pairs& pairs) { return {0, pairs}; }
    Written Wrote(UNUM32 group, int result) { return {result, TakeWrite(group, group == Pendant ? "io-pendant" : "")}; }
};

Pairs Display(const std::string& lit, Pairs more)
{
    for (const std::string segment : {"a", "b", "c", "d", "e", "f", "g", "dp"})
        more.emplace("pendant-seg-disp-" + segment, segment == lit ? "pendant-seg-disp-on" : "pendant-seg-disp-off");
    return more;
}

} // namespace

TEST_F(DeviceIoGroups, Leds)
{
    EXPECT_EQ(Wrote(Leds, m_manager.SetLed(1, 1, 5)), Sends({{"led-1", "led-off"}}));
    EXPECT_EQ(Wrote(Leds, m_manager.SetLed(11, 2, 5)), Sends({{"led-11", "led-on"}}));
    EXPECT_EQ(Wrote(Leds, m_manager.SetLed(3, 3, 5)), Sends({{"led-3", "led-blink"}, {"led-3-blink-freq", "5"}}));
    for (const auto& [led, control] : {std::pair{0, 2}, {12, 2}, {1, 0}, {1, 4}})
        EXPECT_EQ(Wrote(Leds, m_manager.SetLed(led, control, 0)), Written(-1, Nothing));

    ExpectReads(Leds, [&](auto& control, auto& blink, auto&) { return m_manager.GetLed(3, control, blink); },
                {{{{"led-3", "led-on"}, {"led-3-blink-freq", "5"}}, {0, 2, 0, Untouched}},
                 {{{"led-3", "led-blink"}, {"led-3-blink-freq", "5"}}, {0, 3, 5, Untouched}},
                 {{{"led-3", "led-blink"}}, {-1, 3, 0, Untouched}},
                 {{{"led-3", "led-dim"}}, {0, 1, 0, Untouched}},
                 {{{"led-4", "led-on"}}, {-1, 1, 0, Untouched}}});
    ExpectReads(Leds, [&](auto& control, auto& blink, auto&) { return m_manager.GetLed(12, control, blink); },
                {{{{"led-12", "led-on"}}, {Internal, 1, 0, Untouched}}, {{}, {-1, 1, 0, Untouched}}});
}

TEST_F(DeviceIoGroups, Speaker)
{
    const Pairs off = {{"speaker-internal", "speaker-off"}};
    const Pairs on = {{"speaker-internal", "speaker-on"}, {"speaker-freq", "440"}};
    const Pairs oneShot = {
        {"speaker-internal", "speaker-one-shot"}, {"speaker-freq", "440"}, {"speaker-one-shot-duration", "200"}};
    const Pairs cycle = {{"speaker-internal", "speaker-cycle"}, {"speaker-freq", "440"}, {"speaker-cycle-freq", "3"}};
    for (const auto& [control, pairs] : {std::pair{1, off}, {2, on}, {3, oneShot}, {4, cycle}, {9, {}}})
        EXPECT_EQ(Wrote(Speaker, m_manager.SetSpeaker(440, control, 200, 3)), Sends(pairs));

    ExpectReads(Speaker,
                [&](auto& tone, auto& control, auto& rate) { return m_manager.GetSpeaker(tone, control, rate); },
                {{off, {0, 0, 1, 0}},
                 {on, {0, 440, 2, 0}},
                 {oneShot, {0, 440, 3, 0}},
                 {cycle, {0, 440, 4, 3}},
                 {{{"speaker-internal", "speaker-siren"}}, {0, 0, 0, 0}},
                 {{{"speaker-internal", "speaker-cycle"}, {"speaker-freq", "440"}}, {-1, 440, 4, 0}},
                 {{}, {-1, 0, 0, 0}}});
}

TEST_F(DeviceIoGroups, ProgrammingVoltage)
{
    const Pairs off = {{"io-vpp-control", "io-vpp-off"}};
    const Pairs on = {{"io-vpp-control", "io-vpp-on"}, {"io-vpp-pin", "13"}, {"io-vpp-value", "18000"}};
    const Pairs ground = {{"io-vpp-control", "io-vpp-gnd"}, {"io-vpp-pin", "13"}};
    for (const auto& [control, pairs] : {std::pair{1, off}, {2, on}, {3, ground}})
        EXPECT_EQ(Wrote(Vpp, m_manager.SetVpp(13, control, 18000)), Sends(pairs));
    EXPECT_EQ(Wrote(Vpp, m_manager.SetVpp(13, 4, 0)), Written(Internal, Nothing));

    ExpectReads(Vpp, [&](auto& pin, auto& control, auto& value) { return m_manager.GetVpp(pin, control, value); },
                {{off, {0, 0, 1, 0}},
                 {on, {0, 13, 2, 18000}},
                 {ground, {0, 13, 3, 0}},
                 {{{"io-vpp-control", "io-vpp-on"}, {"io-vpp-pin", "13"}}, {-1, 13, 2, 0}},
                 {{{"io-vpp-control", "io-vpp-float"}}, {Internal, 0, 0, 0}},
                 {{}, {-1, 0, 0, 0}}});
    EXPECT_EQ(PairsOf(m_traffic.Last<CGetIo_Send>().m_io.GetIo(Vpp)), (Pairs{{"io-vpp-control", ""}}));
}

TEST_F(DeviceIoGroups, Temperature)
{
    EXPECT_EQ(Wrote(Temperature, m_manager.TempSetThresholds(85, 50)),
              Sends({{"temp-thres-high", "85"}, {"temp-thres-low", "50"}}));
    ExpectReads(Temperature,
                [&](auto& now, auto& high, auto& low) { return m_manager.TempGetThresholds(now, high, low); },
                {{{{"temp-thres-high", "85"}, {"temp-thres-low", "50"}, {"temp-current", "-5"}}, {0, -5, 85, 50}},
                 {{{"temp-thres-high", "85"}, {"temp-current", "20"}}, {-1, Untouched, 85, Untouched}}});
}

TEST_F(DeviceIoGroups, Power)
{
    EXPECT_EQ(Wrote(Power, m_manager.Shutdown(1)), Sends({{"power-ctrl", "power-off"}}));
    EXPECT_EQ(Wrote(Power, m_manager.Shutdown(2)), Sends({{"power-ctrl", "reboot"}}));
    EXPECT_EQ(Wrote(Power, m_manager.Shutdown(3)), Written(InvalidArgument, Nothing));

    UNUM32 source = 0;
    GiveIo(Power, {{"wakeup-source", "wakeup-net_can-sec | wakeup-network"}});
    EXPECT_EQ(Wrote(Power, m_manager.Suspend(0xFF, source)),
              Sends({{"power-ctrl", "suspend"},
                     {"wakeup-control", "wakeup-pendant | wakeup-network | wakeup-temperature | wakeup-net-ft | "
                                        "wakeup-net-can-pri-ubp | wakeup-net_can-sec | wakeup-net-j1850-pwm | "}}));
    EXPECT_EQ(source, 0x22u);

    m_traffic.Script(CSerialize::SID_SET_IO_SEND, Fault::Result(77));
    EXPECT_EQ(m_manager.Suspend(1, source), 77);
    EXPECT_EQ(source, 0u);
    GiveIo(Power, {});
    EXPECT_EQ(m_manager.Suspend(1, source), -1);
}

TEST_F(DeviceIoGroups, PendantSpeaker)
{
    const Pairs off = {{"pendant-speaker-ctrl", "pendant-speaker-off"}};
    const Pairs on = {{"pendant-speaker-ctrl", "pendant-speaker-on"}, {"pendant-speaker-freq", "440"}};
    const Pairs oneShot = {{"pendant-speaker-ctrl", "pendant-speaker-one-shot"},
                           {"pendant-speaker-freq", "440"},
                           {"pendant-speaker-one-shot-duration", "200"}};
    const Pairs repeat = {{"pendant-speaker-ctrl", "pendant-speaker-repeat"},
                          {"pendant-speaker-freq", "440"},
                          {"pendant-speaker-repeat-freq", "3"}};
    for (const auto& [control, pairs] : {std::pair{1, off}, {2, on}, {3, oneShot}, {4, repeat}})
        EXPECT_EQ(Wrote(Pendant, m_manager.PendantSetAudio(control, 440, 200, 3)), Sends(pairs));
    EXPECT_EQ(Wrote(Pendant, m_manager.PendantSetAudio(5, 440, 200, 3)), Written(-1, Nothing));

    ExpectReads(Pendant, [&](auto& control, auto& tone, auto&) { return m_manager.PendantGetAudio(control, tone); },
                {{off, {0, 1, Untouched, Untouched}},
                 {repeat, {0, 4, 440, Untouched}},
                 {{{"pendant-speaker-ctrl", "pendant-speaker-on"}}, {-1, 2, Untouched, Untouched}},
                 {{{"pendant-speaker-ctrl", "loud"}}, {-1, Untouched, Untouched, Untouched}}});
    EXPECT_EQ(m_traffic.Last<CGetIo_Send>().m_io.GetIo(Pendant).m_strName, "io-pendant");
}

TEST_F(DeviceIoGroups, PendantDisplay)
{
    const Pairs steady = {{"pendant-seg-disp-blink-ctrl", "pendant-seg-disp-blink-off"}};
    const Pairs blinking = {{"pendant-seg-disp-blink-ctrl", "pendant-seg-disp-blink-on"},
                            {"pendant-seg-disp-blink-freq", "4"}};
    QUV_RT_PENDANT_DISP display{0, 1, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Wrote(Pendant, m_manager.PendantSetSegDisp(display, 1, 4)), Sends(Display("b", steady)));
    display = {0, 0, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(Wrote(Pendant, m_manager.PendantSetSegDisp(display, 2, 4)), Sends(Display("dp", blinking)));
    display.uiSegDecPoint = 2;
    EXPECT_EQ(Wrote(Pendant, m_manager.PendantSetSegDisp(display, 1, 4)), Written(InvalidArgument, Nothing));
    EXPECT_EQ(Wrote(Pendant, m_manager.PendantSetSegDisp(display, 3, 4)), Written(-1, Nothing));

    Pairs withoutB = Display("a", steady);
    withoutB.erase("pendant-seg-disp-b");
    const auto read = [&](UNUM32& segmentE, UNUM32& blink, UNUM32& rate) {
        display.uiSegE = Untouched;
        const int result = m_manager.PendantGetSegDisp(display, blink, rate);
        segmentE = display.uiSegE;
        return result;
    };
    ExpectReads(Pendant, read,
                {{Display("e", steady), {0, 1, 1, Untouched}},
                 {Display("a", blinking), {0, 0, 2, 4}},
                 {withoutB, {-1, Untouched, Untouched, Untouched}},
                 {Display("a", {{"pendant-seg-disp-e", "half"}}), {-1, Untouched, Untouched, Untouched}},
                 {Display("a", {}), {-1, 0, Untouched, Untouched}}});
}

TEST_F(DeviceIoGroups, PendantLedsAndReprogramming)
{
    const auto set = [&](QUV_RT_PENDANT_LED orange, QUV_RT_PENDANT_LED green) {
        QUV_RT_PENDANT_LED leds[] = {orange, green};
        return Wrote(Pendant, m_manager.PendantSetLeds(leds));
    };
    const Pairs greenBlinks = {{"pendant-led-2", "pendant-led-blink"}, {"pendant-blink-freq-2", "6"}};
    EXPECT_EQ(set({0, 9, 0}, {1, 2, 6}), Sends(greenBlinks));
    EXPECT_EQ(set({1, 1, 6}, {1, 0, 6}),
              Sends({{"pendant-led-1", "pendant-led-on"}, {"pendant-led-2", "pendant-led-off"}}));
    EXPECT_EQ(set({}, {}), Sends({}));
    EXPECT_EQ(set({1, 1, 0}, {1, 3, 0}), Written(-1, Nothing));

    QUV_RT_PENDANT_LED leds[2] = {};
    const auto fields = [&](int led) {
        return Numbers{leds[led].uiLedValid, leds[led].uiLedCtrl, leds[led].uiLedBlinkFreq};
    };
    GiveIo(Pendant, greenBlinks);
    EXPECT_EQ(m_manager.PendantGetLeds(leds), -1);
    EXPECT_EQ(fields(1), (Numbers{0, 0, 0}));
    m_device.configuration.Io().Set(Pendant, "pendant-led-1", "pendant-led-on");
    EXPECT_EQ(m_manager.PendantGetLeds(leds), 0);
    EXPECT_EQ(fields(0), (Numbers{1, 1, 0}));
    EXPECT_EQ(fields(1), (Numbers{1, 2, 6}));

    EXPECT_EQ(m_manager.PendantReprogram(), 0);
    EXPECT_EQ(TakeWrite(Pendant), (Pairs{{"pendant-repro", ""}}));
}
