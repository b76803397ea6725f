#include "api-layer/description/tables/Tables.h"
#include "common/core/ModuleTypes.h"

#include <gmock/gmock.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::EndsWith;

namespace
{

template <typename Row>
void ExpectNumberedAndUnique(CRows<Row> rows, std::size_t count)
{
    std::set<std::string> names;
    std::set<std::string> shortNames;
    UNUM32 id = 0;
    for (const Row& row : rows)
    {
        EXPECT_EQ(row.id, ++id) << row.name;
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
        EXPECT_TRUE(shortNames.insert(row.shortName).second) << row.shortName;
    }
    EXPECT_EQ(rows.size(), count);
}

std::vector<std::size_t> DefaultCounts(CRows<PROTOCOL_DEF> rows)
{
    std::vector<std::size_t> counts;
    for (const PROTOCOL_DEF& row : rows)
        counts.push_back(row.defaults.size());
    return counts;
}

/// The end of the name that the pins and the controller of a resource call for.
std::string NameEnding(const RSC_DEF& resource)
{
    const std::map<UNUM32, std::string> tags{{1, "_UART1"}, {2, "_UART2"}, {3, "_UART3"}, {6, "_CAN_A"},
                                             {7, "_CAN_B"}, {8, "_CAN_C"}, {12, ""}};
    const UNUM32 id = resource.id;
    const bool reversed = id == 241 || id == 242 || (id >= 329 && id <= 344);

    std::string pins;
    for (const PIN_ON_MODULE_DEF& pin : mdf::PinsOf(resource))
        pins.insert(reversed ? 0 : pins.size(), "_" + std::to_string(pin.dlcPin));
    return pins + (id >= 337 && id <= 344 ? "_ECU_SIM" : "") + tags.at(resource.muxControllerId);
}

} // namespace

TEST(DescriptionTables, IdsAreContiguousAndNamesUnique)
{
    ExpectNumberedAndUnique(mdf::Protocols(), 43);
    ExpectNumberedAndUnique(mdf::BusTypes(), 18);
    ExpectNumberedAndUnique(mdf::Ioctls(), 18);
    ExpectNumberedAndUnique(mdf::ComParams(), 243);
    ExpectNumberedAndUnique(mdf::PinTypes(), 9);
    ExpectNumberedAndUnique(mdf::Resources(), 1116);

    EXPECT_EQ(mdf::SimResources().size(), 6u);
    EXPECT_EQ(mdf::MuxControllers().size(), 14u);
    EXPECT_EQ(mdf::MuxProtocols().size(), 46u);
    EXPECT_EQ(mdf::LDProtocols().size(), 27u);
    EXPECT_EQ(mdf::ComParamClasses().size(), 7u);
    EXPECT_EQ(mdf::ComParamDataTypes().size(), 9u);
    EXPECT_EQ(mdf::MuxMappings().size(), 59u);
}

TEST(DescriptionTables, DefaultListsHaveTheDevicesLengths)
{
    EXPECT_THAT(DefaultCounts(mdf::Protocols()),
                testing::ElementsAreArray({73, 68, 70, 73, 61, 61, 69, 48, 49, 57, 41, 67, 2,  73, 0,
                                           43, 20, 19, 52, 73, 49, 67, 43, 15, 38, 34, 36, 37, 64, 6,
                                           36, 0,  70, 70, 20, 44, 52, 70, 45, 61, 70, 58, 36}));
    EXPECT_THAT(DefaultCounts(mdf::BusTypes()), ElementsAre(7, 7, 4, 4, 2, 3, 2, 7, 6, 2, 1, 4, 2, 2, 3, 2, 7, 2));
}

TEST(DescriptionTables, EachResourceAgreesWithItsNameAndHasAMapping)
{
    std::set<std::pair<UNUM32, UNUM32>> mapped;
    for (const PDU_TO_MUX_RSC& mapping : mdf::MuxMappings())
        EXPECT_TRUE(mapped.emplace(mapping.protocolId, mapping.busTypeId).second) << mapping.protocolId;

    for (CRows<RSC_DEF> table : {mdf::Resources(), mdf::SimResources()})
    {
        for (const RSC_DEF& resource : table)
        {
            EXPECT_THAT(resource.name, EndsWith(NameEnding(resource)));
            EXPECT_EQ(mapped.count({resource.protocolId, resource.busTypeId}), 1u) << resource.name;
        }
    }
}

TEST(DescriptionTables, ResourcesThatTheDeviceCountsTwiceStay)
{
    const auto contents = [](UNUM32 id) {
        const RSC_DEF& row = mdf::Resources().begin()[id - 1];
        return std::make_tuple(row.protocolId, row.busTypeId, row.muxControllerId, row.pins[0].dlcPin,
                               row.pins[1].dlcPin);
    };
    EXPECT_EQ(contents(749), contents(695));
    EXPECT_EQ(contents(241), contents(243));
    EXPECT_EQ(contents(242), contents(244));
}

TEST(DescriptionTables, EveryModuleTypeListsItsResources)
{
    std::set<UNUM32> unlisted;
    for (const RSC_DEF& resource : mdf::Resources())
        unlisted.insert(resource.id);

    std::vector<std::size_t> counts;
    std::vector<std::pair<UNUM32, UNUM32>> repeated;
    for (const MODULE_RSC_LIST& moduleType : mdf::ModuleResources())
    {
        counts.push_back(moduleType.resources.size());
        EXPECT_EQ(moduleType.id, counts.size());

        std::set<UNUM32> seen;
        for (const MODULE_RSC_REF& entry : moduleType.resources)
        {
            EXPECT_TRUE(entry.resourceId >= 1 && entry.resourceId <= 1116) << entry.resourceId;
            unlisted.erase(entry.resourceId);
            if (!seen.insert(entry.resourceId).second)
                repeated.emplace_back(moduleType.id, entry.resourceId);
        }
    }

    using testing::Pair;
    EXPECT_EQ(counts.size(), ModuleTypeCount);
    EXPECT_THAT(counts, testing::ElementsAreArray({388, 389, 504, 236, 249, 85, 370, 395, 236, 89,  8,   396,
                                                   114, 114, 370, 71,  263, 61, 114, 180, 98,  953, 504, 504}));
    EXPECT_THAT(repeated, ElementsAre(Pair(1, 452), Pair(1, 453), Pair(22, 375), Pair(22, 283)));
    EXPECT_THAT(unlisted, ElementsAre(599, 601, 602, 603, 1085));
}
