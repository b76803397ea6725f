/*
 * Checks the bytes that each object writes to an archive and reads back from it. A row pairs a way
 * to fill an object with the expected bytes in the notation of WireBytes, where a number after #
 * takes four bytes and a star repeats a byte. Further tests read frames that are complete but
 * contradict themselves, frames with foreign item types and frames read over older data. The last
 * ones cover arrays kept inside an item, and the objects that cannot be written at all.
 */
#include "pdu-data/PDUCoPCtrlData.h"
#include "pdu-data/PDUComParamArrayFields.h"
#include "pdu-data/PDUComParamNumber.h"
#include "pdu-data/PDUComParamStructField.h"
#include "pdu-data/PDUExpectedRespData.h"
#include "pdu-data/PDUFlagData.h"
#include "pdu-data/PDUIOFilterData.h"
#include "pdu-data/PDUIOItems.h"
#include "pdu-data/PDUModuleItem.h"
#include "pdu-data/PDUResourceData.h"
#include "pdu-data/PDUResultExtraInfo.h"
#include "pdu-data/PDUResultItem.h"
#include "pdu-data/PDURscConflictItem.h"
#include "pdu-data/PDURscIdItem.h"
#include "pdu-data/PDURscStatusItem.h"
#include "pdu-data/PDUStructEntries.h"
#include "pdu-data/PDUUniqueRespIdTable.h"
#include "tests/support/WireCase.h"

#include <gtest/gtest.h>

namespace
{

// All bytes differ, so the expected text shows which part of the array was taken.
UNUM8 g_bytes[] = {0xA1, 0xA2, 0xA3, 0xA4, 0xA5};
UNUM32 g_ids[] = {0x7E8, 0x7E9};

/// A row whose bytes come from a copy of a copy, the original being gone: it holds copying to the same bytes.
template <class Object, class Fill>
CWireCase CopiedCase(Fill fill, const std::string& bytes)
{
    // The fill function is captured by value, so the row does not depend on the arguments of this
    // function.
    const auto fillCopy = [fill](Object& target) {
        Object original;
        EXPECT_TRUE(fill(original));
        const Object copy(original);
        // Filling the target first gives the assignment old arrays to replace.
        fill(target); // what the target held must go
        target = copy;
        // Assigning an object to itself must keep its arrays; the detour over the address keeps
        // compilers from warning about it.
        target = *&target;
    };
    return WireCase<Object>(fillCopy, bytes);
}

/// A row for an object that is given an application's structure.
template <class Object, class Data>
CWireCase DataCase(const Data& data, const std::string& bytes)
{
    // The structure is captured by value, but its pointers still lead to the caller's arrays.
    // Those must live until the rows have run, which is why the tests keep them in local
    // variables.
    return CopiedCase<Object>([data](Object& object) { return object.SetPDUData(&data); }, bytes);
}

// A row for a ComParam parsed from text. The expected header is the item type, the changed flag 0,
// the item type again, the id 9, the data type and class 3; the 01 says that a value follows.
template <class Kind>
CWireCase ComParamCase(T_PDU_PT dataType, const char* text, const std::string& value)
{
    return CopiedCase<Kind>([=](Kind& comParam) { return comParam.SetDefaultData(9, dataType, PDU_PC_COM, text); },
                            "#0x1200 00 #0x1200 #9 #" + std::to_string(dataType) + " #3 01 " + value);
}

TEST(PDUItemWire, Events)
{
    // Two header bytes, A2 A3, and one footer byte, A5. Both counts are written before the bytes,
    // so the result below has "[2] [1] A2 A3 A5".
    const PDU_EXTRA_INFO extra{2, 1, g_bytes + 1, g_bytes + 4};
    // An item without data is written as its type twice, the undefined handle -1, a 0 and the byte
    // 00. SetData(5, 7, ...) shows the order of the two numbers: the 7 goes out first.
    // SetErrorCode replaces only the code and keeps the 0x20 beside it.
    ExpectWireCases({
        WireCase<CPDUErrorItem>("#0x1302 #0x1302 #-1 #0 00"),
        WireCase<CPDUResultItem>("#0x1300 #0x1300 #-1 #0 00"),
        CopiedCase<CPDUStatusItem>([](auto& item) { return item.SetData(5, 7, 0x8012, 3); },
                                   "#0x1301 #0x1301 #7 #5 01 #0x8012 #3"),
        CopiedCase<CPDUErrorItem>([](auto& item) { return item.SetData(5, 7, 0x10, 0x20) && item.SetErrorCode(9); },
                                  "#0x1302 #0x1302 #7 #5 01 #9 #0x20"),
        CopiedCase<CPDUInfoItem>([](auto& item) { return item.SetInfoData(1, 2) && item.SetInfoCode(0x8070); },
                                 "#0x1303 #0x1303 #-1 #0 01 #0x8070 #2"),
        CopiedCase<CPDUResultItem>(
            [&](auto& item) {
                // Flags, two numbers, timestamp flags and two more numbers come first; then the
                // extra information behind its 01, and the data bytes last.
                return item.SetData(5, 7, {1, g_bytes}, 11, 12, {2, g_bytes}, 13, 14, &extra, 3, g_bytes);
            },
            "#0x1300 #0x1300 #7 #5 01 [1] A1 #11 #12 [2] A1 A2 #13 #14 01 [2] [1] A2 A3 A5 [3] A1 A2 A3"),
        // Counts without their bytes are dropped.
        CopiedCase<CPDUResultItem>(
            [](auto& item) {
                // The call still succeeds, unlike one whose extra information lacks its bytes.
                // Here 3 and 4 both become 0.
                return item.SetResultData({3, nullptr}, 11, 12, {}, 13, 14, nullptr, 4, nullptr);
            },
            "#0x1300 #0x1300 #-1 #0 01 [0] #11 #12 [0] #13 #14 00 [0]"),
        DataCase<CPDUResultExtraInfo>(PDU_EXTRA_INFO{0, 2, g_bytes, g_bytes}, "[0] [2] A1 A2"),
        DataCase<CPDUFlagData>(PDU_FLAG_DATA{2, g_bytes}, "[2] A1 A2"),
    });
}

TEST(PDUItemWire, ComParams)
{
    UNUM16 number = 0x1234;
    // A number takes four bytes whatever its type, low byte first and filled with zeros, so -2 in
    // 16 bits is FE FF 00 00. Byte and long fields write their whole maximum: "12 2" gives two
    // values and ten zeros. Struct fields write only the actual entries, so "3 32 0" ends after
    // its counts. Rows set from a structure have the changed flag 1, parsed ones 0.
    ExpectWireCases({
        DataCase<CPDUComParamNumber>(PDU_PARAM_ITEM{PDU_IT_PARAM, 9, PDU_PT_UNUM16, PDU_PC_INIT, &number},
                                     "#0x1200 01 #0x1200 #9 #0x103 #2 01 34 12 00 00"),
        DataCase<CPDUComParamLongField>(PDU_PARAM_ITEM{PDU_IT_PARAM, 9, PDU_PT_LONGFIELD, PDU_PC_INIT, nullptr},
                                        "#0x1200 01 #0x1200 #9 #0x109 #2 00"),
        ComParamCase<CPDUComParamNumber>(PDU_PT_SNUM16, "-2", "FE FF 00 00"),
        ComParamCase<CPDUComParamByteField>(PDU_PT_BYTEFIELD, "12 2 0x7F 0x3E", "[12] [2] 7F 3E 00*10"),
        ComParamCase<CPDUComParamByteField>(PDU_PT_BYTEFIELD, "12 0", "[12] [0] 00*12"),
        ComParamCase<CPDUComParamByteField>(PDU_PT_BYTEFIELD, "0 0", "[0] [0]"),
        ComParamCase<CPDUComParamLongField>(PDU_PT_LONGFIELD, "2 1 500", "[2] [1] #500 #0"),
        ComParamCase<CPDUComParamStructField>(PDU_PT_STRUCTFIELD, "3 32 0", "#3 [32] [0]"),
        ComParamCase<CPDUComParamStructField>(PDU_PT_STRUCTFIELD, "1 3 2 0x1234 1 2 3 4 5 6 7 8 9",
                                              "#1 [3] [2] 34 12 01 02 03 04 05 00 06 07 08 09"),
        ComParamCase<CPDUComParamStructField>(PDU_PT_STRUCTFIELD, "2 1 1 1 2 3 4 5 6", "#2 [1] [1] 01 02 03 04 05 06"),
        ComParamCase<CPDUComParamStructField>(PDU_PT_STRUCTFIELD, "3 2 1 1 2 3 2 8 9", "#3 [2] [1] #1 #2 #3 [2] 08 09"),
        ComParamCase<CPDUComParamStructField>(PDU_PT_STRUCTFIELD, "4 2 1 1 0xff 2 2 3 4 5 6",
                                              "#4 [2] [1] 01 FF #2 02 03 04 #5 06"),
        DataCase<CPDUStructSessTiming>(PDU_PARAM_STRUCT_SESS_TIMING{0x1234, 1, 2, 3, 4}, "34 12 01 02 03 04"),
        DataCase<CPDUStructAccessTiming>(PDU_PARAM_STRUCT_ACCESS_TIMING{1, 2, 3, 4, 5, 6}, "01 02 03 04 05 06"),
        DataCase<CPDUStructScheduler>(PDU_PARAM_STRUCT_SCHEDULER{1, 2, 3, 32, {7}}, "#1 #2 #3 [32] 07 00*31"),
        DataCase<CPDUStructInitHandshake>(PDU_PARAM_STRUCT_INIT_HANDSHAKE{1, {2, 0xEE}, 3, 20, {4}, 5, 6},
                                          "01 02 #3 14 04 00*19 #5 06"),
    });
}

TEST(PDUItemWire, IOCtlAndControlData)
{
    // Twelve values, as many as a filter holds, so a mask cut short would show.
    const UNUM8 mask[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    PDU_IO_FILTER_DATA filters[] = {{PDU_FLT_PASS, 7, 4, {0xF0}, {0xE0}}, {PDU_FLT_BLOCK, 8, 1, {0xF1}, {0xE1}}};
    PDU_IO_FILTER_LIST filterList{2, filters};
    // Three filters are claimed without an array; the item accepts this and is written without
    // data.
    PDU_IO_FILTER_LIST noFilters{3, nullptr};
    // The second response claims three ids without an array, which are written as none.
    PDU_EXP_RESP_DATA responses[] = {{1, 2, 2, g_bytes, g_bytes + 2, 2, g_ids},
                                     {3, 4, 0, nullptr, nullptr, 3, nullptr}};
    // A filter writes all 12 bytes of mask and pattern whatever its size says: with size 3 the
    // whole mask still goes out, and a null pattern becomes twelve zeros. Responses that are
    // claimed without an array are written as a count of 0.
    ExpectWireCases({
        CopiedCase<CPDUIOUNUM32Item>([](auto& item) { return item.SetData(7); }, "#0x1000 #0x1000 01 #7"),
        DataCase<CPDUIOUNUM32Item>(PDU_DATA_ITEM{PDU_IT_IO_UNUM32, nullptr}, "#0x1000 #0x1000 00"),
        CopiedCase<CPDUIOProgVoltageItem>([](auto& item) { return item.SetData(12000, 15); },
                                          "#0x1001 #0x1001 01 #12000 #15"),
        CopiedCase<CPDUIOByteArrayItem>([](auto& item) { return item.SetData(2, g_bytes); },
                                        "#0x1002 #0x1002 01 [2] A1 A2"),
        DataCase<CPDUIOFilterListItem>(PDU_DATA_ITEM{PDU_IT_IO_FILTER, &filterList},
                                       "#0x1003 #0x1003 01 [2] #1 #7 #4 F0 00*11 E0 00*11 #2 #8 #1 F1 00*11 E1 00*11"),
        DataCase<CPDUIOFilterListItem>(PDU_DATA_ITEM{PDU_IT_IO_FILTER, &noFilters}, "#0x1003 #0x1003 00"),
        CopiedCase<CPDUIOFilterData>([&](auto& filter) { return filter.SetData(1, 2, 3, mask, nullptr); },
                                     "#1 #2 #3 01 02 03 04 05 06 07 08 09 0A 0B 0C 00*12"),
        DataCase<CPDUExpectedRespData>(responses[0], "#1 #2 [2] A1 A2 A3 A4 [2] #0x7E8 #0x7E9"),
        DataCase<CPDUCoPCtrlData>(PDU_COP_CTRL_DATA{100, 5, -1, 1, {1, g_bytes}, 2, responses},
                                  "#100 #5 #-1 #1 [1] A1 [2] #1 #2 [2] A1 A2 A3 A4 [2] #0x7E8 #0x7E9 #3 #4 [0] [0]"),
        DataCase<CPDUCoPCtrlData>(PDU_COP_CTRL_DATA{100, 1, 2, 0, {}, 2, nullptr}, "#100 #1 #2 #0 [0] [0]"),
    });
}

TEST(PDUItemWire, ResourcesAndUniqueResponses)
{
    const PDU_PIN_DATA pins[] = {{6, 3}, {14, 4}};
    PDU_RSC_STATUS_DATA statuses[] = {{1, 7, 2}, {3, 9, 4}};
    UNUM16 number = 0x1234;
    PDU_PARAM_BYTEFIELD_DATA byteField{3, 1, g_bytes};
    PDU_PARAM_LONGFIELD_DATA longField{2, 2, g_ids};
    PDU_PARAM_STRUCT_ACCESS_TIMING timing{1, 2, 3, 4, 5, 6};
    PDU_PARAM_STRUCTFIELD_DATA structField{PDU_CPST_ACCESS_TIMING, 4, 1, &timing};
    // One ComParam for each way a value can be stored, and one without a value. Here a number
    // takes only the bytes of its type: A1 for 8 bits, 34 12 for 16.
    PDU_PARAM_ITEM params[] = {{PDU_IT_PARAM, 20, PDU_PT_UNUM8, PDU_PC_UNIQUE_ID, g_bytes},
                               {PDU_IT_PARAM, 21, PDU_PT_UNUM16, PDU_PC_UNIQUE_ID, &number},
                               {PDU_IT_PARAM, 22, PDU_PT_UNUM32, PDU_PC_UNIQUE_ID, g_ids},
                               {PDU_IT_PARAM, 23, PDU_PT_UNUM32, PDU_PC_UNIQUE_ID, nullptr},
                               {PDU_IT_PARAM, 24, PDU_PT_BYTEFIELD, PDU_PC_UNIQUE_ID, &byteField},
                               {PDU_IT_PARAM, 25, PDU_PT_LONGFIELD, PDU_PC_UNIQUE_ID, &longField},
                               {PDU_IT_PARAM, 26, PDU_PT_STRUCTFIELD, PDU_PC_UNIQUE_ID, &structField}};
    // The first entry takes the four numbers, the second the three fields after them.
    PDU_ECU_UNIQUE_RESP_DATA entries[] = {{1, 4, params}, {2, 3, params + 4}};
    // The data type stands before each ComParam as well as inside it, so a reader knows the kind
    // before it reads the item. The byte field has one actual value and a maximum of 3, so A1 is
    // followed by zeros and not by the A2 of the source. Item types given as 0 are written as
    // those of the class.
    ExpectWireCases({
        DataCase<CPDUPinData>(pins[0], "#6 #3"),
        CopiedCase<CPDUResourceData>([&](auto& resource) { return resource.SetResourceData(1, 2, 2, pins); },
                                     "#1 #2 [2] #6 #3 #14 #4"),
        DataCase<CPDUResourceData>(PDU_RSC_DATA{1, 2, 2, nullptr}, "#1 #2 [0]"),
        WireCase<CPDURscStatusData>("#-1 #0 #0"),
        DataCase<CPDURscStatusItem>(PDU_RSC_STATUS_ITEM{0, 2, statuses}, "#0x1100 #0x1100 [2] #1 #7 #2 #3 #9 #4"),
        DataCase<CPDUUniqueRespData>(PDU_ECU_UNIQUE_RESP_DATA{5, 1, params},
                                     "#5 [1] #0x101 #0x1200 #20 #0x101 #6 01 A1"),
        DataCase<CPDUUniqueRespIdTable>(PDU_UNIQUE_RESP_ID_TABLE_ITEM{}, "#0x1700 #0x1700 [0]"),
        DataCase<CPDUUniqueRespIdTable>(PDU_UNIQUE_RESP_ID_TABLE_ITEM{PDU_IT_UNIQUE_RESP_ID_TABLE, 2, entries},
                                        "#0x1700 #0x1700 [2] "
                                        "#1 [4] #0x101 #0x1200 #20 #0x101 #6 01 A1 "
                                        "       #0x103 #0x1200 #21 #0x103 #6 01 34 12 "
                                        "       #0x105 #0x1200 #22 #0x105 #6 01 #0x7E8 "
                                        "       #0x105 #0x1200 #23 #0x105 #6 00 "
                                        "#2 [3] #0x107 #0x1200 #24 #0x107 #6 01 [3] [1] A1 00 00 "
                                        "       #0x109 #0x1200 #25 #0x109 #6 01 [2] [2] #0x7E8 #0x7E9 "
                                        "       #0x108 #0x1200 #26 #0x108 #6 01 #2 [4] [1] 01 02 03 04 05 06"),
    });
}

template <class Object>
bool Accepts(const std::string& bytes)
{
    Object object;
    return Reads(object, WireBytes(bytes));
}

TEST(PDUItemWire, CompleteButInconsistentFramesAreRefused)
{
    // The start of a ComParam frame up to its id; each case adds the data type, the class and the
    // value.
    const std::string header = "#0x1200 00 #0x1200 #9 ";
    // A data type of another kind.
    EXPECT_FALSE(Accepts<CPDUComParamNumber>(header + "#0x107 #3 01 #1"));
    // The data type is a valid one, but it belongs to the struct field class.
    EXPECT_FALSE(Accepts<CPDUComParamByteField>(header + "#0x108 #3 01 #1 #1 00"));
    // The type before the ComParam and the one inside it disagree; each would be accepted if both
    // were the same.
    EXPECT_FALSE(Accepts<CPDUUniqueRespData>("#5 #1 #0x105 #0x1200 #20 #0x107 #6 01 #1"));
    EXPECT_FALSE(Accepts<CPDUUniqueRespData>("#5 #1 #0x107 #0x1200 #20 #0x109 #6 01 #1 #1 #0"));
    EXPECT_FALSE(Accepts<CPDUUniqueRespData>("#5 #1 #0x10A #0x1200 #20 #0x10A #6 00"));
    // More elements than the maximum, an unknown entry type, a maximum whose size wraps to 16 bytes.
    EXPECT_FALSE(Accepts<CPDUComParamByteField>(header + "#0x107 #3 01 #1 #2 00 00"));
    // The 12 bytes hold both entries of 6 bytes, so the frame is refused for its count alone.
    EXPECT_FALSE(Accepts<CPDUComParamStructField>(header + "#0x108 #3 01 #2 #1 #2 00*12"));
    EXPECT_FALSE(Accepts<CPDUComParamStructField>(header + "#0x108 #3 01 #5 #1 #0"));
    EXPECT_FALSE(Accepts<CPDUComParamStructField>(header + "#0x108 #3 01 #3 #0x0AAAAAAB #1 00*16"));
    // Room for more entries than a reader reserves; only the actual ones travel.
    EXPECT_TRUE(Accepts<CPDUComParamStructField>(header + "#0x108 #3 01 #4 #0xFFFF #0"));
    // One above the largest maximum that the line before accepts.
    EXPECT_FALSE(Accepts<CPDUComParamStructField>(header + "#0x108 #3 01 #4 #0x10000 #0"));
    EXPECT_FALSE(Accepts<CPDUComParamStructField>(header + "#0x108 #3 01 #4 #0x00FFFFFF #0"));
    // More bytes than an entry has room for.
    EXPECT_FALSE(Accepts<CPDUStructScheduler>("#1 #2 #3 #33 00*33"));
    // 0x15 is 21, one more than the 20 bytes that either array of the entry holds; this line tries
    // the first array and the next one the second.
    EXPECT_FALSE(Accepts<CPDUStructInitHandshake>("15 00*21 #1 00 #2 03"));
    EXPECT_FALSE(Accepts<CPDUStructInitHandshake>("00 #1 15 00*21 #2 03"));

    // An empty response takes 16 bytes: two numbers and two zero counts. 1000 of them are
    // accepted; the next line has one more, with all its bytes present.
    EXPECT_TRUE(Accepts<CPDUCoPCtrlData>("00*20 #1000 00*16000"));
    EXPECT_FALSE(Accepts<CPDUCoPCtrlData>("00*20 #1001 00*16016"));
}

TEST(PDUItemWire, AnItemKeepsTheTypesOfItsClass)
{
    int tag = 0;
    CPDUStatusItem status;
    status.GetPDUData().pCoPTag = &tag;
    // The frame carries the item type of a result. It is read all the same, but the status item
    // keeps its own type.
    ASSERT_TRUE(Reads(status, WireBytes("#0x1300 #0x1300 #7 #5 01 #0x8012 #3")));
    EXPECT_EQ(status.GetItemType(), PDU_IT_STATUS);
    EXPECT_EQ(status.GetPDUData().ItemType, PDU_IT_STATUS);
    // The tag is a pointer of the application and is not part of the frame, so reading clears the
    // old one.
    EXPECT_EQ(status.GetPDUData().pCoPTag, nullptr);
    EXPECT_EQ(*static_cast<T_PDU_STATUS*>(status.GetPDUData().pData), PDU_COPST_FINISHED);

    CPDUIOUNUM32Item number;
    ASSERT_TRUE(Reads(number, WireBytes("#0x1002 #0x1002 01 #7")));
    EXPECT_EQ(number.GetItemType(), PDU_IT_IO_UNUM32);
    EXPECT_EQ(number.GetPDUData().ItemType, PDU_IT_IO_UNUM32);

    CPDUUniqueRespIdTable table;
    // Even a type of 0 is read without complaint and replaced by that of the table.
    ASSERT_TRUE(Reads(table, WireBytes("#0 #0 #0")));
    EXPECT_EQ(table.GetPDUData().ItemType, PDU_IT_UNIQUE_RESP_ID_TABLE);
}

TEST(PDUItemWire, ReadingReplacesWhatAnItemHeld)
{
    CPDUResultItem result;
    // Fills every part that a result can have, the extra information included.
    ASSERT_TRUE(Reads(result, WireBytes("#0x1300 #0x1300 #7 #5 01 #1 A1 #0 #0 #1 A1 #0 #0 01 #1 #1 A2 A3 #1 A1")));
    ASSERT_TRUE(Reads(result, WireBytes("#0x1300 #0x1300 #7 #5 01 #0 #0 #0 #0 #0 #0 00 #0")));
    // The second frame has no extra information, so the pointer from the first must not stay
    // behind.
    EXPECT_EQ(result.GetData().pExtraInfo, nullptr);

    CPDURscStatusItem statuses;
    ASSERT_TRUE(Reads(statuses, WireBytes("#0x1100 #0x1100 #2 #1 #7 #0 #1 #9 #0")));
    // Reading replaces the list where the Set and Add calls would append, so one entry remains.
    ASSERT_TRUE(Reads(statuses, WireBytes("#0x1100 #0x1100 #1 #1 #9 #4")));
    EXPECT_EQ(Written(statuses), WireBytes("#0x1100 #0x1100 #1 #1 #9 #4"));
}

/// A frame's small arrays are read into the item itself, larger ones onto the heap. Neither kind may outlive the item
/// in a copy, nor be freed twice when the item takes its own data again.
TEST(PDUItemWire, ReadArraysBelongToTheItemAlone)
{
    // Flags and data of 15 bytes, of just as many as the room holds, of one more, and of many more.
    for (const char* data : {"[12] A5*12", "[29] A5*29", "[30] A5*30", "[100] A5*100"})
    {
        // One flag byte and two timestamp flag bytes are added to the data: 12 makes 15, 29 makes
        // 32, which just fills the room, and 30 makes 33.
        const std::string frame = std::string("#0x1300 #0x1300 #7 #5 01 [1] A1 #11 #12 [2] A1 A2 #13 #14 00 ") + data;
        auto read = std::make_unique<CPDUResultItem>();
        ASSERT_TRUE(Reads(*read, WireBytes(frame)));
        CPDUResultItem copy(*read);
        CPDUResultItem assigned;
        assigned = *read;

        // A reference into the item, so the call below hands the item its own arrays while it is
        // replacing them.
        const PDU_RESULT_DATA& own = read->GetData();
        ASSERT_TRUE(read->SetResultData(own.RxFlag, 11, 12, own.TimestampFlags, 13, 14, nullptr, own.NumDataBytes,
                                        own.pDataBytes));
        EXPECT_EQ(Written(*read), WireBytes(frame));
        ASSERT_TRUE(Reads(*read, WireBytes(frame)));
        // The copies are checked only after the item is gone; an array shared with it would no
        // longer be there.
        read.reset();

        EXPECT_EQ(Written(copy), WireBytes(frame));
        EXPECT_EQ(Written(assigned), WireBytes(frame));
    }
}

/// Taken from its own room to other places in it, no array may overwrite another before it has been copied.
TEST(PDUItemWire, AnItemCanTakeTheArraysOfItsOwnRoomInAnotherOrder)
{
    CPDUResultItem item;
    ASSERT_TRUE(Reads(item, WireBytes("#0x1300 #0x1300 #7 #5 01 [1] B1 #11 #12 [2] A1 A2 #13 #14 00 [3] C1 C2 C3")));
    // The two flag arrays are handed back in each other's place. If B1, A1 and A2 lie one behind
    // the other, writing A1 A2 to the front first would destroy B1 before it is copied to its new
    // place.
    const PDU_RESULT_DATA& own = item.GetData();
    ASSERT_TRUE(
        item.SetResultData(own.TimestampFlags, 11, 12, own.RxFlag, 13, 14, nullptr, own.NumDataBytes, own.pDataBytes));
    EXPECT_EQ(Written(item), WireBytes("#0x1300 #0x1300 #7 #5 01 [2] A1 A2 #11 #12 [1] B1 #13 #14 00 [3] C1 C2 C3"));
}

// Writing must fail and leave exactly the given bytes; reading must fail as well.
template <class Object>
void ExpectCannotTravel(const std::string& writtenBeforeFailing)
{
    Object object;
    CArchiveBuffer archive(true, 16);
    EXPECT_EQ(object.Serialize(archive), 0);
    unsigned int size = 0;
    const UNUM8* data = archive.GetData(size);
    EXPECT_EQ(std::vector<UNUM8>(data, data + size), WireBytes(writtenBeforeFailing));
    // The 64 further bytes make sure that reading does not fail merely because the frame is too
    // short.
    EXPECT_FALSE(Reads(object, WireBytes(writtenBeforeFailing + " 00*64")));
}

TEST(PDUItemWire, TheLibrarysOwnItemsCannotTravel)
{
    // The three list items have already written their item type when they fail; the other objects
    // fail before they write anything.
    ExpectCannotTravel<CPDUIOEvtQueuePropItem>("");
    ExpectCannotTravel<CPDUModuleItem>("#0x1600");
    ExpectCannotTravel<CPDURscIdItem>("#0x1400");
    ExpectCannotTravel<CPDURscConflictItem>("#0x1500");
    ExpectCannotTravel<CPDUModuleData>("");
    ExpectCannotTravel<CPDURscIdData>("");
    ExpectCannotTravel<CPDURscConflictData>("");
}

} // namespace
