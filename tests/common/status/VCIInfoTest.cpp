#include "common/status/VCIInfo.h"

#include "pdu-data/PDUModuleItem.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace
{

constexpr UNUM32 None = 0xFFFFFFFF;

CVCIInfo FullInfo(UNUM32 serialNumber = 4711)
{
    return {true,      17, serialNumber, VCI_MODULE_STATE_READY, {11, "e", 2}, {12, "w", 3}, {13, "u"}, {14, "l"},
            {15, "b"}, 0,  false};
}

CVCIInfo EmptyInfo()
{
    return {true, 17, 4711, VCI_MODULE_STATE_READY, {}, {}, {}, {}, {}, 0, false};
}

/// 0 for an empty slot.
std::array<unsigned int, 5> Handles(const CVCIInfo& info)
{
    std::array<unsigned int, 5> handles{};
    info.RetrieveHandlesIfExist(handles[0], handles[1], handles[2], handles[3], handles[4]);
    return handles;
}

} // namespace

TEST(VCIInfo, EverySlotHasItsTypeButBluetoothIsFoundOnlyByHandle)
{
    const CVCIInfo info = FullInfo();
    const std::tuple<UNUM32, VCI_IF_TYPE, const char*, UNUM32> slots[] = {{11, VCI_IF_ETHERNET, "e", 11},
                                                                          {12, VCI_IF_WIRELESS, "w", 12},
                                                                          {13, VCI_IF_USB, "u", 13},
                                                                          {14, VCI_IF_LOCAL, "l", 14},
                                                                          {15, VCI_IF_BLUETOOTH, "b", None}};
    for (const auto& [handle, type, address, found] : slots)
    {
        SCOPED_TRACE(address);
        EXPECT_TRUE(info.IsValidHandle(handle));
        EXPECT_EQ(info.GetConnectionType(handle), type);
        EXPECT_EQ(info.GetHandle(type), found);
        EXPECT_EQ(info.GetHandle(address), found);
    }
    EXPECT_EQ(info.GetHandle(nullptr), None);
    EXPECT_FALSE(info.IsValidHandle(16));
    EXPECT_FALSE(EmptyInfo().IsValidHandle(None));
}

TEST(VCIInfoDeathTest, ForeignHandleHasNoConnectionType)
{
    EXPECT_DEATH(FullInfo().GetConnectionType(16), "GetConnectionType");
}

TEST(VCIInfo, UpdatesFillOnlyEmptySlots)
{
    CVCIInfo info = EmptyInfo();
    info.UpdateVCIAPIDetectVCIInfo(VCI_IF_WIRELESS, {1, "first"});
    info.UpdateVCIAPIDetectVCIInfo(VCI_IF_WIRELESS, {2, "second"});
    EXPECT_TRUE(info.IsVCIAPIDetectVCI());
    info.UpdateUserDetectVCIInfo(VCI_IF_BLUETOOTH, {3, "ignored"});
    EXPECT_FALSE(info.IsVCIAPIDetectVCI());
    EXPECT_THAT(Handles(info), ElementsAre(0, 1, 0, 0, 0));

    info.UpdateVCIAPIDetectVCIInfo({21}, {22}, {23}, {24}, {25}, VCI_MODULE_STATE_READY, 0, true);
    EXPECT_THAT(Handles(info), ElementsAre(21, 1, 23, 24, 25));
    unsigned int status = 0;
    unsigned int extra = 0;
    info.PDUGetStatus(status, extra);
    EXPECT_EQ(status, 0x8062U);

    info.ClearIFInfo(VCI_IF_WIRELESS);
    info.ClearIFInfo(VCI_IF_BLUETOOTH);
    EXPECT_EQ(info.GetHandle("first"), None);
    info.UpdateUserDetectVCIInfo(VCI_IF_WIRELESS, {2, "second"});
    EXPECT_THAT(Handles(info), ElementsAre(21, 2, 23, 24, 0));
}

TEST(VCIInfo, ModuleStatusFollowsStateAndUse)
{
    const std::tuple<UNUM32, UNUM32, bool, UNUM32, UNUM32> rows[] = {
        {1, 0, false, 0x8063, 0},  {1, 2, false, 0x8062, 0},   {1, 0, true, 0x8062, 0},
        {5, 1, true, 0x8061, 165}, {6, 0, false, 0x8061, 164}, {7, 0, false, 0x8061, 1},
    };
    for (const auto& [state, diagActive, inUse, expectedStatus, expectedExtra] : rows)
    {
        unsigned int status = 99;
        unsigned int extra = 99;
        CVCIInfo::GetPDUModuleStatus(VCI_MODULE_STATE{state}, diagActive, inUse, status, extra);
        EXPECT_EQ(std::pair(status, extra), std::pair(expectedStatus, expectedExtra)) << state;
    }
}

TEST(VCIInfo, EachFilledSlotBecomesAModule)
{
    CVCIInfo info = FullInfo(0x80000000);
    CPDUModuleItem item;
    info.AddModuleData(&item);
    CVCIInfo other = EmptyInfo();
    other.UpdateVCIAPIDetectVCIInfo(VCI_IF_WIRELESS, {16, "x"});
    other.AddModuleData(&item);

    std::vector<std::string> modules;
    const PDU_MODULE_ITEM& list = item.GetPDUData();
    for (UNUM32 index = 0; index < list.NumEntries; ++index)
    {
        const PDU_MODULE_DATA& module = list.pModuleData[index];
        EXPECT_EQ(module.ModuleTypeId, 17U);
        EXPECT_EQ(module.ModuleStatus, PDU_MODST_AVAIL);
        modules.push_back(std::to_string(module.hMod) + " " + module.pVendorModuleName + " " +
                          module.pVendorAdditionalInfo);
    }
    EXPECT_THAT(modules,
                ElementsAre("11 -2147483648 IFType='Ethernet' IPAddress='e'",
                            "12 -2147483648 IFType='Wireless' IPAddress='w' WifiSigQuality='3'",
                            "13 -2147483648 IFType='USB' IPAddress='u'", "14 -2147483648 IFType='Local' IPAddress='l'",
                            "15 -2147483648 IFType='Bluetooth' IPAddress='b'",
                            "16 4711 IFType='Wireless' IPAddress='x'"));
}
