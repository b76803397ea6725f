/*
 * Runs single-wire CAN channels, raw and ISO 15765, against a simulated vehicle and checks how
 * they move between 33333 and 83333 bit/s. A change comes from an ioctl, from a programming
 * request written or received on the channel, or from an event the device reports. The tests
 * follow it from the written message through the settings committed on the link to the indication
 * read back. A programming request first arms the device with the message that will trigger the
 * change, and that message on the bus then makes it. Nearly everything depends on the pins being
 * configured first, since no link is usable before that.
 */
#include "tests/system/pass-thru/PassThruSystem.h"

using namespace testing;

namespace
{

constexpr UNUM32 NormalRate = 33333;
constexpr UNUM32 HighRate = 83333;
constexpr UNUM32 Pin1 = 0x0100;
constexpr UNUM32 AllNodes = 0x101;

const Bytes RequestHighSpeed = {0xA5, 0x02};
const Bytes EnableHighSpeed = {0xA5, 0x03};
const Bytes ReturnToNormal = {0x20};

// The parameter is the protocol ID, so one test body covers both framings.
class SingleWire : public PassThruSystem, public WithParamInterface<UNUM32>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PassThruSystem::SetUp());
        ASSERT_EQ(Connect(GetParam(), NormalRate), STATUS_NOERROR);
    }

    /// A request as this class of channel frames it.
    Bytes Request(Bytes service, UNUM32 canId = AllNodes) const
    {
        // Raw frames carry their own length byte, which must go in before 0xFE so that it counts
        // the service alone. For AllNodes, {0x3E} becomes FE 01 3E on SW_CAN_PS and FE 3E on
        // SW_ISO15765_PS, after the four identifier bytes.
        if (GetParam() == SW_CAN_PS)
            service.insert(service.begin(), static_cast<UNUM8>(service.size()));
        if (canId == AllNodes)
            service.insert(service.begin(), 0xFE);
        return standin::CanMessage(canId, service);
    }

    /// Reads on to the next speed-change indication and returns its RxStatus.
    UNUM32 NextSpeedChange()
    {
        // Messages that are not speed changes are dropped on the way. When reading fails first,
        // the result is 0, which matches neither indication.
        while (Read(1) == STATUS_NOERROR)
        {
            if ((m_vecRead[0].RxStatus & (SW_CAN_HS_RX | SW_CAN_NS_RX)) != 0)
                return m_vecRead[0].RxStatus;
        }
        return 0;
    }

    void ExpectChangeTo(UNUM32 rate)
    {
        // Waiting for the indication comes first, as the change happens asynchronously and the
        // settings below are read only once.
        EXPECT_EQ(NextSpeedChange(), rate == NormalRate ? SW_CAN_NS_RX : SW_CAN_HS_RX);
        EXPECT_EQ(GetConfig(DATA_RATE), rate);
        EXPECT_EQ(Committed("CP_Baudrate"), rate);
        EXPECT_EQ(Committed("CP_ChangeSpeedTxDelay"), rate == NormalRate ? 50U : 1000U);
    }

    /// Empty while the device is not armed.
    Bytes ArmedMessage()
    {
        const auto settings = Link().active;
        // Holding the settings in a local keeps both reads on the same set, even if another commit
        // replaces the active one in between.
        return NumberIn(*settings, "CP_ChangeSpeedCtrl") == 1 ? BytesIn(*settings, "CP_ChangeSpeedMessage") : Bytes();
    }

    std::vector<UNUM32> Resistor() { return {Committed("CP_ChangeSpeedResCtrl"), Committed("CP_TerminationType")}; }
};

TEST_P(SingleWire, ConfigurationGivenBeforeOrWithThePinsReachesEveryLink)
{
    EXPECT_EQ(SetConfig({{SW_CAN_SPEEDCHANGE_ENABLE, 0}, {SW_CAN_HS_DATA_RATE, 100000}}), STATUS_NOERROR);
    // One bad value refuses the whole list: the valid pins beside it are not taken either, which
    // is why the write below still reports ERR_PIN_INVALID.
    EXPECT_EQ(SetConfig({{J1962_PINS, Pin1}, {SW_CAN_RES_SWITCH, 3}}), ERR_INVALID_IOCTL_VALUE);
    EXPECT_EQ(SetConfig({{DATA_RATE, 4}}), ERR_INVALID_IOCTL_VALUE);
    EXPECT_EQ(Write(Request({0x3E})), ERR_PIN_INVALID);

    // The second list names the same pins without the resistor switch, and must leave a single
    // link with the earlier settings in force.
    for (const std::vector<SCONFIG>& list :
         {std::vector<SCONFIG>{{J1962_PINS, Pin1}, {SW_CAN_RES_SWITCH, 1}}, {{J1962_PINS, Pin1}}})
    {
        ASSERT_EQ(SetConfig(list), STATUS_NOERROR) << LastError();
        EXPECT_THAT(m_device.vehicle.Links(), SizeIs(1));
        EXPECT_EQ(Committed("CP_ChangeSpeedRate"), 100000U);
        EXPECT_THAT(Resistor(), ElementsAre(0, 4));
        EXPECT_THAT(BytesIn(*Link().active, "CP_ChangeSpeedMessage"), ElementsAre(0, 0, 1, 1, 0xFE, 2, 0xA5, 3));
    }
}

TEST_P(SingleWire, TheIoctlsSwitchTheSpeedAndTheAutomaticResistor)
{
    ASSERT_EQ(SetConfig({{J1962_PINS, Pin1}, {SW_CAN_RES_SWITCH, 2}}), STATUS_NOERROR);
    EXPECT_EQ(Ioctl(SW_CAN_NS), STATUS_NOERROR);
    EXPECT_THAT(Resistor(), ElementsAre(2, 0));

    // Each change would take 2 s if the event thread waited for its own commit.
    const CStopwatch stopwatch;
    // A round makes two changes, so waiting 2 s for each would take 20 s in all, well beyond the
    // 10 s allowed below.
    constexpr int Rounds = 5;
    for (int i = 0; i < Rounds; ++i)
    {
        ASSERT_EQ(Ioctl(SW_CAN_HS), STATUS_NOERROR);
        // Repeating the request at high speed must succeed without a second indication. A surplus
        // one would be read by the next ExpectChangeTo, which expects normal speed.
        ASSERT_EQ(Ioctl(SW_CAN_HS), STATUS_NOERROR);
        ExpectChangeTo(HighRate);
        EXPECT_THAT(Resistor(), ElementsAre(1, 4));
        ASSERT_EQ(Ioctl(SW_CAN_NS), STATUS_NOERROR);
        ExpectChangeTo(NormalRate);
        EXPECT_THAT(Resistor(), ElementsAre(2, 0));
    }
    EXPECT_LT(stopwatch.Elapsed(), Rounds * std::chrono::seconds(2));
}

TEST_P(SingleWire, ProgrammingRequestsTakeTheBusToHighSpeedAndBack)
{
    ASSERT_EQ(SetConfig({{J1962_PINS, Pin1}, {SW_CAN_SPEEDCHANGE_ENABLE, 1}}), STATUS_NOERROR);
    // The setting reads back as 0 although it was just set to 1; that it took effect shows in the
    // armed messages below.
    EXPECT_EQ(GetConfig(SW_CAN_SPEEDCHANGE_ENABLE), 0U);

    // The last two identifiers hold bytes that look like the service and the length.
    for (const UNUM32 canId : {AllNodes, 0x7A5U, 0x602U})
    {
        SCOPED_TRACE(canId);
        ASSERT_EQ(Write(Request(RequestHighSpeed, canId)), STATUS_NOERROR);
        EXPECT_EQ(ArmedMessage(), Request(EnableHighSpeed, canId));
        ASSERT_EQ(Write(Request(EnableHighSpeed, canId)), STATUS_NOERROR);
        ExpectChangeTo(HighRate);
        // Reaching high speed arms the way back, and returning to normal leaves nothing armed.
        EXPECT_EQ(ArmedMessage(), Request(ReturnToNormal, canId));

        ASSERT_EQ(Write(Request(ReturnToNormal, canId)), STATUS_NOERROR);
        ExpectChangeTo(NormalRate);
        EXPECT_THAT(ArmedMessage(), IsEmpty());
    }
}

TEST_P(SingleWire, AnArmedChangeBlocksTheDataRateUntilAnotherServiceCancelsIt)
{
    ASSERT_EQ(SetConfig({{J1962_PINS, Pin1}}), STATUS_NOERROR);
    // With speed changes not enabled, the same request goes out without arming the device.
    ASSERT_EQ(Write(Request(RequestHighSpeed)), STATUS_NOERROR);
    EXPECT_THAT(ArmedMessage(), IsEmpty());

    ASSERT_EQ(SetConfig({{SW_CAN_SPEEDCHANGE_ENABLE, 1}}), STATUS_NOERROR);
    ASSERT_EQ(Write(Request(RequestHighSpeed)), STATUS_NOERROR);
    // Neither an unrelated service nor an unrelated setting may disarm the device.
    ASSERT_EQ(Write(Request({0x3E})), STATUS_NOERROR);
    ASSERT_EQ(SetConfig({{LOOPBACK, 0}}), STATUS_NOERROR);
    EXPECT_EQ(ArmedMessage(), Request(EnableHighSpeed));
    // Refused even though this is the rate the channel already has: the armed state counts, not
    // the value.
    EXPECT_EQ(SetConfig({{DATA_RATE, NormalRate}}), ERR_FAILED);

    // Cut off before its sub-function, this is any other message.
    PASSTHRU_MSG cut = MakeMessage(GetParam(), Request(EnableHighSpeed));
    --cut.DataSize;
    ASSERT_EQ(WriteMessages({cut}), STATUS_NOERROR);
    EXPECT_THAT(ArmedMessage(), IsEmpty());
    EXPECT_EQ(SetConfig({{DATA_RATE, NormalRate}}), STATUS_NOERROR);

    ASSERT_EQ(Write(Request(RequestHighSpeed)), STATUS_NOERROR);
    ASSERT_EQ(SetConfig({{SW_CAN_SPEEDCHANGE_ENABLE, 0}}), STATUS_NOERROR);
    EXPECT_THAT(ArmedMessage(), IsEmpty());
}

TEST_P(SingleWire, FollowsAnotherTesterToHighSpeedButNotItsOwnEcho)
{
    ASSERT_EQ(SetConfig({{J1962_PINS, Pin1}, {SW_CAN_SPEEDCHANGE_ENABLE, 1}}), STATUS_NOERROR);
    const auto receive = [this](const standin::Result& result) {
        ASSERT_TRUE(m_device.vehicle.Deliver(Link().handle, result));
        EXPECT_EQ(DataOf(ReadOne()), result.data);
    };
    // TX_MSG_TYPE marks the channel's own message coming back, which must not arm the device. The
    // same data without the flag does.
    receive({Request(RequestHighSpeed), standin::MakeFlags({CPDUFlagData::TX_MSG_TYPE})});
    EXPECT_THAT(ArmedMessage(), IsEmpty());
    receive({Request(RequestHighSpeed)});
    EXPECT_EQ(ArmedMessage(), Request(EnableHighSpeed));

    m_device.vehicle.PutOnBus(Request(EnableHighSpeed));
    ExpectChangeTo(HighRate);
    // At high speed a further request must leave the return message armed, not the one for going
    // up.
    receive({Request(RequestHighSpeed)});
    EXPECT_EQ(ArmedMessage(), Request(ReturnToNormal));

    // The library never set the high rate itself, and must still be able to take it back.
    ASSERT_EQ(Ioctl(SW_CAN_NS), STATUS_NOERROR);
    ExpectChangeTo(NormalRate);
}

TEST_P(SingleWire, AnUnexpectedIndicationMeansTheOtherSpeed)
{
    ASSERT_EQ(SetConfig({{J1962_PINS, Pin1}}), STATUS_NOERROR);
    // The event carries no rate, so the same event twice has to read as high and then as normal.
    for (const UNUM32 expected : {SW_CAN_HS_RX, SW_CAN_NS_RX})
    {
        ASSERT_TRUE(m_device.vehicle.Deliver(Link().handle, {{}, standin::MakeFlags({CPDUFlagData::SPD_CHG_EVENT})}));
        EXPECT_EQ(NextSpeedChange(), expected);
    }
}

TEST_P(SingleWire, HighVoltageHoldsForExactlyTheMessagesThatAskForIt)
{
    ASSERT_EQ(SetConfig({{J1962_PINS, Pin1}}), STATUS_NOERROR);
    // Going on, off and on again shows that the setting is withdrawn after a message and can be
    // made anew.
    for (const bool highVoltage : {true, false, true})
    {
        ASSERT_EQ(Write(standin::CanMessage(0x100, {}), highVoltage ? UNUM32{SW_CAN_HV_TX} : 0), STATUS_NOERROR);
        const standin::Transmission sent = m_device.vehicle.Transmissions().back();
        EXPECT_EQ(NumberIn(*sent.settings, "CP_SwCan_HighVoltage"), highVoltage ? 1U : 0U);
        EXPECT_EQ(NumberIn(*sent.settings, "CP_RepeatReqCountApp"), highVoltage ? 60U : 0U);
        // The flag bytes are the same with and without high voltage, as the request travels in the
        // link's settings.
        EXPECT_THAT(sent.txFlag, ElementsAre(0x20, 0, 0, 0));
    }
}

TEST_P(SingleWire, PeriodicMessagesRunOnASecondLinkThatFollowsTheSpeed)
{
    ASSERT_EQ(SetConfig({{J1962_PINS, Pin1}, {LOOPBACK, 1}}), STATUS_NOERROR);
    PASSTHRU_MSG msg = MakeMessage(GetParam(), Request({0x3E}));
    J2534_ULONG msgId = 0;
    ASSERT_EQ(PassThruStartPeriodicMsg(m_ulChannel, &msg, &msgId, 1000), STATUS_NOERROR) << LastError();
    ASSERT_THAT(m_device.vehicle.Links(), SizeIs(2));
    EXPECT_THAT(Link(1).resource.pins, ElementsAre(1));
    EXPECT_EQ(Committed("CP_Loopback", 1), 1U);
    EXPECT_EQ(m_device.vehicle.Transmissions().at(0).hCLL, Link(1).handle);

    ASSERT_EQ(Ioctl(SW_CAN_HS), STATUS_NOERROR);
    // Read without waiting for an indication, so the second link must have the new rate by the
    // time the ioctl returns.
    EXPECT_EQ(Committed("CP_Baudrate", 1), HighRate);
    // The periodic message is still running, and disconnecting has to close its link too.
    EXPECT_EQ(PassThruDisconnect(m_ulChannel), STATUS_NOERROR);
    EXPECT_THAT(m_device.vehicle.Links(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(, SingleWire, Values<UNUM32>(SW_CAN_PS, SW_ISO15765_PS));

} // namespace
