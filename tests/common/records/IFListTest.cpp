/*
 * Checks the list of network interfaces: its byte format, its lookups by index, type and address,
 * and how adding, removing and merging behave. A fixed pair of interfaces serves as the common
 * starting point, once as bytes and once built through AddIF. The list is ordered by address text
 * and an address occurs once, so an index depends on what else is held and can shift after a
 * change.
 */
#include "common/records/IFList.h"

#include "tests/support/DeviceRoot.h"
#include "tests/support/RecordRows.h"

#include <gmock/gmock.h>

#include <arpa/inet.h>

namespace
{

const std::string TwoInterfacesBytes =
    "#2120 #0 #1 [2] "
    "#2119 #1 [8] '10.0.0.9' [9] '255.0.0.0' [0] [0] #4 [0] #0 #0 #0 "
    "#2119 #1 [12] '192.168.1.20' [13] '255.255.255.0' [2] 'bc' [2] 'hw' #2 [4] 'guid' #5 #6 #7";

CIFList TwoInterfaces()
{
    CIFList list;
    list.AddIF("192.168.1.20", "255.255.255.0", "bc", VCI_IF_USB, "hw", "guid", 5, 6, 7);
    list.AddIF("10.0.0.9", "255.0.0.0", "", VCI_IF_WIRELESS, "", "");
    return list;
}

TEST(IFList, MatchesItsBytes)
{
    ExpectWireCases({WireCase<CIFList>([](CIFList& list) { list = TwoInterfaces(); }, TwoInterfacesBytes)});
    ExpectReadWhole<CIFList>({"#2120 #0 #0", "#2120 #0 #1 [1] #2119 #0"});
}

TEST(IFList, ALoadedListAnswersByIndex)
{
    CIFList list;
    ASSERT_TRUE(Reads(list, WireBytes(TwoInterfacesBytes)));

    const char* texts[6] = {};
    unsigned int numbers[3] = {};
    VCI_IF_TYPE types[2] = {};
    std::string guid;
    // Puts the same index to nine lookups, so one matcher can check that they agree on a hit or a
    // miss.
    const auto askEverything = [&](unsigned int index) {
        return std::vector<int>{list.GetAddr(index, texts[0]),     list.GetAddr(index, types[0], texts[1]),
                                list.GetMask(index, texts[2]),     list.GetBroadcast(index, texts[3]),
                                list.GetHWAddr(index, texts[4]),   list.GetType(index, texts[5], types[1]),
                                list.GetSubnet(index, numbers[0]), list.GetVidPid(index, numbers[1], numbers[2]),
                                list.GetNetworkGuid(index, guid)};
    };
    ASSERT_THAT(askEverything(1), testing::Each(0));
    // The misses must also leave the outputs alone, because the checks below still expect the
    // answers for index 1.
    EXPECT_THAT(askEverything(2), testing::Each(-1));

    EXPECT_THAT(std::vector<std::string>(texts, texts + 6),
                testing::ElementsAre("192.168.1.20", "192.168.1.20", "255.255.255.0", "bc", "hw", "USB"));
    EXPECT_THAT(numbers, testing::ElementsAre(htonl(0xC0A80100), 6, 7));
    EXPECT_THAT(types, testing::Each(VCI_IF_USB));
    EXPECT_EQ(guid, "guid");
    EXPECT_EQ(Printed(list), "Address = 10.0.0.9\nMask = 255.0.0.0\neIF = 4\n"
                             "Address = 192.168.1.20\nMask = 255.255.255.0\nBroadcast = bc\nHW Addr = hw\neIF = 2\n");
}

TEST(IFList, InterfacesAreFoundAndRemovedByTypeAndAddress)
{
    CIFList list = TwoInterfaces();
    list.AddIF("9.0.0.1", "", "", static_cast<VCI_IF_TYPE>(3), "", "");

    const char* name = nullptr;
    VCI_IF_TYPE type{};
    EXPECT_EQ(list.GetType(2, name, type), -1);
    // A type without a name fails the call, but the number is still handed out.
    EXPECT_EQ(type, 3U);
    EXPECT_EQ(name, nullptr);

    CIFList::CIF found;
    EXPECT_EQ(list.GetIF(VCI_IF_USB, found), 0);
    EXPECT_EQ(found.m_uiSubnet, htonl(0xC0A80100));
    EXPECT_EQ(list.GetIF("10.0.0.9", found), 0);
    EXPECT_EQ(found.m_eIF, VCI_IF_WIRELESS);
    EXPECT_EQ(list.GetIF(nullptr, found), -1);
    EXPECT_EQ(list.GetAddr(VCI_IF_ETHERNET, name), -1);

    // VCI_IF_USB is 2, which as an index is another interface.
    EXPECT_EQ(list.RemoveIF(VCI_IF_USB), 0);
    EXPECT_FALSE(list.CheckAddr("192.168.1.20"));
    EXPECT_EQ(list.RemoveIF(2U), -1);
    EXPECT_EQ(list.RemoveIF(0U), 0);
    EXPECT_TRUE(list.CheckAddr("9.0.0.1"));
}

TEST(IFList, AddingReplacesAnAddressAndMergingKeepsIt)
{
    CIFList changed = TwoInterfaces();
    EXPECT_FALSE(changed != TwoInterfaces());
    // Same address, with 99 in place of 6: the entry is replaced, so the count stays at 2 and the
    // lists differ.
    changed.AddIF("192.168.1.20", "255.255.255.0", "bc", VCI_IF_USB, "hw", "guid", 5, 99, 7);
    EXPECT_EQ(changed.GetNumberOfIFs(), 2U);
    EXPECT_TRUE(changed != TwoInterfaces());

    CIFList merged = TwoInterfaces();
    merged.RemoveIF(VCI_IF_WIRELESS);
    // Brings back the missing wireless interface but keeps the list's own USB entry with its 6, so
    // the result equals the starting pair again.
    merged += changed;
    EXPECT_FALSE(merged != TwoInterfaces());

    StartFileLog();
    // Empty text is accepted for these arguments and a null pointer is not. The log line has a
    // flag for each pointer, and 1 marks the null one.
    EXPECT_EQ(merged.AddIF("1.2.3.4", "", nullptr, VCI_IF_USB, "", ""), -1);
    EXPECT_THAT(ReadFileLog(), testing::HasSubstr("CIFList::AddIF bAddr = 0, bMask = 0, bBroadcast = 1, bHWAddr = 0"));
}

} // namespace
