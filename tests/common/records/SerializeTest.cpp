#include "common/records/Transfer.h"
#include "tests/support/WireCase.h"

#include <gtest/gtest.h>

namespace
{

struct CSample : CResponse
{
    explicit CSample(UNUM32 id = SID_RESPONSE) : CResponse(id) {}

    int Serialize(CArchiveBuffer& archive) override
    {
        return TransferHeader(archive) &&
               TransferValid(archive, m_uiValid, As<UNUM32>(m_bFlag), Counted(m_words, sizeof(UNUM16)));
    }

    UNUM32 m_uiValid = 1;
    bool m_bFlag = false;
    std::vector<UNUM16> m_words;
};

TEST(Record, StatesItsFieldsOnceForBothDirections)
{
    const auto fill = [](CSample& record) {
        record.m_iRet = -2;
        record.m_bFlag = true;
        record.m_words = {0x0102, 3};
    };
    ExpectWireCases({WireCase<CSample>(fill, "E8 03 00 00 #-2 #1 #1 [2] 02 01 03 00")});
}

TEST(Record, ValidWordOfZeroStopsTheReaderButNotTheWriter)
{
    CSample record;
    record.m_bFlag = true;
    EXPECT_FALSE(Reads(record, WireBytes("#1001 #0 #0")));
    EXPECT_TRUE(Reads(record, WireBytes("#1000 #0 #0")));
    EXPECT_EQ(Written(record), WireBytes("#1000 #0 #0 #1 [0]"));
}

TEST(Record, AssignmentKeepsTheIdentifier)
{
    CSample target(1);
    target = CSample(2);
    EXPECT_EQ(CSample(target).m_uiCmd, 1U);
}

TEST(MessageIds, NamesForTheLog)
{
    unsigned int id = 0x8000 | 2040;
    EXPECT_STREQ(GetTextID(id), "SID_SHUTDOWN_SEND");
    EXPECT_EQ(id, 2040U);
    EXPECT_EQ(GetTextID(id = 2500), nullptr);
    EXPECT_STREQ(GetPrintableTextID(1501), "");
    EXPECT_STREQ(GetPrintableTextID(2220), "[SID_VCI_EVENT_RT_SEND]");
    EXPECT_STREQ(GetPrintableTextID(2501), "UNKNOWN OBJECT");
}

} // namespace
