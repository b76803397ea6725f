// ComPrimitives from end to end: the transport, and the stand-in's links and control unit, on which the tests of the
// libraries rely.
#include "api-layer/description/tables/Tables.h"
#include "pdu-data/PDUComParamNumber.h"
#include "pdu-data/PDUIOItems.h"
#include "tests/common/transport/TransportFixture.h"

using namespace standin;
using namespace testing;

namespace
{

class Vehicle : public CTransportFixture
{
protected:
    void SetUp() override { Start(); }

    /// In raw mode and without the status EXECUTING, as the pass-thru library opens them.
    UNUM32 OpenRawLink(UNUM32 protocolId)
    {
        const auto resource = std::find_if(mdf::Resources().begin(), mdf::Resources().end(),
                                           [&](const RSC_DEF& row) { return row.protocolId == protocolId; });
        return OpenLink(resource->id, {0xA0, 0x01});
    }

    void AddFilter(UNUM32 hCLL, T_PDU_FILTER type, UNUM32 id)
    {
        const PDU_IO_FILTER_DATA filter{type, id, 4, {0, 0, 0xFF, 0xFF}, {0, 0, UNUM8(id >> 8), UNUM8(id)}};
        CPDUIOFilterListItem input;
        input.SetData(1, &filter);
        std::unique_ptr<CPDUDataItem> output;
        unsigned int timestamp = 0;
        EXPECT_EQ(transport->IOCtl(hCLL, 12, &input, output, timestamp), 0u);
    }

    static Bytes WithVin(const std::string& head) { return WireBytes(head + " '" + CEcu::Vin + "'"); }
    static Seen Status(UNUM32 hCLL, UNUM32 hCoP, UNUM32 code) { return {PDU_IT_STATUS, hCLL, hCoP, code}; }
    static Seen Data(UNUM32 hCLL, UNUM32 hCoP, const Bytes& data) { return {PDU_IT_RESULT, hCLL, hCoP, 0, data}; }
};

TEST_F(Vehicle, RequestIsAnsweredOrTimesOut)
{
    const UNUM32 link = OpenLink();
    const UNUM32 vin = SendReceive(link, {0x22, 0xF1, 0x90}, 1, 1);
    EXPECT_THAT(sink.Take(3), ElementsAre(Status(link, vin, PDU_COPST_EXECUTING), Data(link, vin, WithVin("62 F1 90")),
                                          Status(link, vin, PDU_COPST_FINISHED)));

    const UNUM32 silent = SendReceive(link, {0x3E, 0x80}, 1, 1);
    EXPECT_THAT(sink.Take(3), ElementsAre(_, Seen{PDU_IT_ERROR, link, silent, PDU_ERR_EVT_RX_TIMEOUT},
                                          Status(link, silent, PDU_COPST_FINISHED)));
}

TEST_F(Vehicle, OnlyFilteredTrafficReachesAReceiveOnlyPrimitive)
{
    const UNUM32 link = OpenRawLink(mdf::ISO_11898_RAW);
    const UNUM32 companion = OpenRawLink(mdf::ISO_11898_RAW);
    const UNUM32 listener = SendReceive(link, {}, 0, -1);
    SendReceive(companion, {}, 0, -1);
    AddFilter(link, PDU_FLT_PASS, 0x7E8);
    device.vehicle.PutOnBus(CanMessage(0x123, {1}));
    device.vehicle.PutOnBus(CanMessage(0x7E8, {2}));

    const UNUM32 request = SendReceive(companion, CanMessage(0x7DF, {2, 0x09, 0x02}), 1, 0);
    const UNUM32 flowControl = SendReceive(link, CanMessage(0x7E0, {0x30, 0, 0}), 1, 0);
    EXPECT_EQ(transport->CancelComPrimitive(link, listener), 0u);
    const auto frame = [&](const char* bytes) { return Data(link, listener, CanMessage(0x7E8, WireBytes(bytes))); };
    EXPECT_THAT(sink.Take(7),
                ElementsAre(frame("02"), Status(companion, request, PDU_COPST_FINISHED), frame("10 14 49 02 01 'QRN'"),
                            Status(link, flowControl, PDU_COPST_FINISHED), frame("21 '5TAND1N'"), frame("22 '0000042'"),
                            Status(link, listener, PDU_COPST_CANCELLED)));
}

TEST_F(Vehicle, TableAndComParamsTakeEffectWithAnUpdate)
{
    const UNUM32 link = OpenRawLink(mdf::ISO_15765_3_ON_ISO_15765_2);
    const UNUM32 listener = SendReceive(link, {}, 0, -1);
    UNUM32 responseId = 0x7E8;
    PDU_PARAM_ITEM parameter{PDU_IT_PARAM, ComParamId::CanRespUSDTId, PDU_PT_UNUM32, PDU_PC_UNIQUE_ID, &responseId};
    const PDU_ECU_UNIQUE_RESP_DATA entry{1, 1, &parameter};
    CPDUUniqueRespIdTable table;
    table.SetUniqueRespIdTableData(1, &entry);
    CPDUComParamNumber loopback;
    loopback.SetDefaultData(ComParamId::Loopback, PDU_PT_UNUM32, PDU_PC_COM, "1");
    EXPECT_EQ(transport->SetUniqueRespIdTable(link, table), 0u);
    EXPECT_EQ(transport->SetComParam(link, loopback), 0u);

    const Bytes request = CanMessage(0x7E0, {0x22, 0xF1, 0x90});
    unsigned int update = 0;
    const UNUM32 before = SendReceive(link, request, 1, 0);
    EXPECT_EQ(transport->StartComPrimitive(link, PDU_COPT_UPDATEPARAM, 0, nullptr, nullptr, update), 0u);
    const UNUM32 after = SendReceive(link, request, 1, 0);
    EXPECT_THAT(sink.Take(5),
                ElementsAre(Status(link, before, PDU_COPST_FINISHED), Status(link, update, PDU_COPST_FINISHED),
                            Data(link, after, request), Status(link, after, PDU_COPST_FINISHED),
                            Data(link, listener, WithVin("00 00 07 E8 62 F1 90"))));
}

TEST_F(Vehicle, CyclicAndStalledSendsEndOnlyWhenCancelled)
{
    const UNUM32 link = OpenRawLink(mdf::ISO_11898_RAW);
    const UNUM32 cyclic = SendReceive(link, CanMessage(0x100, {}), -1, 0, 5);
    EXPECT_TRUE(WaitUntil([&] { return device.vehicle.Transmissions().size() >= 3; }));
    EXPECT_EQ(transport->CancelComPrimitive(link, cyclic), 0u);

    device.vehicle.LimitTransmissions(1);
    const UNUM32 packed = SendReceive(link, WireBytes("[2] 04 00 00 01 01 04 00 00 01 02"), 1, 0, 0,
                                      MakeFlags({CPDUFlagData::MULTI_MESSAGE_COP}));
    EXPECT_EQ(transport->CancelComPrimitive(link, packed), 0u);
    EXPECT_EQ(device.vehicle.Transmissions().back().data, CanMessage(0x101, {}));
    EXPECT_THAT(sink.Take(3), ElementsAre(Status(link, cyclic, PDU_COPST_CANCELLED),
                                          Seen{PDU_IT_ERROR, link, packed, PDU_ERR_EVT_TX_ERROR},
                                          Status(link, packed, PDU_COPST_CANCELLED)));
}

TEST_F(Vehicle, EveryComParamHasAValueOfItsType)
{
    const UNUM32 link = OpenLink();
    for (const COMPARAM_DEF& definition : mdf::ComParams())
    {
        std::unique_ptr<CPDUComParam> comParam;
        ASSERT_EQ(transport->GetComParam(link, definition.id, comParam), 0u) << definition.shortName;
        EXPECT_THAT(comParam->GetPDUData(),
                    FieldsAre(_, definition.id, definition.dataType, definition.comParamClass, NotNull()));
        EXPECT_EQ(transport->SetComParam(link, *comParam), 0u) << definition.shortName;
    }
}

} // namespace
