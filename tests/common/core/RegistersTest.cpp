#include "common/core/Registers.h"
#include "common/core/FeatureSet.h"
#include "common/core/VCITime.h"
#include "platform/Platform.h"
#include "tests/support/DeviceRoot.h"
#include "tests/support/Waiting.h"

#include <gmock/gmock.h>

namespace
{

TEST(VCITime, CountsMicrosecondsAcrossItsWrap)
{
    IVCITime& time = *IVCITime::GetVCITime();
    time.ResetTime();
    EXPECT_EQ(time.GetTime(), 0U);

    CRegisterBlock logic;
    ASSERT_TRUE(StartVCITime() && logic.Map(Registers::LogicBlock));
    const CStopwatch stopwatch;
    platform::WriteTimeCounter(logic.GetAddress(Registers::Time), 0U - 20000);
    EXPECT_TRUE(WaitUntil([&] { return time.GetTime() < 0x80000000; }));
    EXPECT_GE(stopwatch.Elapsed().count(), 19);

    platform::WriteTimeCounter(logic.GetAddress(Registers::Time), 0x80000000);
    time.ResetTime();
    EXPECT_LT(time.GetTime(), 0x80000000);
}

TEST(VCITime, WithoutPhysicalMemoryNothingIsRead)
{
    MakeDeviceDirectory("/dev/mem");
    std::list<VCI_VERSION_ITEM> items;

    EXPECT_FALSE(StartVCITime());
    EXPECT_EQ(IVCITime::GetVCITime()->GetTime(), 0U);
    EXPECT_EQ(ReadFPGAFeatureSet(items), -1);
    EXPECT_TRUE(items.empty());
}

TEST(FeatureSet, DescribesTheRegisters)
{
    CRegisterBlock logic;
    CRegisterBlock board;
    ASSERT_TRUE(logic.Map(0x10000000) && board.Map(0x0C000000));
    *logic.GetAddress(0x50) = 0x12042010;
    *logic.GetAddress(0x54) = 0xFF0310;
    *board.GetAddress(0) = 0xD2B;

    std::list<VCI_VERSION_ITEM> items;
    ASSERT_EQ(ReadFPGAFeatureSet(items), 0);
    std::vector<std::string> names;
    for (const VCI_VERSION_ITEM& item : items)
        names.emplace_back(item.szName);
    EXPECT_THAT(names, testing::ElementsAre("FPGA Date: 12/4/2010", "Build 3.16",
                                            "VIO Board ID = 3, CPU Board ID = 5, ", "Module Type: OXV-VCI"));
}

TEST(Gpio, PinsMapToTheirBanks)
{
    UNUM32 block[0x128 / 4] = {};
    init_gpio(block);

    block[0x00 / 4] = 1;
    block[0x04 / 4] = 2;
    block[0x100 / 4] = 1;
    for (const int pin : {33, 96, 128})
        EXPECT_EQ(gpio_read(pin), 1) << pin;
    EXPECT_EQ(gpio_read(32), 0);

    gpio_write(95, 0);
    gpio_write(97, 5);
    EXPECT_EQ(block[0x2C / 4], 0x80000000);
    EXPECT_EQ(block[0x118 / 4], 2U);

    block[0x10C / 4] = 0x11;
    gpio_set_direction(96, 0);
    gpio_set_direction(98, 1);
    EXPECT_EQ(block[0x10C / 4], 0x14U);
}

} // namespace
