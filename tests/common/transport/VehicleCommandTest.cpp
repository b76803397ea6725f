#include "pdu-data/PDUComParamNumber.h"
#include "pdu-data/PDUIOItems.h"
#include "tests/common/transport/TransportFixture.h"

using namespace std::chrono_literals;
using namespace testing;

namespace
{

constexpr unsigned int Untouched = 0xEEEEEEEE;

class VehicleCommand : public CTransportFixture
{
protected:
    struct Command
    {
        UNUM32 id;
        UNUM32 notReady; ///< the code for an unreadable reply is two above it
        const char* request;
        bool hasOutput;
        std::function<UNUM32()> send;
    };

    VehicleCommand() { number.SetDefaultData(119, PDU_PT_UNUM32, PDU_PC_BUSTYPE, "250000"); }

    std::vector<Command> Commands()
    {
        IVehicleCommand* const to = transport->GetIVehicleCommand();
        // clang-format off
        return {
            {1103, 0x260F, "#1103 00 #22 00", true, [=] { return to->CreateComLogicalLink(nullptr, 22, nullptr, output); }},
            {1105, 0x2612, "#1105 #7", false, [=] { return to->DestroyComLogicalLink(7); }},
            {1107, 0x2615, "#1107 #7 #3", false, [=] { return to->LockRsc(7, 3); }},
            {1109, 0x2618, "#1109 #7 #2", false, [=] { return to->UnlockRsc(7, 2); }},
            {1111, 0x2618, "#1111 #7 #119", false, [=] { return to->GetComParam(7, 119, comParam); }},
            {1113, 0x261B, "#1113 #7", false, [=] { return to->SetComParam(7, number); }},
            {1115, 0x261E, "#1115 #7", false, [=] { return to->GetUniqueRespIdTable(7, table); }},
            {1117, 0x261E, "#1117 #7", false, [=] { return to->SetUniqueRespIdTable(7, CPDUUniqueRespIdTable()); }},
            {1119, 0x2621, "#1119 #7", true, [=] { return to->Connect(7, output); }},
            {1121, 0x2624, "#1121 #7", true, [=] { return to->Disconnect(7, output); }},
            {1123, 0x2627, "#1123 #7 #0x8004 [0] 00", true, [=] { return to->StartComPrimitive(7, 0x8004, 0, nullptr, nullptr, output); }},
            {1125, 0x262A, "#1125 #7 #8", false, [=] { return to->CancelComPrimitive(7, 8); }},
            {1127, 0x262D, "#1127 #7 #14 00", false, [=] { return to->IOCtl(7, 14, nullptr, item, output); }},
            {1129, 0x2630, "#1129", false, [=] { return to->GetResourceStatus(resources); }},
        };
        // clang-format on
    }

    void ExpectEachRefused(const std::function<UNUM32(const Command&)>& code)
    {
        for (const Command& command : Commands())
        {
            output = Untouched;
            const std::size_t sent = device.traffic.Count(command.id);
            EXPECT_EQ(command.send(), code(command)) << command.id;
            EXPECT_EQ(output, Untouched) << command.id;
            EXPECT_EQ(device.traffic.Count(command.id), sent) << command.id;
        }
    }

    unsigned int output = Untouched;
    CPDUComParamNumber number;
    CPDURscStatusItem resources;
    std::unique_ptr<CPDUComParam> comParam;
    std::unique_ptr<CPDUUniqueRespIdTable> table;
    std::unique_ptr<CPDUDataItem> item;
};

TEST_F(VehicleCommand, EachIsRefusedOutsideThePduSessionAndAfterALoss)
{
    const auto notReady = [](const Command& command) { return command.notReady; };
    ASSERT_EQ(TryConnect(), 0);
    ExpectEachRefused(notReady);
    ASSERT_EQ(TryStart(), 0u);
    ASSERT_EQ(transport->ModuleDisconnect(), 0u);
    ExpectEachRefused(notReady);

    ASSERT_EQ(TryStart(), 0u);
    device.pdu.DropSessions();
    ASSERT_TRUE(WaitForLoss());
    ExpectEachRefused([](const Command&) { return Lost; });
}

TEST_F(VehicleCommand, EachSendsItsRequestAndSurvivesARefusalAndAnUnreadableReply)
{
    Start();
    for (const Command& command : Commands())
    {
        SCOPED_TRACE(command.id);
        for (const auto& [fault, code] :
             {std::pair(Fault::Result(0x32), 0x32u), std::pair(WrongReply(), command.notReady + 2)})
        {
            output = Untouched;
            device.traffic.Script(command.id, fault);
            EXPECT_EQ(command.send(), code);
            EXPECT_EQ(output, command.hasOutput ? 0 : Untouched);
        }

        const Bytes head = WireBytes(command.request);
        Bytes sent = LastBytes(command.id);
        sent.resize(head.size());
        EXPECT_EQ(sent, head);
    }
    EXPECT_THAT(sink.VCIEvents(), IsEmpty());
}

TEST_F(VehicleCommand, NothingButTheDevicePacesTheCommands)
{
    Start();
    const UNUM32 hCLL = OpenLink();
    constexpr int Count = 500;
    // A pause of 10 ms per command, or a wait that looks for the reply in slices, would take longer.
    const CStopwatch watch;
    for (int i = 0; i < Count; ++i)
        ASSERT_EQ(transport->LockRsc(hCLL, 1), 0u);
    EXPECT_LT(watch.Elapsed(), 3s);
    EXPECT_EQ(device.traffic.Count(CSerialize::SID_LOCK_RSC_SEND), std::size_t{Count});
}

TEST_F(VehicleCommand, RequestThatCannotBeWrittenIsNotSent)
{
    Start();
    EXPECT_EQ(transport->StartComPrimitive(7, PDU_COPT_SENDRECV, 3, nullptr, nullptr, output), 0x2628u);
    EXPECT_EQ(output, 0u);
    const CPDUIOEvtQueuePropItem neverTravels;
    EXPECT_EQ(transport->IOCtl(7, 15, &neverTravels, item, output), 0x262Eu);
    OpenLink();
}

TEST_F(VehicleCommand, ObjectsTravelBothWays)
{
    Start();
    const UNUM32 hCLL = OpenLink();
    const auto value = [&] { return *static_cast<UNUM32*>(comParam->GetPDUData().pComParamData); };
    ASSERT_EQ(transport->GetComParam(hCLL, 119, comParam), 0u);
    EXPECT_EQ(value(), 500000u);
    EXPECT_EQ(transport->SetComParam(hCLL, number), 0u);
    ASSERT_EQ(transport->GetComParam(hCLL, 119, comParam), 0u);
    EXPECT_EQ(value(), 250000u);

    const CPDUComParam* const before = comParam.get();
    device.traffic.Script(CSerialize::SID_GET_COMPARAM_SEND, Fault::Result(0));
    EXPECT_EQ(transport->GetComParam(hCLL, 119, comParam), 0u);
    EXPECT_EQ(comParam.get(), before);

    CPDUUniqueRespIdTable entries;
    const PDU_ECU_UNIQUE_RESP_DATA entry{44, 0, nullptr};
    entries.SetUniqueRespIdTableData(1, &entry);
    EXPECT_EQ(transport->SetUniqueRespIdTable(hCLL, entries), 0u);
    ASSERT_EQ(transport->GetUniqueRespIdTable(hCLL, table), 0u);
    ASSERT_EQ(table->GetPDUData().NumEntries, 1u);
    EXPECT_EQ(table->GetPDUData().pUniqueData[0].UniqueRespIdentifier, 44u);

    ASSERT_EQ(transport->IOCtl(PDU_HANDLE_UNDEF, 6, nullptr, item, output), 0u);
    EXPECT_EQ(dynamic_cast<CPDUIOUNUM32Item&>(*item).GetData(), 12600u);
    EXPECT_EQ(output, Untouched);
    item.reset();
    device.vehicle.SetConnector({0, 0, 0, std::nullopt});
    EXPECT_EQ(transport->IOCtl(PDU_HANDLE_UNDEF, 11, nullptr, item, output), PDU_ERR_NO_CABLE_DETECTED);
    EXPECT_NE(item, nullptr);

    const PDU_RSC_STATUS_DATA question{1, UdsOnCan, 0};
    resources.AddRscStatusData(&question);
    EXPECT_EQ(transport->LockRsc(hCLL, 2), 0u);
    EXPECT_EQ(transport->GetResourceStatus(resources), 0u);
    EXPECT_EQ(resources.FindRscStatusData(UdsOnCan)->ResourceStatus, 5u);
    EXPECT_EQ(transport->UnlockRsc(hCLL, 2), 0u);

    const UNUM32 earlier = standin::DeviceTime();
    EXPECT_EQ(transport->Disconnect(hCLL, output), 0u);
    EXPECT_LE(output - earlier, standin::DeviceTime() - earlier);
    EXPECT_EQ(transport->DestroyComLogicalLink(hCLL), 0u);
    EXPECT_THAT(device.vehicle.Links(), IsEmpty());
}

} // namespace
