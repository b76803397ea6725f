#include "common/status/VCIStatusDyn.h"

#include "common/status/VCIStatusMap.h"
#include "tests/common/status/Samples.h"
#include "tests/support/DeviceRoot.h"
#include "tests/support/WireCase.h"

#include <gmock/gmock.h>

namespace
{

boost::xtime AtMs(int milliseconds)
{
    return {milliseconds / 1000, milliseconds % 1000 * 1'000'000};
}

void See(CVCIStatusDynItem& item, VCI_IF_TYPE type, const char* address, const boost::xtime& time = {})
{
    item.UpdateTimeStamp(time, type, address);
    item.SetDetectedIFs(type);
}

} // namespace

TEST(VCIStatusDyn, OnlyTheStatusTravels)
{
    const auto fill = [](auto& r) {
        r[8].m_status = SampleStatus();
        r[8].UpdateTimeStamp({}, VCI_IF_LOCAL, "stays here");
    };
    ExpectWireCases({WireCase<CVCIStatusDynMap>(fill, "#2161 #1 [1] #8 #2160 #1" + SampleStatusBytes(5))});
}

TEST(VCIStatusDyn, InterfaceIsDroppedJustBeyondItsLimit)
{
    const std::pair<VCI_IF_TYPE, int> limits[] = {{VCI_IF_ETHERNET, 15500},
                                                  {VCI_IF_USB, 15500},
                                                  {VCI_IF_LOCAL, 15500},
                                                  {VCI_IF_WIRELESS, 20500},
                                                  {VCI_IF_BLUETOOTH, 20500}};
    for (const auto& [type, limit] : limits)
    {
        SCOPED_TRACE(type);
        CVCIStatusDynItem item;
        See(item, type, "a", AtMs(60000));
        EXPECT_FALSE(item.CheckTimeouts(AtMs(0), type)) << "seen in the future";
        EXPECT_FALSE(item.CheckTimeouts(AtMs(60000 + limit), type));
        EXPECT_TRUE(item.CheckTimeouts(AtMs(60001 + limit), type));
        EXPECT_EQ(item.m_status.m_uiDetectedIFs, 0U);
        EXPECT_TRUE(item.m_interfaces.empty());
    }
}

TEST(VCIStatusDyn, SightingRefreshesTheTimeAndReportsANewAddress)
{
    CVCIStatusDynItem item;
    EXPECT_FALSE(item.UpdateTimeStamp(AtMs(0), VCI_IF_USB, nullptr));
    EXPECT_TRUE(item.UpdateTimeStamp(AtMs(0), VCI_IF_USB, ""));
    EXPECT_TRUE(item.UpdateTimeStamp(AtMs(0), VCI_IF_USB, "a"));
    EXPECT_FALSE(item.UpdateTimeStamp(AtMs(10000), VCI_IF_USB, "a"));
    EXPECT_FALSE(item.CheckTimeouts(AtMs(20000), VCI_IF_USB));
    EXPECT_EQ(item.m_status.m_uiDetectedIFs, 0U);
}

TEST(VCIStatusDyn, BitWithoutAnEntryGoesByTimeoutOnly)
{
    CVCIStatusDynItem item;
    See(item, VCI_IF_USB, "a");
    item.SetDetectedIFs(VCI_IF_LOCAL);
    EXPECT_FALSE(item.ClearIF(VCI_IF_USB));
    EXPECT_FALSE(item.ClearIF(VCI_IF_LOCAL));
    EXPECT_EQ(item.m_status.m_uiDetectedIFs, VCI_IF_LOCAL);
    EXPECT_TRUE(item.CheckTimeouts({}, VCI_IF_LOCAL));
    EXPECT_TRUE(item.ClearIF(VCI_IF_LOCAL));
}

TEST(VCIStatusDyn, MergingKeepsTheItemsOwnInterfaces)
{
    CVCIStatusDynItem item;
    See(item, VCI_IF_WIRELESS, "own");
    See(item, VCI_IF_LOCAL, "local");
    CVCIStatusDynItem other;
    See(other, VCI_IF_WIRELESS, "other");
    See(other, VCI_IF_USB, "usb");
    other.m_status.m_uiSerialNumber = 7;
    other.m_compareWords = {1, 2};

    const CVCIStatus& status = item += other;
    EXPECT_EQ(status.m_uiSerialNumber, 7U);
    EXPECT_EQ(status.m_uiDetectedIFs, 0x0EU);
    EXPECT_EQ(status.GetAddr(VCI_IF_WIRELESS), "own");
    EXPECT_EQ(status.GetAddr(VCI_IF_USB), "usb");
    EXPECT_EQ(item.m_compareWords, other.m_compareWords);
}

TEST(VCIStatusDyn, MessageIsComparedWithStatusAndCompareWords)
{
    CVCIIdentMsg message;
    message.m_uiDiagActive = 1;
    message.m_opaqueBytes = {1, 2, 3, 4, 5, 6, 7, 8};
    CVCIStatusDynItem item;
    item.m_compareWords = {0x04030201, 0x08070605};
    EXPECT_TRUE(item != message);
    item = message;
    EXPECT_FALSE(item != message);
    message.m_opaqueBytes[7] = 0;
    EXPECT_TRUE(item != message);
}

TEST(VCIStatusDyn, MapDeletesAVCIWithItsLastInterface)
{
    StartFileLog();
    CVCIStatusDynMap map;
    See(map[1], VCI_IF_ETHERNET, "a");
    See(map[2], VCI_IF_USB, "b");
    See(map[2], VCI_IF_WIRELESS, "c");
    map[2].UpdateTimeStamp({}, VCI_IF_LOCAL, "not detected, so never aged");

    EXPECT_FALSE(map.CheckTimeouts(AtMs(1000)));
    EXPECT_TRUE(map.CheckTimeouts(AtMs(16000)));
    ASSERT_THAT(map.m_items, testing::ElementsAre(testing::Key(2)));
    EXPECT_THAT(map[2].m_interfaces, testing::ElementsAre(testing::Key(VCI_IF_WIRELESS), testing::Key(VCI_IF_LOCAL)));
    EXPECT_THAT(ReadFileLog(),
                testing::ContainsRegex("SN = 1 VCI_IF_ETHERNET.*Deleting VCI SN = 1.*SN = 2 VCI_IF_USB"));

    EXPECT_TRUE(map.CheckTimeouts()) << "the real clock is decades ahead";
    EXPECT_TRUE(map.m_items.empty());
}

TEST(VCIStatusDyn, StatusesLeaveTheMapWithTheirAddresses)
{
    CVCIStatusDynMap items;
    See(items[5], VCI_IF_USB, "a");
    See(items[9], VCI_IF_USB, "b");
    unsigned int serialNumber = 0;
    EXPECT_EQ(items.GetVCIStatus(1, serialNumber).GetAddr(VCI_IF_USB), "b");
    EXPECT_EQ(serialNumber, 9U);

    CVCIStatusMap statuses;
    statuses[1] = SampleStatus(1);
    statuses = items;
    EXPECT_EQ(statuses.GetNumberOfVCIs(), 3U);
    EXPECT_EQ(statuses.GetVCIStatus(5).GetAddr(VCI_IF_USB), "a");
}
