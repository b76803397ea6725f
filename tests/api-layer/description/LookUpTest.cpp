/*
 * Checks the look-ups of the base reader against the compiled tables: names to ids, ids to names,
 * ComParam lists and the mapping to hardware. The expected numbers are ids from those tables, so a
 * change to a table shows up here as well. Output variables are reused from call to call on
 * purpose, which also shows that a look-up replaces what its caller passed in.
 */
#include "api-layer/description/MDFReaderBase.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

TEST(DescriptionLookUp, ObjectIdsAreFoundByShortNameAlone)
{
    // An unknown name returns 0 and is recognised by the id 0xFFFFFFFE alone; 0x50 is kept for a
    // null name or a type outside 0x8021 to 0x8026. Case matters, and a name is sought only among
    // the objects of the given type, so CP_P2Max is not found as 0x8022.
    const struct
    {
        UNUM32 type;
        const char* name;
        UNUM32 result;
        UNUM32 id;
    } cases[] = {
        {0x8021, "ISO_15765_3_on_ISO_15765_2", 0, 3},
        {0x8021, "KW1281_on_KW_UART", 0, 43},
        {0x8022, "SAE_J2411_SWCAN", 0, 9},
        {0x8023, "PDU_IOCTL_READ_VBATT", 0, 6},
        {0x8024, "CP_P2Max", 0, 13},
        {0x8024, "CP_CollisionTestMode", 0, 243},
        {0x8025, "K", 0, 3},
        {0x8026, "RSC_ID_OBD2DSC_ON_CAN_1_9_CAN_C", 0, 1116},
        {0x8021, "ISO_15765_3_ON_ISO_15765_2", 0, 0xFFFFFFFE},
        {0x8021, "SAE_J2809_on_ISO_9141", 0, 0xFFFFFFFE},
        {0x8022, "CP_P2Max", 0, 0xFFFFFFFE},
        {0x8024, "Max ID", 0, 0xFFFFFFFE},
        {0x8026, "SIM_RSC_ID_OBD2_ON_J1850VPW_4", 0, 0xFFFFFFFE},
        {0x8020, "K", 0x50, 0xFFFFFFFE},
        {0x8027, "K", 0x50, 0xFFFFFFFE},
        {0x8025, nullptr, 0x50, 0xFFFFFFFE},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        UNUM32 id = 0;
        EXPECT_EQ(CMDFReaderBase::GetMDFReaderBase()->GetObjectId(row.type, row.name, &id), row.result);
        EXPECT_EQ(id, row.id);
    }
}

TEST(DescriptionLookUp, SeveralIdsStopAtAnErrorButNotAtAnUnknownName)
{
    const CMDFReaderBase reader;
    char unknown[] = "none";
    char known[] = "TX";
    char* names[] = {unknown, known, nullptr, known};
    UNUM32 ids[4] = {};
    UNUM32* places[] = {&ids[0], &ids[1], &ids[2], &ids[3]};

    EXPECT_EQ(reader.GetObjectIds(PDU_OBJT_PINTYPE, 0, nullptr, nullptr), 0u);
    EXPECT_EQ(reader.GetObjectIds(PDU_OBJT_PINTYPE, 4, names, places), 0x50u);
    // The unknown name sets its id and the loop goes on to TX, which is 5. The null name sets its
    // id too but ends the call, so the last place keeps its 0 although its name is known.
    EXPECT_THAT(ids, ElementsAre(0xFFFFFFFE, 5, 0xFFFFFFFE, 0));
}

TEST(DescriptionLookUp, NamesComeInTheirOrder)
{
    const CMDFReaderBase reader;
    std::string name;
    reader.GetObjectName(PDU_OBJT_RESOURCE, 1, name);
    EXPECT_EQ(name, "RSC_ID_KWP2000_ON_CAN_6_14_CAN_A");
    // The string still holds the previous name, so this also shows that an unsuccessful look-up
    // empties it.
    reader.GetObjectName(PDU_OBJT_PINTYPE, 3, name);
    EXPECT_EQ(name, "");
    reader.GetProtocolNameFromId(19, name);
    EXPECT_EQ(name, "ISO_11898_RAW");
    reader.GetProtocolNameFromId(44, name);
    EXPECT_EQ(name, "");

    std::vector<std::string> names;
    reader.GetComParamNames(names);
    EXPECT_EQ(names.at(0), "CP_CanTransmissionTime");
    reader.GetIOCTLNames(names);
    EXPECT_EQ(names.at(0), "PDU_IOCTL_CLEAR_MSG_FILTER");
    reader.GetPinTypeNames(names);
    EXPECT_THAT(names, ElementsAre("HI", "K", "L", "LOW", "MINUS", "PLUS", "RX", "SINGLE", "TX"));

    // The search goes by short name, while the record found carries a differently spelled long
    // name.
    EXPECT_STREQ(reader.GetComParamInfoFromName("CP_5BaudMode")->name, "CP_5_BAUD_MODE");
    EXPECT_STREQ(reader.GetComParamInfoFromName("CP_Baudrate")->name, "CP_BAUD_RATE");
    EXPECT_EQ(reader.GetComParamInfoFromName(nullptr), nullptr);
    EXPECT_EQ(reader.GetRscInfoFromName(nullptr), nullptr);
    EXPECT_FALSE(reader.IsComParamValid(244));
}

TEST(DescriptionLookUp, ComParamIdsAreThoseOfTheProtocolThenOfTheBus)
{
    const CMDFReaderBase reader;
    std::vector<UNUM32> ids;
    reader.GetComParamIds(3, 1, ids, false);
    // Protocol 3 brings 70 ids and bus type 1 brings 7. The last eight below are therefore one of
    // the protocol and the seven of the bus type.
    ASSERT_EQ(ids.size(), 77u);
    EXPECT_THAT(std::vector(ids.begin(), ids.begin() + 3), ElementsAre(1, 8, 11));
    EXPECT_THAT(std::vector(ids.end() - 8, ids.end()), ElementsAre(100, 119, 120, 121, 124, 126, 127, 128));

    // Takes out the ids from 61 up to, but not including, 70. Resource 22 has the same protocol
    // and bus type, so its list with the flag set has to equal the rest.
    ids.erase(std::find(ids.begin(), ids.end(), 61u), std::find(ids.begin(), ids.end(), 70u));
    std::vector<UNUM32> withoutUniqueIds;
    reader.GetComParamIds(22, withoutUniqueIds, true);
    EXPECT_EQ(withoutUniqueIds, ids);

    // Protocol 44 does not exist in a plain reader; the two ids of bus type 7 are still given.
    reader.GetComParamIds(44, 7, ids, false);
    EXPECT_THAT(ids, ElementsAre(119, 156));
    reader.GetComParamIds(1117, ids, false);
    EXPECT_THAT(ids, IsEmpty());
}

TEST(DescriptionLookUp, HardwareMappingGoesByProtocolAndBus)
{
    const CMDFReaderBase reader;
    // Protocol 42 has a different multiplexer value on each of its two bus types. A pair without a
    // mapping gives 0xFF and -1, but -1 alone proves nothing, since protocol 3 on bus type 1 is
    // mapped and has it too.
    const int cases[][4] = {{3, 1, 4, -1}, {29, 12, 15, 6}, {42, 4, 2, 23}, {42, 18, 25, 23}, {15, 1, 0xFF, -1}};
    for (const auto& [protocol, busType, mux, lineDriver] : cases)
    {
        EXPECT_EQ(reader.GetMUXProtocolId(protocol, busType), mux);
        EXPECT_EQ(reader.GetLDProtocolId(protocol, busType), lineDriver);
    }
    EXPECT_EQ(reader.GetControllerId(1), 6u);
    EXPECT_EQ(reader.GetControllerId(1117), 0xFFFFFFFFu);
}
