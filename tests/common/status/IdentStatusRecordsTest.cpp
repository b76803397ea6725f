/*
 * Checks the bytes of a connect reply and of events whose two leading numbers decide which payload
 * record follows. An event without its payload must fail to write.
 */
#include "common/status/IdentStatusRecords.h"

#include "tests/support/RecordRows.h"

namespace
{

const std::string EmptyStatusMap = " #2121 #1 [0] ";
const std::string EmptyBindMap = " #2164 #1 [0] ";

TEST(IdentStatusRecords, MatchTheirBytes)
{
    const auto connected = [](CIdentConnect_Recv& reply) {
        reply.m_values = {5, 6, 7, 8, 9};
        reply.m_strText = "t";
    };
    // Only matching pairs carry a payload: 1, 1 a status map and 0x100, 5 a bind map. The crossed
    // pairs end after their numbers.
    ExpectWireCases({
        WireCase<CIdentConnect_Recv>(connected,
                                     "#2037 #0 #1 #5 #6 #7 #8 [1] 't'" + EmptyStatusMap + EmptyBindMap + "#9"),
        Constructed<CIdentEvent_Send>("#2075 #1 #1 #1" + EmptyStatusMap, 1, 1),
        Constructed<CIdentEvent_Send>("#2075 #1 #0x100 #5" + EmptyBindMap, 0x100, 5),
        Constructed<CIdentEvent_Send>("#2075 #1 #1 #5", 1, 5),
        Constructed<CIdentEvent_Send>("#2075 #1 #0x100 #1", 0x100, 1),
    });
}

TEST(IdentStatusRecords, AnEventWithoutItsOwnPayloadFails)
{
    CIdentEvent_Send event(1, 1);
    event.m_pPayload = nullptr;
    EXPECT_TRUE(Written(event).empty());
    // The pair 1, 1 goes with record 2121, but these bytes hold 2164.
    EXPECT_FALSE(Reads(event, WireBytes("#2075 #1 #1 #1" + EmptyBindMap)));
}

} // namespace
