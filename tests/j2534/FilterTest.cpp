/*
 * Checks message filters at two levels: the rules that a filter object applies on its own, and
 * what becomes of filters started on a channel over the fake D-PDU library. The fixture's helpers
 * build mask, pattern and flow control messages, start the filter and receive its id; the tests
 * then compare the status with what the fake link holds, which is a list of filters or a table of
 * response ids. The helpers work on the channel connected last, so a test connects before it uses
 * them.
 */
#include "j2534/Filter.h"

#include "tests/j2534/PlainChannel.h"

using testing::ElementsAre;
using testing::SizeIs;

namespace
{

// As a mask this compares every bit of a four-byte CAN id; some tests use it as the pattern too,
// where only the length matters.
const Bytes AllOnes{0xFF, 0xFF, 0xFF, 0xFF};

class Filters : public WithPlainChannel
{
protected:
    // The mask has four bytes whatever the pattern's size, so patterns passed here have four as
    // well. Mask and pattern share the TxFlags, because a filter whose messages differ in them is
    // refused with ERR_INVALID_MSG.
    J2534_LONG StartPass(UNUM32 protocolId, const Bytes& pattern, UNUM32 txFlags = 0)
    {
        PASSTHRU_MSG mask = Message(protocolId, AllOnes, txFlags);
        PASSTHRU_MSG patternMsg = Message(protocolId, pattern, txFlags);
        return PassThruStartMsgFilter(m_ulChannel, PASS_FILTER, &mask, &patternMsg, nullptr, &m_ulFilter);
    }

    // The mask takes its length from the pattern, so that a five-byte pattern, an id followed by
    // an extended address, is compared in full.
    J2534_LONG StartFlowControl(const Bytes& pattern, const Bytes& flowControl, UNUM32 txFlags = 0)
    {
        PASSTHRU_MSG mask = Message(ISO15765, Bytes(pattern.size(), 0xFF), txFlags);
        PASSTHRU_MSG patternMsg = Message(ISO15765, pattern, txFlags);
        PASSTHRU_MSG flowMsg = Message(ISO15765, flowControl, txFlags);
        return PassThruStartMsgFilter(m_ulChannel, FLOW_CONTROL_FILTER, &mask, &patternMsg, &flowMsg, &m_ulFilter);
    }

    // Both helpers write the new id here, so a test that needs an earlier id after a further start
    // has to name it itself.
    J2534_ULONG m_ulFilter = 0;
};

} // namespace

// Runs Initialize without a channel. Most rows break one rule, and the expected status tells which
// rule was applied, so a row also fixes which check answers.
TEST(Filter, RefusesMessagesThatDoNotFit)
{
    const PASSTHRU_MSG can = Message(CAN, AllOnes);
    const PASSTHRU_MSG iso = Message(ISO15765, AllOnes);
    // One byte more than the twelve that mask and pattern have on the link. It serves as both mask
    // and pattern, so their lengths agree and only the size can be refused.
    const PASSTHRU_MSG tooLong = Message(CAN, Bytes(13));
    // Three bytes against the four of mask and pattern, for the rule that the flow control message
    // must match their length.
    const PASSTHRU_MSG shorter = Message(ISO15765, Bytes(3));
    // Has the same id bytes and protocol as the plain CAN message and differs only in its TxFlags.
    const PASSTHRU_MSG wide = Message(CAN, AllOnes, CAN_29BIT_ID);
    const struct
    {
        UNUM32 protocolId;
        UNUM32 type;
        const PASSTHRU_MSG *pMask, *pPattern, *pFlowControl;
        // Decides whether an ISO 15765 filter may be a pass filter: with true it ends in
        // ERR_FAILED, with false it is accepted, but with messages of the matching raw protocol.
        // CAN messages therefore suit ISO15765 and are refused for ISO15765_PS.
        bool strict;
        J2534_LONG status;
    } cases[] = {
        {CAN, 0, &can, &can, nullptr, true, ERR_INVALID_FILTER_ID},
        {CAN, PASS_FILTER, &can, nullptr, nullptr, true, ERR_NULL_PARAMETER},
        {CAN, PASS_FILTER, &can, &can, &can, true, ERR_INVALID_MSG},
        {CAN, PASS_FILTER, &tooLong, &tooLong, nullptr, true, ERR_INVALID_MSG},
        {CAN, BLOCK_FILTER, &can, &wide, nullptr, true, ERR_INVALID_MSG},
        {CAN, BLOCK_FILTER, &can, &iso, nullptr, true, ERR_MSG_PROTOCOL_ID},
        {CAN, FLOW_CONTROL_FILTER, &can, &can, &can, true, ERR_INVALID_FILTER_ID},
        {ISO15765, PASS_FILTER, &iso, &iso, nullptr, true, ERR_FAILED},
        {ISO15765, PASS_FILTER, &can, &can, nullptr, false, STATUS_NOERROR},
        {ISO15765_PS, PASS_FILTER, &can, &can, nullptr, false, ERR_MSG_PROTOCOL_ID},
        {ISO15765, FLOW_CONTROL_FILTER, &iso, &iso, nullptr, true, ERR_NULL_PARAMETER},
        {ISO15765, FLOW_CONTROL_FILTER, &iso, &iso, &shorter, true, ERR_INVALID_MSG},
        {ISO15765, FLOW_CONTROL_FILTER, &iso, &iso, &can, false, ERR_MSG_PROTOCOL_ID},
    };
    // The distance from the start of the table is the row's index, which names the failing row.
    for (const auto& test : cases)
        EXPECT_EQ(CJ2534Filter().Initialize(test.protocolId, test.type, test.pMask, test.pPattern, test.pFlowControl,
                                            test.strict),
                  test.status)
            << "case " << &test - cases;
}

// The top bit of the first id byte marks a 29-bit id on the link: the pattern's 0x00 becomes 0x80,
// while the mask's 0xFF has that bit already. The compare size stays at 4, so the zeros that fill
// both arrays up to twelve bytes take no part in the comparison.
TEST_F(Filters, A29BitPassFilterReachesTheLinkMarkedAndPaddedWithZeros)
{
    Connect(CAN);
    ASSERT_EQ(StartPass(CAN, {0, 0, 7, 0xE8}, CAN_29BIT_ID), STATUS_NOERROR);

    const PDU_IO_FILTER_DATA filter = LastLink().filters.at(0);
    EXPECT_EQ(filter.FilterType, 1u);
    EXPECT_EQ(filter.FilterNumber, 1u);
    EXPECT_EQ(filter.FilterCompareSize, 4u);
    EXPECT_THAT(filter.FilterMaskMessage, ElementsAre(0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_THAT(filter.FilterPatternMessage, ElementsAre(0x80, 0, 7, 0xE8, 0, 0, 0, 0, 0, 0, 0, 0));
}

TEST_F(Filters, AListHolds65AndReusesTheLowestId)
{
    Connect(CAN);
    // The patterns differ from each other, because a duplicate need not reach the link and would
    // spoil the count below.
    for (UNUM8 i = 1; i <= 65; ++i)
        ASSERT_EQ(StartPass(CAN, {0, 0, 0, i}), STATUS_NOERROR);
    EXPECT_EQ(StartPass(CAN, {0, 0, 1, 0}), ERR_EXCEEDED_LIMIT);

    // Stopping filter 2 leaves 64 on the link and a gap in the ids. The next start must fill the
    // gap and get 2, not 66.
    EXPECT_EQ(PassThruStopMsgFilter(m_ulChannel, 2), STATUS_NOERROR);
    EXPECT_EQ(PassThruStopMsgFilter(m_ulChannel, 2), ERR_INVALID_FILTER_ID);
    EXPECT_THAT(LastLink().filters, SizeIs(64));
    EXPECT_EQ(StartPass(CAN, {0, 0, 1, 0}), STATUS_NOERROR);
    EXPECT_EQ(m_ulFilter, 2u);
}

// The refused first start still keeps id 1, which is why the third start gets 3. The second start
// repeats a filter that the link never took, so it must be downloaded; the third repeats one that
// has arrived, so it gets an id but the link stays at two filters.
TEST_F(Filters, ADuplicateIsDownloadedOnlyIfItsOriginalNeverArrived)
{
    Connect(CAN);
    m_Pdu.Fail("PDU_IOCTL_START_MSG_FILTER", PDU_ERR_FCT_FAILED);
    EXPECT_EQ(StartPass(CAN, AllOnes), ERR_FAILED);
    m_Pdu.Fail("PDU_IOCTL_START_MSG_FILTER", 0);

    EXPECT_EQ(StartPass(CAN, AllOnes), STATUS_NOERROR);
    EXPECT_THAT(LastLink().filters, SizeIs(2));
    EXPECT_EQ(StartPass(CAN, AllOnes), STATUS_NOERROR);
    EXPECT_EQ(m_ulFilter, 3u);
    EXPECT_THAT(LastLink().filters, SizeIs(2));
}

// The pattern gives the id that responses come from and the flow control message the id that
// requests go to. A fifth byte becomes the extended address, so {0x18, 0xDA, 0xF1, 0x10, 0x11} is
// response id 0x18DAF110 with address 0x11.
TEST_F(Filters, FlowControlFiltersBecomeTheResponseTable)
{
    Connect(ISO15765);
    ASSERT_EQ(StartFlowControl({0, 0, 7, 0xE8}, {0, 0, 7, 0xE0}), STATUS_NOERROR);
    // The pattern is new, but the flow control id 0x7E0 belongs to the first filter already. The
    // refused filter must not show up in the table below.
    EXPECT_EQ(StartFlowControl({0, 0, 7, 0xE9}, {0, 0, 7, 0xE0}), ERR_NOT_UNIQUE);
    ASSERT_EQ(StartFlowControl({0x18, 0xDA, 0xF1, 0x10, 0x11}, {0x18, 0xDA, 0x10, 0xF1, 0x22},
                               CAN_29BIT_ID | ISO15765_ADDR_TYPE | ISO15765_FRAME_PAD),
              STATUS_NOERROR);

    const auto entry = [](UNUM32 response, UNUM32 request, UNUM32 format, UNUM32 responseExt, UNUM32 requestExt) {
        return std::map<std::string, UNUM32>{
            {"CP_CanRespUSDTId", response},         {"CP_CanPhysReqId", request},
            {"CP_CanRespUSDTFormat", format},       {"CP_CanPhysReqFormat", format},
            {"CP_CanRespUSDTExtAddr", responseExt}, {"CP_CanPhysReqExtAddr", requestExt}};
    };
    EXPECT_THAT(LastLink().responseTable,
                ElementsAre(entry(0x7E8, 0x7E0, 5, 0, 0), entry(0x18DAF110, 0x18DA10F1, 0x3F, 0x11, 0x22)));

    // Nine data bytes do not fit a single frame, so the write needs a filter with the message's id
    // as its flow control id. 0x7E8 is only a response id and fails; 0x7E0 is the request id of
    // the first filter.
    EXPECT_EQ(Write({Message(ISO15765, {0, 0, 7, 0xE8, 1, 2, 3, 4, 5, 6, 7, 8, 9})}), ERR_NO_FLOW_CONTROL);
    EXPECT_EQ(Write({Message(ISO15765, {0, 0, 7, 0xE0, 1, 2, 3, 4, 5, 6, 7, 8, 9})}), STATUS_NOERROR);
}

TEST_F(Filters, AResponseTableThatTheLinkDidNotTakeIsReported)
{
    Connect(ISO15765);
    const struct
    {
        const char* function;
        T_PDU_ERROR result;
        J2534_LONG status;
    } cases[] = {
        {"PDUSetUniqueRespIdTable", PDU_ERR_INVALID_HANDLE, ERR_INVALID_CHANNEL_ID},
        {"PDUSetUniqueRespIdTable", PDU_ERR_COMPARAM_NOT_SUPPORTED, ERR_NOT_SUPPORTED},
        {"PDUSetUniqueRespIdTable", PDU_ERR_FCT_FAILED, ERR_FAILED},
        {"PDUStartComPrimitive", PDU_ERR_FCT_FAILED, ERR_FAILED},
        // The last, as it makes the library refuse all further calls.
        {"PDUSetUniqueRespIdTable", PDU_ERR_PDUAPI_NOT_CONSTRUCTED, ERR_DEVICE_NOT_CONNECTED},
    };
    // Grows by two in each round, so no two filters of this test share a response or request id.
    UNUM8 responseId = 0xE8;
    for (const auto& test : cases)
    {
        // Each refused download kept its filter, and the next one brings them all.
        ASSERT_EQ(StartFlowControl({0, 0, 7, responseId}, {0, 0, 5, responseId}), STATUS_NOERROR);
        ++responseId;
        // Each earlier round left two filters, one accepted and one refused, and this round has
        // added one: the sizes are 1, 3, 5, 7 and 9.
        EXPECT_THAT(LastLink().responseTable, SizeIs(2 * (&test - cases) + 1));

        // The failure is set only after the round's first start, which has to succeed to show that
        // the channel recovered from the previous one.
        m_Pdu.Fail(test.function, test.result);
        EXPECT_EQ(StartFlowControl({0, 0, 7, responseId}, {0, 0, 6, responseId}), test.status)
            << test.function << ' ' << test.result;
        m_Pdu.Fail(test.function, 0);
        ++responseId;
    }
}

TEST_F(Filters, TheLastPassFilterOfAMixedChannelLeavesTheLinkHoweverItIsRemoved)
{
    Connect(ISO15765);
    // The order matters: the last removal switches the mixed format off and the loop does not
    // switch it on again, so no CAN pass filter could follow it. The lambdas read m_ulFilter when
    // they are called, and so stop the filter just started.
    const std::function<J2534_LONG()> removals[] = {
        [&] { return PassThruStopMsgFilter(m_ulChannel, m_ulFilter); },
        [&] { return Ioctl(CLEAR_MSG_FILTERS); },
        [&] {
            return SetConfig({{CAN_MIXED_FORMAT, 0}});
        },
    };
    SetConfig({{CAN_MIXED_FORMAT, 1}});
    for (const auto& remove : removals)
    {
        ASSERT_EQ(StartPass(CAN, AllOnes), STATUS_NOERROR);
        ASSERT_THAT(LastLink().filters, SizeIs(1));
        EXPECT_EQ(remove(), STATUS_NOERROR);
        EXPECT_THAT(LastLink().filters, SizeIs(0));
    }
}

// The application's mask leaves the second byte open, and the expansion fills it with a full mask
// and one address per filter: the node address 0xF1, then 0x6A and 0x6B from the functional table.
// Two ids for three addresses make six filters.
TEST_F(Filters, AJ1850PwmFilterIsExpandedForEachOfTheTestersAddresses)
{
    ConnectPlain(J1850PWM);
    SetPlainConfig({{NODE_ADDRESS, 0xF1}});
    Channel().m_vecFunctMsgTable = {0x6A, 0x6B};
    PASSTHRU_MSG mask = Message(J1850PWM, {0xFF, 0, 0});
    PASSTHRU_MSG pattern = Message(J1850PWM, {0x41, 0x10, 0});
    J2534_ULONG ids[2];
    ASSERT_EQ(Channel().PassThruStartMsgFilter(0x80020000 | PASS_FILTER, &mask, &pattern, nullptr, ids),
              STATUS_NOERROR);

    std::vector<std::pair<UNUM32, UNUM32>> targets;
    // Packs the second byte of mask and pattern into one number, so 0xFF6A means that the byte
    // must equal 0x6A.
    for (const PDU_IO_FILTER_DATA& filter : LastLink().filters)
        targets.emplace_back(filter.FilterNumber, filter.FilterMaskMessage[1] << 8 | filter.FilterPatternMessage[1]);
    using testing::Pair;
    EXPECT_THAT(targets, ElementsAre(Pair(1, 0xFFF1), Pair(3, 0xFF6A), Pair(5, 0xFF6B), Pair(2, 0xFFF1),
                                     Pair(4, 0xFF6A), Pair(6, 0xFF6B)));
}
