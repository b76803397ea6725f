/*
 * Checks how ComParams take their values, from text or from an application's structure, and what
 * is left when a value is refused. Most tests run over a table of rows: a ComParam is parsed from
 * a row, given a second value where the test needs one, and compared as text, by its header or by
 * its written bytes. The limits on counts, entry types and maxima are tried from both sides.
 */
#include "pdu-data/PDUComParamArrayFields.h"
#include "pdu-data/PDUComParamNumber.h"
#include "pdu-data/PDUComParamUtil.h"
#include "tests/support/WireCase.h"

#include <gtest/gtest.h>

namespace
{

constexpr UNUM32 Id = 9;

// Every ComParam made here has the same id, so a test that passes another one can tell whether a
// new header was stored.
std::unique_ptr<CPDUComParam> Parsed(T_PDU_PT dataType, const std::string& text, T_PDU_PC comParamClass = PDU_PC_TIMING)
{
    auto comParam = CPDUComParamUtil::CreateComParam(dataType);
    EXPECT_TRUE(comParam->SetDefaultData(Id, dataType, comParamClass, text.c_str())) << text;
    return comParam;
}

std::string TextOf(const CPDUComParam& comParam)
{
    // The starting text must be replaced; appending to it would leave "old" in the result.
    std::string text = "old";
    EXPECT_TRUE(comParam.GetDataAsString(text));
    return text;
}

std::string Ones(int count)
{
    std::string text;
    while (count-- > 0)
        text += " 1";
    return text;
}

TEST(PDUComParam, TextsGiveTheSameValuesOnEveryMachine)
{
    // Numbers follow C notation, so "0200001" is octal 65537 and keeps 1 in 16 bits; 0x10A keeps
    // 10 in 8 bits. What exceeds 32 bits is held at the limit: 0x100000005 gives 4294967295, not
    // 5, however wide a long is. Fields start with maximum and actual count, struct fields with
    // the entry type before them. Words after the last value are ignored.
    const struct
    {
        T_PDU_PT dataType;
        std::string text;
        std::string printed;
    } cases[] = {
        {PDU_PT_UNUM8, " \t0x10A and more", "10"},
        {PDU_PT_SNUM8, "0xFF", "-1"},
        {PDU_PT_UNUM16, "0200001", "1"},
        {PDU_PT_SNUM16, "-2", "-2"},
        {PDU_PT_UNUM32, "-2", "4294967294"},
        {PDU_PT_UNUM32, "0x100000005", "4294967295"},
        {PDU_PT_UNUM32, "-0x100000005", "4294967295"},
        {PDU_PT_SNUM32, "0xFFFFFFFF", "2147483647"},
        {PDU_PT_SNUM32, "-0x80000001", "-2147483648"},
        {PDU_PT_BYTEFIELD, "12 2 0x17F 0x3E\n", "12 2 127 62"},
        {PDU_PT_BYTEFIELD, "200 128" + Ones(128), "200 128" + Ones(128)},
        {PDU_PT_BYTEFIELD, "12 1 7 and more", "12 1 7"},
        {PDU_PT_LONGFIELD, "3 2 500 0xFFFFFFFF", "3 2 500 4294967295"},
        {PDU_PT_LONGFIELD, "3 0 -", "3 0"},
        {PDU_PT_STRUCTFIELD, "4 10 0", "4 10 0"},
        {PDU_PT_STRUCTFIELD, "1 2 1 0x11234 1 2 3 0x104", "1 2 1 4660 1 2 3 4"},
        {PDU_PT_STRUCTFIELD, "2 2 1 1 2 3 4 5 6 and more", "2 2 1 1 2 3 4 5 6"},
        {PDU_PT_STRUCTFIELD, "3 2 2 1 2 3 2 8 9  4 5 6 1 7", "3 2 2 1 2 3 2 8 9 4 5 6 1 7"},
        {PDU_PT_STRUCTFIELD, "4 10 2 1 0xff 0 0 0 0  2 1 2 3 1 4 5 6", "4 10 2 1 255 0 0 0 0 2 1 2 3 1 4 5 6"},
    };
    // Printing the clone, not the parsed object, makes each row check copying as well.
    for (const auto& row : cases)
        EXPECT_EQ(TextOf(*Parsed(row.dataType, row.text)->Clone()), row.printed) << row.text;

    // The class decides the notation: PDU_PC_COM prints in hexadecimal, the PDU_PC_TIMING of the
    // rows above in decimal.
    EXPECT_EQ(TextOf(*Parsed(PDU_PT_UNUM8, "0xFA", PDU_PC_COM)), "0xFA");
    // The signed value is widened to 32 bits before it is printed, hence eight digits for a 16-bit
    // number.
    EXPECT_EQ(TextOf(*Parsed(PDU_PT_SNUM16, "-2", PDU_PC_COM)), "0xFFFFFFFE");
}

TEST(PDUComParam, ATextThatDoesNotFitLeavesTheHeaderWithoutAValue)
{
    // A further number after the last value is refused, unlike trailing words. In the struct rows,
    // 257 would pass as 1 if it were cut to a byte before the check. 33 scheduler bytes and 21
    // handshake bytes are one more than an entry holds. 0x0AAAAAAB entries of 48 bytes make 2^33 +
    // 16, which wraps to 16 in 32 bits.
    const struct
    {
        T_PDU_PT dataType;
        const char* good;
        std::vector<std::string> bad;
    } cases[] = {
        {PDU_PT_UNUM32, "1", {"", " \t", "x"}},
        {PDU_PT_BYTEFIELD,
         "1 1 1",
         {"", "12", "12 3 1 2", "12 1 1 2", "12 1 1 -2", "12 2 1 x", "2 3 1 2 3", "200 129" + Ones(129)}},
        {PDU_PT_STRUCTFIELD,
         "2 1 1 1 2 3 4 5 6",
         {"1 1", "0 1 0", "5 1 0", "1 1 1", "1 1 1 1 2 3 4", "2 1 2" + Ones(12), "2 2 2" + Ones(6), "3 1 1 1 2 3 0",
          "3 1 1 1 2 3 33" + Ones(33), "3 1 1 1 2 3 2 1", "4 1 1 0 0 0 0 0", "4 1 1 21" + Ones(21) + " 0 0 0 0",
          "4 1 1 257 1 0 0 0 0", "4 1 1 1 1 0 21" + Ones(23), "4 1 1 1 1 0 0 0", "3 0xFFFFFFFF 0",
          "3 0x0AAAAAAB 1 1 2 3 1 1"}},
    };
    for (const auto& row : cases)
    {
        for (const std::string& text : row.bad)
        {
            // Each bad text meets an object that already has a value, so the refusal must also
            // drop the old one.
            const auto comParam = Parsed(row.dataType, row.good);
            EXPECT_FALSE(comParam->SetDefaultData(Id + 1, row.dataType, PDU_PC_INIT, text.c_str())) << text;
            EXPECT_FALSE(comParam->IsDataHandleValid()) << text;
            // The new id is stored although the value was refused.
            EXPECT_EQ(comParam->GetPDUData().ComParamId, Id + 1) << text;
        }
    }
}

TEST(PDUComParam, BadHeadersAndImpossibleMaximaAreRefused)
{
    CPDUComParamLongField field;
    EXPECT_FALSE(field.SetDefaultData(Id, PDU_PT_LONGFIELD, PDU_PC_COM, nullptr));
    EXPECT_FALSE(field.SetDefaultData(Id, PDU_PT_BYTEFIELD, PDU_PC_COM, "1 0"));
    // Neither 0 nor 8 is accepted as a class.
    EXPECT_FALSE(field.SetDefaultData(Id, PDU_PT_LONGFIELD, 0, "1 0"));
    EXPECT_FALSE(field.SetDefaultData(Id, PDU_PT_LONGFIELD, 8, "1 0"));
    // A bad argument is refused before the header is stored, so the id is still that of a new
    // object.
    EXPECT_EQ(field.GetPDUData().ComParamId, 0U);
    // 0x40000001 elements of 4 bytes wrap to 4 bytes in 32 bits: room for one element, while two
    // follow.
    EXPECT_FALSE(field.SetDefaultData(Id, PDU_PT_LONGFIELD, PDU_PC_COM, "0x40000001 2 1 2"));

    // It starts at a real object, so the null below must come from the call.
    CPDUComParam* created = &field;
    EXPECT_EQ(CPDUComParamUtil::CreateComParam(0x10A, created), -1);
    EXPECT_EQ(created, nullptr);
}

TEST(PDUComParam, OnlyARealChangeSetsTheChangedFlag)
{
    // The two texts of a row differ in as little as possible: only the high byte of a number, only
    // the maximum, only the entry type, or one member of the last entry.
    const struct
    {
        T_PDU_PT dataType;
        const char* text;
        const char* other;
    } cases[] = {
        {PDU_PT_UNUM16, "0x101", "0x201"},
        {PDU_PT_BYTEFIELD, "4 2 1 2", "4 2 1 3"},
        {PDU_PT_LONGFIELD, "4 1 1", "5 1 1"},
        {PDU_PT_STRUCTFIELD, "1 4 0", "2 4 0"},
        {PDU_PT_STRUCTFIELD, "1 1 1 1 2 3 4 5", "1 1 1 1 2 3 4 6"},
        {PDU_PT_STRUCTFIELD, "2 1 1 1 2 3 4 5 6", "2 1 1 1 2 3 4 5 7"},
        {PDU_PT_STRUCTFIELD, "3 2 2 1 2 3 1 4 1 2 3 2 4 5", "3 2 2 1 2 3 1 4 1 2 3 2 4 6"},
        {PDU_PT_STRUCTFIELD, "4 1 1 1 2 3 1 4 5 6", "4 1 1 1 2 3 1 9 5 6"},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.text);
        const auto comParam = Parsed(row.dataType, row.text);
        ASSERT_TRUE(comParam->SetPDUData(&Parsed(row.dataType, row.text)->GetPDUData()));
        EXPECT_FALSE(comParam->HasChanged());

        ASSERT_TRUE(comParam->SetPDUData(&Parsed(row.dataType, row.other)->GetPDUData()));
        // Asking the clone shows that the flag is copied along with the value.
        EXPECT_TRUE(comParam->Clone()->HasChanged());
        EXPECT_EQ(TextOf(*comParam), TextOf(*Parsed(row.dataType, row.other)));

        comParam->ResetChangedFlag();
        // The value stays the same here; the other class alone counts as a change.
        ASSERT_TRUE(comParam->SetPDUData(&Parsed(row.dataType, row.other, PDU_PC_INIT)->GetPDUData()));
        EXPECT_TRUE(comParam->HasChanged());
    }
}

TEST(PDUComParam, AnItemOfAnotherKindChangesNothing)
{
    const auto number = Parsed(PDU_PT_UNUM32, "7");
    const auto field = Parsed(PDU_PT_BYTEFIELD, "2 1 7");
    // The written bytes include header, changed flag and value, so comparing them finds any trace
    // of the refused item.
    const auto numberBytes = Written(*number);
    const auto fieldBytes = Written(*field);
    EXPECT_FALSE(number->SetPDUData(&field->GetPDUData()));
    EXPECT_FALSE(field->SetPDUData(&number->GetPDUData()));
    EXPECT_FALSE(field->SetPDUData(nullptr));
    EXPECT_EQ(Written(*number), numberBytes);
    EXPECT_EQ(Written(*field), fieldBytes);
}

TEST(PDUComParam, ANarrowerNumberLeavesNoOldBytes)
{
    CPDUComParamNumber number;
    ASSERT_TRUE(number.SetDefaultData(Id, PDU_PT_UNUM32, PDU_PC_COM, "0") && number.SetUNUM32Data(0x12345678));
    UNUM8 byte = 0x78;
    // The item points to a single byte, so no more than that may be read from it; the rest of the
    // four value bytes must become 0.
    const PDU_PARAM_ITEM item{PDU_IT_PARAM, Id, PDU_PT_UNUM8, PDU_PC_COM, &byte};
    ASSERT_TRUE(number.SetPDUData(&item));
    // The type is now PDU_PT_UNUM8, which no longer takes a 32-bit value.
    EXPECT_FALSE(number.SetUNUM32Data(1));
    EXPECT_EQ(Written(number), WireBytes("#0x1200 01 #0x1200 #9 #0x101 #3 01 78 00 00 00"));
}

TEST(PDUComParam, AnApplicationsInconsistentFieldIsRefused)
{
    UNUM32 values[2] = {};
    // Two elements with a maximum of 1, a count without its array, and a maximum whose size wraps
    // to 4 bytes.
    for (PDU_PARAM_LONGFIELD_DATA field :
         {PDU_PARAM_LONGFIELD_DATA{1, 2, values}, {2, 1, nullptr}, {0x40000001, 2, values}})
    {
        const auto comParam = Parsed(PDU_PT_LONGFIELD, "2 1 7");
        const PDU_PARAM_ITEM item{PDU_IT_PARAM, Id, PDU_PT_LONGFIELD, PDU_PC_TIMING, &field};
        EXPECT_FALSE(comParam->SetPDUData(&item));
        EXPECT_FALSE(comParam->IsDataHandleValid());
        // A refused long field loses its header too, while the struct field below keeps its id.
        EXPECT_EQ(comParam->GetPDUData().ComParamId, 0U);
    }

    // The second entry claims 33 bytes; the row with two entries fails on it after a good first
    // one.
    PDU_PARAM_STRUCT_SCHEDULER entries[] = {{1, 2, 3, 1, {}}, {1, 2, 3, 33, {}}};
    for (PDU_PARAM_STRUCTFIELD_DATA field : {PDU_PARAM_STRUCTFIELD_DATA{3, 0, 1, entries},
                                             {3, 2, 1, nullptr},
                                             {5, 2, 1, entries},
                                             {3, 2, 2, entries},
                                             {3, 0x0AAAAAAB, 1, entries}})
    {
        const auto comParam = Parsed(PDU_PT_STRUCTFIELD, "3 2 1 1 2 3 1 4");
        const PDU_PARAM_ITEM item{PDU_IT_PARAM, Id, PDU_PT_STRUCTFIELD, PDU_PC_TIMING, &field};
        EXPECT_FALSE(comParam->SetPDUData(&item));
        EXPECT_FALSE(comParam->IsDataHandleValid());
        EXPECT_EQ(comParam->GetPDUData().ComParamId, Id);
    }
}

} // namespace
