#pragma once

#include <cstddef>

// The ComParams that the pass-thru side knows, by their short names. The list yields both the enumeration below and
// the names in CJ2534Parameter::m_PDU_ObjectIDs, so that the two cannot drift apart.
// clang-format off
#define QORN_J2534_COMPARAMS(ROW) \
    ROW(CP_5BaudAddressFunc) \
    ROW(CP_5BaudMode) \
    ROW(CP_Baudrate) \
    ROW(CP_BecomeMaster) \
    ROW(CP_BitSamplePoint) \
    ROW(CP_BlockSize) \
    ROW(CP_BlockSizeOverride) \
    ROW(CP_CanFillerByte) \
    ROW(CP_CanFillerByteHandling) \
    ROW(CP_CanFuncReqExtAddr) \
    ROW(CP_CanFuncReqFormat) \
    ROW(CP_CanMaxNumWaitFrames) \
    ROW(CP_CanMixedFormat) \
    ROW(CP_CanPhysReqFormat) \
    ROW(CP_CanPhysReqId) \
    ROW(CP_CanRespUSDTExtAddr) \
    ROW(CP_CanRespUSDTFormat) \
    ROW(CP_CanRespUSDTId) \
    ROW(CP_ChangeSpeedCtrl) \
    ROW(CP_ChangeSpeedMessage) \
    ROW(CP_ChangeSpeedRate) \
    ROW(CP_ChangeSpeedResCtrl) \
    ROW(CP_ChangeSpeedTxDelay) \
    ROW(CP_InitializationSettings) \
    ROW(CP_K_L_LineInit) \
    ROW(CP_Loopback) \
    ROW(CP_NetworkLine) \
    ROW(CP_P1Max) \
    ROW(CP_P1Min) \
    ROW(CP_P2Max) \
    ROW(CP_P2Min) \
    ROW(CP_P3Max) \
    ROW(CP_P3Min) \
    ROW(CP_P4Max) \
    ROW(CP_P4Min) \
    ROW(CP_RepeatReqCountApp) \
    ROW(CP_SetPollResponse) \
    ROW(CP_StMin) \
    ROW(CP_StMinOverride) \
    ROW(CP_StartMsgIndEnable) \
    ROW(CP_SwCan_HighVoltage) \
    ROW(CP_SyncJumpWidth) \
    ROW(CP_T1Max) \
    ROW(CP_T2Max) \
    ROW(CP_T3Max) \
    ROW(CP_T4Max) \
    ROW(CP_T5Max) \
    ROW(CP_TIdle) \
    ROW(CP_TInil) \
    ROW(CP_TWup) \
    ROW(CP_TerminationType) \
    ROW(CP_TesterPresentHandling) \
    ROW(CP_TesterSourceAddress) \
    ROW(CP_TransmitIndEnable) \
    ROW(CP_UartConfig) \
    ROW(CP_W1Max) \
    ROW(CP_W2Max) \
    ROW(CP_W3Max) \
    ROW(CP_W4Max) \
    ROW(CP_5BaudAddressPhys) \
    ROW(CP_AccessTimingOverride) \
    ROW(CP_Ar) \
    ROW(CP_As) \
    ROW(CP_BecomeSlave) \
    ROW(CP_Br) \
    ROW(CP_Bs) \
    ROW(CP_ByteCountOffset) \
    ROW(CP_CanBaudrateRecord) \
    ROW(CP_CanDataSizeOffset) \
    ROW(CP_CanFirstConsecutiveFrameValue) \
    ROW(CP_CanFuncReqId) \
    ROW(CP_CanPhysReqExtAddr) \
    ROW(CP_CanRespUUDTExtAddr) \
    ROW(CP_CanRespUUDTFormat) \
    ROW(CP_CanRespUUDTId) \
    ROW(CP_CanTransmissionTime) \
    ROW(CP_Cr) \
    ROW(CP_Cs) \
    ROW(CP_CyclicRespTimeout) \
    ROW(CP_EcuRespSourceAddress) \
    ROW(CP_EnableConcatenation) \
    ROW(CP_EnableMultiBlockTx) \
    ROW(CP_EnablePerformanceTest) \
    ROW(CP_FillerByte) \
    ROW(CP_FillerByteHandling) \
    ROW(CP_FillerByteLength) \
    ROW(CP_FuncReqFormatPriorityType) \
    ROW(CP_FuncReqTargetAddr) \
    ROW(CP_FuncRespFormatPriorityType) \
    ROW(CP_FuncRespTargetAddr) \
    ROW(CP_HeaderFormatJ1850) \
    ROW(CP_HeaderFormatKW) \
    ROW(CP_J1939DataPage) \
    ROW(CP_J1939PDUFormat) \
    ROW(CP_J1939PDUSpecific) \
    ROW(CP_J1939AddrClaimTimeout) \
    ROW(CP_J1939MaxPacketTx) \
    ROW(CP_J1939Name) \
    ROW(CP_J1939PreferredAddress) \
    ROW(CP_J1939TransportType) \
    ROW(CP_K_LinePullup) \
    ROW(CP_ListenOnly) \
    ROW(CP_MessageIndicationRate) \
    ROW(CP_MessagePriority) \
    ROW(CP_MessageScheduler) \
    ROW(CP_MidReqId) \
    ROW(CP_MidRespId) \
    ROW(CP_ModifyTiming) \
    ROW(CP_P2Star) \
    ROW(CP_P3Func) \
    ROW(CP_P3Min_J2740) \
    ROW(CP_P3Phys) \
    ROW(CP_PhysReqFormatPriorityType) \
    ROW(CP_PhysReqTargetAddr) \
    ROW(CP_PhysRespFormatPriorityType) \
    ROW(CP_PreCorpPollOrder) \
    ROW(CP_RC21CompletionTimeout) \
    ROW(CP_RC21Handling) \
    ROW(CP_RC21RequestTime) \
    ROW(CP_RC23CompletionTimeout) \
    ROW(CP_RC23Handling) \
    ROW(CP_RC23RequestTime) \
    ROW(CP_RC78CompletionTimeout) \
    ROW(CP_RC78Handling) \
    ROW(CP_RCByteOffset) \
    ROW(CP_RepeatReqCountTrans) \
    ROW(CP_RequestAddrMode) \
    ROW(CP_ResynchronizationType) \
    ROW(CP_SamplesPerBit) \
    ROW(CP_SCITransmitMode) \
    ROW(CP_SendRemoteFrame) \
    ROW(CP_SessionTimingOverride) \
    ROW(CP_SetRelinquishMastership) \
    ROW(CP_SuspendQueueOnError) \
    ROW(CP_TesterPresentAddrMode) \
    ROW(CP_TesterPresentExpNegResp) \
    ROW(CP_TesterPresentExpPosResp) \
    ROW(CP_TesterPresentMessage) \
    ROW(CP_TesterPresentReqRsp) \
    ROW(CP_TesterPresentSendType) \
    ROW(CP_TesterPresentTime) \
    ROW(CP_W1Min) \
    ROW(CP_W2Min) \
    ROW(CP_W3Min) \
    ROW(CP_W4Min) \
    ROW(CP_J1850IFRCtrl) \
    ROW(CP_TPConnectionMgmt) \
    ROW(CP_MaxCTSReq) \
    ROW(CP_J1939SourceName) \
    ROW(CP_J1939AddressNegotiationRule) \
    ROW(CP_J1939SourceAddress) \
    ROW(CP_UbpPullup) \
    ROW(CP_J1939TargetName) \
    ROW(CP_J1939TargetAddress) \
    ROW(CP_J2740IgnoreMsgContent) \
    ROW(CP_BrTxMin)
// clang-format on

/// A row of CJ2534Parameter::m_PDU_ObjectIDs. Not the ComParam's D-PDU id: CJ2534Parameter::IdOf gives that.
enum class ComParam
{
#define QORN_ROW(name) name,
    QORN_J2534_COMPARAMS(QORN_ROW)
#undef QORN_ROW
    None
};

constexpr std::size_t ComParamCount = static_cast<std::size_t>(ComParam::None);
