#include "common/core/A2D.h"
#include "tests/support/DeviceRoot.h"
#include "tests/support/WireCase.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace
{

void SetAnswer(const std::string& request, const std::string& text)
{
    const std::vector<UNUM8> bytes = WireBytes(text);
    WriteDeviceFile(request, {bytes.begin(), bytes.end()});
}

/// The requests since the last call.
std::vector<std::string> TakeRequests()
{
    const std::vector<std::string> requests = RecordedActions();
    WriteDeviceFile("/platform.log");
    return requests;
}

CA2D& OpenWithBoardIds(const std::string& ids)
{
    WriteDeviceFile("/dev/mirv-dac");
    WriteDeviceFile("/dev/mux");
    SetAnswer("/dev/mirv-dac.40044529", "#7 #9");
    WriteDeviceFile("/dev/mirv-dac.40044529.result", "8");
    SetAnswer("/dev/mux.400445F6", ids);
    CA2D& a2d = *CA2D::GetA2D();
    TakeRequests();
    return a2d;
}

TEST(A2D, FailsUntilTheDriverAppears)
{
    unsigned int value = 0;
    VCI_VPP_ID state = VCI_VPP_ON;
    EXPECT_EQ(CA2D::GetA2D()->A2DRead(VCI_A2D_FIRST, value), -1);
    EXPECT_EQ(CA2D::GetA2D()->VPPControl(VCI_VPP_OFF, 0, 0), -1);
    EXPECT_EQ(CA2D::GetA2D()->VPPStatus(state), -1);
    EXPECT_EQ(state, VCI_VPP_UNKNOWN);

    CA2D& a2d = OpenWithBoardIds("#0");
    VCI_VERSION_ITEM version{};
    a2d.GetDriverVersion(version);
    EXPECT_EQ(std::pair(version.uiVersion, version.uiDate), std::pair(7U, 9U));

    SetAnswer("/dev/mirv-dac.40084527", "#19 #1234");
    EXPECT_EQ(a2d.A2DRead(static_cast<VCI_A2D_ID>(20), value), -1);
    EXPECT_EQ(a2d.A2DRead(VCI_A2D_LAST, value), 0);
    EXPECT_EQ(value, 1234U);
    EXPECT_THAT(TakeRequests(), ElementsAre("ioctl /dev/mirv-dac 0x40084527 [1300000000000000]"));
}

TEST(A2D, OrdinaryBoardIsSetInWholeVolts)
{
    CA2D& a2d = OpenWithBoardIds("#0");
    for (const unsigned int millivolts : {4999, 20001})
        EXPECT_EQ(a2d.VPPSet(millivolts), -1);
    for (const unsigned int millivolts : {5000, 12500, 20000})
        EXPECT_EQ(a2d.VPPSet(millivolts), 0);
    EXPECT_THAT(TakeRequests(),
                ElementsAre("ioctl /dev/mirv-dac 0x40044526 [BC0E0000]", "ioctl /dev/mirv-dac 0x40044526 [3C080000]",
                            "ioctl /dev/mirv-dac 0x40044526 [CF000000]"));
}

TEST(A2D, VoltageIsSetBeforeItReachesThePinAndLeavesItFirst)
{
    CA2D& a2d = OpenWithBoardIds("00 00 20 00");
    EXPECT_EQ(a2d.VPPControl(VCI_VPP_ON, 6, 12000), 0);
    EXPECT_EQ(a2d.VPPControl(VCI_VPP_OFF, 0, 0), 0);
    EXPECT_EQ(a2d.VPPControl(VCI_VPP_GROUND, 9, 0), 0);
    EXPECT_THAT(TakeRequests(),
                ElementsAre("ioctl /dev/mirv-dac 0x40044526 [81790000]", "ioctl /dev/mirv-dac 0x00004522 0",
                            "ioctl /dev/mirv-dac 0x4004452A [06000000]", "ioctl /dev/mirv-dac 0x00004525 0",
                            "ioctl /dev/mirv-dac 0x00004524 0", "ioctl /dev/mirv-dac 0x4008452B [11000000FFFFFFFF]",
                            "ioctl /dev/mirv-dac 0x4008452B [09000000FEFFFFFF]"));

    WriteDeviceFile("/dev/mirv-dac.40044526.result", "-1");
    EXPECT_EQ(a2d.VPPControl(VCI_VPP_ON, 6, 12000), -1);
    EXPECT_EQ(TakeRequests().size(), 1U) << "a level that was refused is never switched on";

    VCI_VPP_ID state{};
    unsigned int pin = 0;
    unsigned int millivolts = 0;
    SetAnswer("/dev/mirv-dac.400C4528", "#1 #0 #2108");
    EXPECT_EQ(a2d.VPPStatus(state, pin, millivolts), 0);
    EXPECT_EQ(std::tuple(state, pin, millivolts), std::tuple(VCI_VPP_ON, 9U, 11999U));
    SetAnswer("/dev/mirv-dac.400C4528", "#0 #0 #2108");
    EXPECT_EQ(a2d.VPPStatus(state, pin, millivolts), 0);
    EXPECT_EQ(std::pair(state, millivolts), std::pair(VCI_VPP_OFF, 0U));
}

} // namespace
