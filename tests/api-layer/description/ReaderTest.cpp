/*
 * Tests the reader that answers requests about whole modules: which resources fit a set of pins,
 * which exclude one another, and which ComParam defaults a resource starts with. Requests go in as
 * plain structures and results come back in item objects or buffers, which the tests unpack into
 * vectors and strings to compare. Defaults are looked up under a cache key chosen by the caller,
 * so the tests have to pick keys with care whenever they share a reader.
 */
#include "api-layer/description/MDFReader.h"
#include "pdu-data/ComParamBuffer.h"
#include "pdu-data/PDUResourceData.h"
#include "pdu-data/PDURscConflictItem.h"
#include "pdu-data/PDURscIdItem.h"
#include "tests/support/DeviceRoot.h"

#include <gmock/gmock.h>

#include <thread>

using testing::ElementsAre;

namespace
{

constexpr UNUM32 Module = 77;

// SetResourceData() takes the bus type before the protocol, the reverse of the order here. There
// are no pins, as the defaults depend on protocol and bus type.
CPDUResourceData ResourceOf(UNUM32 protocolId, UNUM32 busTypeId)
{
    CPDUResourceData resource;
    resource.SetResourceData(busTypeId, protocolId, 0, nullptr);
    return resource;
}

std::string TextOf(CComParamBuffer& buffer, UNUM32 comParamId)
{
    std::string text = "absent";
    if (CPDUComParam* comParam = buffer.GetComParam(comParamId))
        comParam->GetDataAsString(text);
    return text;
}

// Uses a fresh buffer for each call, so an old value cannot pass for a new one. "failed" means
// that the reader refused, "absent" that it succeeded without ComParam 119.
std::string BaudRate(CMDFReader& reader, UNUM32 busTypeId, UNUM32 cacheKey)
{
    CComParamBuffer buffer;
    return reader.GetComParams(ResourceOf(3, busTypeId), cacheKey, buffer) ? TextOf(buffer, 119) : "failed";
}

} // namespace

TEST(DescriptionReader, ResourcesAreChosenByPinNumbersInListOrder)
{
    // Pin order and pin types do not count, only the set of pin numbers, and it has to match
    // completely: an extra pin or a repeated one finds nothing. Controller 0 accepts any
    // controller, while 7 narrows 22, 23, 24 to 23. Results keep the order and the repetitions of
    // the module type's list, hence 250 before 245, and 452 and 453 twice.
    const struct
    {
        UNUM32 moduleType, protocol, busType, controller;
        std::vector<PDU_PIN_DATA> pins;
        std::vector<UNUM32> ids;
    } cases[] = {
        {1, 3, 1, 0, {{6, 1}, {14, 2}}, {22, 23, 24}},
        {1, 3, 1, 0, {{14, 9}, {6, 9}}, {22, 23, 24}},
        {1, 3, 1, 7, {{6, 1}, {14, 2}}, {23}},
        {11, 3, 1, 0, {{6, 1}, {14, 2}}, {22}},
        {4, 3, 1, 0, {{3, 1}, {8, 2}}, {250, 245, 320}},
        {1, 3, 9, 0, {{1, 9}}, {34, 35, 36}},
        {1, 1, 3, 1, {{7, 3}, {8, 4}}, {452, 453, 452, 453}},
        {22, 1, 3, 1, {{2, 3}}, {695, 749}},
        {1, 3, 1, 0, {{6, 1}, {14, 2}, {5, 2}}, {}},
        {1, 3, 1, 0, {{6, 1}, {6, 2}}, {}},
        {1, 3, 1, 0, {}, {}},
        {25, 3, 1, 0, {{6, 1}, {14, 2}}, {}},
    };
    // A copy of the row, so that data() gives a pointer to pins that are not const.
    for (auto row : cases)
    {
        const PDU_RSC_DATA request{row.busType, row.protocol, static_cast<UNUM32>(row.pins.size()), row.pins.data()};
        CPDURscIdData result;
        CMDFReader::GetMDFReader()->GetResourceIds(Module, row.moduleType, &request, result, row.controller);
        const auto& [hMod, count, ids] = result.GetPDUData();
        EXPECT_EQ(hMod, Module);
        EXPECT_EQ(std::vector(ids, ids + count), row.ids);
    }

    // Claims two pins but has no pin array; the reader must answer with no ids instead of
    // following the pointer.
    const PDU_RSC_DATA withoutPins{1, 3, 2, nullptr};
    CPDURscIdData result;
    CMDFReader::GetMDFReader()->GetResourceIds(Module, 1, &withoutPins, result, 0);
    EXPECT_EQ(result.GetPDUData().NumIds, 0u);
}

TEST(DescriptionReader, ConflictsAreAppendedAndExistOnlyOnModuleTypeOne)
{
    const CMDFReader reader;
    CPDURscConflictItem item;
    // All five calls write to one item. Only the first and the last add entries, and those of the
    // last follow the earlier ones; each entry carries the module handle of its own call.
    reader.GetConflictingRscs(22, 5, 1, item);
    reader.GetConflictingRscs(22, 6, 2, item);
    reader.GetConflictingRscs(3, 7, 1, item);
    reader.GetConflictingRscs(PDU_ID_UNDEF, 7, 1, item);
    reader.GetConflictingRscs(86, 8, 1, item);

    std::string conflicts;
    const auto& [itemType, count, entries] = item.GetPDUData();
    for (UNUM32 i = 0; i < count; ++i)
        conflicts += std::to_string(entries[i].hMod) + ":" + std::to_string(entries[i].ResourceId) + " ";
    EXPECT_EQ(conflicts, "5:1 5:40 5:58 5:67 5:85 8:2 8:23 8:41 8:59 8:68 ");
}

TEST(DescriptionReader, ModuleResourcesAreDescribedOnce)
{
    std::map<UNUM32, CMDFReader::CResourceInfo*> resources{{5000, new CMDFReader::CResourceInfo}};
    testing::internal::CaptureStdout();
    CMDFReader().GetModuleResources(1, resources);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "CResourceMgr::GetModuleResources failed. assert (ItRsc == m_mapResourceIds.end())\n");

    // The list of module type 1 has 388 entries, of which 452 and 453 stand there twice, so 386
    // distinct resources join the one put in beforehand. That one is left as it was.
    EXPECT_EQ(resources.size(), 386u + 1);
    EXPECT_EQ(resources.at(5000)->m_pRscData, nullptr);
    const auto& [busType, protocol, count, pins] = resources.at(329)->m_pRscData->GetPDUData();
    EXPECT_THAT(std::vector({busType, protocol}), ElementsAre(10, 18));
    EXPECT_THAT(std::vector(pins, pins + count), ElementsAre(testing::FieldsAre(6, 5), testing::FieldsAre(7, 6)));

    // The map holds plain pointers, so the caller has to delete the entries that the reader added
    // as well as its own.
    for (const auto& entry : resources)
        delete entry.second;
}

// Fails for a text that does not parse for its type, and for a ComParam that a pair names twice.
TEST(DescriptionReader, EveryProtocolHasUsableDefaultsOnEachOfItsBuses)
{
    CMDFReader reader;
    CComParamBuffer buffer;
    // Raised for each pair, because a key used before could bring back the cached defaults of
    // another pair.
    UNUM32 key = 0;
    for (const PDU_TO_MUX_RSC& pair : mdf::MuxMappings())
        EXPECT_TRUE(reader.GetComParams(ResourceOf(pair.protocolId, pair.busTypeId), ++key, buffer))
            << pair.protocolId << "/" << pair.busTypeId;

    ASSERT_TRUE(reader.GetComParams(ResourceOf(3, 1), 1, buffer));
    EXPECT_EQ(TextOf(buffer, 37), "12 2 62 128");
    EXPECT_EQ(TextOf(buffer, 59), "0x7DF");
    EXPECT_EQ(TextOf(buffer, 121), "1 1 500");
    EXPECT_EQ(TextOf(buffer, 129), "absent");

    // Protocol 44 and bus type 19 each lie one past the last compiled id. Both calls fail and
    // leave the buffer alone, so the baud rate of the last successful call is still there.
    EXPECT_FALSE(reader.GetComParams(ResourceOf(44, 1), 100, buffer));
    EXPECT_FALSE(reader.GetComParams(ResourceOf(3, 19), 100, buffer));
    EXPECT_EQ(TextOf(buffer, 119), "500000");
}

TEST(DescriptionReader, TheFirstTenKeysAreCached)
{
    CMDFReader reader;
    const auto fill = [&reader] {
        for (UNUM32 key = 1; key <= 11; ++key)
            EXPECT_EQ(BaudRate(reader, 1, key), "500000");
    };
    // Two threads fill the same reader with the same keys at once. The join has to come before the
    // checks, which rely on a finished cache.
    std::thread other(fill);
    fill();
    other.join();

    // Bus type 9 has a baud rate of 33333, yet key 10 still returns the 500000 stored for bus type
    // 1. Key 11 was beyond the ten that are kept, so its defaults are worked out anew.
    EXPECT_EQ(BaudRate(reader, 9, 10), "500000");
    EXPECT_EQ(BaudRate(reader, 9, 11), "33333");
}

TEST(DescriptionReader, UnusableDefaultsOfAnAddedBusTypeFailAndAreNotCached)
{
    const auto busType = [](const std::string& name, const std::string& comParam, const std::string& value) {
        return "<BUSTYPE EID='" + name + "'><SHORT_NAME>" + name + "</SHORT_NAME><COMPARAM_REF><COMPARAM IDREF='" +
               comParam + "'/><DEFAULT_VALUE>" + value + "</DEFAULT_VALUE></COMPARAM_REF></BUSTYPE>";
    };
    // Has to be written before the reader is constructed. The file has no resources or mapping,
    // but its bus types are kept and become 19, 20 and 21 in file order.
    WriteDeviceFile(
        "/usr/local/data/MDF_Ext.xml",
        "<MVCI_MODULE_DESCRIPTION FILE_VERSION='1' MDF_EXT_STANDARD_VERSION='1'><MDF_EXT_ID>1</MDF_EXT_ID>" +
            busType("twice", "CP_P2_MAX", "1") + busType("short", "CP_CAN_BAUDRATE_RECORD", "2 2 500") +
            busType("good", "CP_BAUD_RATE", "42") + "</MVCI_MODULE_DESCRIPTION>");

    CMDFReader reader;
    EXPECT_EQ(BaudRate(reader, 19, 1), "failed");
    EXPECT_EQ(BaudRate(reader, 20, 1), "failed");
    // Uses the key of the two failures above; had either been cached, this would not give 42.
    EXPECT_EQ(BaudRate(reader, 21, 1), "42");
}
