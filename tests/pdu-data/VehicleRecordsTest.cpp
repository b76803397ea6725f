#include "pdu-data/PDUComParamNumber.h"
#include "pdu-data/PDUIOItems.h"
#include "pdu-data/VehicleCommands.h"
#include "pdu-data/VehicleResponses.h"
#include "tests/support/RecordRows.h"

#include <gtest/gtest.h>

namespace
{

const char* const NumberBytes = "#0x105 #0x1200 00 #0x1200 #9 #0x105 #1 01 #500";
const char* const StatusBytes = " #0x1301 #0x1301 #7 #5 01 #0x8012 #0";
const std::string BulkOfFour = std::string("#2147 #3 [4] #0x1301") + StatusBytes +
                               " #0x1300 #0x1300 #0x1300 #7 #6 01 [0] #1 #2 [0] #3 #4 00 [1] 62"
                               " #0x1302 #0x1302 #0x1302 #7 #7 01 #0x103 #0"
                               " #0x1303 #0x1300 #0x1300 #-1 #8 00"; // its own type words are wrong

/// A row for a reply with the result -3 and the number 77.
template <class Record, class Member>
CWireCase Reply(Member member, const std::string& bytes)
{
    const auto fill = [member](Record& reply) {
        reply.m_iRet = -3;
        reply.*member = 77;
    };
    return WireCase<Record>(fill, bytes);
}

template <class Object>
struct SPointer
{
    Object* object = nullptr;
};

/// A reply together with the pointer that it reads into.
template <class Record, class Object>
struct SReplyWithPointer : SPointer<Object>, Record
{
    SReplyWithPointer() : Record(this->object, true) {}
};

template <class Record, class Object>
CWireCase ObjectReply(Object* object, const std::string& bytes)
{
    return WireCase<SReplyWithPointer<Record, Object>>([object](auto& reply) { reply.object = object; }, bytes);
}

struct SStatusList
{
    CPDURscStatusItem item;
};

struct SResourceStatusReply : SStatusList, CGetResourceStatus_Recv
{
    SResourceStatusReply() : CGetResourceStatus_Recv(&item) {}
};

template <class Record, class Item>
CWireCase Event(Item& item, const std::string& bytes)
{
    CWireCase row = Constructed<Record>(bytes, 3U, &item, true);
    row.makeBlank = [] { return std::make_shared<Record>(0, nullptr, true); };
    return row;
}

TEST(VehicleCommands, RecordsOfNumbersMatchTheWire)
{
    ExpectWireCases({
        Constructed<CModuleDisconnect_Send>("#1101"),
        Failed<CModuleDisconnect_Recv>("#1102 #-3"),
        Reply<CCreateComLogicalLink_Recv>(&CCreateComLogicalLink_Recv::m_hCLL, "#1104 #-3 #77"),
        Constructed<CDestroyComLogicalLink_Send>("#1105 #3", 3U),
        Failed<CDestroyComLogicalLink_Recv>("#1106 #-3"),
        Constructed<CLockRsc_Send>("#1107 #3 #2", 3U, 2U),
        Failed<CLockRsc_Recv>("#1108 #-3"),
        Constructed<CUnlockRsc_Send>("#1109 #3 #2", 3U, 2U),
        Failed<CUnlockRsc_Recv>("#1110 #-3"),
        Constructed<CGetComParam_Send>("#1111 #3 #9", 3U, 9U),
        Failed<CSetComParam_Recv>("#1114 #-3"),
        Constructed<CGetUniqueRespIdTable_Send>("#1115 #3", 3U),
        Failed<CSetUniqueRespIdTable_Recv>("#1118 #-3"),
        Constructed<CConnect_Send>("#1119 #3", 3U),
        Reply<CConnect_Recv>(&CConnect_Recv::m_uiTimestamp, "#1120 #-3 #77"),
        Constructed<CDisconnect_Send>("#1121 #3", 3U),
        Reply<CDisconnect_Recv>(&CDisconnect_Recv::m_uiTimestamp, "#1122 #-3 #77"),
        Reply<CStartComPrimitive_Recv>(&CStartComPrimitive_Recv::m_hCoP, "#1124 #-3 #77"),
        Constructed<CCancelComPrimitive_Send>("#1125 #3 #4", 3U, 4U),
        Failed<CCancelComPrimitive_Recv>("#1126 #-3"),
    });
}

TEST(VehicleCommands, RecordsWithObjectsMatchTheWire)
{
    const UNUM8 bytes[] = {0x22, 0xF1};
    const PDU_PIN_DATA pin{6, 3};
    const PDU_RSC_STATUS_DATA status{1, 7, 2};
    CPDUResourceData resource;
    CPDUFlagData flags;
    CPDUComParamNumber number;
    CPDUUniqueRespIdTable table;
    CPDUCoPCtrlData control;
    CPDUIOUNUM32Item value;
    CPDUIOProgVoltageItem voltage;
    CPDUIOByteArrayItem array;
    CPDUIOFilterListItem filters;
    CPDURscStatusItem statuses;
    ASSERT_TRUE(resource.SetResourceData(1, 2, 1, &pin) && flags.SetData(1, bytes) &&
                number.SetDefaultData(9, PDU_PT_UNUM32, PDU_PC_TIMING, "500") &&
                control.SetCoPCtrlData(100, 1, 2, 0, flags.GetPDUData(), 0, nullptr) && value.SetData(12) &&
                voltage.SetData(12000, 15) && array.SetData(2, bytes) && statuses.AddRscStatusData(&status));

    ExpectWireCases({
        Constructed<CCreateComLogicalLink_Send>("#1103 01 #1 #2 [1] #6 #3 #8 01 [1] 22", &resource, 8U, &flags),
        Constructed<CCreateComLogicalLink_Send>("#1103 00 #8 00", nullptr, 8U, nullptr),
        ObjectReply<CGetComParam_Recv, CPDUComParam>(&number, std::string("#1112 #0 01 ") + NumberBytes),
        ObjectReply<CGetComParam_Recv, CPDUComParam>(nullptr, "#1112 #0 00"),
        Constructed<CSetComParam_Send>(std::string("#1113 #3 ") + NumberBytes, 3U, &number),
        ObjectReply<CGetUniqueRespIdTable_Recv>(&table, "#1116 #0 01 #0x1700 #0x1700 [0]"),
        Constructed<CSetUniqueRespIdTable_Send>("#1117 #3 #0x1700 #0x1700 [0]", 3U, &table),
        Constructed<CStartComPrimitive_Send>("#1123 #3 #0x8004 [2] 22 F1 01 #100 #1 #2 #0 [1] 22 [0]", 3U, 0x8004U, 2U,
                                             bytes, &control),
        Constructed<CStartComPrimitive_Send>("#1123 #3 #0x8003 [0] 00", 3U, 0x8003U),
        Constructed<CIOCtl_Send>("#1127 #3 #6 00", 3U, 6U),
        Constructed<CIOCtl_Send>("#1127 #3 #7 01 #0x1001 #0x1001 #0x1001 01 #12000 #15", 3U, 7U, &voltage),
        Constructed<CIOCtl_Send>("#1127 #3 #9 01 #0x1002 #0x1002 #0x1002 01 [2] 22 F1", 3U, 9U, &array),
        Constructed<CIOCtl_Send>("#1127 #3 #12 01 #0x1003 #0x1003 #0x1003 00", 3U, 12U, &filters),
        WireCase<SReplyWithPointer<CIOCtl_Recv, CPDUDataItem>>(
            [&](auto& reply) {
                reply.m_uiAuxiliary = 77;
                reply.object = &value;
            },
            "#1128 #0 #77 01 #0x1000 #0x1000 #0x1000 01 #12"),
        Constructed<CGetResourceStatus_Send>("#1129 #0x1100 #0x1100 [1] #1 #7 #2", &statuses),
        WireCase<SResourceStatusReply>([&](auto& reply) { reply.item = statuses; },
                                       "#1130 #0 #0x1100 #0x1100 [1] #1 #7 #2"),
    });
}

TEST(VehicleCommands, WhatCannotTravelFailsTheRecord)
{
    CPDUIOEvtQueuePropItem properties;
    CIOCtl_Send ioctl(3, 15, &properties);
    EXPECT_TRUE(Written(ioctl).empty());
    CStartComPrimitive_Send sizeOnly(3, PDU_COPT_SENDRECV, 2, nullptr);
    EXPECT_TRUE(Written(sizeOnly).empty());

    CIOCtl_Send received;
    EXPECT_FALSE(Reads(received, WireBytes("#1127 #3 #7 01 #0x1005 #0x1005 #0x1005 00")));
    EXPECT_FALSE(Reads(received, WireBytes("#1127 #3 #7 01 #0x1004 #0x1004 #0x1004 00")));
    EXPECT_FALSE(Reads(received, WireBytes("#1125 #3 #7 00")));
}

TEST(VehicleCommands, AReplyHandsItsObjectToTheCaller)
{
    CPDUComParamNumber previous;
    const auto read = [&](const std::string& bytes, bool accepted) {
        CPDUComParam* comParam = &previous;
        {
            CGetComParam_Recv reply(comParam);
            EXPECT_EQ(Reads(reply, WireBytes(bytes)), accepted) << bytes;
        }
        return comParam;
    };
    EXPECT_EQ(read("#1112 #0 00", true), &previous);
    EXPECT_EQ(read("#1112 #0 01 #0x10A", false), nullptr);
    EXPECT_NE(std::unique_ptr<CPDUComParam>(read("#1112 #0 01 #0x105 #0x1200", false)), nullptr);

    const std::unique_ptr<CPDUComParam> comParam(read(std::string("#1112 #0 01 ") + NumberBytes, true));
    EXPECT_EQ(*static_cast<UNUM32*>(comParam->GetPDUData().pComParamData), 500U);
}

TEST(VehicleResponses, RecordsMatchTheWire)
{
    CPDUStatusItem status;
    CPDUErrorItem error;
    CPDUResultItem result;
    CPDUInfoItem info;
    const UNUM8 byte = 0x62;
    ASSERT_TRUE(status.SetData(5, 7, PDU_COPST_FINISHED, 0) &&
                result.SetData(5, 7, {}, 1, 2, {}, 3, 4, nullptr, 1, &byte));
    ExpectWireCases({
        Event<COnStatus_Send>(status, std::string("#1501 #3") + StatusBytes),
        Failed<COnStatus_Recv>("#1502 #-3"),
        Event<COnError_Send>(error, "#1503 #3 #0x1302 #0x1302 #-1 #0 00"),
        Failed<COnError_Recv>("#1504 #-3"),
        Event<COnResult_Send>(result, "#1505 #3 #0x1300 #0x1300 #7 #5 01 [0] #1 #2 [0] #3 #4 00 [1] 62"),
        Failed<COnResult_Recv>("#1506 #-3"),
        Event<COnInfo_Send>(info, "#1507 #3 #0x1303 #0x1303 #-1 #0 00"),
        Failed<COnInfo_Recv>("#1508 #-3"),
        {"COnBulk_Send", nullptr, [] { return std::make_shared<COnBulk_Send>(true); }, BulkOfFour},
    });
}

TEST(VehicleResponses, AnItemOutlivesItsRecordByDefault)
{
    std::unique_ptr<CPDUStatusItem> item;
    {
        COnStatus_Send record;
        ASSERT_TRUE(Reads(record, WireBytes(std::string("#1501 #3") + StatusBytes)));
        item.reset(record.m_pPDUStatusItem);
    }
    EXPECT_EQ(item->GetData().StatusCode, PDU_COPST_FINISHED);
}

TEST(VehicleResponses, ABulkRecordHandsOverItsItemsInOrder)
{
    std::vector<std::unique_ptr<CPDUEventItem>> items;
    {
        COnBulk_Send bulk(true);
        ASSERT_TRUE(Reads(bulk, WireBytes(BulkOfFour)));
        EXPECT_EQ(bulk.m_hCLL, 3U);
        EXPECT_TRUE(Written(bulk).empty());
        bulk.SetFreeWithRecord(false);
        for (UNUM32 index = 0; CPDUEventItem* item = bulk.GetItem(index); ++index)
            items.emplace_back(item);
    }
    const T_PDU_IT types[] = {PDU_IT_STATUS, PDU_IT_RESULT, PDU_IT_ERROR, PDU_IT_INFO};
    ASSERT_EQ(items.size(), 4U);
    for (UNUM32 index = 0; index < 4; ++index)
    {
        EXPECT_EQ(items[index]->GetPDUData().ItemType, types[index]);
        EXPECT_EQ(items[index]->GetPDUData().Timestamp, 5 + index);
    }
    EXPECT_EQ(dynamic_cast<CPDUResultItem&>(*items[1]).GetData().pDataBytes[0], 0x62);
}

TEST(VehicleResponses, ABadBulkRecordKeepsWhatItHasRead)
{
    COnBulk_Send bulk(true);

    EXPECT_FALSE(Reads(bulk, WireBytes(std::string("#2147 #3 #3 #0x1301") + StatusBytes + " #0x1304")));
    EXPECT_NE(bulk.GetItem(0), nullptr);
    EXPECT_EQ(bulk.GetItem(1), nullptr);
    EXPECT_EQ(bulk.GetItem(2), nullptr);

    EXPECT_FALSE(Reads(bulk, WireBytes(std::string("#2147 #3 #-1 #0x1301") + StatusBytes)));
    EXPECT_EQ(bulk.GetItemCount(), 0U);

    EXPECT_TRUE(Reads(bulk, WireBytes("#2147 #3 #0")));
    EXPECT_EQ(bulk.GetItem(0), nullptr);
}

} // namespace
