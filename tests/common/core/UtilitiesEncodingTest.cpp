#include "common/core/Utilities.h"

#include <gtest/gtest.h>

namespace
{
struct Packing
{
    std::string text;
    bool succeeds;
    UNUM32 packed;
};
} // namespace

TEST(UtilitiesEncoding, VersionsArePackedFromTheRight)
{
    const Packing cases[] = {
        {"2.1.0.15", true, 0x0201000F},
        {"1,2 3", true, 0x00010203},
        {"3.a.1", true, 0x00030A01},
        {"300.12b.x.F", true, 0x2C0C000F},
        {"1..2\n", true, 0x0102},
        {"10.20.30.40.50", true, 0x141E2832},
        {"...", true, 0},
        {"", false, 0},
        {std::string(128, '1'), false, 0},
    };
    for (const Packing& expected : cases)
    {
        UNUM32 version = 99;
        EXPECT_EQ(CUtilities::EncodeVersionBCD(expected.text, version), expected.succeeds) << expected.text;
        EXPECT_EQ(version, expected.packed) << expected.text;
    }
}

TEST(UtilitiesEncoding, VersionTextsAreWrittenAndShortened)
{
    std::string text;
    EXPECT_TRUE(CUtilities::ConvertVersion(0xFF01000F, text));
    EXPECT_EQ(text, "255.1.0.15");
    EXPECT_TRUE(CUtilities::ConvertVersion(text));
    EXPECT_EQ(text, "255.1");
    EXPECT_FALSE(CUtilities::ConvertVersion(text));
    EXPECT_EQ(text, "255");
}

TEST(UtilitiesEncoding, DatesTakeANibblePerDigitFromEightDigitsOn)
{
    const Packing cases[] = {
        {"20100504", true, 0x20100504},
        {"2010050", true, 0x00000500},
        {"2010", true, 0x02000100},
        {"1A", true, 0x010A},
        {"", true, 0},
        {"1a", false, 0x01},
        {"2010-05", false, 0x02000100},
    };
    for (const Packing& expected : cases)
    {
        UNUM32 date = 99;
        EXPECT_EQ(CUtilities::EncodeDate(expected.text, date), expected.succeeds) << expected.text;
        EXPECT_EQ(date, expected.packed) << expected.text;
    }
}

TEST(UtilitiesEncoding, DateCodeNeedsBothSeparators)
{
    for (const auto& [date, expected] :
         {std::pair{"05/04/2010", "28050400"}, {"12/31/2009", "270C1F00"}, {"12/31", "untouched"}, {"", "untouched"}})
    {
        std::string code = "untouched";
        EXPECT_TRUE(CUtilities::EncodeDate(date, code));
        EXPECT_EQ(code, expected);
    }
}
