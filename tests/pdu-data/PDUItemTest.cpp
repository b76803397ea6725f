/*
 * Checks the items, lists and data objects of the library in memory: who owns the data, what a
 * refused call leaves behind and how lists grow. Sources are changed, cleared or destroyed after
 * they were handed over, so an object that had kept a pointer to them would show it. Refusals come
 * in two kinds: an item of a foreign type changes nothing, while bad data of the right type also
 * removes what was held before.
 */
#include "pdu-data/PDUFlagData.h"
#include "pdu-data/PDUIOItems.h"
#include "pdu-data/PDUModuleItem.h"
#include "pdu-data/PDUResultItem.h"
#include "pdu-data/PDURscConflictItem.h"
#include "pdu-data/PDURscIdItem.h"
#include "pdu-data/PDURscStatusItem.h"
#include "pdu-data/PDUUniqueRespIdTable.h"
#include "pdu-data/PDUVersionData.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

TEST(PDUEventItem, ACopyHasDataOfItsOwnEvenWhenTheSourceHasNone)
{
    int tag = 0;
    CPDUInfoItem info;
    info.GetPDUData().pCoPTag = &tag;
    CPDUInfoItem infoCopy;
    // Gives the target data of its own, which the assignment must replace with zeros.
    infoCopy.SetInfoData(1, 2);
    infoCopy = info;
    // The pointer must lead into the copy itself, not into the source. The tag belongs to the
    // application and is copied as it is.
    EXPECT_EQ(infoCopy.GetPDUData().pData, &infoCopy.GetData());
    EXPECT_EQ(infoCopy.GetPDUData().pCoPTag, &tag);
    EXPECT_EQ(infoCopy.GetData().InfoCode, 0U);

    const CPDUResultItem result;
    const CPDUResultItem resultCopy(result);
    EXPECT_EQ(result.GetPDUData().pData, nullptr);
    // The copy points to its own data although the source has a null pointer there.
    EXPECT_EQ(resultCopy.GetPDUData().pData, &resultCopy.GetData());
}

TEST(PDUEventItem, ExtraInformationWithoutItsBytesLeavesAResultWithoutData)
{
    UNUM8 bytes[] = {1, 2};
    // First a count of 2 without an array, then a good first array whose second one is missing.
    for (const PDU_EXTRA_INFO& extra : {PDU_EXTRA_INFO{2, 0, nullptr, nullptr}, PDU_EXTRA_INFO{2, 1, bytes, nullptr}})
    {
        CPDUResultItem item;
        // Filled first, so that the refused call below has something to remove.
        ASSERT_TRUE(item.SetData(1, 2, {}, 0, 0, {}, 0, 0, nullptr, 2, bytes));
        EXPECT_FALSE(item.SetData(5, 7, {2, bytes}, 0, 0, {}, 0, 0, &extra, 2, bytes));
        EXPECT_EQ(item.GetPDUData().pData, nullptr);
        // The handle of the first call stays; the refused 7 is not taken.
        EXPECT_EQ(item.GetPDUData().hCop, 2U);
        // The flags given with the bad extra information were good, yet none of them may remain.
        EXPECT_EQ(item.GetData().RxFlag.pFlagData, nullptr);
    }
}

TEST(PDUFlagData, OnlyBitsThatAreThereCanBeSet)
{
    UNUM8 bytes[] = {0x81, 0xFF};
    // The count covers only the first byte; the 0xFF behind it must not be looked at.
    const PDU_FLAG_DATA flags{1, bytes};
    EXPECT_TRUE(CPDUFlagData::CheckFlagData(flags, CPDUFlagData::REMOTE_FRAME));
    EXPECT_TRUE(CPDUFlagData::CheckFlagData(flags, CPDUFlagData::FT_ERROR));
    EXPECT_FALSE(CPDUFlagData::CheckFlagData(flags, CPDUFlagData::SUPPRESS_POS_RESP));
    EXPECT_FALSE(CPDUFlagData::CheckFlagData(flags, CPDUFlagData::SCI_MODE));
    EXPECT_FALSE(CPDUFlagData::CheckFlagData(flags, {0, 32}));
    // A count without bytes answers false instead of following the null pointer.
    EXPECT_FALSE(CPDUFlagData::CheckFlagData({1, nullptr}, CPDUFlagData::FT_ERROR));
}

TEST(PDUDataItem, AnItemOfAnotherTypeChangesNothing)
{
    UNUM32 value = 9;
    // Its data pointer would fit the item below, so only the type can be the reason for refusing
    // it.
    const PDU_DATA_ITEM foreign{PDU_IT_IO_BYTEARRAY, &value};
    CPDUIOUNUM32Item item;
    item.SetData(7);
    EXPECT_FALSE(item.SetPDUData(&foreign));
    EXPECT_FALSE(item.SetPDUData(nullptr));
    EXPECT_EQ(item.GetPDUData().ItemType, PDU_IT_IO_UNUM32);
    EXPECT_EQ(*static_cast<UNUM32*>(item.GetPDUData().pData), 7U);
}

TEST(PDUDataItem, RefusedDataLeavesNone)
{
    const UNUM8 byte = 1;
    // Four bytes are claimed, but there are none.
    PDU_IO_BYTEARRAY_DATA sizeOnly{4, nullptr};
    const PDU_DATA_ITEM given{PDU_IT_IO_BYTEARRAY, &sizeOnly};
    CPDUIOByteArrayItem array;
    ASSERT_TRUE(array.SetData(1, &byte));
    EXPECT_FALSE(array.SetPDUData(&given));
    // The byte set before is gone as well; the data is not merely left unchanged.
    EXPECT_EQ(array.GetPDUData().pData, nullptr);
    ASSERT_TRUE(array.SetData(1, &byte));
    EXPECT_FALSE(array.SetData(4, nullptr));
    EXPECT_EQ(array.GetPDUData().pData, nullptr);

    CPDUIOEvtQueuePropItem properties;
    EXPECT_TRUE(properties.SetEvtQueuePropData(100, PDU_QUE_CIRCULAR));
    EXPECT_EQ(properties.GetData().QueueSize, 100U);
    // 3 is not accepted as a queue mode, and the properties set before are lost with it.
    EXPECT_FALSE(properties.SetEvtQueuePropData(100, 3));
    EXPECT_EQ(properties.GetPDUData().pData, nullptr);
}

TEST(PDUListItem, ModulesKeepTheirTextsAsTheListGrows)
{
    CPDUModuleItem list;
    {
        CPDUModuleData module;
        EXPECT_EQ(module.GetPDUData().hMod, PDU_HANDLE_UNDEF);
        // The temporary string ends with this statement, so the module must copy the text rather
        // than keep the pointer.
        ASSERT_TRUE(module.SetModuleData(5, 0x100, std::string("first").c_str(), nullptr, PDU_MODST_AVAIL));
        ASSERT_TRUE(list.AddModuleData(module));
        // The same object is filled again, which must not alter the entry already added.
        ASSERT_TRUE(module.SetModuleData(6, 0x101, "", "info", PDU_MODST_READY));
        ASSERT_TRUE(list.AddModuleData(module));
    }
    // The argument lies in the array that has to grow, so the entry must be copied before the old
    // array is given up.
    ASSERT_TRUE(list.AddModuleData(list.GetPDUData().pModuleData)); // one of its own entries
    EXPECT_FALSE(list.AddModuleData(nullptr));

    const CPDUModuleItem copy(list);
    // Clearing the source before the checks shows that the copy owns its entries and their texts.
    list.ClearData();
    const PDU_MODULE_ITEM& item = copy.GetPDUData();
    EXPECT_EQ(item.ItemType, PDU_IT_MODULE_ID);
    ASSERT_EQ(item.NumEntries, 3U);
    EXPECT_STREQ(item.pModuleData[1].pVendorAdditionalInfo, "info");
    const PDU_MODULE_DATA& last = item.pModuleData[2];
    EXPECT_EQ(last.hMod, 5U);
    EXPECT_EQ(last.ModuleTypeId, 0x100U);
    EXPECT_STREQ(last.pVendorModuleName, "first");
    // A null text stays null and does not become an empty one.
    EXPECT_EQ(last.pVendorAdditionalInfo, nullptr);
    EXPECT_EQ(last.ModuleStatus, PDU_MODST_AVAIL);
}

TEST(PDUListItem, ResourceListsAppend)
{
    UNUM32 ids[] = {7, 9};
    CPDURscIdData idData;
    ASSERT_TRUE(idData.SetRscIdData(1, 2, ids));
    // Changing the source array afterwards must not reach the stored ids; 9 is expected below.
    ids[1] = 0;
    // Three ids without an array are accepted as an entry with no ids.
    const PDU_RSC_ID_ITEM_DATA countOnly{2, 3, nullptr};
    CPDURscIdItem idItem;
    // SetRscIdData adds to the list as AddRscIdData does, so there are two modules afterwards.
    ASSERT_TRUE(idItem.AddRscIdData(idData) && idItem.SetRscIdData(1, &countOnly));
    ASSERT_EQ(idItem.GetPDUData().NumModules, 2U);
    EXPECT_EQ(idItem.GetPDUData().pResourceIdDataArray[0].pResourceIdArray[1], 9U);
    EXPECT_EQ(idItem.GetPDUData().pResourceIdDataArray[1].NumIds, 0U);

    CPDURscConflictData conflict;
    CPDURscConflictItem conflicts;
    ASSERT_TRUE(conflict.SetRscConflictData(1, 7) && conflicts.AddRscConflictData(conflict));
    EXPECT_EQ(conflicts.GetPDUData().pRscConflictData->ResourceId, 7U);

    const PDU_RSC_STATUS_DATA entries[] = {{1, 7, 0}, {1, 9, 1}, {2, 9, 2}};
    CPDURscStatusItem statuses;
    EXPECT_EQ(statuses.FindRscStatusData(9), nullptr);
    ASSERT_TRUE(statuses.SetRscStatusItemData(3, entries));
    // Two entries have resource 9; the search returns the first, at index 1.
    EXPECT_EQ(statuses.FindRscStatusData(9), statuses.GetPDUData().pResourceStatusData + 1);
    EXPECT_EQ(statuses.FindRscStatusData(8), nullptr);
}

TEST(PDUListItem, OneBadComParamEmptiesTheUniqueResponseTable)
{
    UNUM32 value = 1;
    PDU_PARAM_BYTEFIELD_DATA tooLong{1, 2, nullptr};
    PDU_PARAM_STRUCTFIELD_DATA unknownEntries{5, 1, 1, &value};
    const PDU_PARAM_ITEM good{PDU_IT_PARAM, 1, PDU_PT_UNUM32, PDU_PC_UNIQUE_ID, &value};
    // In turn: a class other than PDU_PC_UNIQUE_ID, an unknown data type, two elements with a
    // maximum of 1 and no array, and an unknown entry type.
    for (const PDU_PARAM_ITEM& bad : {PDU_PARAM_ITEM{PDU_IT_PARAM, 2, PDU_PT_UNUM32, PDU_PC_COM, &value},
                                      {PDU_IT_PARAM, 2, 0x10A, PDU_PC_UNIQUE_ID, &value},
                                      {PDU_IT_PARAM, 2, PDU_PT_BYTEFIELD, PDU_PC_UNIQUE_ID, &tooLong},
                                      {PDU_IT_PARAM, 2, PDU_PT_STRUCTFIELD, PDU_PC_UNIQUE_ID, &unknownEntries}})
    {
        PDU_PARAM_ITEM params[] = {good, bad};
        const PDU_ECU_UNIQUE_RESP_DATA entries[] = {{1, 1, params}, {2, 2, params}};
        CPDUUniqueRespIdTable table;
        ASSERT_TRUE(table.SetUniqueRespIdTableData(1, entries));
        // The first entry and the first ComParam of the second are good. The bad one behind them
        // still empties the table, including the entry from the call before.
        EXPECT_FALSE(table.SetUniqueRespIdTableData(2, entries));
        EXPECT_EQ(table.GetPDUData().NumEntries, 0U);
        EXPECT_EQ(table.GetPDUData().ItemType, PDU_IT_UNIQUE_RESP_ID_TABLE);
    }
}

TEST(PDUVersionData, NamesAreCutAndTerminated)
{
    CPDUVersionData version;
    version.SetFwName(std::string(70, 'f'));
    version.SetVendorName("a longer name");
    version.SetVendorName("Tavel");
    // Fills the field to its last byte without a terminator, so the result below must cut it to 63
    // characters.
    std::memset(version.GetPDUData().HwName, 'h', CPDUVersionData::SIZEOF_HW_NAME);
    version.GetPDUData().PDUApiSwDate = 7;

    // Left uninitialised, so the names can only end where GetVersionInfo terminates them.
    PDU_VERSION_DATA data;
    EXPECT_FALSE(version.GetVersionInfo(nullptr));
    ASSERT_TRUE(CPDUVersionData(version).GetVersionInfo(&data));
    EXPECT_EQ(data.FwName, std::string(63, 'f'));
    EXPECT_EQ(data.HwName, std::string(63, 'h'));
    EXPECT_STREQ(data.VendorName, "Tavel");
    EXPECT_EQ(data.PDUApiSwDate, 7U);
}

} // namespace
