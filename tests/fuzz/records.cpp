// Every record that the libraries read from a socket or a file, chosen by the identifier at the start of the input,
// which is the frame behind its length word. It is loaded into the archive buffer as the sockets load it, deciphered
// when it says so, and read; what was read is written again, and each record frees all that it took.
#include "common/core/ServiceUtilities.h"
#include "common/net/TransportTestRecords.h"
#include "common/records/A2DRecords.h"
#include "common/records/AppList.h"
#include "common/records/AppRecords.h"
#include "common/records/AppVersion.h"
#include "common/records/ArgGroups.h"
#include "common/records/ArgList.h"
#include "common/records/CompList.h"
#include "common/records/ConfigRecords.h"
#include "common/records/ControlRecords.h"
#include "common/records/HostInfo.h"
#include "common/records/IFList.h"
#include "common/records/IdentRecords.h"
#include "common/records/LogFileRecords.h"
#include "common/records/Registry.h"
#include "common/records/ReproRecords.h"
#include "common/records/ServiceRecord.h"
#include "common/records/SessionList.h"
#include "common/records/SessionRecords.h"
#include "common/records/WifiRecords.h"
#include "common/services/CfgServiceClient.h"
#include "common/services/Repro.h"
#include "common/services/SessionClient.h"
#include "common/services/SessionServiceClient.h"
#include "common/status/BindMap.h"
#include "common/status/IdentStatusRecords.h"
#include "common/status/VCICache.h"
#include "common/status/VCIIdentMsg.h"
#include "common/status/VCIStatus.h"
#include "common/status/VCIStatusDyn.h"
#include "common/status/VCIStatusMap.h"
#include "pdu-data/ByteBlock.h"
#include "pdu-data/ComParamBuffer.h"
#include "pdu-data/ComParamText.h"
#include "pdu-data/NetworkLogRecords.h"
#include "pdu-data/PDUArrays.h"
#include "pdu-data/PDUCoPCtrlData.h"
#include "pdu-data/PDUComParam.h"
#include "pdu-data/PDUComParamArrayFields.h"
#include "pdu-data/PDUComParamField.h"
#include "pdu-data/PDUComParamNumber.h"
#include "pdu-data/PDUComParamStructField.h"
#include "pdu-data/PDUComParamUtil.h"
#include "pdu-data/PDUDataHolder.h"
#include "pdu-data/PDUDataItem.h"
#include "pdu-data/PDUEventItem.h"
#include "pdu-data/PDUExpectedRespData.h"
#include "pdu-data/PDUFlagData.h"
#include "pdu-data/PDUIOFilterData.h"
#include "pdu-data/PDUIOItems.h"
#include "pdu-data/PDUItem.h"
#include "pdu-data/PDUListItem.h"
#include "pdu-data/PDUModuleItem.h"
#include "pdu-data/PDUResourceData.h"
#include "pdu-data/PDUResultExtraInfo.h"
#include "pdu-data/PDUResultItem.h"
#include "pdu-data/PDURscConflictItem.h"
#include "pdu-data/PDURscIdItem.h"
#include "pdu-data/PDURscStatusItem.h"
#include "pdu-data/PDUStructEntries.h"
#include "pdu-data/PDUUniqueRespIdTable.h"
#include "pdu-data/PDUVersionData.h"
#include "pdu-data/VCIConfigRecords.h"
#include "pdu-data/VCIDeviceRecords.h"
#include "pdu-data/VCIFirmwareRecords.h"
#include "pdu-data/VCISessionRecords.h"
#include "pdu-data/VCIStorageRecords.h"
#include "pdu-data/VCIVersionRecords.h"
#include "pdu-data/VehicleCommands.h"
#include "pdu-data/VehicleRecord.h"
#include "pdu-data/VehicleResponses.h"
#include "tests/fuzz/FuzzInput.h"

#include <map>
#include <memory>
#include <vector>

namespace
{

/// Reads the frame into one record, and writes what it read.
using Reader = void (*)(CArchiveBuffer& frame);

void WriteBack(CSerialize& record)
{
    CArchiveBuffer archive(true, CArchiveBuffer::GROW_SIZE);
    record.Serialize(archive);
}

template <typename Record>
void Read(CArchiveBuffer& frame)
{
    Record record;
    if (record.Serialize(frame))
        WriteBack(record);
}

/// The pushed events, as the command transport's event socket reads them: the record owns its items.
template <typename Record>
void ReadOwning(CArchiveBuffer& frame)
{
    Record record(0, nullptr, true);
    if (record.Serialize(frame))
        WriteBack(record);
}

template <>
void ReadOwning<COnBulk_Send>(CArchiveBuffer& frame)
{
    COnBulk_Send record(true);
    if (record.Serialize(frame))
        WriteBack(record);
}

/// The replies that bring an object, as the command transport fetches them: the object is the caller's afterwards.
template <typename Reply, typename Object>
void Fetch(CArchiveBuffer& frame)
{
    Object* received = nullptr;
    bool read = false;
    {
        Reply reply(received, true);
        read = reply.Serialize(frame) != 0;
        reply.SetFreeWithRecord(false);
    }
    const std::unique_ptr<Object> object(received);
    if (read && object)
        WriteBack(*object);
}

void ReadResourceStatus(CArchiveBuffer& frame)
{
    CPDURscStatusItem item;
    CGetResourceStatus_Recv reply(&item);
    reply.Serialize(frame);
}

template <typename Record>
std::pair<UNUM32, Reader> Entry(Reader reader = Read<Record>)
{
    return {Record().m_uiCmd, reader};
}

std::multimap<UNUM32, Reader> MakeReaders()
{
    CPDURscStatusItem item;
    CPDUComParam* comParam = nullptr;
    CPDUUniqueRespIdTable* table = nullptr;
    CPDUDataItem* output = nullptr;
    return {
        {CGetResourceStatus_Recv(&item).m_uiCmd, ReadResourceStatus},
        {CGetComParam_Recv(comParam).m_uiCmd, Fetch<CGetComParam_Recv, CPDUComParam>},
        {CGetUniqueRespIdTable_Recv(table).m_uiCmd, Fetch<CGetUniqueRespIdTable_Recv, CPDUUniqueRespIdTable>},
        {CIOCtl_Recv(output).m_uiCmd, Fetch<CIOCtl_Recv, CPDUDataItem>},
        Entry<COnStatus_Send>(ReadOwning<COnStatus_Send>),
        Entry<COnError_Send>(ReadOwning<COnError_Send>),
        Entry<COnResult_Send>(ReadOwning<COnResult_Send>),
        Entry<COnInfo_Send>(ReadOwning<COnInfo_Send>),
        Entry<COnBulk_Send>(ReadOwning<COnBulk_Send>),
        Entry<CA2DStreamingValue_Recv>(),
        Entry<CA2DStreamingValue_Send>(),
        Entry<CAppList>(),
        Entry<CAppVersion>(),
        Entry<CArgList>(),
        Entry<CBeginReprogramming_Recv>(),
        Entry<CBeginReprogramming_Send>(),
        Entry<CBindMap>(),
        Entry<CBluetoothReq_Recv>(),
        Entry<CBluetoothReq_Send>(),
        Entry<CCancelComPrimitive_Recv>(),
        Entry<CCancelComPrimitive_Send>(),
        Entry<CCheckReproItem_Recv>(),
        Entry<CCheckReproItem_Send>(),
        Entry<CCompList>(),
        Entry<CConfig>(),
        Entry<CConfigItem>(),
        Entry<CConfigList>(),
        Entry<CConfigureA2DStreaming_Recv>(),
        Entry<CConfigureA2DStreaming_Send>(),
        Entry<CConnect_Send>(),
        Entry<CControlApp_Recv>(),
        Entry<CControlApp_Send>(),
        Entry<CControlApplication_Recv>(),
        Entry<CControlApplication_Send>(),
        Entry<CCreateComLogicalLink_Recv>(),
        Entry<CCreateComLogicalLink_Send>(),
        Entry<CDeleteHostInfoItem_Recv>(),
        Entry<CDeleteHostInfoItem_Send>(),
        Entry<CDeleteHostInfo_Recv>(),
        Entry<CDeleteHostInfo_Send>(),
        Entry<CDestroyComLogicalLink_Recv>(),
        Entry<CDestroyComLogicalLink_Send>(),
        Entry<CDisconnect_Send>(),
        Entry<CEnableIdent_Recv>(),
        Entry<CEnableIdent_Send>(),
        Entry<CEnableTransportLogging_Recv>(),
        Entry<CEnableTransportLogging_Send>(),
        Entry<CFieldTests_Recv>(),
        Entry<CFieldTests_Send>(),
        Entry<CFirmwareUpdateStatus_Recv>(),
        Entry<CFirmwareUpdateStatus_Send>(),
        Entry<CFirmwareUpdate_Recv>(),
        Entry<CFirmwareUpdate_Send>(),
        Entry<CGetA2D_Recv>(),
        Entry<CGetA2D_Send>(),
        Entry<CGetA2dPinVoltages_Recv>(),
        Entry<CGetA2dPinVoltages_Send>(),
        Entry<CGetAccessPoint_Recv>(),
        Entry<CGetAccessPoint_Send>(),
        Entry<CGetActiveApps_Send>(),
        Entry<CGetActiveSessions_Send>(),
        Entry<CGetAppComps_Send>(),
        Entry<CGetApplications_Send>(),
        Entry<CGetAudio_Recv>(),
        Entry<CGetAudio_Send>(),
        Entry<CGetComParam_Send>(),
        Entry<CGetConfigNEW_Send>(),
        Entry<CGetConfig_Recv>(),
        Entry<CGetConfig_Send>(),
        Entry<CGetHostInfoItem_Recv>(),
        Entry<CGetHostInfoItem_Send>(),
        Entry<CGetHostInfoList_Recv>(),
        Entry<CGetHostInfoList_Send>(),
        Entry<CGetHostInfoStats_Recv>(),
        Entry<CGetHostInfoStats_Send>(),
        Entry<CGetIFList_Send>(),
        Entry<CGetIo_Recv>(),
        Entry<CGetIo_Send>(),
        Entry<CGetLED_Recv>(),
        Entry<CGetLED_Send>(),
        Entry<CGetLogFile_Recv>(),
        Entry<CGetLogFile_Send>(),
        Entry<CGetLogging_Recv>(),
        Entry<CGetLogging_Send>(),
        Entry<CGetResourceStatus_Send>(),
        Entry<CGetSelfTestResults_Recv>(),
        Entry<CGetSelfTestResults_Send>(),
        Entry<CGetServiceVersion_Recv>(),
        Entry<CGetServiceVersion_Send>(),
        Entry<CGetSysComps_Send>(),
        Entry<CGetTimestamp_Recv>(),
        Entry<CGetTimestamp_Send>(),
        Entry<CGetUniqueRespIdTable_Send>(),
        Entry<CGetVPP_Recv>(),
        Entry<CGetVPP_Send>(),
        Entry<CGetValidApps_Recv>(),
        Entry<CGetValidApps_Send>(),
        Entry<CGetVersionList_Recv>(),
        Entry<CGetVersionList_Send>(),
        Entry<CGetVersion_Recv>(),
        Entry<CGetWirelessInfo_Recv>(),
        Entry<CGetWirelessInfo_Send>(),
        Entry<CHostInfoItem>(),
        Entry<CHostInfoList>(),
        Entry<CHostInfoStats>(),
        Entry<CIFList>(),
        Entry<CIOCtl_Send>(),
        Entry<CIdentConnect_Recv>(),
        Entry<CIdentConnect_Send>(),
        Entry<CIdentDisconnect_Recv>(),
        Entry<CIdentDisconnect_Send>(),
        Entry<CIdentError_Recv>(),
        Entry<CIdentError_Send>(),
        Entry<CIdentEvent_Recv>(),
        Entry<CIdentEvent_Send>(),
        Entry<CInvalidVCIList>(),
        Entry<CIo>(),
        Entry<CLockRsc_Recv>(),
        Entry<CLockRsc_Send>(),
        Entry<CLogFile_Recv>(),
        Entry<CLogFile_Send>(),
        Entry<CLogFiles_Recv>(),
        Entry<CLogMsg_Send>(),
        Entry<CLogSessionInit_Recv>(),
        Entry<CLogSessionInit_Send>(),
        Entry<CLogSessionTerminate_Recv>(),
        Entry<CLogSessionTerminate_Send>(),
        Entry<CModuleDisconnect_Recv>(),
        Entry<CModuleDisconnect_Send>(),
        Entry<CNotifyIdent_Recv>(),
        Entry<CNotifyIdent_Send>(),
        Entry<COnError_Recv>(),
        Entry<COnInfo_Recv>(),
        Entry<COnResult_Recv>(),
        Entry<COnStatus_Recv>(),
        Entry<CPDUCoPCtrlData>(),
        Entry<CPDUComParamByteField>(),
        Entry<CPDUComParamLongField>(),
        Entry<CPDUComParamNumber>(),
        Entry<CPDUComParamStructField>(),
        Entry<CPDUErrorItem>(),
        Entry<CPDUExpectedRespData>(),
        Entry<CPDUFlagData>(),
        Entry<CPDUIOByteArrayItem>(),
        Entry<CPDUIOEvtQueuePropItem>(),
        Entry<CPDUIOFilterData>(),
        Entry<CPDUIOFilterListItem>(),
        Entry<CPDUIOProgVoltageItem>(),
        Entry<CPDUIOUNUM32Item>(),
        Entry<CPDUInfoItem>(),
        Entry<CPDUModuleData>(),
        Entry<CPDUModuleItem>(),
        Entry<CPDUPinData>(),
        Entry<CPDUResourceData>(),
        Entry<CPDUResultExtraInfo>(),
        Entry<CPDUResultItem>(),
        Entry<CPDURscConflictData>(),
        Entry<CPDURscConflictItem>(),
        Entry<CPDURscIdData>(),
        Entry<CPDURscIdItem>(),
        Entry<CPDURscStatusData>(),
        Entry<CPDURscStatusItem>(),
        Entry<CPDUStatusItem>(),
        Entry<CPDUStructAccessTiming>(),
        Entry<CPDUStructInitHandshake>(),
        Entry<CPDUStructScheduler>(),
        Entry<CPDUStructSessTiming>(),
        Entry<CPDUUniqueRespData>(),
        Entry<CPDUUniqueRespIdTable>(),
        Entry<CProtoKeepAlive_Recv>(),
        Entry<CProtoKeepAlive_Send>(),
        Entry<CProtoUnrecognizedObject>(),
        Entry<CProtocolSesCon_Recv>(),
        Entry<CProtocolSesCon_Send>(),
        Entry<CProtocolSesDisc_Recv>(),
        Entry<CProtocolSesDisc_Send>(),
        Entry<CReadA2D_Recv>(),
        Entry<CReadA2D_Send>(),
        Entry<CRegistry>(),
        Entry<CRepro>(),
        Entry<CReproData_Recv>(),
        Entry<CReproEnd_Recv>(),
        Entry<CReproEnd_Send>(),
        Entry<CReproStart_Recv>(),
        Entry<CReproStart_Send>(),
        Entry<CRetrieveHostInfoList_Recv>(),
        Entry<CRetrieveHostInfoList_Send>(),
        Entry<CRetrieveHostInfo_Recv>(),
        Entry<CRetrieveHostInfo_Send>(),
        Entry<CSessionConnect_Recv>(),
        Entry<CSessionConnect_Send>(),
        Entry<CSessionDisconnect_Recv>(),
        Entry<CSessionDisconnect_Send>(),
        Entry<CSessionKeepAlive_Recv>(),
        Entry<CSessionKeepAlive_Send>(),
        Entry<CSessionList>(),
        Entry<CSessionStart_Recv>(),
        Entry<CSessionStart_Send>(),
        Entry<CSessionStop_Recv>(),
        Entry<CSessionStop_Send>(),
        Entry<CSetAudio_Recv>(),
        Entry<CSetAudio_Send>(),
        Entry<CSetComParam_Recv>(),
        Entry<CSetComParam_Send>(),
        Entry<CSetConfig_Recv>(),
        Entry<CSetConfig_Send>(),
        Entry<CSetConfig_Send_DEP>(),
        Entry<CSetIo_Recv>(),
        Entry<CSetIo_Send>(),
        Entry<CSetLED_Recv>(),
        Entry<CSetLED_Send>(),
        Entry<CSetLogging_Recv>(),
        Entry<CSetLogging_Send>(),
        Entry<CSetUniqueRespIdTable_Recv>(),
        Entry<CSetUniqueRespIdTable_Send>(),
        Entry<CShutdownVCIIdent_Recv>(),
        Entry<CShutdownVCIIdent_Send>(),
        Entry<CShutdown_Recv>(),
        Entry<CShutdown_Send>(),
        Entry<CStartComPrimitive_Recv>(),
        Entry<CStartComPrimitive_Send>(),
        Entry<CStartSelfTest_Recv>(),
        Entry<CStartSelfTest_Send>(),
        Entry<CStoreHostInfoItem_Recv>(),
        Entry<CStoreHostInfoItem_Send>(),
        Entry<CStoreHostInfo_Recv>(),
        Entry<CStoreHostInfo_Send>(),
        Entry<CSuspendKeepAlive_Recv>(),
        Entry<CSuspendKeepAlive_Send>(),
        Entry<CTerminateVCIMain_Send>(),
        Entry<CTestTransport_Send>(),
        Entry<CTransportOption>(),
        Entry<CTransportStats_Recv>(),
        Entry<CTransportStats_Send>(),
        Entry<CTransportTests_Recv>(),
        Entry<CTransportTests_Send>(),
        Entry<CUninstallApp_Recv>(),
        Entry<CUninstallApp_Send>(),
        Entry<CUnlockRsc_Recv>(),
        Entry<CUnlockRsc_Send>(),
        Entry<CVCICachedItem>(),
        Entry<CVCICachedMap>(),
        Entry<CVCIEvent_Recv>(),
        Entry<CVCIEvent_Send>(),
        Entry<CVCIIdentMsg>(),
        Entry<CVCIKeepAlive_Recv>(),
        Entry<CVCIKeepAlive_Send>(),
        Entry<CVCIStatus>(),
        Entry<CVCIStatusDynItem>(),
        Entry<CVCIStatusDynMap>(),
        Entry<CVCIStatusMap>(),
        Entry<CVCIUnrecognizedObject>(),
        Entry<CVPPControl_Recv>(),
        Entry<CVPPControl_Send>(),
        Entry<CVciEvent_Recv>(),
        Entry<CVciEvent_Send>(),
        Entry<CVersionItem>(),
        Entry<CVersionItem_Recv>(),
        Entry<CVersionList>(),
        Entry<CWifiAdapterIfInfo_Recv>(),
        Entry<CWifiAdapterIfInfo_Send>(),
        Entry<CWifiAdapterInfo_Recv>(),
        Entry<CWifiAdapterInfo_Send>(),
        Entry<CWifiConnect_Recv>(),
        Entry<CWifiConnect_Send>(),
        Entry<CWifiCredentials_Recv>(),
        Entry<CWifiCredentials_Send>(),
        Entry<CWifiDisconnect_Recv>(),
        Entry<CWifiDisconnect_Send>(),
        Entry<CWifiEnableManualScan_Recv>(),
        Entry<CWifiEnableManualScan_Send>(),
        Entry<CWifiEnable_Recv>(),
        Entry<CWifiEnable_Send>(),
        Entry<CWriteReproVersion_Recv>(),
    };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::multimap<UNUM32, Reader> readers = MakeReaders();

    CArchiveBuffer frame(false, CArchiveBuffer::GROW_SIZE);
    if (size < CArchiveBuffer::ID_SIZE || !LoadFrame(frame, data, size))
        return 0;
    if (frame.IsEncrypted() && !frame.Decrypt(0, 0))
        return 0;
    frame.Reset(false);

    const auto [first, last] = readers.equal_range(frame.GetObjectId());
    for (auto reader = first; reader != last; ++reader)
    {
        reader->second(frame);
        frame.Reset(false);
    }
    return 0;
}
