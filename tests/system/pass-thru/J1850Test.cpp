#include "tests/system/pass-thru/PassThruSystem.h"

#include <numeric>
#include <thread>

using namespace testing;

namespace
{

class J1850Pwm : public PassThruSystem
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PassThruSystem::SetUp());
        ASSERT_EQ(Connect(J1850PWM, 41600), STATUS_NOERROR) << LastError();
        // A PWM channel starts with 0xFF as its node address, so the tests need this call before
        // messages sent from 0xF1 are accepted.
        ASSERT_EQ(SetConfig({{NODE_ADDRESS, 0xF1}}), STATUS_NOERROR);
    }

    // Takes the addresses by value because SBYTE_ARRAY wants a pointer to bytes that may be
    // changed. An empty list gives a count of 0.
    J2534_LONG ChangeTable(UNUM32 ioctlId, Bytes addresses)
    {
        SBYTE_ARRAY input{static_cast<J2534_ULONG>(addresses.size()), addresses.data()};
        return Ioctl(ioctlId, &input);
    }

    /// The target addresses of the link's filters.
    Bytes FilteredTargets()
    {
        // Byte 1 of a PWM message is the target, so byte 1 of a pattern names the address that the
        // filter lets through. The result keeps the order of the link's filters, on which the
        // ElementsAre checks depend.
        Bytes targets;
        for (const auto& [number, filter] : Link().filters)
            targets.push_back(filter.FilterPatternMessage[1]);
        return targets;
    }

    void DeliverUnfiltered(const Bytes& data) { ASSERT_TRUE(m_device.vehicle.Deliver(Link().handle, {data})); }
};

TEST_F(J1850Pwm, SendsOnlyFromItsNodeAddressAndReadsItsOwnEcho)
{
    const Bytes request = {0x61, 0x6A, 0xF1, 0x01, 0x00};
    const Bytes next = {0x61, 0x6A, 0xF1, 0x01, 0x0C};
    ASSERT_EQ(SetConfig({{LOOPBACK, 1}}), STATUS_NOERROR);
    // Byte 2 is the sender. 0xF0 is not the node address 0xF1, so this message must not show up in
    // Sent() below.
    EXPECT_EQ(Write({0x61, 0x6A, 0xF0, 0x01, 0x00}), ERR_INVALID_MSG);
    EXPECT_EQ(WriteMessages({MakeMessage(J1850PWM, request), MakeMessage(J1850PWM, next)}), STATUS_NOERROR);
    EXPECT_THAT(Sent(), ElementsAre(request, next));

    const PASSTHRU_MSG echo = ReadOne();
    EXPECT_EQ(echo.RxStatus, TX_MSG_TYPE);
    EXPECT_EQ(DataOf(echo), request);
}

TEST_F(J1850Pwm, ReceivesOnlyForItsNodeAndItsFunctionalAddresses)
{
    ASSERT_EQ(ChangeTable(ADD_TO_FUNCT_MSG_LOOKUP_TABLE, {0x6B}), STATUS_NOERROR);
    // One message is too short to have a target, one goes to 0x6A, which is not in the table, and
    // 41 F1 has the right target but lacks the third byte. That leaves 41 6B 10 and 41 F1 10. As
    // reading keeps the order of arrival, a message wrongly let through would be read in place of
    // one of these.
    for (const Bytes& data : {Bytes{0x41}, {0x41, 0x6A, 0x10}, {0x41, 0x6B, 0x10}, {0x41, 0xF1}, {0x41, 0xF1, 0x10}})
        DeliverUnfiltered(data);
    EXPECT_THAT(DataOf(ReadOne()), ElementsAre(0x41, 0x6B, 0x10));
    EXPECT_THAT(DataOf(ReadOne()), ElementsAre(0x41, 0xF1, 0x10));
}

TEST_F(J1850Pwm, TheLinksFiltersFollowTheLookUpTableAndTheNodeAddress)
{
    // The application's own filter looks at the first byte alone. The targets seen on the link
    // come from the node address and the table, one filter for each address.
    ASSERT_EQ(StartFilter(PASS_FILTER, {0xFF, 0, 0}, {0x41, 0, 0}), STATUS_NOERROR);
    // 0x6B is given twice but gets a single filter.
    EXPECT_EQ(ChangeTable(ADD_TO_FUNCT_MSG_LOOKUP_TABLE, {0x6B, 0x6B, 0x6A, 0x69}), STATUS_NOERROR);
    EXPECT_THAT(FilteredTargets(), ElementsAre(0xF1, 0x6B, 0x6A, 0x69));
    // 0x55 is not in the table; deleting it is no error and does not stop 0x6B from being removed.
    EXPECT_EQ(ChangeTable(DELETE_FROM_FUNCT_MSG_LOOKUP_TABLE, {0x6B, 0x55}), STATUS_NOERROR);
    EXPECT_THAT(FilteredTargets(), ElementsAre(0xF1, 0x6A, 0x69));
    EXPECT_EQ(SetConfig({{NODE_ADDRESS, 0xF0}}), STATUS_NOERROR);
    EXPECT_THAT(FilteredTargets(), ElementsAre(0xF0, 0x6A, 0x69));
    EXPECT_EQ(Ioctl(CLEAR_FUNCT_MSG_LOOKUP_TABLE), STATUS_NOERROR);
    EXPECT_THAT(FilteredTargets(), ElementsAre(0xF0));

    // An address from a refused list is kept, so it must reach the filters with the next one that is taken.
    EXPECT_EQ(SetConfig({{NODE_ADDRESS, 0xF2}, {NETWORK_LINE, 9}}), ERR_INVALID_IOCTL_VALUE);
    EXPECT_EQ(SetConfig({{NETWORK_LINE, 1}}), STATUS_NOERROR);
    EXPECT_EQ(Committed("CP_TesterSourceAddress"), 0xF2U);
    EXPECT_THAT(FilteredTargets(), ElementsAre(0xF2));
}

TEST_F(J1850Pwm, TableIoctlsThatChangeNothingLeaveTheDeviceAlone)
{
    // Taken after SetUp, so the comparison at the end counts just the downloads that the ioctls
    // below would cause.
    const std::size_t downloads = m_device.traffic.Count(CSerialize::SID_IOCTL_SEND);
    // Claims one byte but points to none, which is reported differently from an input that is null
    // itself.
    SBYTE_ARRAY dangling{1, nullptr};
    for (const UNUM32 ioctlId : {ADD_TO_FUNCT_MSG_LOOKUP_TABLE, DELETE_FROM_FUNCT_MSG_LOOKUP_TABLE})
    {
        EXPECT_EQ(Ioctl(ioctlId), ERR_NULL_PARAMETER);
        EXPECT_EQ(Ioctl(ioctlId, &dangling), ERR_FAILED);
    }
    EXPECT_EQ(ChangeTable(ADD_TO_FUNCT_MSG_LOOKUP_TABLE, {}), STATUS_NOERROR);
    EXPECT_EQ(Ioctl(CLEAR_FUNCT_MSG_LOOKUP_TABLE), STATUS_NOERROR);
    EXPECT_EQ(m_device.traffic.Count(CSerialize::SID_IOCTL_SEND), downloads);
}

TEST_F(J1850Pwm, TheTableGrowsWhileMessagesArrive)
{
    constexpr UNUM32 Count = 200;
    ASSERT_EQ(ChangeTable(ADD_TO_FUNCT_MSG_LOOKUP_TABLE, {0xE0}), STATUS_NOERROR);
    std::thread bus([&] {
        for (UNUM32 i = 0; i < Count; ++i)
            DeliverUnfiltered({0x41, 0xE0, 0x10});
    });
    // Ten lists of 20, 40 and so on up to 200 addresses, each counting up from 0. The highest is
    // 199, so 0xE0, which is 224, comes from the first call alone and has to survive each growth.
    // The checks here are EXPECTs because an early return would destroy a thread not yet joined,
    // which ends the process.
    for (Bytes addresses(20); addresses.size() <= 200; addresses.resize(addresses.size() + 20))
    {
        std::iota(addresses.begin(), addresses.end(), 0);
        EXPECT_EQ(ChangeTable(ADD_TO_FUNCT_MSG_LOOKUP_TABLE, addresses), STATUS_NOERROR);
    }
    bus.join();
    // None of the 200 messages may be lost, even those that arrived while the table was being
    // changed.
    EXPECT_EQ(Read(Count), STATUS_NOERROR);
}

TEST_F(J1850Pwm, PeriodicMessagesShareASecondLinkWithTheSameNodeAddress)
{
    PASSTHRU_MSG msg = MakeMessage(J1850PWM, {0x61, 0x6A, 0xF1, 0x3F});
    J2534_ULONG msgId = 0;
    ASSERT_EQ(PassThruStartPeriodicMsg(m_ulChannel, &msg, &msgId, 5), STATUS_NOERROR);
    // The id of the first message is overwritten, as neither is stopped by hand. Disconnecting has
    // to end both and remove the link they share.
    ASSERT_EQ(PassThruStartPeriodicMsg(m_ulChannel, &msg, &msgId, 5), STATUS_NOERROR);
    ASSERT_THAT(m_device.vehicle.Links(), SizeIs(2));
    EXPECT_EQ(Committed("CP_TesterSourceAddress", 1), 0xF1U);
    EXPECT_EQ(m_device.vehicle.Transmissions().at(0).hCLL, Link(1).handle);

    EXPECT_EQ(PassThruDisconnect(m_ulChannel), STATUS_NOERROR);
    EXPECT_THAT(m_device.vehicle.Links(), IsEmpty());
}

TEST_F(J1850Pwm, NewPinsReplaceTheLinkAndARefusedListKeepsIt)
{
    J2534_ULONG termination = 1;
    EXPECT_EQ(Ioctl(J1850PWM_TERMINATION), ERR_NULL_PARAMETER);
    EXPECT_EQ(Ioctl(J1850PWM_TERMINATION, &termination), STATUS_NOERROR);
    // 0x100 does not fit in an address byte, so the list is refused. The pins before it must not
    // take effect either: they still read as 2 and 10, and the termination set above is still in
    // force.
    EXPECT_EQ(SetConfig({{J1962_PINS, 0x0109}, {NODE_ADDRESS, 0x100}}), ERR_INVALID_IOCTL_VALUE);
    EXPECT_EQ(GetConfig(J1962_PINS), 0x020AU);
    EXPECT_EQ(Committed("CP_TerminationType"), 1U);

    // Setting the pins already in use makes a new link all the same. The termination falls back to
    // 0, while the node address is carried over.
    ASSERT_EQ(SetConfig({{J1962_PINS, 0x020A}}), STATUS_NOERROR);
    EXPECT_THAT(m_device.vehicle.Links(), SizeIs(1));
    EXPECT_EQ(Committed("CP_TerminationType"), 0U);
    EXPECT_EQ(Committed("CP_TesterSourceAddress"), 0xF1U);

    // The rate comes in the same list as the pins, and the link that results must run at it.
    ASSERT_EQ(SetConfig({{DATA_RATE, 83333}, {J1962_PINS, 0x020A}}), STATUS_NOERROR);
    EXPECT_EQ(Committed("CP_Baudrate"), 83333U);
}

using J1850Vpw = PassThruSystem;

TEST_F(J1850Vpw, ExchangesMessagesAndReportsABreak)
{
    ASSERT_EQ(Connect(J1850VPW, 10400), STATUS_NOERROR);
    ASSERT_EQ(PassAll(), STATUS_NOERROR);
    m_device.vehicle.ecu.SetAnswers({0x68, 0x6A, 0xF1, 0x01, 0x0D}, {{0x48, 0x6B, 0x10, 0x41, 0x0D, 0x00}});
    ASSERT_EQ(Write({0x68, 0x6A, 0xF1, 0x01, 0x0D}), STATUS_NOERROR);
    EXPECT_THAT(DataOf(ReadOne()), ElementsAre(0x48, 0x6B, 0x10, 0x41, 0x0D, 0x00));

    // A break carries no data, so its status is all there is to read.
    ASSERT_TRUE(m_device.vehicle.Deliver(Link().handle, {{}, standin::MakeFlags({CPDUFlagData::RX_BREAK})}));
    EXPECT_EQ(ReadOne().RxStatus, RX_BREAK);
}

} // namespace
