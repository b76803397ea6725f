// ISO 15765 and its variants through the built libraries.
#include "api-layer/description/tables/ObjectIds.h"
#include "tests/system/pass-thru/PassThruSystem.h"

#include <algorithm>
#include <utility>

using namespace testing;
using standin::CEcu;

namespace
{

// The application puts the CAN identifier in the first four bytes of a message, highest byte
// first, so 0x7E0 becomes 00 00 07 E0. With all mask bits set, a filter pattern has to match the
// identifier exactly.
const Bytes AllOfId = {0xFF, 0xFF, 0xFF, 0xFF};
const Bytes RequestId = {0, 0, 0x07, 0xE0};
const Bytes ResponseId = {0, 0, 0x07, 0xE8};

Bytes Concat(Bytes head, const Bytes& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The parameter is the protocol id and the J1962_PINS value. A value of 0 makes Connect skip the
// pin setting, which suits the protocol with fixed pins.
class Iso15765 : public PassThruSystem, public WithParamInterface<std::pair<UNUM32, UNUM32>>
{
protected:
    void SetUp() override
    {
        // An ASSERT ends only the function it stands in, so without this wrapper a failed open
        // would still go on to connect.
        ASSERT_NO_FATAL_FAILURE(PassThruSystem::SetUp());
        const auto [protocolId, pins] = GetParam();
        ASSERT_EQ(Connect(protocolId, 500000, 0, pins), STATUS_NOERROR) << LastError();
    }

    // Ties the response identifier to the request identifier on which flow control is sent. The
    // status is returned rather than checked here, because one test also expects a refusal. The
    // filter id is dropped since no test stops the filter.
    J2534_LONG StartFlowControl()
    {
        PASSTHRU_MSG mask = MakeMessage(m_ulProtocol, AllOfId);
        PASSTHRU_MSG pattern = MakeMessage(m_ulProtocol, ResponseId);
        PASSTHRU_MSG flowControl = MakeMessage(m_ulProtocol, RequestId);
        J2534_ULONG filterId = 0;
        return PassThruStartMsgFilter(m_ulChannel, FLOW_CONTROL_FILTER, &mask, &pattern, &flowControl, &filterId);
    }
};

TEST_P(Iso15765, ReadsTheVinAndSendsLongMessagesOnlyWithFlowControl)
{
    EXPECT_EQ(Link().resource.protocolId, mdf::SAE_J2190_ON_ISO_15765_2);
    EXPECT_EQ(Link().resource.pins, (std::vector<UNUM32>{6, 14}));
    // Four identifier bytes and 100 data bytes. A single frame carries at most 7 data bytes here,
    // so the message needs segmenting, and with it the other side's flow control.
    const Bytes longMessage = Concat(RequestId, Bytes(100, 0x31));
    EXPECT_EQ(Write(longMessage), ERR_NO_FLOW_CONTROL);
    EXPECT_THAT(Sent(), IsEmpty());

    ASSERT_EQ(StartFlowControl(), STATUS_NOERROR) << LastError();
    // The same identifiers a second time are refused, and the first filter stays in use for the
    // writes below.
    EXPECT_EQ(StartFlowControl(), ERR_NOT_UNIQUE);
    ASSERT_EQ(Write(Concat(RequestId, {0x22, 0xF1, 0x90}), ISO15765_FRAME_PAD), STATUS_NOERROR) << LastError();
    // Padding is asked for in the write, yet the device is handed the seven bytes as they were
    // written.
    EXPECT_EQ(Sent().back(), Concat(RequestId, {0x22, 0xF1, 0x90}));

    // 4 identifier bytes, 3 bytes of positive response and 17 of the VIN make 24, too long for a
    // single frame. That is why a first-frame indication is expected as well.
    const Bytes answer = Concat(Concat(ResponseId, {0x62, 0xF1, 0x90}), Bytes(CEcu::Vin, CEcu::Vin + 17));
    std::vector<PASSTHRU_MSG> all;
    // Polls without waiting and collects whatever comes, because indications arrive ahead of the
    // answer. The status of Read is left unchecked: an empty buffer is normal between polls.
    ASSERT_TRUE(WaitUntil([&] {
        Read(1, 0);
        all.insert(all.end(), m_vecRead.begin(), m_vecRead.end());
        return !all.empty() && DataOf(all.back()) == answer;
    }));
    const auto firstFrame = std::find_if(all.begin(), all.end(),
                                         [](const PASSTHRU_MSG& msg) { return msg.RxStatus == ISO15765_FIRST_FRAME; });
    ASSERT_NE(firstFrame, all.end());
    // The indication tells who has begun to send, so it holds the identifier and none of the data.
    EXPECT_EQ(DataOf(*firstFrame), ResponseId);

    // The message refused at the start now goes out, and the device sees it in one piece, not in
    // frames.
    ASSERT_EQ(Write(longMessage), STATUS_NOERROR) << LastError();
    EXPECT_EQ(Sent().back(), longMessage);
}

/// Before its answer, a write gives its transmit indication and, with LOOPBACK, one echo of the whole message: nothing
/// that was never sent.
TEST_P(Iso15765, AWriteGivesItsIndicationAndWithLoopbackOneWholeEcho)
{
    const Bytes request = Concat(RequestId, {0x3E, 0x00});
    const Bytes answer = Concat(ResponseId, {0x7E, 0x00});
    ASSERT_EQ(StartFlowControl(), STATUS_NOERROR) << LastError();
    for (const UNUM32 loopback : {0, 1})
    {
        SCOPED_TRACE(loopback);
        ASSERT_EQ(SetConfig({{LOOPBACK, loopback}}), STATUS_NOERROR) << LastError();
        ASSERT_EQ(Write(request), STATUS_NOERROR) << LastError();

        std::vector<std::pair<UNUM32, Bytes>> received;
        // Reads one message at a time until the answer turns up. If it does not, the ASSERT on
        // Read leaves the test once the timeout has passed, so the loop cannot run forever.
        while (received.empty() || received.back().second != answer)
        {
            ASSERT_EQ(Read(1), STATUS_NOERROR) << LastError();
            received.emplace_back(m_vecRead.at(0).RxStatus, DataOf(m_vecRead.at(0)));
        }
        // Comparing whole lists fixes the order as well as the contents. Without loopback two
        // messages are due: the indication with 00 00 07 E0 and the answer. With loopback the echo
        // 00 00 07 E0 3E 00 stands between them.
        std::vector<std::pair<UNUM32, Bytes>> expected = {{TX_MSG_TYPE | TX_DONE, RequestId}};
        if (loopback != 0)
            expected.emplace_back(TX_MSG_TYPE, request);
        expected.emplace_back(0, answer);
        EXPECT_EQ(received, expected);
        EXPECT_EQ(Read(1, 0), ERR_BUFFER_EMPTY);
    }
}

/// A device may mark a transmit indication as an echo as well. Without data it is only the indication: a copy would be
/// read out with the indication's bytes, as a message that was never sent.
TEST_P(Iso15765, AnIndicationMarkedAsAnEchoIsOnlyTheIndication)
{
    // The data is empty and the identifier travels apart from it. PDU_ID_UNDEF ties the result to
    // no primitive, as the test has written nothing.
    const standin::Result indication{
        {}, standin::MakeFlags({CPDUFlagData::TX_INDICATION, CPDUFlagData::TX_MSG_TYPE}), PDU_ID_UNDEF, 0, RequestId};
    ASSERT_TRUE(m_device.vehicle.Deliver(Link().handle, indication));
    ASSERT_EQ(Read(1), STATUS_NOERROR) << LastError();
    EXPECT_EQ(m_vecRead.at(0).RxStatus, TX_MSG_TYPE | TX_DONE);
    EXPECT_EQ(DataOf(m_vecRead.at(0)), RequestId);
    EXPECT_EQ(Read(1, 0), ERR_BUFFER_EMPTY);
}

TEST_P(Iso15765, PeriodicSingleFramesRunOnASecondLinkOnTheSamePins)
{
    const Bytes testerPresent = Concat({0, 0, 0x07, 0xDF}, {0x3E, 0x80});
    // Four identifier bytes and nine data bytes make 13, one more than the 12 that a CAN frame
    // with its identifier can hold, so the message cannot go out periodically.
    PASSTHRU_MSG msg = MakeMessage(m_ulProtocol, Concat({0, 0, 0x07, 0xDF}, Bytes(9, 0)));
    J2534_ULONG msgId = 0;
    EXPECT_EQ(PassThruStartPeriodicMsg(m_ulChannel, &msg, &msgId, 10), ERR_INVALID_MSG);

    msg = MakeMessage(m_ulProtocol, testerPresent);
    ASSERT_EQ(PassThruStartPeriodicMsg(m_ulChannel, &msg, &msgId, 10), STATUS_NOERROR) << LastError();
    // Three copies show that the message repeats; one alone could come from the start call itself.
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<Bytes> sent = Sent();
        return std::count(sent.begin(), sent.end(), testerPresent) >= 3;
    }));
    ASSERT_EQ(m_device.vehicle.Links().size(), 2U);
    EXPECT_EQ(Link(1).resource.pins, Link().resource.pins);
    EXPECT_EQ(Link(1).resource.protocolId, Link().resource.protocolId);

    ASSERT_EQ(PassThruStopPeriodicMsg(m_ulChannel, msgId), STATUS_NOERROR) << LastError();
    ASSERT_EQ(PassThruDisconnect(m_ulChannel), STATUS_NOERROR);
    // The periodic message is already stopped, but disconnecting has to remove its link along with
    // the channel's own.
    EXPECT_THAT(m_device.vehicle.Links(), IsEmpty());
}

// 0x060E names pin 6 in the high byte and pin 14 in the low byte, the pair that the test expects
// for all three protocols. The protocol number serves as the test name, so a second entry with the
// same protocol would clash.
INSTANTIATE_TEST_SUITE_P(, Iso15765,
                         Values(std::pair<UNUM32, UNUM32>{ISO15765, 0}, std::pair<UNUM32, UNUM32>{ISO15765_PS, 0x060E},
                                std::pair<UNUM32, UNUM32>{FGA7274_PS, 0x060E}),
                         [](const auto& test) { return std::to_string(test.param.first); });

} // namespace
