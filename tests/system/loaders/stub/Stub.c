/* A library with the functions that the loaders look for. Each function returns its own name.
 * WITHOUT_OTHERS leaves out one function of every set but the D-PDU one, and WITHOUT_PDU one of that. */
#define STUB(name)                                                                                                     \
    __attribute__((visibility("default"))) const char* name(void)                                                      \
    {                                                                                                                  \
        return #name;                                                                                                  \
    }

/* clang-format off */
STUB(PDUConstruct) STUB(PDUDestruct) STUB(PDUModuleConnect) STUB(PDUModuleDisconnect) STUB(PDUGetModuleIds)
STUB(PDUGetObjectId) STUB(PDUGetResourceIds) STUB(PDUGetConflictingResources) STUB(PDUGetResourceStatus)
STUB(PDUCreateComLogicalLink) STUB(PDUDestroyComLogicalLink) STUB(PDULockResource) STUB(PDUUnlockResource)
STUB(PDURegisterEventCallback) STUB(PDUGetComParam) STUB(PDUSetComParam) STUB(PDUGetUniqueRespIdTable)
STUB(PDUSetUniqueRespIdTable) STUB(PDUConnect) STUB(PDUDisconnect) STUB(PDUStartComPrimitive)
STUB(PDUCancelComPrimitive) STUB(PDUGetEventItem) STUB(PDUDestroyItem) STUB(PDUIoCtl) STUB(PDUGetVersion)
STUB(PDUGetStatus) STUB(PDUGetLastError)

STUB(VCIAPIConstruct) STUB(VCIAPIDestruct) STUB(VCIConnect) STUB(VCIConnectIP) STUB(VCIRegisterEventCallback)
STUB(VCIDisconnect) STUB(VCISetLogServer) STUB(VCIGetVersionInformation) STUB(VCISetLED) STUB(VCIGetLED)
STUB(VCISetAudio) STUB(VCIGetAudio) STUB(VCIGetConfigItems) STUB(VCISetConfigItems) STUB(VCIFirmwareUpdate)
STUB(VCIGetA2D) STUB(VCIGetModuleIds) STUB(VCIGetModuleInfo) STUB(VCISetVpp) STUB(VCIGetVpp) STUB(VCIShutdown)
STUB(VCIAddRemoteIdentServer) STUB(VCIRemoveRemoteIdentServer) STUB(VCIConnectRemoteIdentServer)
STUB(VCIDisconnectRemoteIdentServer) STUB(VCIGetRemoteIdentServerList) STUB(VCIGetRemoteIdentLastError)
STUB(VCIBeginFirmwareUpdate) STUB(VCIEndFirmwareUpdate) STUB(VCIGetWirelessInfo) STUB(VCIGetWirelessConnection)
STUB(VCIStoreHostInfo) STUB(VCIRetrieveHostInfo) STUB(VCIDeleteHostInfo) STUB(VCIGetLogFile) STUB(VCIGetValidApps)
STUB(VCIControlApp) STUB(VCIRetrieveHostInfoList) STUB(VCIStartSelfTest)

STUB(QuvRtConstruct) STUB(QuvRtConfigureUsbInterface) STUB(QuvRtConfigureWifiInterface) STUB(QuvRtDestruct)
STUB(QuvRtGetModuleIds) STUB(QuvRtGetModuleInfo) STUB(QuvRtSetEventCallback) STUB(QuvRtGetEventCallback)
STUB(QuvRtConnect) STUB(QuvRtDisconnect) STUB(QuvRtGetVersionInformation) STUB(QuvRtSetLED) STUB(QuvRtGetLED)
STUB(QuvRtSetAudio) STUB(QuvRtGetAudio) STUB(QuvRtPwrSuspend) STUB(QuvRtPwrShutdown) STUB(QuvRtGetA2D)
STUB(QuvRtGetDlcPinVoltages) STUB(QuvRtConfigureA2DStreaming) STUB(QuvRtGetA2DStream) STUB(QuvRtSetVpp)
STUB(QuvRtGetVpp) STUB(QuvRtGetConfigItems) STUB(QuvRtSetConfigItems) STUB(QuvRtStoreClientInfoFile)
STUB(QuvRtStoreClientInfo) STUB(QuvRtGetClientInfoList) STUB(QuvRtDeleteClientInfo) STUB(QuvRtGetClientInfo)
STUB(QuvRtGetAvailableClientSpace) STUB(QuvRtGetClientAccessStatus) STUB(QuvRtCancelClientInfoItem)
STUB(QuvRtGetClientInfoFile) STUB(QuvRtGetAppsPC) STUB(QuvRtGetAppsVCI) STUB(QuvRtGetCfgApp) STUB(QuvRtSetCfgApp)
STUB(QuvRtCtlApp) STUB(QuvRtUpdateSystemFirmware) STUB(QuvRtInstallGetStatus) STUB(QuvRtInstallVCIApp)
STUB(QuvRtUninstallVCIApp) STUB(QuvRtGetAccessPointList) STUB(QuvRtGetAccessPointState) STUB(QuvRtGetConStatus)
STUB(QuvRtGetTimestamp) STUB(QuvRtPendantSetLeds) STUB(QuvRtPendantGetLeds) STUB(QuvRtPendantSetSegDisp)
STUB(QuvRtPendantGetSegDisp) STUB(QuvRtPendantSetAudio) STUB(QuvRtPendantGetAudio) STUB(QuvRtPendantReprogram)
STUB(QuvRtTempGetThresholds) STUB(QuvRtSetLogging) STUB(QuvRtGetLogging) STUB(QuvRtGetLogFiles)
STUB(QuvRtEnableAutoWifi) STUB(QuvRtEnableManualScan) STUB(QuvRtGetPassphrase) STUB(QuvRtGetAutoWifoInfo)
STUB(QuvRtRunSelfTest)

STUB(PassThruOpen) STUB(PassThruClose) STUB(PassThruConnect) STUB(PassThruDisconnect) STUB(PassThruReadMsgs)
STUB(PassThruWriteMsgs) STUB(PassThruStartPeriodicMsg) STUB(PassThruStopPeriodicMsg) STUB(PassThruStartMsgFilter)
STUB(PassThruStopMsgFilter) STUB(PassThruSetProgrammingVoltage) STUB(PassThruGetLastError) STUB(PassThruIoctl)

STUB(RP1210_ClientDisconnect) STUB(RP1210_SendMessage) STUB(RP1210_ReadMessage) STUB(RP1210_ReadDetailedVersion)
STUB(RP1210_GetErrorMsg) STUB(RP1210_GetLastErrorMsg) STUB(RP1210_GetHardwareStatus) STUB(RP1210_SendCommand)
STUB(RP1210_ReadVersion) STUB(RP1210_Ioctl)

STUB(ConnectUsingUsb) STUB(ConnectUsingDefaultDevice) STUB(ConnectUsingDeviceExplorer)
STUB(ConnectUsingPreferredDevices) STUB(ConnectUsingPNameArgument) STUB(SetLastUsedDevice) STUB(GetLastUsedDevice)
STUB(ClearLastUsedDevice) STUB(TogglePopUpDisplay) STUB(LoadDeviceBmps)

#ifndef WITHOUT_PDU
STUB(PDUGetTimestamp)
#endif

#ifndef WITHOUT_OTHERS
STUB(VCIGetSelfTestResults) STUB(QuvRtLog) STUB(PassThruReadVersion) STUB(RP1210_ClientConnect) STUB(Connect)
#endif
