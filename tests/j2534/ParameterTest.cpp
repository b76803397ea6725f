/*
 * Checks channel parameters in three stages: the parameter class alone, with its ranges, defaults
 * and conversion to ComParam units; the set of parameters that a protocol holds; and the way to
 * the link, where a value that the link already has is not sent again. The later stages connect a
 * channel directly, pass values in through SET_CONFIG or the ComParam functions, and compare them
 * with what the fake link recorded. Injected failures show that a refused value is not mistaken
 * for one that arrived.
 */
#include "j2534/Parameter.h"
#include "j2534/protocols/VelboChannel.h"

#include "tests/j2534/OpenDevice.h"
#include "tests/j2534/PlainChannel.h"

// The values lie on both sides of each limit. J1850PWM takes rates within two percent of its two
// speeds, 41600 ± 832 and 83300 ± 1666, while J1850PWM_PS takes only the exact speeds. J1962_PINS
// holds a pin in each of its two low bytes, up to 16 (0x10), so 0x1100 and 0x0011 fail for pin 17.
TEST(Parameter, AcceptsOnlyItsRange)
{
    const struct
    {
        UNUM32 protocolId;
        UNUM32 parameterId;
        std::vector<UNUM32> accepted;
        std::vector<UNUM32> refused;
    } cases[] = {
        {ISO9141, DATA_RATE, {5, 500000}, {4, 500001}},
        {J1850VPW, DATA_RATE, {10401}, {}},
        {J1850VPW_PS, DATA_RATE, {10400, 41600}, {10401}},
        {J1850PWM, DATA_RATE, {40768, 42432, 81634, 84966}, {40767, 42433, 81633, 84967}},
        {J1850PWM_PS, DATA_RATE, {41600, 83300}, {41601}},
        {ISO9141, P1_MAX, {1, 65535}, {0, 65536}},
        {ISO9141, P2_MIN, {0, 0xFFFFFFFF}, {}},
        {ISO15765, STMIN_TX, {255, 0xFFFF}, {256, 0xFFFE}},
        {CAN_PS, J1962_PINS, {0, 0x1010}, {0x1100, 0x0011, 0x10000}},
        {CAN, 0x8026, {}, {0, 1}},
    };
    for (const auto& test : cases)
    {
        for (const UNUM32 value : test.accepted)
            EXPECT_EQ(CJ2534Parameter::ValidateValue(test.protocolId, test.parameterId, value), STATUS_NOERROR)
                << value;
        for (const UNUM32 value : test.refused)
            EXPECT_EQ(CJ2534Parameter::ValidateValue(test.protocolId, test.parameterId, value), ERR_INVALID_IOCTL_VALUE)
                << value;
    }
    // These ids are not supported for CAN at all, which must be told apart from an id such as
    // 0x8026 above, where it is the value that is refused.
    for (const UNUM32 parameterId : {0x02, 0x26, 0x28, 0x2B, 0x803C})
        EXPECT_EQ(CJ2534Parameter::ValidateValue(CAN, parameterId, 0), ERR_NOT_SUPPORTED);
}

TEST(Parameter, DefaultsDependOnTheProtocolIdNotItsType)
{
    // Each row holds a ProtocolID, a parameter and its default. T3_MAX and J1962_PINS occur with
    // several ids, as their defaults differ from one ProtocolID to another.
    const UNUM32 cases[][3] = {{0x9003, DATA_RATE, 500000}, {0x800A, DATA_RATE, 0},       {7, T3_MAX, 0},
                               {J2610_PS, T3_MAX, 50},      {0x9640, J1962_PINS, 0x0706}, {8, J1962_PINS, 0x0E07},
                               {CAN_PS, J1962_PINS, 0}};
    for (const auto& [protocolId, parameterId, expected] : cases)
    {
        // No row expects 1, so a call that leaves the output untouched fails the comparison.
        UNUM32 value = 1;
        EXPECT_EQ(CJ2534Parameter::GetDefaultValue(protocolId, parameterId, &value), STATUS_NOERROR);
        EXPECT_EQ(value, expected) << protocolId << ' ' << parameterId;
    }
}

TEST(Parameter, ConvertsToTheUnitsOfItsComParam)
{
    // Each row holds a parameter, its value, what the ComParam held before, and the result. Times
    // become microseconds: P1_MAX counts half milliseconds, so 1 gives 500. STMIN_TX is decoded,
    // 0xF3 to 300 and 0x10 to 16000, but 0xFFFF passes unchanged, as ISO15765_STMIN does in its
    // encoded form. PARITY and DATA_BITS share one ComParam, so their result depends on the old
    // value: DATA_BITS 1 turns 8 into 2, and 0 turns 2 back into 8.
    const UNUM32 cases[][4] = {{P1_MAX, 1, 0, 500},      {W1, 65535, 0, 65535000},   {ISO15765_STMIN, 0xF3, 0, 0xF3},
                               {STMIN_TX, 0xF3, 0, 300}, {STMIN_TX, 0x10, 0, 16000}, {STMIN_TX, 0xFFFF, 0, 0xFFFF},
                               {PARITY, 2, 6, 8},        {DATA_BITS, 1, 8, 2},       {DATA_BITS, 0, 2, 8}};
    for (const auto& [parameterId, value, current, expected] : cases)
    {
        CJ2534Parameter parameter(parameterId);
        ASSERT_EQ(parameter.SetValue(ISO9141, value), STATUS_NOERROR);
        // The conversion reads this variable as well as writing it, so it has to start with the
        // ComParam's current value.
        UNUM32 converted = current;
        parameter.ConvertJ2534ValueToUNUM32(&converted);
        EXPECT_EQ(converted, expected) << parameterId;
    }

    // The value fills four bytes, so a field with room for three is refused rather than given a
    // shortened value. The lowest byte comes first: 0x01020304 is stored as 4, 3, 2, 1.
    CJ2534Parameter parameter(P2_MIN);
    parameter.SetValue(ISO9141, 0x01020304);
    Bytes bytes(4);
    PDU_PARAM_BYTEFIELD_DATA field{3, 0, bytes.data()};
    EXPECT_EQ(parameter.ConvertJ2534ValueToBYTEFIELD(&field), ERR_INVALID_IOCTL_VALUE);
    field.ParamMaxLen = 4;
    EXPECT_EQ(parameter.ConvertJ2534ValueToBYTEFIELD(&field), STATUS_NOERROR);
    EXPECT_EQ(bytes, (Bytes{4, 3, 2, 1}));
}

using ParameterList = WithPlainChannel;

TEST_F(ParameterList, HoldsTheSetOfItsProtocol)
{
    // The ids stand in ascending order, as the loop below collects them that way and the vectors
    // are compared element by element. ISO9141 and ISO14230 differ only in 0x19.
    const std::pair<UNUM32, std::vector<UNUM32>> cases[] = {
        {J1850VPW, {1, 3}},
        {J1850PWM, {1, 3, 4, 5}},
        {ISO9141, {1, 3, 7, 0xA, 0xC, 0xE, 0xF, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x19, 0x20, 0x21, 0x29}},
        {ISO14230, {1, 3, 7, 0xA, 0xC, 0xE, 0xF, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x20, 0x21, 0x29}},
        {FGA7274_PS, {1, 3, 0x17, 0x18, 0x1E, 0x1F, 0x22, 0x23, 0x25, 0x2A, 0x8000}},
        {SCI_B_TRANS, {1, 3, 0x1A, 0x1B, 0x1C, 0x1D, 0x24}},
        {SW_CAN_PS, {1, 3, 0x17, 0x18, 0x8010, 0x8011, 0x8012}},
        {UBP_PS, {1, 3, 0x16, 0x20}},
    };
    for (const auto& [protocolId, expected] : cases)
    {
        ConnectPlain(protocolId);
        std::vector<UNUM32> held;
        CJ2534Parameter* pParameter = nullptr;
        // Asks for each id in the range instead of just the expected ones, so a parameter that a
        // protocol should not hold is noticed too.
        for (UNUM32 id = 0; id < 0x8040; ++id)
        {
            if (Channel().m_pParameterList->GetJ2534Parameter(id, &pParameter) == STATUS_NOERROR)
                held.push_back(id);
        }
        EXPECT_EQ(held, expected) << protocolId;
    }
}

TEST_F(ParameterList, ParametersThatShareAComParamDoNotUndoEachOther)
{
    ConnectPlain(ISO9141);
    // PARITY and DATA_BITS end up in CP_UartConfig together. By the conversions tested above,
    // PARITY 2 turns 6 into 8 and DATA_BITS 1 turns 8 into 2, so the final 2 carries both
    // settings.
    ASSERT_EQ(SetPlainConfig({{TIDLE, 500}, {PARITY, 2}, {DATA_BITS, 1}}), STATUS_NOERROR);
    EXPECT_EQ(LastLink().comParams.at("CP_TIdle"), 500000u);
    EXPECT_EQ(LastLink().comParams.at("CP_UartConfig"), 2u);

    // W0 was not set here. It shares CP_TIdle with TIDLE and must report the 500 given there, or a
    // later download could put its old value back.
    UNUM32 w0 = 0;
    Channel().GetJ2534ParameterValue(W0, &w0);
    EXPECT_EQ(w0, 500u);
}

TEST_F(ParameterList, TheDownloadLeavesTheSpeedChangeComParamsAlone)
{
    ConnectPlain(SW_CAN_PS);
    ASSERT_EQ(SetPlainConfig({{SW_CAN_RES_SWITCH, 2}, {J1962_PINS, 0x0100}}), STATUS_NOERROR);

    using testing::Key;
    // The matcher wants exactly these keys, so a ComParam sent for either of the two parameters
    // set above would fail the test, although both were accepted.
    EXPECT_THAT(LastLink().comParams,
                testing::UnorderedElementsAre(Key("CP_Baudrate"), Key("CP_RepeatReqCountApp"), Key("CP_Loopback"),
                                              Key("CP_BitSamplePoint"), Key("CP_SyncJumpWidth")));
}

using ComParamCache = WithPlainChannel;

TEST_F(ComParamCache, SendsOnlyChangesAndForgetsARefusedValue)
{
    ConnectPlain(CAN);
    // Connecting has made calls of its own, so only the difference from this count says anything.
    const int before = m_Pdu.Calls("PDUSetComParam");
    EXPECT_EQ(Channel().SetComParam(ComParam::CP_Loopback, 0), STATUS_NOERROR);
    EXPECT_EQ(m_Pdu.Calls("PDUSetComParam"), before);

    // If the refused 1 stayed in the cache, the second attempt would look like no change and be
    // skipped, and the link would keep the old value while the caller was told of success.
    m_Pdu.Fail("PDUSetComParam", PDU_ERR_COMPARAM_LOCKED);
    EXPECT_EQ(Channel().SetComParam(ComParam::CP_Loopback, 1), ERR_FAILED);
    m_Pdu.Fail("PDUSetComParam", 0);
    EXPECT_EQ(Channel().SetComParam(ComParam::CP_Loopback, 1), STATUS_NOERROR);
    EXPECT_EQ(LastLink().comParams.at("CP_Loopback"), 1u);
}

TEST_F(ComParamCache, RefusesAnUnresolvedIdAndAnOverlongByteField)
{
    ConnectPlain(CAN);
    const int before = m_Pdu.Calls("PDUSetComParam");
    const UNUM32 id = CJ2534Parameter::IdOf(ComParam::CP_SetPollResponse);
    Bytes bytes(13, 1);
    UNUM32 size = 0;
    EXPECT_EQ(Channel().GetPDUComParam(200), ERR_NOT_SUPPORTED);
    EXPECT_EQ(Channel().GetPDUValue(PDU_ID_UNDEF, &size), ERR_NULL_PARAMETER);
    EXPECT_EQ(Channel().SetPduComParam(PDU_ID_UNDEF, bytes.data(), 4, false), ERR_NULL_PARAMETER);
    EXPECT_EQ(Channel().SetPduComParam(id, bytes.data(), 13, false), ERR_INVALID_IOCTL_VALUE);
    // The count shows that the refusals above happened before the library was called.
    EXPECT_EQ(m_Pdu.Calls("PDUSetComParam"), before);

    // Two bytes go in, and the read has to report that length through size; the buffer is then cut
    // from 13 bytes to the two that count.
    EXPECT_EQ(Channel().SetPduComParam(id, "\5\6", 2, false), STATUS_NOERROR);
    EXPECT_EQ(Channel().GetPDUValue(id, bytes.data(), &size), STATUS_NOERROR);
    bytes.resize(size);
    EXPECT_EQ(bytes, (Bytes{5, 6}));
}

// The same rule as for the cache, but through SET_CONFIG: the parameter has to stay due for
// download after the failure, although the second call brings an equal value.
TEST_F(ParameterList, AValueThatTheLinkRefusedIsReportedAndSentAgain)
{
    ConnectPlain(CAN);
    m_Pdu.Fail("PDUSetComParam", PDU_ERR_COMPARAM_LOCKED);
    EXPECT_EQ(SetPlainConfig({{LOOPBACK, 1}}), ERR_FAILED);
    m_Pdu.Fail("PDUSetComParam", 0);

    EXPECT_EQ(SetPlainConfig({{LOOPBACK, 1}}), STATUS_NOERROR);
    EXPECT_EQ(LastLink().comParams.at("CP_Loopback"), 1u);
}

TEST_F(ParameterList, DiagHTakesOnlyItsFourParametersAndThePins)
{
    // No ProtocolID folds to this variant's type, so it runs here under the ProtocolID of the protocol it varies.
    m_pChannel = MakeChannel<CJ2534Channel_VELBO_DIAG_H>();
    m_pChannel->Initialize(m_ulDevice, ISO9141, 0, 10400);
    ASSERT_EQ(m_pChannel->PassThruConnect(ISO9141, 0, 10400), STATUS_NOERROR);

    // The server would record the status that the channel returns.
    EXPECT_EQ(CJ2534::SetLastError(SetPlainConfig({{P1_MAX, 30}, {DATA_RATE, 9600}, {P3_MIN, 60}})), ERR_NOT_SUPPORTED);
    EXPECT_EQ(LastError(), "(17050003:00000000) Requested function is not supported.");
    UNUM32 value = 0;
    // Goes through the base pointer, as Channel() casts to CPlainChannel, which this object is
    // not.
    m_pChannel->GetJ2534ParameterValue(P3_MIN, &value);
    EXPECT_EQ(value, 110u);

    EXPECT_EQ(SetPlainConfig({{P4_MIN, 20}, {LOOPBACK, 1}}), STATUS_NOERROR);
    EXPECT_EQ(LastLink().comParams.at("CP_Loopback"), 1u);
    // P1_MAX comes from the call that failed: 30 half milliseconds are 15000 microseconds. P4_MIN
    // follows the same rule, 20 giving 10000.
    EXPECT_EQ(LastLink().comParams.at("CP_P1Max"), 15000u);
    EXPECT_EQ(LastLink().comParams.at("CP_P4Min"), 10000u);
}
