/*
 * Checks how control data is decoded from a flat run of bytes into an object with room of its own
 * for small arrays. Frames are generated from a few sizes, decoded, and the arrays outside the
 * object counted. The other tests cut frames short, give counts that are too large, and set lists
 * that must be refused.
 */
#include "pdu-data/PDUCoPCtrlData.h"

#include "tests/support/WireCase.h"

#include <gtest/gtest.h>

namespace
{

// The sizes that a generated frame has. maskBytes holds for the mask and the pattern alike, and
// ids counts elements of 4 bytes.
struct SShape
{
    int flagBytes;
    int responses;
    int maskBytes;
    int ids;
};

// The pattern follows the mask without a count of its own. {4, 1, 9, 8} gives "#100 #2 #-1 #1 #4
// F1*4 #1 #1 #0 #9 A1*9 B2*9 #8 C3*32".
std::vector<UNUM8> ControlData(const SShape& shape)
{
    const auto counted = [](int count, const char* byte, int size) {
        return " #" + std::to_string(count) + " " + byte + "*" + std::to_string(count * size);
    };
    std::string text = "#100 #2 #-1 #1" + counted(shape.flagBytes, "F1", 1) + " #" + std::to_string(shape.responses);
    for (int index = 0; index < shape.responses; ++index)
        text += " #1 #" + std::to_string(index) + counted(shape.maskBytes, "A1", 1) + " B2*" +
                std::to_string(shape.maskBytes) + counted(shape.ids, "C3", 4);
    return WireBytes(text);
}

bool Decodes(CPDUCoPCtrlData& control, const std::vector<UNUM8>& bytes)
{
    const UNUM8* cursor = bytes.data();
    auto remaining = static_cast<UNUM32>(bytes.size());
    return control.Deserialize(cursor, remaining);
}

int CountHeapArrays(const CPDUCoPCtrlData& control)
{
    const auto onHeap = [&](const void* array) {
        // std::less orders pointers into unrelated objects, for which the built-in < promises no
        // result.
        const std::less<const void*> less;
        return array != nullptr && (less(array, &control) || !less(array, &control + 1));
    };
    const PDU_COP_CTRL_DATA& data = control.GetPDUData();
    int count = onHeap(data.TxFlag.pFlagData) + onHeap(data.pExpectedResponseArray);
    for (UNUM32 index = 0; index < data.NumPossibleExpectedResponses; ++index)
    {
        const PDU_EXP_RESP_DATA& response = data.pExpectedResponseArray[index];
        count += onHeap(response.pMaskData) + onHeap(response.pPatternData) + onHeap(response.pUniqueRespIds);
    }
    return count;
}

TEST(PDUCoPCtrlData, TheFlatDecoderAllocatesOnlyWhatDoesNotFitInside)
{
    // 16 flag bytes, 8 responses, 8 mask bytes and 8 ids still fit. A ninth mask byte moves mask
    // and pattern out, hence 2. Nine responses move out with all their arrays, however small: 1 +
    // 9 * 3 = 28.
    const std::pair<SShape, int> cases[] = {{{0, 0, 0, 0}, 0},   {{16, 8, 8, 8}, 0}, {{17, 1, 0, 0}, 1},
                                            {{100, 1, 8, 8}, 1}, {{4, 1, 9, 8}, 2},  {{4, 1, 8, 9}, 1},
                                            {{4, 9, 1, 1}, 28}};
    CPDUCoPCtrlData control;
    for (const auto& [shape, heapArrays] : cases)
    {
        const std::vector<UNUM8> bytes = ControlData(shape);
        std::vector<UNUM8> longer = bytes;
        // One byte too many shows that the decoder stops exactly at the end of its own data.
        longer.push_back(0xEE);
        const UNUM8* cursor = longer.data();
        auto remaining = static_cast<UNUM32>(longer.size());
        ASSERT_TRUE(control.Deserialize(cursor, remaining));
        EXPECT_EQ(cursor, &longer.back());
        EXPECT_EQ(remaining, 1U);
        EXPECT_EQ(CountHeapArrays(control), heapArrays);

        CPDUCoPCtrlData copy(control);
        control.ClearData();
        EXPECT_EQ(Written(copy), bytes);
    }
}

TEST(PDUCoPCtrlData, TheFlatDecoderRefusesWhatIsNotThere)
{
    CPDUCoPCtrlData control;
    for (const SShape& shape : {SShape{2, 2, 2, 2}, SShape{17, 2, 9, 9}, SShape{1, 9, 1, 1}})
    {
        const std::vector<UNUM8> bytes = ControlData(shape);
        // The end runs from an empty frame to one byte short of the whole.
        for (auto end = bytes.begin(); end != bytes.end(); ++end)
            ASSERT_FALSE(Decodes(control, {bytes.begin(), end})) << "cut to " << end - bytes.begin();
    }
    // All 101 flag bytes are there, so it is the count that is refused; 100 passed above.
    EXPECT_FALSE(Decodes(control, ControlData({101, 0, 0, 0})));
    // Counts whose size in bytes wraps to 0 in 32 bits.
    EXPECT_FALSE(Decodes(control, WireBytes("00*20 #0x10000000 00*16")));
    // Mask and pattern together take 2 * 0x80000000 bytes, which is 2^32.
    EXPECT_FALSE(Decodes(control, WireBytes("00*20 #1 #0 #0 #0x80000000 #0")));
    // Four bytes for each id make 4 * 0x40000000, again 2^32.
    EXPECT_FALSE(Decodes(control, WireBytes("00*20 #1 #0 #0 #0 #0x40000000")));
}

TEST(PDUCoPCtrlData, ARefusedResponseListClearsTheObject)
{
    UNUM8 byte = 1;
    std::vector<PDU_EXP_RESP_DATA> responses(1001, {0, 0, 1, &byte, &byte, 0, nullptr});
    CPDUCoPCtrlData control;
    const auto set = [&](UNUM32 count) {
        return control.SetCoPCtrlData(9, 1, 1, 0, {1, &byte}, count, responses.data());
    };

    ASSERT_TRUE(set(1000));
    // Adding no entries succeeds and keeps the 1000 that are there.
    EXPECT_TRUE(control.SetExpectedRespData(0, nullptr));
    EXPECT_EQ(control.GetPDUData().NumPossibleExpectedResponses, 1000U);
    EXPECT_FALSE(set(1001));
    // Six zero numbers: the four plain fields and both counts, so the 9 set before is gone too.
    EXPECT_EQ(Written(control), WireBytes("00*24"));

    // The first entry is good, but a mask count of 1 without a pattern in the second refuses the
    // whole list.
    responses[1].pPatternData = nullptr;
    EXPECT_FALSE(set(2));
    EXPECT_EQ(Written(control), WireBytes("00*24"));
}

} // namespace
