// What each protocol beyond two-wire CAN asks of the device, and which messages it takes.
#include "api-layer/description/tables/ObjectIds.h"
#include "tests/system/pass-thru/PassThruSystem.h"

#include <map>

using namespace testing;

namespace
{

using ComParams = std::map<std::string, UNUM32>;

// One row of the table below. The rows are filled in by position, so new fields must keep the
// order in step with them.
struct ProtocolCase
{
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    UNUM32 protocolId;
    UNUM32 baudRate;
    UNUM32 pins; ///< for SET_CONFIG
    UNUM32 busType;
    UNUM32 protocol;
    // Compared in order. 0x070F in `pins` stands for 7 and 15, and 0x0700 for 7 alone; with `pins`
    // at 0 these are the protocol's defaults.
    std::vector<UNUM32> linkPins;
    // Both limits count the bytes as the application writes them, identifier or header included
    // but without an added checksum. It must be at least 1, because the test also writes one byte
    // less.
    std::size_t minSize;
    std::size_t maxSize;
    ComParams comParams;
};

// These maps name the values to be found on a link right after connecting. A ComParam that is not
// listed is not checked, so a map need not be complete.
const ComParams KLine = {{"CP_K_L_LineInit", 0},    {"CP_TesterPresentHandling", 0}, {"CP_StartMsgIndEnable", 1},
                         {"CP_RequestAddrMode", 1}, {"CP_P2Max", 2000000},           {"CP_P3Min", 55000}};
const ComParams Ubp = {{"CP_TesterPresentHandling", 0}, {"CP_StartMsgIndEnable", 1}, {"CP_RequestAddrMode", 1}};
// The node address 0xFF is what lets the test send messages filled with 0xFF on this channel.
const ComParams Pwm = {{"CP_J1850IFRCtrl", 1}, {"CP_TerminationType", 0}, {"CP_TesterSourceAddress", 0xFF}};
const ComParams Vpw = {{"CP_J1850IFRCtrl", 0}};
const ComParams Sci = {{"CP_T1Max", 20000}, {"CP_T3Max", 0}};
// The rate to change to is already on the link, while CP_Baudrate is still expected to be the
// 33333 of the connect call.
const ComParams SwCan = {{"CP_ChangeSpeedRate", 83333}, {"CP_ChangeSpeedCtrl", 0}, {"CP_CanFuncReqFormat", 0x20},
                         {"CP_TerminationType", 0},     {"CP_P3Func", 0},          {"CP_CanFillerByteHandling", 0}};
// The ISO 15765 variant shares the second speed, and in addition asks for the transmit and start
// indications that an application reads as messages.
const ComParams SwIso = {{"CP_ChangeSpeedRate", 83333},
                         {"CP_TransmitIndEnable", 1},
                         {"CP_StartMsgIndEnable", 1},
                         {"CP_P3Phys", 0},
                         {"CP_Br", 1},
                         {"CP_Cs", 0}};

using namespace mdf;

// clang-format off
const ProtocolCase Cases[] = {
    {"Iso9141",    ISO9141,        10400, 0,      ISO_9141_2_UART,  SAE_J2190_ON_ISO_9141,      {7, 15}, 1, 4128, KLine},
    {"Iso9141Ps",  ISO9141_PS,     10400, 0x0700, ISO_9141_2_UART,  SAE_J2190_ON_ISO_9141,      {7},     1, 4128, KLine},
    {"Iso14230",   ISO14230,       10400, 0,      ISO_14230_1_UART, SAE_J2190_ON_ISO_14230_2,   {7, 15}, 1, 259,  KLine},
    {"Iso14230Ps", ISO14230_PS,    10400, 0x070F, ISO_14230_1_UART, SAE_J2190_ON_ISO_14230_2,   {7, 15}, 1, 259,  KLine},
    {"Ubp",        UBP_PS,         9600,  0x0300, UBP_UART,         UBP_ON_UBP_UART,            {3},     1, 4128, Ubp},
    {"Pwm",        J1850PWM,       41600, 0,      SAE_J1850_PWM,    SAE_J2190_ON_SAE_J1850_PWM, {2, 10}, 3, 11,   Pwm},
    {"Vpw",        J1850VPW,       10400, 0,      SAE_J1850_VPW,    SAE_J2190_ON_SAE_J1850_VPW, {2},     1, 4128, Vpw},
    {"VpwPs",      J1850VPW_PS,    10400, 0x0002, SAE_J1850_VPW,    SAE_J2190_ON_SAE_J1850_VPW, {2},     1, 4128, Vpw},
    {"SciAEngine", SCI_A_ENGINE,   7812,  0,      SAE_J2610_UART,   SAE_J2610_ON_SAE_J2610_SCI, {6, 7},  1, 4128, Sci},
    {"SciATrans",  SCI_A_TRANS,    7812,  0,      SAE_J2610_UART,   SAE_J2610_ON_SAE_J2610_SCI, {7, 14}, 1, 4128, Sci},
    {"SciBEngine", SCI_B_ENGINE,   7812,  0,      SAE_J2610_UART,   SAE_J2610_ON_SAE_J2610_SCI, {7, 12}, 1, 4128, Sci},
    {"SciBTrans",  SCI_B_TRANS,    7812,  0,      SAE_J2610_UART,   SAE_J2610_ON_SAE_J2610_SCI, {9, 15}, 1, 4128, Sci},
    {"SciPs",      J2610_PS,       7812,  0x0607, SAE_J2610_UART,   SAE_J2610_ON_SAE_J2610_SCI, {6, 7},  1, 4128, {{"CP_T3Max", 50000}}},
    {"Uart",       JX_UART_PS,     8192,  0x0900, SAE_J2740_UART,   XDE_5024_ON_XDE_5024_UART,  {9},     3, 170,  {{"CP_BecomeMaster", 0}}},
    {"SwCan",      SW_CAN_PS,      33333, 0x0100, SAE_J2411_SWCAN,  ISO_11898_RAW,              {1},     4, 12,   SwCan},
    // Without a flow-control filter, a single frame is the limit.
    {"SwIso",      SW_ISO15765_PS, 33333, 0x0100, SAE_J2411_SWCAN,  SAE_J2190_ON_ISO_15765_2,   {1},     4, 12,   SwIso},
};
// clang-format on

class ProtocolLink : public PassThruSystem, public WithParamInterface<ProtocolCase>
{
};

// Walks one row through a channel's whole life: connect, compare the resource and settings, try
// the sizes around both limits, disconnect. The sizes are tried from outside first, so that Sent()
// can show that nothing refused has reached the bus.
TEST_P(ProtocolLink, GetsItsResourceAndComParamsAndSendsOnlyMessagesOfItsSizes)
{
    const ProtocolCase& expected = GetParam();
    ASSERT_EQ(Connect(expected.protocolId, expected.baudRate, 0, expected.pins), STATUS_NOERROR) << LastError();
    EXPECT_EQ(Link().resource.busTypeId, expected.busType);
    EXPECT_EQ(Link().resource.protocolId, expected.protocol);
    EXPECT_EQ(Link().resource.pins, expected.linkPins);
    EXPECT_EQ(Committed("CP_Baudrate"), expected.baudRate);
    for (const auto& [name, value] : expected.comParams)
        EXPECT_EQ(Committed(name), value) << name;

    // 0xFF is also the node address of a J1850 PWM channel.
    const auto write = [this](std::size_t size) { return Write(Bytes(size, 0xFF)); };
    // For a minimum of 1 this is an empty message; for PWM it is two bytes of the three that its
    // header takes.
    EXPECT_EQ(write(expected.minSize - 1), ERR_INVALID_MSG);
    // On SW_ISO15765_PS 13 bytes are not malformed. They would need segmenting, for which a
    // flow-control filter is missing, so the error differs.
    EXPECT_EQ(write(expected.maxSize + 1), m_ulProtocol == SW_ISO15765_PS ? ERR_NO_FLOW_CONTROL : ERR_INVALID_MSG);
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_EQ(write(expected.minSize), STATUS_NOERROR);
    EXPECT_EQ(write(expected.maxSize), STATUS_NOERROR);
    // At least the written size, as a checksum may be added: on ISO9141 one byte becomes two and
    // 4128 become 4129.
    EXPECT_THAT(Sent(), ElementsAre(SizeIs(Ge(expected.minSize)), SizeIs(Ge(expected.maxSize))));

    EXPECT_EQ(PassThruDisconnect(m_ulChannel), STATUS_NOERROR);
    EXPECT_THAT(m_device.vehicle.Links(), IsEmpty());
}

// Without this function the tests would be numbered by their place in the table, and a failure
// would not name its protocol.
INSTANTIATE_TEST_SUITE_P(, ProtocolLink, ValuesIn(Cases), [](const auto& test) { return test.param.name; });

using PinSwitchedProtocols = PassThruSystem;

TEST_F(PinSwitchedProtocols, RefuseTheirIoctlsAndPeriodicMessagesUntilThePinsAreSet)
{
    // Pairs each protocol with ioctls that belong to it, so that the missing pins are the reason
    // for the refusal and not an ioctl foreign to the protocol.
    const std::pair<UNUM32, std::vector<UNUM32>> cases[] = {
        {ISO14230_PS, {FAST_INIT, FIVE_BAUD_INIT}},
        {JX_UART_PS, {SET_POLL_RESPONSE, BECOME_MASTER}},
        {SW_CAN_PS, {SW_CAN_HS, SW_CAN_NS}},
        {SW_ISO15765_PS, {SW_CAN_HS, SW_CAN_NS}},
    };
    for (const auto& [protocolId, ioctls] : cases)
    {
        SCOPED_TRACE(protocolId);
        // Connecting without pins succeeds, and the same rate does for all four. Earlier channels
        // stay open until the device is closed, as m_ulChannel moves on to the new one.
        ASSERT_EQ(Connect(protocolId, 10400), STATUS_NOERROR);
        for (const UNUM32 ioctlId : ioctls)
            EXPECT_EQ(Ioctl(ioctlId), ERR_PIN_INVALID) << ioctlId;

        // Five bytes lie within the size limits of all four protocols, from 3 to 170 for
        // JX_UART_PS to 4 to 12 for the CAN ones, so the size cannot be what is refused.
        PASSTHRU_MSG msg = MakeMessage(protocolId, {0, 0, 1, 1, 0x3E});
        J2534_ULONG msgId = 0;
        EXPECT_EQ(PassThruStartPeriodicMsg(m_ulChannel, &msg, &msgId, 100), ERR_PIN_INVALID);
    }
    // Checked after the loop, so it covers all four channels: none of them may have created a link
    // before its pins are known.
    EXPECT_THAT(m_device.vehicle.Links(), IsEmpty());
}

} // namespace
