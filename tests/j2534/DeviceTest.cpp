/*
 * Checks how a device is opened, closed, powered, read and identified, and how a D-PDU library is
 * loaded. The device tests begin with the fixture's open device m_ulDevice, script the library
 * below through m_Pdu.Fail, and compare the status handed to the caller. The loader test needs no
 * fixture and works on the static members of CPDUAPILoader.
 */
#include "tests/j2534/OpenDevice.h"

using Device = OpenDevice;

TEST_F(Device, AnApiThatTheHostConstructedIsNeitherUsedNorDestructed)
{
    m_Server.PassThruClose(m_ulDevice);
    m_Pdu.Fail("PDUConstruct", PDU_ERR_SHARING_VIOLATION);
    EXPECT_FALSE(m_Server.Initialize(false, nullptr));

    EXPECT_EQ(Open(), ERR_FAILED);
    EXPECT_EQ(LastError(), "(0C040003:00000020) Error connecting to the Module - PDU API Not Constructed.\r\n");
    // Since the construct call was refused, this must not reach PDUDestruct, which would tear down
    // an API that belongs to the host.
    m_Server.DestroyPduApi();
    EXPECT_EQ(m_Pdu.Calls("PDUDestruct"), 0);
}

TEST_F(Device, ASecondOpenAndAStrangersCloseLeaveItWorking)
{
    // The failure is bound to this one function, so the Connect below still shows whether the
    // first device works.
    m_Pdu.Fail("PDUModuleConnect", PDU_ERR_DEVICE_IN_USE);
    EXPECT_EQ(Open(), ERR_DEVICE_IN_USE);
    EXPECT_EQ(PassThruClose(m_ulDevice + 1), ERR_INVALID_DEVICE_ID);
    EXPECT_EQ(Connect(CAN), STATUS_NOERROR);
}

TEST_F(Device, IsGoneEvenWhenTheModuleRefusesToDisconnect)
{
    m_Pdu.Fail("PDUModuleDisconnect", PDU_ERR_FCT_FAILED);
    EXPECT_EQ(PassThruClose(m_ulDevice), ERR_FAILED);
    EXPECT_FALSE(m_Server.HasOpenDevice());
}

TEST_F(Device, PowersOnePinAtATime)
{
    // The steps build on each other. Pin 12 takes 20000 but not 20001, pin 13 takes 5000, and 4999
    // is too low. After 12 is powered, a refused switch-off leaves it powered, so 13 is turned
    // down until 12 is really off.
    const struct
    {
        UNUM32 pin;
        UNUM32 voltage;
        T_PDU_ERROR answer;
        J2534_LONG status;
    } steps[] = {
        {12, 4999, 0, ERR_FAILED},
        {12, 20001, 0, ERR_FAILED},
        {3, 12000, 0, ERR_PIN_INVALID},
        {15, 12000, 0, ERR_NOT_SUPPORTED},
        {14, SHORT_TO_GROUND, 0, ERR_NOT_SUPPORTED},
        {13, 12000, PDU_ERR_VOLTAGE_NOT_SUPPORTED, ERR_NOT_SUPPORTED},
        {12, 20000, 0, STATUS_NOERROR},
        {15, VOLTAGE_OFF, 0, STATUS_NOERROR},
        {12, VOLTAGE_OFF, PDU_ERR_RESOURCE_BUSY, ERR_FAILED},
        {13, 12000, 0, ERR_NOT_SUPPORTED},
        {12, VOLTAGE_OFF, 0, STATUS_NOERROR},
        {13, 5000, 0, STATUS_NOERROR},
    };
    for (const auto& step : steps)
    {
        // An answer of 0 also clears the failure left by an earlier step.
        m_Pdu.Fail("PDU_IOCTL_SET_PROG_VOLTAGE", step.answer);
        EXPECT_EQ(PassThruSetProgrammingVoltage(m_ulDevice, step.pin, step.voltage), step.status)
            << "step " << &step - steps;
    }
}

TEST_F(Device, AnswersItsReadingsAndVersion)
{
    const auto read = [&](UNUM32 ioctlId) {
        // Starts at 1 so that a failed read can be seen to leave the output untouched.
        J2534_ULONG value = 1;
        const J2534_LONG status = PassThruIoctl(m_ulDevice, ioctlId, nullptr, &value);
        return std::make_pair(status, value);
    };
    using testing::Pair;
    EXPECT_THAT(read(READ_VBATT), Pair(STATUS_NOERROR, 101));
    EXPECT_THAT(read(READ_PROG_VOLTAGE), Pair(ERR_FAILED, 1));
    EXPECT_THAT(read(READ_DEVICE_NUMBER), Pair(STATUS_NOERROR, 12));
    EXPECT_THAT(read(READ_CABLE_ID), Pair(STATUS_NOERROR, 0x200));
    // A missing cable counts as a successful reading of 0.
    m_Pdu.Fail("PDU_IOCTL_GET_CABLE_ID", PDU_ERR_NO_CABLE_DETECTED);
    EXPECT_THAT(read(READ_CABLE_ID), Pair(STATUS_NOERROR, 0));
    EXPECT_THAT(read(GET_CONFIG), Pair(ERR_INVALID_CHANNEL_ID, 1));

    char firmware[80], dll[80], api[80];
    ASSERT_EQ(PassThruReadVersion(m_ulDevice, firmware, dll, api), STATUS_NOERROR);
    // The fake reports firmware 0x0102C804, whose upper three bytes 01, 02 and C8 are printed as
    // 1, 2 and 200, padded to three places.
    EXPECT_EQ(std::string(firmware) + '|' + dll + '|' + api, "  1.  2.200|00.00|04.04");
}

TEST(Loader, AMissingLibraryOrFunctionIsAFailure)
{
    char missing[] = "libqorn-none.so";
    char incomplete[] = "libc.so.6";
    testing::internal::CaptureStdout();
    EXPECT_FALSE(CPDUAPILoader::LoadAPI(missing));
    EXPECT_FALSE(CPDUAPILoader::LoadAPI(incomplete));
    EXPECT_THAT(testing::internal::GetCapturedStdout(),
                testing::MatchesRegex("Error opening libqorn-none.so error = .+\nlibc.so.6 Opened\n"));

    // The C library does open, so its handle stays set although the load failed, and UnloadAPI has
    // to release it.
    EXPECT_NE(CPDUAPILoader::m_hPDUAPI, nullptr);
    CPDUAPILoader::UnloadAPI();
    EXPECT_EQ(CPDUAPILoader::m_hPDUAPI, nullptr);
}
