#include "tests/system/pdu/PduFixture.h"

#include "common/core/Utilities.h"
#include "pdu-data/PDUComParam.h"
#include "pdu-data/PDURscStatusItem.h"
#include "pdu-data/VehicleCommands.h"

using namespace standin;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

namespace
{

using Links = ConnectedModule;

TEST_F(Links, RequestIsAnsweredUnderTheApplicationsHandleAndTag)
{
    const UNUM32 hCLL = CreateLink();
    // A link that was created but not connected refuses both sending and disconnecting.
    EXPECT_EQ(Send(hCLL, {0x3E, 0x00}), PDU_ERR_CLL_NOT_CONNECTED);
    EXPECT_EQ(PDUDisconnect(hMod, hCLL), PDU_ERR_CLL_NOT_CONNECTED);
    ASSERT_OK(PDUConnect(hMod, hCLL));
    EXPECT_EQ(PDUConnect(hMod, hCLL), PDU_ERR_CLL_CONNECTED);
    EXPECT_THAT(LastError(hMod, hCLL), Pair(PDU_ERR_CLL_CONNECTED, PDU_ERR_CLL_CONNECTED));

    int tag = 0;
    UNUM32 hCoP = 0;
    ASSERT_OK(Send(hCLL, {0x22, 0xF1, 0x90}, &tag, &hCoP));
    // The link's own event has neither handle nor tag. A result is seen by its first data byte,
    // here 0x62 for the request 0x22.
    EXPECT_THAT(Take(hCLL, 4), ElementsAre(Seen{PDU_CLLST_ONLINE}, Seen{PDU_COPST_EXECUTING, hCoP, &tag},
                                           Seen{0x62, hCoP, &tag}, Seen{PDU_COPST_FINISHED, hCoP, &tag}));
    // The handle ends with the ComPrimitive, so there is no finished state to query afterwards.
    EXPECT_EQ(StatusOf(hCLL, hCoP), PDU_ERR_INVALID_HANDLE);

    // Destroyed while still online: no disconnect is needed first, and the device's link goes as
    // well.
    ASSERT_OK(PDUDestroyComLogicalLink(hMod, hCLL));
    EXPECT_THAT(device.vehicle.Links(), IsEmpty());
    EXPECT_EQ(StatusOf(hCLL), PDU_ERR_INVALID_HANDLE);
}

/// Before its answer, a request comes back as its transmit indication, which carries no data and is no echo, and, with
/// loopback on, as its echo.
TEST_F(Links, ASentMessageIsIndicatedAndEchoedEachUnderItsOwnFlag)
{
    const UNUM32 hCLL = CreateLink();
    for (const char* name : {"CP_TransmitIndEnable", "CP_Loopback"})
    {
        UNUM32 on = 1;
        PDU_PARAM_ITEM param{PDU_IT_PARAM, IdOf(PDU_OBJT_COMPARAM, name), PDU_PT_UNUM32, PDU_PC_COM, &on};
        ASSERT_OK(PDUSetComParam(hMod, hCLL, &param));
    }
    ASSERT_OK(PDUConnect(hMod, hCLL));
    UNUM32 hCoP = Undefined;
    ASSERT_OK(Send(hCLL, {0x3E, 0x00}, nullptr, &hCoP));

    std::vector<std::pair<Bytes, Bytes>> results; // flags and data
    bool finished = false;
    // May run several times, so results and `finished` are kept outside it. It stops at the
    // FINISHED status of this request, by which time all its results have been taken.
    EXPECT_TRUE(WaitUntil([&] {
        PDU_EVENT_ITEM* item = nullptr;
        while (!finished && PDUGetEventItem(hMod, hCLL, &item) == 0)
        {
            if (item->ItemType == PDU_IT_RESULT)
            {
                const auto& result = *static_cast<const PDU_RESULT_DATA*>(item->pData);
                const UNUM8* flags = result.RxFlag.pFlagData;
                // Both are copied, because the item that owns the bytes is destroyed at the end of
                // the pass.
                results.emplace_back(Bytes(flags, flags + result.RxFlag.NumFlagBytes),
                                     Bytes(result.pDataBytes, result.pDataBytes + result.NumDataBytes));
            }
            finished = item->ItemType == PDU_IT_STATUS && item->hCop == hCoP &&
                       *static_cast<const UNUM32*>(item->pData) == PDU_COPST_FINISHED;
            PDUDestroyItem(AsItem(item));
        }
        return finished;
    }));
    // The last flag byte tells the three apart: 0x08 for the indication without data, 0x01 for the
    // echo of 3E 00, and none for the answer, whose 0x7E is 0x3E plus 0x40.
    EXPECT_THAT(results, ElementsAre(Pair(Bytes{0, 0, 0, 0x08}, IsEmpty()), Pair(Bytes{0, 0, 0, 0x01}, Bytes{0x3E, 0}),
                                     Pair(Bytes{0, 0, 0, 0}, Bytes{0x7E, 0})));
}

TEST_F(Links, EveryWayOfCancellingReportsEachComPrimitive)
{
    const UNUM32 hCLL = OpenLink();
    int tag = 0;
    // Listening leaves a ComPrimitive executing until something ends it, which gives each way of
    // cancelling one to work on.
    UNUM32 hCoP = Listen(hCLL, &tag);
    EXPECT_EQ(StatusOf(hCLL, hCoP), PDU_COPST_EXECUTING);
    ASSERT_OK(PDUCancelComPrimitive(hMod, hCLL, hCoP));
    EXPECT_THAT(Take(hCLL, 1), ElementsAre(Seen{PDU_COPST_CANCELLED, hCoP, &tag}));
    EXPECT_EQ(PDUCancelComPrimitive(hMod, hCLL, hCoP), PDU_ERR_INVALID_HANDLE);

    hCoP = Listen(hCLL, &tag);
    ASSERT_OK(IoCtl(hCLL, "CLEAR_TX_QUEUE"));
    EXPECT_THAT(Take(hCLL), ElementsAre(Seen{PDU_COPST_CANCELLED, hCoP, &tag}));

    hCoP = Listen(hCLL, &tag);
    const UNUM32 second = Listen(hCLL);
    ASSERT_OK(PDUDisconnect(hMod, hCLL));
    // A disconnect cancels what is still running in the order it was started, and reports the link
    // offline last.
    EXPECT_THAT(Take(hCLL), ElementsAre(Seen{PDU_COPST_CANCELLED, hCoP, &tag}, Seen{PDU_COPST_CANCELLED, second},
                                        Seen{PDU_CLLST_OFFLINE}));
    EXPECT_EQ(StatusOf(hCLL, second), PDU_ERR_INVALID_HANDLE);
}

TEST_F(Links, PushedEventsReachOnlyTheirOwners)
{
    // The order of creation matters: the offline link becomes the device's link 0 and the online
    // one its link 1.
    const UNUM32 offline = CreateLink();
    const UNUM32 online = OpenLink();
    int tag = 0;
    const UNUM32 hCoP = Listen(online, &tag);
    // The device's own handle for the listening ComPrimitive, which pushed events have to name in
    // place of hCoP.
    const UNUM32 running = device.vehicle.Primitives(DeviceLink(1)).at(0);
    CEventChannel& events = device.pdu.Sessions().at(0)->Events();

    // Neither an offline link nor one that nobody has may receive results or information, whether
    // pushed singly or in bulk. Of these events only the error for the offline link is kept.
    for (const UNUM32 link : {DeviceLink(0), Unknown})
    {
        events.Push(EventFrame(link, ResultEvent(Undefined, {{1}})));
        events.Push(BulkFrame(link, {InfoEvent(PDU_INFO_RSC_LOCK_CHG), ResultEvent(Undefined, {{2}})}));
        events.Push(EventFrame(link, ErrorEvent(Undefined, PDU_ERR_EVT_RX_ERROR, 7)));
    }
    events.Push(EventFrame(Undefined, ErrorEvent(Undefined, PDU_ERR_EVT_VCI_HARDWARE_FAULT)));
    events.Push(BulkFrame(DeviceLink(1), {ResultEvent(running, {{3}}), ResultEvent(Unknown, {{4}}),
                                          ErrorEvent(running, PDU_ERR_EVT_TX_ERROR),
                                          StatusEvent(running, PDU_COPST_FINISHED), ResultEvent(running, {{5}}),
                                          ResultEvent(Undefined, {{6}}), InfoEvent(PDU_INFO_PHYS_COMPARAM_CHG)}));

    // Five of the seven pushed events arrive. Result 4 names an unknown ComPrimitive, and 5 comes
    // after its own has finished. Result 6 names none, so it goes to the link without handle or
    // tag.
    EXPECT_THAT(Take(online, 5),
                ElementsAre(Seen{3, hCoP, &tag}, Seen{PDU_ERR_EVT_TX_ERROR, hCoP, &tag},
                            Seen{PDU_COPST_FINISHED, hCoP, &tag}, Seen{6}, Seen{PDU_INFO_PHYS_COMPARAM_CHG}));
    EXPECT_THAT(Take(offline), ElementsAre(Seen{PDU_ERR_EVT_RX_ERROR}));
    // The 7 pushed with the error comes back as the extra code of the link's last error.
    EXPECT_THAT(LastError(hMod, offline), Pair(PDU_ERR_EVT_RX_ERROR, 7));
    // An error that names no link belongs to the module's own queue.
    EXPECT_THAT(Take(Undefined), ElementsAre(Seen{PDU_ERR_EVT_VCI_HARDWARE_FAULT}));
}

TEST_F(Links, ItemsAreTakenAllOrNoneAndDestroyedOnce)
{
    const UNUM32 hCLL = CreateLink();
    // Three changes of state leave three events: online, offline, online.
    for (const auto change : {PDUConnect, PDUDisconnect, PDUConnect})
        ASSERT_OK(change(hMod, hCLL));

    PDU_EVENT_ITEM* items[4] = {};
    UNUM32 count = 2;
    // With room for two of three events nothing is taken, and the count is set to the number
    // needed.
    EXPECT_EQ(PDUGetEventItems(hMod, hCLL, &count, items), PDU_ERR_ARRAY_TOO_SMALL);
    EXPECT_EQ(count, 3U);
    EXPECT_EQ(items[0], nullptr);
    // A count far above the array's real size is fine as long as the events fit: three are
    // written, and the count says so.
    count = 0xFFFFFFFF;
    ASSERT_OK(PDUGetEventItems(hMod, hCLL, &count, items));
    ASSERT_EQ(count, 3U);
    EXPECT_EQ(*static_cast<UNUM32*>(items[1]->pData), PDU_CLLST_OFFLINE);

    // The items outlive their link.
    ASSERT_OK(PDUDestroyComLogicalLink(hMod, hCLL));
    EXPECT_OK(PDUDestroyItem(AsItem(items[1])));
    // The array now holds one item already destroyed and one null pointer. The call reports them
    // but still frees the others.
    EXPECT_EQ(PDUDestroyItems(4, reinterpret_cast<PDU_ITEM**>(items)), PDU_ERR_INVALID_PARAMETERS);
    EXPECT_EQ(PDUDestroyItem(AsItem(items[2])), PDU_ERR_INVALID_PARAMETERS) << "freed after the refused one";

    EXPECT_EQ(PDUGetEventItem(Undefined, Undefined, items), PDU_ERR_EVENT_QUEUE_EMPTY);
    // An empty queue also clears the caller's pointer, which until here held an item already
    // freed.
    EXPECT_EQ(items[0], nullptr);
}

TEST_F(Links, ComParamsAndTheResponseTableTravelBothWays)
{
    const UNUM32 hCLL = CreateLink();
    const UNUM32 baudRate = IdOf(PDU_OBJT_COMPARAM, "CP_Baudrate");
    UNUM32 value = 125000;
    PDU_PARAM_ITEM param{PDU_IT_PARAM, baudRate, PDU_PT_UNUM32, PDU_PC_BUSTYPE, &value};
    ASSERT_OK(PDUSetComParam(hMod, hCLL, &param));
    PDU_PARAM_ITEM* read = nullptr;
    ASSERT_OK(PDUGetComParam(hMod, hCLL, baudRate, &read));
    EXPECT_EQ(*static_cast<UNUM32*>(read->pComParamData), value);
    EXPECT_OK(PDUDestroyItem(AsItem(read)));

    // The table entry points to this same item, so it has to be filled before the table is set.
    param = {PDU_IT_PARAM, IdOf(PDU_OBJT_COMPARAM, "CP_CanRespUSDTId"), PDU_PT_UNUM32, PDU_PC_UNIQUE_ID, &value};
    PDU_ECU_UNIQUE_RESP_DATA entry{42, 1, &param};
    PDU_UNIQUE_RESP_ID_TABLE_ITEM table{PDU_IT_UNIQUE_RESP_ID_TABLE, 1, &entry};
    ASSERT_OK(PDUSetUniqueRespIdTable(hMod, hCLL, &table));
    PDU_UNIQUE_RESP_ID_TABLE_ITEM* readTable = nullptr;
    ASSERT_OK(PDUGetUniqueRespIdTable(hMod, hCLL, &readTable));
    ASSERT_EQ(readTable->NumEntries, 1U);
    EXPECT_EQ(readTable->pUniqueData[0].UniqueRespIdentifier, 42U);
    EXPECT_OK(PDUDestroyItem(AsItem(readTable)));

    // A success without the object, and a failure with one.
    read = nullptr;
    readTable = nullptr;
    // A bare result of 0 is an answer without the object that a success must carry, so the library
    // has to turn it into a failure.
    device.traffic.Script(CSerialize::SID_GET_COMPARAM_SEND, Fault::Result(0));
    EXPECT_EQ(PDUGetComParam(hMod, hCLL, baudRate, &read), PDU_ERR_FCT_FAILED);
    device.traffic.Script(CSerialize::SID_GET_UNIQUE_RESP_ID_TABLE_SEND, Fault::Result(0));
    EXPECT_EQ(PDUGetUniqueRespIdTable(hMod, hCLL, &readTable), PDU_ERR_FCT_FAILED);
    const std::unique_ptr<CPDUComParam> object = device.vehicle.Links().at(0).working.Get(baudRate);
    CPDUComParam* carried = object.get();
    // The opposite case: the answer carries a valid object along with an error code. The code is
    // returned and the object is not handed out.
    CGetComParam_Recv refusal(carried);
    refusal.m_iRet = PDU_ERR_COMPARAM_NOT_SUPPORTED;
    device.traffic.Script(CSerialize::SID_GET_COMPARAM_SEND, Fault::Reply(refusal));
    EXPECT_EQ(PDUGetComParam(hMod, hCLL, baudRate, &read), PDU_ERR_COMPARAM_NOT_SUPPORTED);
    EXPECT_EQ(read, nullptr);
    EXPECT_EQ(readTable, nullptr);
}

TEST_F(Links, DeviceRefusalsAreFilteredAndKeptAsLastErrors)
{
    const UNUM32 hCLL = OpenLink();
    UNUM32 handle = Undefined;
    PDU_PARAM_ITEM* param = nullptr;
    const auto create = [&] { return PDUCreateComLogicalLink(hMod, nullptr, CanResource, nullptr, &handle, nullptr); };
    const auto send = [&] { return Send(hCLL, {1}); };
    const auto read = [&] { return PDUGetComParam(hMod, hCLL, 1, &param); };
    const auto destroy = [&] { return PDUDestroyComLogicalLink(hMod, hCLL); };
    // One row per refusal: the request to refuse, the call that sends it, the link whose last
    // error must record it, and whether the caller gets the device's code or the general failure.
    const struct
    {
        UNUM32 request;
        std::function<UNUM32()> call;
        // Undefined for creating, since there is no link yet and the error goes to the module.
        UNUM32 recordedOn;
        UNUM32 refusal;
        bool passes;
    } cases[] = {
        {CSerialize::SID_CREATE_CLL_SEND, create, Undefined, PDU_ERR_RESOURCE_BUSY, true},
        {CSerialize::SID_CREATE_CLL_SEND, create, Undefined, PDU_ERR_RESOURCE_ERROR, false},
        {CSerialize::SID_START_COMPRIMITIVE_SEND, send, hCLL, PDU_ERR_TX_QUEUE_FULL, true},
        {CSerialize::SID_START_COMPRIMITIVE_SEND, send, hCLL, 0xFFFFFFFF, false},
        {CSerialize::SID_GET_COMPARAM_SEND, read, hCLL, PDU_ERR_CLL_NOT_CONNECTED, false},
        {CSerialize::SID_DESTROY_CLL_SEND, destroy, hCLL, 0x1000, false},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.refusal);
        device.traffic.Script(row.request, Fault::Result(static_cast<SNUM32>(row.refusal)));
        // The same kind of call can do both: PDU_ERR_RESOURCE_BUSY comes through from creating a
        // link, while PDU_ERR_RESOURCE_ERROR becomes 1.
        EXPECT_EQ(row.call(), row.passes ? row.refusal : 1);
        // The last error keeps a code even where the call returned 1, except for 0x1000, which is
        // recorded as 1 with 0x1000 as its extra code.
        const auto recorded = Pair(row.refusal == 0x1000 ? 1 : row.refusal, row.refusal);
        EXPECT_THAT(LastError(hMod, row.recordedOn), recorded);
        EXPECT_THAT(LastError(Undefined, Undefined), recorded);
    }
    // The refused create has not written to the handle, and the refused destroy has left the link
    // online.
    EXPECT_EQ(handle, Undefined);
    EXPECT_EQ(StatusOf(hCLL), PDU_CLLST_ONLINE);
}

TEST_F(Links, IoCtlsGoToTheLinkOrTheModule)
{
    const UNUM32 hCLL = CreateLink();
    // A ring with room for one event: the newer replaces the older, so after a connect and a
    // disconnect only the offline event is left.
    PDU_IO_EVENT_QUEUE_PROPERTY_DATA ring{1, PDU_QUE_CIRCULAR};
    PDU_DATA_ITEM properties{PDU_IT_IO_EVENT_QUEUE_PROPERTY, &ring};
    ASSERT_OK(IoCtl(hCLL, "SET_EVENT_QUEUE_PROPERTIES", &properties));
    ring.QueueSize = 0xFFFFFFFF;
    // A size that cannot be had is refused and, as the events taken below show, the ring of one
    // stays in force.
    EXPECT_EQ(IoCtl(hCLL, "SET_EVENT_QUEUE_PROPERTIES", &properties), PDU_ERR_INVALID_PARAMETERS);
    ASSERT_OK(PDUConnect(hMod, hCLL));
    ASSERT_OK(PDUDisconnect(hMod, hCLL));
    EXPECT_THAT(Take(hCLL), ElementsAre(Seen{PDU_CLLST_OFFLINE}));
    ASSERT_OK(PDUConnect(hMod, hCLL));
    EXPECT_EQ(IoCtl(hCLL, "SET_EVENT_QUEUE_PROPERTIES", &properties), PDU_ERR_CLL_CONNECTED);
    ASSERT_OK(IoCtl(hCLL, "CLEAR_RX_QUEUE"));
    // CLEAR_RX_QUEUE has removed the online event, which had not been taken yet.
    EXPECT_THAT(Take(hCLL), IsEmpty());

    PDU_IO_FILTER_DATA filter{PDU_FLT_PASS, 7, 1, {0xFF}, {0x62}};
    PDU_IO_FILTER_LIST filters{1, &filter};
    PDU_DATA_ITEM input{PDU_IT_IO_FILTER, &filters};
    ASSERT_OK(IoCtl(hCLL, "START_MSG_FILTER", &input));
    EXPECT_EQ(device.vehicle.Links().at(0).filters.count(7), 1U);
    for (const char* name : {"SUSPEND_TX_QUEUE", "RESUME_TX_QUEUE", "SET_BUFFER_SIZE", "STOP_MSG_FILTER",
                             "CLEAR_MSG_FILTER", "SEND_BREAK", "CLEAR_TX_PENDING"})
    {
        // Set again in each pass. The value is the filter's number, 7, which STOP_MSG_FILTER needs
        // to find the filter started above.
        input = {PDU_IT_IO_UNUM32, &filter.FilterNumber};
        EXPECT_OK(IoCtl(hCLL, name, &input)) << name;
        // The request must name the device's handle for the link, not the application's.
        EXPECT_EQ(device.traffic.Last<CIOCtl_Send>().m_hTarget, DeviceLink()) << name;
    }

    PDU_IO_PROG_VOLTAGE_DATA voltage{18000, 12};
    input = {PDU_IT_IO_PROG_VOLTAGE, &voltage};
    ASSERT_OK(IoCtl(Undefined, "SET_PROG_VOLTAGE", &input));
    // These go to the module, hence no link. The programming voltage read back is the 18000 set
    // just before.
    for (const auto& [name, expected] : {std::pair{"READ_VBATT", 12600U},
                                         {"READ_PROG_VOLTAGE", 18000U},
                                         {"GET_CABLE_ID", 100U},
                                         {"READ_IGNITION_SENSE_STATE", 1U}})
    {
        PDU_DATA_ITEM* output = nullptr;
        ASSERT_OK(IoCtl(Undefined, name, nullptr, &output)) << name;
        EXPECT_EQ(*static_cast<UNUM32*>(output->pData), expected) << name;
        EXPECT_OK(PDUDestroyItem(AsItem(output)));
    }
    EXPECT_EQ(IoCtl(hCLL, "GENERIC"), PDU_ERR_FCT_FAILED) << "the device's 0x60 is not one of this IOCTL's codes";
    EXPECT_EQ(PDUIoCtl(hMod, hCLL, 19, nullptr, nullptr), PDU_ERR_FCT_FAILED);
    // An IOCTL number that is not known is recorded on the module, even though the call named a
    // link.
    EXPECT_THAT(LastError(hMod, Undefined), Pair(PDU_ERR_ID_NOT_SUPPORTED, PDU_ERR_ID_NOT_SUPPORTED));
}

TEST_F(Links, ResourcesAreFoundLockedAndReported)
{
    char hi[] = "HI", low[] = "LOW";
    char* names[] = {hi, low};
    PDU_PIN_DATA pins[] = {{6, 0}, {14, 0}};
    // The pointers lead into `pins`, so the lookup fills in the resource description directly.
    UNUM32* pinTypes[] = {&pins[0].DLCPinTypeId, &pins[1].DLCPinTypeId};
    ASSERT_OK(PDUGetObjectIds(PDU_OBJT_PINTYPE, 2, names, pinTypes));
    EXPECT_EQ(pins[1].DLCPinTypeId, IdOf(PDU_OBJT_PINTYPE, low));
    PDU_RSC_DATA resource{IdOf(PDU_OBJT_BUSTYPE, "ISO_11898_2_DWCAN"),
                          IdOf(PDU_OBJT_PROTOCOL, "ISO_15765_3_on_ISO_15765_2"), 2, pins};

    PDU_RSC_ID_ITEM* ids = nullptr;
    ASSERT_OK(PDUGetResourceIds(Undefined, &resource, &ids));
    // Without a module the search succeeds but lists none.
    EXPECT_EQ(ids->NumModules, 0U);
    ASSERT_OK(PDUGetResourceIds(hMod, &resource, &ids));
    ASSERT_EQ(ids->NumModules, 1U);
    ASSERT_NE(ids->pResourceIdDataArray[0].NumIds, 0U);
    const UNUM32 resourceId = ids->pResourceIdDataArray[0].pResourceIdArray[0];

    // Only module type 1 has conflicts.
    PDU_MODULE_DATA listed[] = {{device.settings.moduleType, hMod, nullptr, nullptr, 0},
                                {1, Unknown, nullptr, nullptr, 0}};
    PDU_MODULE_ITEM modules{PDU_IT_MODULE_ID, 2, listed};
    PDU_RSC_CONFLICT_ITEM* conflicts = nullptr;
    ASSERT_OK(PDUGetConflictingResources(CanResource, &modules, &conflicts));
    ASSERT_EQ(conflicts->NumEntries, 5U);
    // The conflicts belong to the second module listed, whose handle need not exist, because the
    // type decides.
    EXPECT_EQ(conflicts->pRscConflictData[0].hMod, Unknown);

    UNUM8 rawMode[] = {0x80, 0, 0, 0};
    PDU_FLAG_DATA flags{4, rawMode};
    UNUM32 hCLL = 0;
    // The resource is described by its bus, protocol and pins instead of an id. The flags must
    // reach the device byte for byte.
    ASSERT_OK(PDUCreateComLogicalLink(hMod, &resource, PDU_ID_UNDEF, nullptr, &hCLL, &flags));
    EXPECT_THAT(device.vehicle.Links().at(0).createFlags, testing::ElementsAreArray(rawMode));
    ASSERT_OK(PDULockResource(hMod, hCLL, 3));

    // Marks a status that no call has filled in.
    constexpr UNUM32 Untouched = 0xEEEE;
    PDU_RSC_STATUS_DATA entries[] = {{hMod, resourceId, Untouched}, {Unknown, resourceId, Untouched}};
    PDU_RSC_STATUS_ITEM status{PDU_IT_RSC_STATUS, 2, entries};
    // One unknown module among the entries is enough to refuse the whole query.
    EXPECT_EQ(PDUGetResourceStatus(&status), PDU_ERR_INVALID_HANDLE);
    entries[1] = {hMod, resourceId + 1, Untouched};
    // Answers for one of the two resources asked about. The library has to treat that as a failure
    // and must not copy even the status it did get.
    CPDURscStatusItem halfAnswer;
    const PDU_RSC_STATUS_DATA answered{hMod, resourceId, 1};
    halfAnswer.AddRscStatusData(&answered);
    CGetResourceStatus_Recv reply(&halfAnswer);
    device.traffic.Script(CSerialize::SID_GET_RSC_STATUS_SEND, Fault::Reply(reply));
    EXPECT_EQ(PDUGetResourceStatus(&status), PDU_ERR_FCT_FAILED);
    EXPECT_EQ(entries[0].ResourceStatus, Untouched);
    // The scripted answer was used up by the call before, so the device now replies itself.
    ASSERT_OK(PDUGetResourceStatus(&status));
    EXPECT_EQ(entries[0].ResourceStatus, device.vehicle.GetResourceStatus(resourceId));

    EXPECT_OK(PDUUnlockResource(hMod, hCLL, 3));
    // The lock was given back by the first unlock, so a second one finds nothing to release.
    EXPECT_EQ(PDUUnlockResource(hMod, hCLL, 3), PDU_ERR_RSC_NOT_LOCKED);
}

TEST_F(ConnectedModule, ReportsItsVersionsAndItsClock)
{
    std::string brand;
    ASSERT_TRUE(CUtilities::GetBrand(device.settings.moduleType, brand));
    PDU_VERSION_DATA version{};
    ASSERT_OK(PDUGetVersion(hMod, &version));
    EXPECT_EQ(version.HwSerialNumber, device.settings.serialNumber);
    EXPECT_EQ(version.HwName, brand);
    EXPECT_EQ(version.HwVersion, 0x10000U);
    EXPECT_EQ(version.FwVersion, device.settings.productVersion);
    EXPECT_EQ(version.FwDate, 0x20240131U);

    // Without a module the call describes the library itself, so the firmware version is 0.
    ASSERT_OK(PDUGetVersion(Undefined, &version));
    EXPECT_EQ(version.MVCI_Part2StandardVersion, 0x02020000U);
    EXPECT_STREQ(version.VendorName, "Tavel");
    EXPECT_EQ(version.PDUApiSwName, brand + " PDU-API");
    EXPECT_EQ(version.FwVersion, 0U);

    const UNUM32 before = DeviceTime();
    UNUM32 timestamp = 0;
    ASSERT_OK(PDUGetTimestamp(hMod, &timestamp));
    // Unsigned differences from `before` stay right when the clock wraps: from 0xFFFFFFF0 to 0x10
    // is 0x20. A timestamp earlier than `before` would give a huge difference and fail.
    EXPECT_LE(timestamp - before, DeviceTime() - before);
}

} // namespace
