/*
 * Exercises the K-line protocols, chiefly fast and five-baud initialisation and the handling of
 * checksums. A test first tells the simulated ECU which bytes on the bus get which answers, then
 * calls an ioctl or writes a message and compares what the application receives with what was
 * sent. The application normally leaves out the checksum, so the ECU's answers are keyed by the
 * message with the checksum added. Tests that hold for all three protocols run from a
 * parameterised fixture that connects by itself; the others connect with the protocol and flags
 * they need.
 */
#include "tests/system/pass-thru/PassThruSystem.h"

#include <future>

using namespace testing;

namespace
{

const Bytes StartRequest = {0x81, 0x13, 0xF1, 0x81};
// The checksum is the low byte of the sum: 0x81 + 0x13 + 0xF1 + 0x81 = 0x206, which leaves 0x06.
const Bytes StartRequestOnBus = {0x81, 0x13, 0xF1, 0x81, 0x06};
// Ends in its own checksum: the first six bytes add up to 0x3C6.
const Bytes StartResponse = {0x83, 0xF1, 0x13, 0xC1, 0xEF, 0x8F, 0xC6};

class KLine : public PassThruSystem
{
protected:
    J2534_LONG FastInit(const Bytes& request, PASSTHRU_MSG* pResponse)
    {
        PASSTHRU_MSG msg = MakeMessage(m_ulProtocol, request);
        return Ioctl(FAST_INIT, &msg, pResponse);
    }

    /// Has room for the two key bytes and no more.
    J2534_LONG FiveBaudInit(Bytes address, Bytes& keyBytes)
    {
        keyBytes = Bytes(2);
        SBYTE_ARRAY input{static_cast<J2534_ULONG>(address.size()), address.data()};
        // The count goes in as 0 and comes back as the number of bytes stored, to which the vector
        // is then cut.
        SBYTE_ARRAY output{0, keyBytes.data()};
        const J2534_LONG status = Ioctl(FIVE_BAUD_INIT, &input, &output);
        keyBytes.resize(output.NumOfBytes);
        return status;
    }

    // Refers into the base class's m_device, which is built before this member and outlives it.
    standin::CEcu& m_ecu = m_device.vehicle.ecu;
};

class EveryKLine : public KLine, public WithParamInterface<UNUM32>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(KLine::SetUp());
        // 0x0300 is pin 3 with no second pin. The other two protocols keep their default pins.
        ASSERT_EQ(Connect(GetParam(), 10400, 0, GetParam() == UBP_PS ? 0x0300 : 0), STATUS_NOERROR) << LastError();
        ASSERT_EQ(PassAll(), STATUS_NOERROR);
    }
};

TEST_P(EveryKLine, FastInitReturnsTheResponseWithItsChecksumAndLaterMessagesLoseTheirs)
{
    m_ecu.SetAnswers(StartRequestOnBus, {StartResponse});
    // Starts with protocol 0 and a transmit flag set, so that the checks below show both being
    // overwritten.
    PASSTHRU_MSG response = MakeMessage(0, {}, 1);
    ASSERT_EQ(FastInit(StartRequest, &response), STATUS_NOERROR) << LastError();
    EXPECT_EQ(DataOf(response), StartResponse);
    // The index equals the full length of 7: the checksum counts as data here, not as extra data.
    EXPECT_EQ(response.ExtraDataIndex, StartResponse.size());
    EXPECT_EQ(response.ProtocolID, GetParam());
    EXPECT_EQ(response.RxStatus | response.TxFlags, 0U);
    EXPECT_EQ(NumberIn(*m_device.vehicle.Transmissions().at(0).settings, "CP_InitializationSettings"), 2U);

    // Neither the response above nor the answer with the wrong checksum is read.
    m_ecu.SetAnswers({0x81, 0x13, 0xF1, 0x3E, 0xC3}, {{0x01, 0x02, 0x04, 0x06}, {0x01, 0x02, 0x03, 0x06}});
    // 0x81 + 0x13 + 0xF1 + 0x3E = 0x1C3, hence 0xC3 on the bus. In the first answer 1 + 2 + 4
    // gives 7 and not the 6 it ends with, so it is dropped. The second adds up, and is read
    // without its last byte.
    ASSERT_EQ(Write({0x81, 0x13, 0xF1, 0x3E}), STATUS_NOERROR);
    EXPECT_THAT(DataOf(ReadOne()), ElementsAre(0x01, 0x02, 0x03));
}

TEST_P(EveryKLine, FiveBaudInitSendsTheAddressAndReturnsAtMostTwoKeyBytes)
{
    // Two bytes are returned as they are, three are cut to the first two, and a single one is
    // returned with a count of 1.
    const std::pair<Bytes, Bytes> cases[] = {
        {{0x08, 0x08}, {0x08, 0x08}}, {{0xEF, 0x8F, 0xCC}, {0xEF, 0x8F}}, {{0x94}, {0x94}}};
    for (const auto& [answer, expected] : cases)
    {
        m_ecu.SetAnswers({0x33}, {answer});
        Bytes keyBytes;
        EXPECT_EQ(FiveBaudInit({0x33}, keyBytes), STATUS_NOERROR) << LastError();
        EXPECT_EQ(keyBytes, expected);
    }
    // The address goes out bare, without a checksum.
    EXPECT_THAT(Sent(), ElementsAre(Bytes{0x33}, Bytes{0x33}, Bytes{0x33}));
    EXPECT_EQ(Read(1, 0), ERR_BUFFER_EMPTY);
}

INSTANTIATE_TEST_SUITE_P(, EveryKLine, Values<UNUM32>(ISO9141, ISO14230, UBP_PS));

TEST_F(KLine, AnInitialisationThatGetsNoAnswerDoesNotReturnTheOneBefore)
{
    ASSERT_EQ(Connect(ISO14230, 10400), STATUS_NOERROR);
    PASSTHRU_MSG response;
    m_ecu.SetAnswers(StartRequestOnBus, {StartResponse});
    ASSERT_EQ(FastInit(StartRequest, &response), STATUS_NOERROR);

    // The request is still sent but gets no answer. The response of the first initialisation must
    // not be handed out again in its place.
    m_ecu.SetAnswers(StartRequestOnBus, {});
    EXPECT_EQ(FastInit(StartRequest, &response), ERR_FAILED);
    EXPECT_THAT(LastError(), HasSubstr("Error receiving STARTCOM"));
}

TEST_F(KLine, FastInitWithoutOutputSucceedsOnlyIfTheDeviceEndsItCleanly)
{
    ASSERT_EQ(Connect(ISO14230, 10400), STATUS_NOERROR);
    EXPECT_EQ(FastInit(StartRequest, nullptr), STATUS_NOERROR);
    // Without a message there is no request to send, which is why Sent() holds just the one from
    // the call before.
    EXPECT_EQ(Ioctl(FAST_INIT), STATUS_NOERROR);
    EXPECT_THAT(Sent(), ElementsAre(StartRequestOnBus));

    // Holds transmissions back so that the initialisation stays pending until the test ends it
    // with an error. FastInit blocks meanwhile, so it has to run on another thread.
    m_device.vehicle.LimitTransmissions(0);
    auto init = std::async(std::launch::async, [&] { return FastInit(StartRequest, nullptr); });
    const UNUM32 hLink = Link().handle;
    // The error event must name the primitive that the call is waiting for, so the test waits
    // until the link shows a second one.
    ASSERT_TRUE(WaitUntil([&] { return m_device.vehicle.Primitives(hLink).size() == 2; }));
    m_device.vehicle.Push(hLink, standin::ErrorEvent(m_device.vehicle.Primitives(hLink)[1], PDU_ERR_EVT_INIT_ERROR));
    EXPECT_EQ(init.get(), ERR_FAILED);
}

TEST_F(KLine, FastInitKeepsOversizedMessagesWithinTheirBuffers)
{
    ASSERT_EQ(Connect(ISO9141, 10400), STATUS_NOERROR);
    PASSTHRU_MSG response;
    // MakeMessage copies no more than the 4128 bytes that fit but still states 4129 as the size,
    // and that is what gets refused.
    EXPECT_EQ(FastInit(Bytes(4129, 1), &response), ERR_INVALID_MSG);
    EXPECT_THAT(Sent(), IsEmpty());

    Bytes onBus(4128, 1);
    // 4128 ones add up to 0x1020, so the checksum is 0x20. The longest message thus takes 4129
    // bytes on the bus.
    onBus.push_back(0x20);
    m_ecu.SetAnswers(onBus, {Bytes(300, 7)});
    ASSERT_EQ(FastInit(Bytes(4128, 1), &response), STATUS_NOERROR);
    // The answer of 300 bytes is cut to 260.
    EXPECT_EQ(DataOf(response), Bytes(260, 7));
}

TEST_F(KLine, FiveBaudInitRefusesBadArraysBeforeItReachesTheBus)
{
    ASSERT_EQ(Connect(ISO9141, 10400), STATUS_NOERROR);
    UNUM8 bytes[2] = {0x33, 0x33};
    SBYTE_ARRAY one{1, bytes};
    SBYTE_ARRAY two{2, bytes};
    SBYTE_ARRAY dangling{1, nullptr};
    // The address has to be exactly one byte. In the calls after this one a pointer is missing,
    // either the array itself or the bytes inside it.
    EXPECT_EQ(Ioctl(FIVE_BAUD_INIT, &two, &two), ERR_NOT_SUPPORTED);
    EXPECT_EQ(Ioctl(FIVE_BAUD_INIT, nullptr, &two), ERR_NULL_PARAMETER);
    EXPECT_EQ(Ioctl(FIVE_BAUD_INIT, &dangling, &two), ERR_NULL_PARAMETER);
    EXPECT_EQ(Ioctl(FIVE_BAUD_INIT, &one, nullptr), ERR_NULL_PARAMETER);
    EXPECT_EQ(Ioctl(FIVE_BAUD_INIT, &one, &dangling), ERR_NULL_PARAMETER);
    EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(KLine, ConnectFlagsDropTheLLineAndLeaveTheChecksumToTheApplication)
{
    ASSERT_EQ(Connect(ISO14230, 10400, ISO9141_K_LINE_ONLY | ISO9141_NO_CHECKSUM), STATUS_NOERROR);
    EXPECT_THAT(Link().resource.pins, ElementsAre(7));
    // The low byte is 0 because the L line on pin 15 is gone.
    EXPECT_EQ(GetConfig(J1962_PINS), 0x0700U);
    EXPECT_EQ(Committed("CP_K_L_LineInit"), 1U);

    ASSERT_EQ(PassAll(), STATUS_NOERROR);
    // With a checksum to be added the limit for ISO14230 is 259 bytes. Here the application
    // supplies it, so 260 are taken and 261 are not. The answer ends in 7 although 1 + 2 + 3 is 6,
    // and is still read whole, as nobody checks it.
    m_ecu.SetAnswers(Bytes(260, 1), {{0x01, 0x02, 0x03, 0x07}});
    EXPECT_EQ(Write(Bytes(261, 1)), ERR_INVALID_MSG);
    EXPECT_EQ(Write(Bytes(260, 1), WAIT_P3_MIN_ONLY), STATUS_NOERROR);
    EXPECT_THAT(DataOf(ReadOne()), ElementsAre(0x01, 0x02, 0x03, 0x07));
    // WAIT_P3_MIN_ONLY is 0x200, which as four bytes with the highest first is 00 00 02 00.
    EXPECT_THAT(m_device.vehicle.Transmissions().at(0).txFlag, ElementsAre(0, 0, 0x02, 0));
}

TEST_F(KLine, PeriodicMessagesGetAChecksumAndTheStartOfAMessageNeedsNone)
{
    ASSERT_EQ(Connect(ISO14230, 10400), STATUS_NOERROR);
    PASSTHRU_MSG msg = MakeMessage(ISO14230, StartRequest);
    J2534_ULONG msgId = 0;
    ASSERT_EQ(PassThruStartPeriodicMsg(m_ulChannel, &msg, &msgId, 5), STATUS_NOERROR);
    ASSERT_TRUE(WaitUntil([&] { return Sent().size() >= 2; }));
    EXPECT_THAT(Sent(), Each(StartRequestOnBus));
    EXPECT_EQ(PassThruStopPeriodicMsg(m_ulChannel, msgId), STATUS_NOERROR);

    standin::Result start{{}, standin::MakeFlags({CPDUFlagData::START_OF_MESSAGE})};
    // Header and data are both empty, so there is no checksum to test. The indication must be read
    // nonetheless, and without any filter having been started.
    start.header = Bytes();
    ASSERT_TRUE(m_device.vehicle.Deliver(Link().handle, start));
    EXPECT_EQ(ReadOne().RxStatus, START_OF_MESSAGE);
}

} // namespace
