/*
 * Checks the compiled description tables against each other and against fixed counts. Ids equal
 * positions in the tables, which other code and tests use to reach a row directly, so numbering is
 * checked first. Resources get the closest look: the end of a name is rebuilt from pins and
 * controller, its beginning and the pin types are derived from protocol and bus type, and the pair
 * must have a hardware mapping. Irregular rows are written down as explicit exceptions, so a
 * correction to the data that removes one makes a test fail.
 */
#include "api-layer/description/tables/Tables.h"
#include "common/core/ModuleTypes.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::EndsWith;

namespace
{

// Expects ids 1, 2, 3 and so on without gaps. insert() returns false in its second part for a
// value already present, which is how a repeated name or short name is caught. The count is
// compared at the end, because a table cut short would still be numbered correctly.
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
    // Controller 12 adds nothing to the name. A controller that is not in this map makes at()
    // throw, which fails the test instead of passing with an incomplete name.
    const std::map<UNUM32, std::string> tags{{1, "_UART1"}, {2, "_UART2"}, {3, "_UART3"}, {6, "_CAN_A"},
                                             {7, "_CAN_B"}, {8, "_CAN_C"}, {12, ""}};
    const UNUM32 id = resource.id;
    // The names of these resources give the pins in the opposite order to the record. Resource
    // 329, for example, holds pin 6 and then pin 7, and its name has to contain _7_6.
    const bool reversed = id == 241 || id == 242 || (id >= 329 && id <= 344);

    std::string pins;
    // Inserting at the front reverses the order, inserting at the current end keeps it. Resource 1
    // has pins 6 and 14 and controller 6, which gives _6_14 and then _CAN_A.
    for (const PIN_ON_MODULE_DEF& pin : mdf::PinsOf(resource))
        pins.insert(reversed ? 0 : pins.size(), "_" + std::to_string(pin.dlcPin));
    return pins + (id >= 337 && id <= 344 ? "_ECU_SIM" : "") + tags.at(resource.muxControllerId);
}

} // namespace

TEST(DescriptionTables, IdsAreContiguousAndNamesUnique)
{
    // These counts also fix the first free id of each kind, so the tests for extension files
    // change with them: 43 protocols make the first added one 44.
    ExpectNumberedAndUnique(mdf::Protocols(), 43);
    ExpectNumberedAndUnique(mdf::BusTypes(), 18);
    ExpectNumberedAndUnique(mdf::Ioctls(), 18);
    ExpectNumberedAndUnique(mdf::ComParams(), 243);
    ExpectNumberedAndUnique(mdf::PinTypes(), 9);
    ExpectNumberedAndUnique(mdf::Resources(), 1116);

    // Only the sizes are checked from here on. The simulation resources, for one, have ids such as
    // 10001 and 10667, which are not numbered from 1.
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
    // The position in the list is the id less one, so protocols 15 and 32 are the two without
    // defaults. A pair's ComParam list is the sum of both tables: protocol 3 has 70 and bus type 1
    // has 7, together 77.
    EXPECT_THAT(DefaultCounts(mdf::Protocols()),
                testing::ElementsAreArray({73, 68, 70, 73, 61, 61, 69, 48, 49, 57, 41, 67, 2,  73, 0,
                                           43, 20, 19, 52, 73, 49, 67, 43, 15, 38, 34, 36, 37, 64, 6,
                                           36, 0,  70, 70, 20, 44, 52, 70, 45, 61, 70, 58, 36}));
    EXPECT_THAT(DefaultCounts(mdf::BusTypes()), ElementsAre(7, 7, 4, 4, 2, 3, 2, 7, 6, 2, 1, 4, 2, 2, 3, 2, 7, 2));
}

TEST(DescriptionTables, EachResourceAgreesWithItsNameAndHasAMapping)
{
    std::set<std::pair<UNUM32, UNUM32>> mapped;
    // A pair may be mapped only once, as a look-up by protocol and bus type could not tell two
    // rows apart.
    for (const PDU_TO_MUX_RSC& mapping : mdf::MuxMappings())
        EXPECT_TRUE(mapped.emplace(mapping.protocolId, mapping.busTypeId).second) << mapping.protocolId;

    // The simulation resources have to follow the same naming rule and need a mapping just as the
    // others do.
    for (CRows<RSC_DEF> table : {mdf::Resources(), mdf::SimResources()})
    {
        for (const RSC_DEF& resource : table)
        {
            EXPECT_THAT(resource.name, EndsWith(NameEnding(resource)));
            EXPECT_EQ(mapped.count({resource.protocolId, resource.busTypeId}), 1u) << resource.name;
        }
    }
}

namespace
{

// Each protocol and bus type, with the beginning of its resources' names and the number of its resources.
struct CFamily
{
    UNUM32 protocol, busType;
    const char* prefix;
    std::size_t rows;
};

// The pair of protocol and bus type is the key, not the prefix: bus types 1 and 9 share
// RSC_ID_UDS_ON_CAN, with 15 and 6 resources. The row counts add up to 1116, the size of the
// resource table, so adding a resource means raising one of them.
constexpr CFamily Families[] = {
    {1, 3, "RSC_ID_KWP2000_ON_UART", 104},
    {2, 1, "RSC_ID_KWP2000_ON_CAN", 15},
    {2, 2, "RSC_ID_KWP2000_ON_FTCAN", 6},
    {2, 9, "RSC_ID_KWP2000_ON_CAN", 6},
    {2, 17, "RSC_ID_KWP2000_ON_11992CAN", 3},
    {3, 1, "RSC_ID_UDS_ON_CAN", 15},
    {3, 2, "RSC_ID_UDS_ON_FTCAN", 6},
    {3, 9, "RSC_ID_UDS_ON_CAN", 6},
    {3, 17, "RSC_ID_UDS_ON_11992CAN", 3},
    {4, 3, "RSC_ID_J2190_ON_KWD_ON_UART", 102},
    {5, 4, "RSC_ID_J2190_ON_9141_ON_UART", 103},
    {6, 4, "RSC_ID_J2190_ON_9141_2_ON_UART", 103},
    {7, 1, "RSC_ID_J2190_ON_CAN", 15},
    {7, 2, "RSC_ID_J2190_ON_FTCAN", 6},
    {7, 9, "RSC_ID_J2190_ON_CAN", 6},
    {7, 17, "RSC_ID_J2190_ON_11992CAN", 3},
    {8, 7, "RSC_ID_J2190_ON_J1850VPW", 1},
    {9, 6, "RSC_ID_J2190_ON_J1850PWM", 1},
    {10, 4, "RSC_ID_OBD2_ON_9141_ON_UART", 7},
    {11, 7, "RSC_ID_OBD2_ON_J1850VPW", 1},
    {12, 1, "RSC_ID_OBD2_ON_CAN", 15},
    {13, 6, "RSC_ID_OBD2_ON_J1850PWM", 1},
    {14, 3, "RSC_ID_OBD2_ON_KWD_ON_UART", 5},
    {16, 2, "RSC_ID_J1939_ON_FTCAN", 6},
    {16, 8, "RSC_ID_J1939_ON_CAN", 15},
    {17, 5, "RSC_ID_J1587_ON_J1708_ON_UART", 6},
    {18, 10, "RSC_ID_J2610_ON_UART", 16},
    {19, 1, "RSC_ID_RAWCAN_ON_CAN", 15},
    {19, 2, "RSC_ID_RAWCAN_ON_FTCAN", 6},
    {19, 9, "RSC_ID_RAWCAN_ON_CAN", 6},
    {19, 17, "RSC_ID_RAWCAN_ON_11992CAN", 3},
    {20, 3, "RSC_ID_OBD2DSC_ON_KWD_ON_UART", 2},
    {20, 4, "RSC_ID_OBD2DSC_ON_9141_ON_UART", 2},
    {21, 6, "RSC_ID_OBD2DSC_ON_J1850PWM", 1},
    {21, 7, "RSC_ID_OBD2DSC_ON_J1850VPW", 1},
    {22, 1, "RSC_ID_OBD2DSC_ON_CAN", 7},
    {23, 8, "RSC_ID_OBD2DSC_ON_J1939_ON_CAN", 4},
    {24, 11, "RSC_ID_XDE5024_ON_XDE5024_ON_UART", 21},
    {25, 12, "RSC_ID_KW82_ON_UART", 93},
    {26, 12, "RSC_ID_KW81_ON_UART", 93},
    {27, 12, "RSC_ID_KW71_ON_UART", 95},
    {28, 12, "RSC_ID_KW309_ON_UART", 2},
    {29, 12, "RSC_ID_VELBO_92ZK_ON_UART", 5},
    {30, 13, "RSC_ID_SUBARUSS_ON_UART", 4},
    {31, 14, "RSC_ID_UBP_ON_UART", 8},
    {32, 15, "RSC_ID_UART_LOGGER", 27},
    {33, 4, "RSC_ID_FIAT_ON_9141_ON_UART", 17},
    {34, 4, "RSC_ID_FIAT_ISO4_ON_9141_ON_UART", 2},
    {35, 16, "RSC_ID_DS2_ON_DS2_ON_UART", 13},
    {36, 4, "RSC_ID_EST42_ON_UART", 24},
    {37, 12, "RSC_ID_VELBO_ZK99_AND_ZK99B_ON_UART", 3},
    {38, 4, "RSC_ID_ATC_ON_UART", 24},
    {39, 4, "RSC_ID_JED677_ON_UART", 24},
    {40, 4, "RSC_ID_MT11_ON_UART", 3},
    {41, 4, "RSC_ID_AGS_ON_UART", 24},
    {42, 4, "RSC_ID_SDL_ON_ISO9141_2_ON_UART", 3},
    {42, 18, "RSC_ID_SDL_ON_UART", 2},
    {43, 12, "RSC_ID_KW1281_ON_UART", 6},
};

/// The pin types go with the bus type: those of a resource with two pins, then that of one with a single pin.
std::pair<std::vector<UNUM32>, UNUM32> PinTypesOf(const RSC_DEF& resource)
{
    using namespace mdf;
    // The single-wire K-line protocols, and the single pin 7 of protocol 43 on the first UART.
    if ((resource.protocolId == SDL_ON_SDL_UART && resource.busTypeId == ISO_9141_2_UART) ||
        (resource.protocolId == KW1281_ON_KW_UART && resource.muxControllerId == MUX_CTRL_UARTA))
        return {{PIN_TYPE_K, PIN_TYPE_L}, PIN_TYPE_SINGLE};

    // PDU_ID_UNDEF stands for a bus type that has no resource with a single pin, and an empty list
    // for one that has none with two. A resource with the wrong number of pins therefore fails the
    // comparison as well. The order inside a pair counts, since it is compared with the pins in
    // record order.
    switch (resource.busTypeId)
    {
    case ISO_11898_2_DWCAN:
    case ISO_11898_3_DWFTCAN:
    case SAE_J1939_11_DWCAN:
    case ISO_11992_1_DWCAN:
        return {{PIN_TYPE_HI, PIN_TYPE_LOW}, PDU_ID_UNDEF};
    case SAE_J1708_UART:
    case SAE_J1850_PWM:
    case SAE_J1850_VPW:
        return {{PIN_TYPE_PLUS, PIN_TYPE_MINUS}, PIN_TYPE_PLUS};
    case SAE_J2610_UART:
    case SUBARUSS_UART:
        return {{PIN_TYPE_TX, PIN_TYPE_RX}, PDU_ID_UNDEF};
    case SAE_J2411_SWCAN:
    case SAE_J2740_UART:
    case SDL_UART:
        return {{}, PIN_TYPE_SINGLE};
    case LOGGER_UART:
        return {{}, PIN_TYPE_RX};
    default:
        // The remaining bus types use K and L, and K for a single pin. The two exceptions above
        // fall under this case too, which is why they have to be sorted out before the switch.
        return {{PIN_TYPE_K, PIN_TYPE_L}, PIN_TYPE_K};
    }
}

} // namespace

// Catches a row given to the wrong protocol, bus type or pin type, which neither its id nor its name reveal.
TEST(DescriptionTables, EachResourceHasTheNameAndPinTypesOfItsFamily)
{
    std::map<std::pair<UNUM32, UNUM32>, std::size_t> rows;
    for (const RSC_DEF& resource : mdf::Resources())
    {
        SCOPED_TRACE(resource.name);
        const auto family = std::find_if(std::begin(Families), std::end(Families), [&resource](const CFamily& entry) {
            return entry.protocol == resource.protocolId && entry.busType == resource.busTypeId;
        });
        // An assertion and not an expectation, because the next line reads through the iterator.
        ASSERT_NE(family, std::end(Families));
        ++rows[{family->protocol, family->busType}];

        // Named as a resource of protocol 4, although it is one of protocol 1.
        const std::string prefix = resource.id == 749 ? "RSC_ID_J2190_ON_KWD_ON_UART" : family->prefix;
        // The underscore makes the prefix end at a whole part of the name, so a longer word that
        // merely begins the same way does not match.
        EXPECT_THAT(std::string(resource.name), testing::StartsWith(prefix + '_'));

        std::vector<UNUM32> types;
        for (const PIN_ON_MODULE_DEF& pin : mdf::PinsOf(resource))
            types.push_back(pin.pinTypeId);
        const auto [pair, single] = PinTypesOf(resource);
        // One pin is compared with the single type; any other number of pins, including none, is
        // compared with the pair.
        EXPECT_EQ(types, types.size() == 1 ? std::vector{single} : pair);
    }

    for (const CFamily& family : Families)
        EXPECT_EQ(rows[std::pair(family.protocol, family.busType)], family.rows) << family.prefix;
}

TEST(DescriptionTables, ResourcesThatTheDeviceCountsTwiceStay)
{
    const auto contents = [](UNUM32 id) {
        // Works only because ids start at 1 and have no gaps, so resource 749 is at index 748.
        const RSC_DEF& row = mdf::Resources().begin()[id - 1];
        return std::make_tuple(row.protocolId, row.busTypeId, row.muxControllerId, row.pins[0].dlcPin,
                               row.pins[1].dlcPin);
    };
    // The rows differ in name but agree in the five compared values. Removing one would break the
    // rule that an id equals its position. A request for such pins gets both ids, as with 695 and
    // 749 on module type 22.
    EXPECT_EQ(contents(749), contents(695));
    EXPECT_EQ(contents(241), contents(243));
    EXPECT_EQ(contents(242), contents(244));
}

TEST(DescriptionTables, EveryModuleTypeListsItsResources)
{
    // Starts with every resource id and loses those that some module type lists, so what remains
    // at the end belongs to none.
    std::set<UNUM32> unlisted;
    for (const RSC_DEF& resource : mdf::Resources())
        unlisted.insert(resource.id);

    std::vector<std::size_t> counts;
    std::vector<std::pair<UNUM32, UNUM32>> repeated;
    for (const MODULE_RSC_LIST& moduleType : mdf::ModuleResources())
    {
        counts.push_back(moduleType.resources.size());
        // The count was added just before, so the size is the position starting at 1, and the ids
        // have to run from 1 without gaps.
        EXPECT_EQ(moduleType.id, counts.size());

        std::set<UNUM32> seen;
        for (const MODULE_RSC_REF& entry : moduleType.resources)
        {
            EXPECT_TRUE(entry.resourceId >= 1 && entry.resourceId <= 1116) << entry.resourceId;
            unlisted.erase(entry.resourceId);
            // Only the second and later mentions within one module type are recorded, in list
            // order, which is why 375 comes before 283 for module type 22.
            if (!seen.insert(entry.resourceId).second)
                repeated.emplace_back(moduleType.id, entry.resourceId);
        }
    }

    using testing::Pair;
    EXPECT_EQ(counts.size(), ModuleTypeCount);
    // Entries are counted with their repetitions: module type 1 has 388 but only 386 different
    // resources.
    EXPECT_THAT(counts, testing::ElementsAreArray({388, 389, 504, 236, 249, 85, 370, 395, 236, 89,  8,   396,
                                                   114, 114, 370, 71,  263, 61, 114, 180, 98,  953, 504, 504}));
    EXPECT_THAT(repeated, ElementsAre(Pair(1, 452), Pair(1, 453), Pair(22, 375), Pair(22, 283)));
    // Five resources exist in the table without being offered by any module type. Listing one of
    // them, or dropping the last mention of another, changes this result.
    EXPECT_THAT(unlisted, ElementsAre(599, 601, 602, 603, 1085));
}
