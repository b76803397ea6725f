// The SCI and UART channels.
#include "pdu-data/VehicleCommands.h"
#include "tests/system/pass-thru/PassThruSystem.h"

using namespace testing;

namespace
{

using Sci = PassThruSystem;

TEST_F(Sci, PassesOnItsTransmitFlagsAndReportsABreak)
{
    // The reply has to be in place before the loop, because each pass writes one request and then
    // reads one answer.
    ASSERT_EQ(Connect(SCI_A_ENGINE, 7812), STATUS_NOERROR);
    ASSERT_EQ(PassAll(), STATUS_NOERROR);
    // Pairs J2534 transmit flags with the second of the four flag bytes sent to the device, so
    // SCI_MODE must give 0, 0x40, 0, 0.
    const std::pair<UNUM32, int> cases[] = {{0, 0}, {SCI_MODE, 0x40}, {SCI_TX_VOLTAGE, 0x80}};
    m_device.vehicle.ecu.SetAnswers({0x14, 0x05}, {{0x14, 0x05, 0x9C}});
    for (const auto& [txFlags, flagByte] : cases)
    {
        ASSERT_EQ(Write({0x14, 0x05}, txFlags), STATUS_NOERROR);
        EXPECT_THAT(DataOf(ReadOne()), ElementsAre(0x14, 0x05, 0x9C));
        EXPECT_THAT(m_device.vehicle.Transmissions().back().txFlag, ElementsAre(0, flagByte, 0, 0));
    }

    // A result without data, carrying only the break flag, must still surface as a message.
    ASSERT_TRUE(m_device.vehicle.Deliver(Link().handle, {{}, standin::MakeFlags({CPDUFlagData::RX_BREAK})}));
    EXPECT_EQ(ReadOne().RxStatus, RX_BREAK);
}

class Uart : public PassThruSystem
{
protected:
    void SetUp() override
    {
        // A failed ASSERT leaves only the function it stands in, so without this wrapper SetUp
        // would go on to connect.
        ASSERT_NO_FATAL_FAILURE(PassThruSystem::SetUp());
        ASSERT_EQ(Connect(JX_UART_PS, 8192, 0, 0x0009), STATUS_NOERROR) << LastError();
    }

    J2534_LONG SetPollResponse(Bytes response)
    {
        // Holds a pointer into the by-value parameter, which lives until Ioctl returns.
        SBYTE_ARRAY input{static_cast<J2534_ULONG>(response.size()), response.data()};
        return Ioctl(SET_POLL_RESPONSE, &input);
    }
};

TEST_F(Uart, AppendsAMissingChecksumAndRemovesTheReceivedOne)
{
    // The checksum makes the byte sum a multiple of 256: 0xF4 + 0x56 + 0x01 = 0x14B, and 0x100 -
    // 0x4B = 0xB5. The second case already ends in it and must not get another.
    const std::pair<Bytes, Bytes> cases[] = {
        {{0xF4, 0x56, 0x01}, {0xF4, 0x56, 0x01, 0xB5}},
        {{0xF4, 0x56, 0x01, 0xB5}, {0xF4, 0x56, 0x01, 0xB5}},
        {{0xF4, 0x51, 0x01}, {0xF4, 0x51, 0x01, 0xBA}},
    };
    for (const auto& [written, onBus] : cases)
    {
        ASSERT_EQ(Write(written), STATUS_NOERROR);
        EXPECT_EQ(Sent().back(), onBus);
    }

    ASSERT_EQ(PassAll(), STATUS_NOERROR);
    m_device.vehicle.PutOnBus({0xF4, 0x57, 0x01, 0x02, 0x00});
    const PASSTHRU_MSG msg = ReadOne();
    EXPECT_THAT(DataOf(msg), ElementsAre(0xF4, 0x57, 0x01, 0x02));
    EXPECT_EQ(msg.ExtraDataIndex, 4U);
}

TEST_F(Uart, ThePollResponseTakesEffectWhenTheTesterBecomesMaster)
{
    EXPECT_EQ(Ioctl(SET_POLL_RESPONSE), ERR_NULL_PARAMETER);
    EXPECT_EQ(Ioctl(BECOME_MASTER), ERR_NULL_PARAMETER);
    EXPECT_EQ(SetPollResponse({0xF0, 0x55, 0xBB}), STATUS_NOERROR);
    EXPECT_EQ(SetPollResponse(Bytes(13, 1)), ERR_INVALID_IOCTL_VALUE);
    // The accepted response is held back, and the refused one of 13 bytes does not replace it.
    EXPECT_THAT(BytesIn(*Link().active, "CP_SetPollResponse"), IsEmpty());

    UNUM8 pollId[] = {0xF1, 0xFF, 0xFF, 0xFF};
    ASSERT_EQ(Ioctl(BECOME_MASTER, pollId), STATUS_NOERROR);
    EXPECT_EQ(Committed("CP_BecomeMaster"), 0xF1U);
    EXPECT_THAT(BytesIn(*Link().active, "CP_SetPollResponse"), ElementsAre(0xF0, 0x55, 0xBB));
    EXPECT_EQ(m_device.traffic.Last<CStartComPrimitive_Send>().m_uiCoPType, PDU_COPT_STARTCOMM);
}

} // namespace
