#pragma once

#include "api-layer/description/tables/ComParamRows.h"

#include <array>

/// The default ComParam lists of the protocols. Only the protocol table includes this.
namespace mdf::defaults
{

/// The entries of all `groups`, one group after the other.
template <std::size_t... Sizes>
constexpr auto Join(const std::array<COMPARAM_DEFAULT, Sizes>&... groups)
{
    std::array<COMPARAM_DEFAULT, (Sizes + ...)> list{};
    std::size_t count = 0;
    for (CRows<COMPARAM_DEFAULT> group : {CRows<COMPARAM_DEFAULT>(groups)...})
        for (const COMPARAM_DEFAULT& entry : group)
            list[count++] = entry;
    return list;
}

// clang-format off
/// The device's own list for ISO 15765-3 on ISO 15765-2.
constexpr std::array UdsOnCan{
    Default("CP_CanTransmissionTime",           "100000"),
    Default("CP_EnablePerformanceTest",         "0"),
    Default("CP_Loopback",                      "0"),
    Default("CP_ModifyTiming",                  "0"),
    Default("CP_P2Max",                         "100000"),
    Default("CP_P2Min",                         "0"),
    Default("CP_P2Star",                        "6000000"),
    Default("CP_P3Func",                        "50000"),
    Default("CP_P3Phys",                        "50000"),
    Default("CP_P3Min",                         "0"),
    Default("CP_RC21CompletionTimeout",         "120000"),
    Default("CP_RC21Handling",                  "0"),
    Default("CP_RC21RequestTime",               "10000"),
    Default("CP_RC23CompletionTimeout",         "0"),
    Default("CP_RC23Handling",                  "0"),
    Default("CP_RC23RequestTime",               "0"),
    Default("CP_RC78CompletionTimeout",         "25000000"),
    Default("CP_RC78Handling",                  "2"),
    Default("CP_RepeatReqCountApp",             "0"),
    Default("CP_StartMsgIndEnable",             "0"),
    Default("CP_SuspendQueueOnError",           "0"),
    Default("CP_TesterPresentAddrMode",         "0"),
    Default("CP_TesterPresentExpPosResp",       "12 0"),
    Default("CP_TesterPresentExpNegResp",       "12 0"),
    Default("CP_TesterPresentFormatCtrl",       "0"),
    Default("CP_TesterPresentHandling",         "0"),
    Default("CP_TesterPresentReqRsp",           "0"),
    Default("CP_TesterPresentSendType",         "0"),
    Default("CP_TesterPresentTime",             "3000000"),
    Default("CP_TesterPresentMessage",          "12 2 0x3E 0x80"),
    Default("CP_TransmitIndEnable",             "0"),
    Default("CP_RCByteOffset",                  "0xFFFFFFFF"),
    Default("CP_CyclicRespTimeout",             "0"),
    Default("CP_ChangeSpeedCtrl",               "0"),
    Default("CP_ChangeSpeedRate",               "0"),
    Default("CP_ChangeSpeedResCtrl",            "0"),
    Default("CP_ChangeSpeedTxDelay",            "0"),
    Default("CP_ChangeSpeedMessage",            "12 0"),
    Default("CP_SwCan_HighVoltage",             "0"),
    Default("CP_CanMixedFormat",                "0"),
    Default("CP_Ar",                            "1000000"),
    Default("CP_As",                            "1000000"),
    Default("CP_BlockSize",                     "0"),
    Default("CP_BlockSizeOverride",             "0xFFFF"),
    Default("CP_Br",                            "10000"),
    Default("CP_BrTxMin",                       "0"),
    Default("CP_Bs",                            "1000000"),
    Default("CP_CanDataSizeOffset",             "0"),
    Default("CP_CanFillerByte",                 "0x55"),
    Default("CP_CanFillerByteHandling",         "1"),
    Default("CP_CanFirstConsecutiveFrameValue", "0x01"),
    Default("CP_CanFuncReqExtAddr",             "0x00"),
    Default("CP_CanFuncReqFormat",              "0x05"),
    Default("CP_CanFuncReqId",                  "0x7DF"),
    Default("CP_CanMaxNumWaitFrames",           "255"),
    Default("CP_CanPhysReqExtAddr",             "0"),
    Default("CP_CanPhysReqFormat",              "0x05"),
    Default("CP_CanPhysReqId",                  "0x7E0"),
    Default("CP_CanRespUSDTExtAddr",            "0"),
    Default("CP_CanRespUSDTFormat",             "0x05"),
    Default("CP_CanRespUSDTId",                 "0x7E8"),
    Default("CP_CanRespUUDTExtAddr",            "0"),
    Default("CP_CanRespUUDTFormat",             "0"),
    Default("CP_CanRespUUDTId",                 "0x5E8"),
    Default("CP_Cr",                            "1000000"),
    Default("CP_Cs",                            "10000"),
    Default("CP_RepeatReqCountTrans",           "0"),
    Default("CP_RequestAddrMode",               "0x01"),
    Default("CP_StMin",                         "0"),
    Default("CP_StMinOverride",                 "0xFFFF"),
};

// Everything from here on is OUR OWN CHOICE, not a device's measured values: only the length of each protocol's list
// is fixed. The groups gather ComParams that belong together, with customary values (times in microseconds).

constexpr std::array Link{
    Default("CP_EnablePerformanceTest", "0"),
    Default("CP_Loopback",              "0"),
    Default("CP_StartMsgIndEnable",     "0"),
    Default("CP_SuspendQueueOnError",   "0"),
    Default("CP_TransmitIndEnable",     "0"),
};

constexpr std::array Requests{
    Default("CP_CyclicRespTimeout", "0"),
    Default("CP_P2Max",             "100000"),
    Default("CP_P3Min",             "0"),
    Default("CP_RepeatReqCountApp", "0"),
};

constexpr std::array Transport{
    Default("CP_RepeatReqCountTrans", "0"),
    Default("CP_RequestAddrMode",     "0x01"),
};

constexpr std::array RequestGaps{
    Default("CP_P3Func", "50000"),
    Default("CP_P3Phys", "50000"),
};

constexpr std::array ResponseCodes{
    Default("CP_P2Min",                 "0"),
    Default("CP_P2Star",                "6000000"),
    Default("CP_RC21CompletionTimeout", "120000"),
    Default("CP_RC21Handling",          "0"),
    Default("CP_RC21RequestTime",       "10000"),
    Default("CP_RC23CompletionTimeout", "0"),
    Default("CP_RC23Handling",          "0"),
    Default("CP_RC23RequestTime",       "0"),
    Default("CP_RC78CompletionTimeout", "25000000"),
    Default("CP_RC78Handling",          "2"),
    Default("CP_RCByteOffset",          "0xFFFFFFFF"),
};

constexpr std::array TesterPresent{
    Default("CP_TesterPresentAddrMode",   "0"),
    Default("CP_TesterPresentExpPosResp", "12 0"),
    Default("CP_TesterPresentExpNegResp", "12 0"),
    Default("CP_TesterPresentHandling",   "0"),
    Default("CP_TesterPresentMessage",    "12 2 0x3E 0x80"),
    Default("CP_TesterPresentReqRsp",     "0"),
    Default("CP_TesterPresentSendType",   "0"),
    Default("CP_TesterPresentTime",       "3000000"),
    Default("CP_TesterPresentFormatCtrl", "0"),
};

constexpr std::array SpeedChange{
    Default("CP_ChangeSpeedCtrl",    "0"),
    Default("CP_ChangeSpeedMessage", "12 0"),
    Default("CP_ChangeSpeedRate",    "0"),
    Default("CP_ChangeSpeedResCtrl", "0"),
    Default("CP_ChangeSpeedTxDelay", "0"),
    Default("CP_SwCan_HighVoltage",  "0"),
};

constexpr std::array CanAddresses{
    Default("CP_CanFuncReqExtAddr",  "0x00"),
    Default("CP_CanFuncReqFormat",   "0x05"),
    Default("CP_CanFuncReqId",       "0x7DF"),
    Default("CP_CanPhysReqExtAddr",  "0"),
    Default("CP_CanPhysReqFormat",   "0x05"),
    Default("CP_CanPhysReqId",       "0x7E0"),
    Default("CP_CanRespUSDTExtAddr", "0"),
    Default("CP_CanRespUSDTFormat",  "0x05"),
    Default("CP_CanRespUSDTId",      "0x7E8"),
    Default("CP_CanRespUUDTExtAddr", "0"),
    Default("CP_CanRespUUDTFormat",  "0"),
    Default("CP_CanRespUUDTId",      "0x5E8"),
};

constexpr std::array CanSegmentation{
    Default("CP_Ar",                            "1000000"),
    Default("CP_As",                            "1000000"),
    Default("CP_BlockSize",                     "0"),
    Default("CP_BlockSizeOverride",             "0xFFFF"),
    Default("CP_Br",                            "10000"),
    Default("CP_Bs",                            "1000000"),
    Default("CP_CanDataSizeOffset",             "0"),
    Default("CP_CanFillerByte",                 "0x55"),
    Default("CP_CanFillerByteHandling",         "1"),
    Default("CP_CanFirstConsecutiveFrameValue", "0x01"),
    Default("CP_CanMaxNumWaitFrames",           "255"),
    Default("CP_Cr",                            "1000000"),
    Default("CP_Cs",                            "10000"),
    Default("CP_StMin",                         "0"),
    Default("CP_StMinOverride",                 "0xFFFF"),
};

constexpr std::array J1939Network{
    Default("CP_J1939Name",                   "8 0"),
    Default("CP_J1939PreferredAddress",       "8 1 0xF9"),
    Default("CP_J1939TransportType",          "0"),
    Default("CP_MessagePriority",             "6"),
    Default("CP_J1939PDUSpecific",            "0"),
    Default("CP_J1939PDUFormat",              "0"),
    Default("CP_J1939DataPage",               "0"),
    Default("CP_MessageIndicationRate",       "0"),
    Default("CP_J1939MaxPacketTx",            "255"),
    Default("CP_J1939TargetName",             "8 0"),
    Default("CP_J1939TargetAddress",          "0xFF"),
    Default("CP_J1939AddrClaimTimeout",       "1250000"),
    Default("CP_TPConnectionMgmt",            "0"),
    Default("CP_MaxCTSReq",                   "2"),
    Default("CP_J1939SourceName",             "8 0"),
    Default("CP_J1939AddressNegotiationRule", "0"),
    Default("CP_J1939SourceAddress",          "0"),
};

constexpr std::array J1939Timing{
    Default("CP_Br",    "10000"),
    Default("CP_Bs",    "1000000"),
    Default("CP_Cr",    "1000000"),
    Default("CP_Cs",    "10000"),
    Default("CP_T3Max", "50000"),
    Default("CP_T4Max", "20000"),
    Default("CP_T5Max", "100000"),
};

constexpr std::array ByteTiming{
    Default("CP_P1Max", "20000"),
    Default("CP_P1Min", "0"),
    Default("CP_P4Max", "20000"),
    Default("CP_P4Min", "5000"),
};

constexpr std::array FiveBaudInit{
    Default("CP_5BaudAddressFunc", "0x33"),
    Default("CP_5BaudAddressPhys", "0x01"),
    Default("CP_5BaudMode",        "0"),
    Default("CP_W1Max",            "300000"),
    Default("CP_W1Min",            "60000"),
    Default("CP_W2Max",            "20000"),
    Default("CP_W2Min",            "5000"),
    Default("CP_W3Max",            "20000"),
    Default("CP_W3Min",            "0"),
    Default("CP_W4Max",            "50000"),
    Default("CP_W4Min",            "25000"),
};

constexpr std::array FiveBaudOptions{
    Default("CP_5BaudCommBaudrateOverride", "0"),
    Default("CP_5BaudInitBaudrate",         "5"),
    Default("CP_ISOKeybyteCount",           "2"),
    Default("CP_InvertedKeybyte2Override",  "0"),
};

constexpr std::array WakeUp{
    Default("CP_InitializationSettings", "1"),
    Default("CP_TIdle",                  "300000"),
    Default("CP_TInil",                  "25000"),
    Default("CP_TWup",                   "50000"),
};

constexpr std::array Handshake{
    Default("CP_InitializationHandshake",        "4 10 0"),
    Default("CP_InitHandshakeTimeoutWindow",     "0"),
    Default("CP_InitHandshakeContinueOnTimeout", "0"),
    Default("CP_InitHandshakeRawMode",           "0"),
    Default("CP_InitHandshakeReqHdrPattern",     "12 0"),
    Default("CP_InitHandshakeRspHdrPattern",     "12 0"),
};

constexpr std::array Header{
    Default("CP_EcuRespSourceAddress",       "0x10"),
    Default("CP_FuncReqFormatPriorityType",  "0x68"),
    Default("CP_FuncReqTargetAddr",          "0x6A"),
    Default("CP_FuncRespFormatPriorityType", "0x48"),
    Default("CP_FuncRespTargetAddr",         "0x6B"),
    Default("CP_PhysReqFormatPriorityType",  "0x6C"),
    Default("CP_PhysReqTargetAddr",          "0x10"),
    Default("CP_PhysRespFormatPriorityType", "0x6C"),
    Default("CP_TesterSourceAddress",        "0xF1"),
};

constexpr std::array KeywordFrame{
    Default("CP_HeaderFormatKW",    "0"),
    Default("CP_LengthBytePresent", "0"),
    Default("CP_FormatBytePresent", "1"),
};

constexpr std::array KeywordBlocks{
    Default("CP_ResynchronizationType", "0"),
    Default("CP_EnableMultiBlockTx",    "0"),
    Default("CP_TestKW71",              "0"),
};

constexpr std::array Checksum{
    Default("CP_ChecksumFormat", "0"),
    Default("CP_IgnoreChecksum", "0"),
};

constexpr std::array AccessTiming{
    Default("CP_ModifyTiming",         "0"),
    Default("CP_AccessTimingOverride", "2 4 0"),
    Default("CP_P3Max",                "5000000"),
};

constexpr std::array Filler{
    Default("CP_FillerByte",         "0x55"),
    Default("CP_FillerByteHandling", "0"),
    Default("CP_FillerByteLength",   "0"),
};

constexpr std::array Concatenation{
    Default("CP_EnableConcatenation", "0"),
    Default("CP_ConcatenationType",   "0"),
};

constexpr std::array DrmInit{
    Default("CPM_DRM_Repeat5BaudReqCountTrans", "0"),
    Default("CPM_DRM_InitECUResponseMax",       "300000"),
    Default("CPM_DRM_InitECUResponseMin",       "0"),
    Default("CPM_DRM_InitECUInterByteMax",      "20000"),
    Default("CPM_DRM_InitECUInterByteMin",      "0"),
    Default("CPM_DRM_PostInitIdleMax",          "5000000"),
    Default("CPM_DRM_PostInitIdleMin",          "0"),
    Default("CPM_DRM_5BaudUartConfig",          "6"),
};

constexpr std::array DrmCommands{
    Default("CPM_DRM_AsynchStartInstruction", "12 0"),
    Default("CPM_DRM_BusyCompletionTimeout",  "5000000"),
    Default("CPM_DRM_CmdByteIdleBits",        "0"),
    Default("CPM_IsAppPacketizing",           "0"),
};

constexpr std::array J1708Messages{
    Default("CP_MessagePriority", "6"),
    Default("CP_MidReqId",        "0xAC"),
    Default("CP_MidRespId",       "0x80"),
};

constexpr std::array SciLine{
    Default("CP_SCITransmitMode",   "0"),
    Default("CP_T1Max",             "20000"),
    Default("CP_T2Max",             "100000"),
    Default("CP_T3Max",             "50000"),
    Default("CP_T4Max",             "20000"),
    Default("CP_T5Max",             "100000"),
    Default("CP_SCISetProgVoltage", "0xFFFFFFFF"),
    Default("CP_SCIEcuSimulator",   "0"),
};

constexpr std::array BusMastership{
    Default("CP_MessageScheduler",        "3 32 0"),
    Default("CP_BecomeMaster",            "0"),
    Default("CP_SetRelinquishMastership", "12 0"),
    Default("CP_PreCorpPollOrder",        "0"),
    Default("CP_ByteCountOffset",         "0x52"),
    Default("CP_SetPollResponse",         "12 0"),
    Default("CP_P3Min_J2740",             "0"),
    Default("CP_BecomeSlave",             "0"),
    Default("CP_J2740IgnoreMsgContent",   "0"),
};

constexpr std::array CanTransmissionTime{
    Default("CP_CanTransmissionTime", "100000"),
};

constexpr std::array ModifyTiming{
    Default("CP_ModifyTiming", "0"),
};

constexpr std::array ResponseTimeout{
    Default("CP_P2Max", "100000"),
};

constexpr std::array IdleTimeout{
    Default("CP_P3Max", "5000000"),
};

constexpr std::array J1850Header{
    Default("CP_HeaderFormatJ1850", "3"),
};

constexpr std::array CanMixedFormat{
    Default("CP_CanMixedFormat", "0"),
};

constexpr std::array UbpPullup{
    Default("CP_UbpPullup", "0"),
};

// clang-format on

// A list must name no ComParam twice, and none that the list of one of its bus types names.
constexpr auto Basic = Join(Link, Requests);
constexpr auto CanCommon =
    Join(Basic, Transport, RequestGaps, ResponseCodes, TesterPresent, SpeedChange, CanAddresses, CanTransmissionTime);
constexpr auto ObdOnCan = Join(CanCommon, CanSegmentation);
constexpr auto KwpOnCan = Join(ObdOnCan, ModifyTiming);
constexpr auto J2190OnCan = Join(KwpOnCan, CanMixedFormat);
constexpr auto J1939 = Join(Basic, J1939Network, J1939Timing, TesterPresent, CanTransmissionTime);
constexpr auto ObdOnVpw = Join(Basic, Transport, Header, TesterPresent, ResponseCodes, J1850Header);
constexpr auto ObdOnPwm = Join(ResponseTimeout, J1850Header);
constexpr auto J2190OnVpw = Join(ObdOnVpw, Filler, Concatenation, RequestGaps);
constexpr auto J1850 = Join(J2190OnVpw, ModifyTiming);
constexpr auto KLine = Join(Basic, ByteTiming, FiveBaudInit, WakeUp);
constexpr auto AddressedKLine = Join(KLine, Transport, Header, TesterPresent, Checksum);
constexpr auto ObdOn9141 = Join(AddressedKLine, FiveBaudOptions, AccessTiming);
constexpr auto J2190On9141 = Join(AddressedKLine, ResponseCodes);
constexpr auto Fiat = Join(J2190On9141, FiveBaudOptions, AccessTiming, Concatenation);
constexpr auto KwpOnKLine = Join(Fiat, KeywordFrame);
constexpr auto Kw81 = Join(KLine, FiveBaudOptions, Checksum);
constexpr auto Kw82 = Join(Kw81, Transport, Concatenation);
constexpr auto Kw309 = Join(Kw81, KeywordBlocks);
constexpr auto Kw71 = Join(KLine, FiveBaudOptions, KeywordBlocks, IdleTimeout);
constexpr auto Mt11 = Join(AddressedKLine, FiveBaudOptions, Handshake, IdleTimeout);
constexpr auto Velbo92Zk = Join(Mt11, KeywordFrame);
constexpr auto VelboZk99 = Join(AddressedKLine, Concatenation);
constexpr auto Sdl = Join(AddressedKLine, KeywordFrame, AccessTiming, Concatenation);
constexpr auto Est42 = Join(KLine, DrmInit, DrmCommands, KeywordBlocks, IdleTimeout);
constexpr auto Jed677 = Join(KLine, DrmInit, DrmCommands, KeywordBlocks, Checksum);
constexpr auto AtcAndAgs = Join(AddressedKLine, DrmInit, DrmCommands, FiveBaudOptions, KeywordFrame, IdleTimeout);
constexpr auto Ubp = Join(Basic, ByteTiming, Header, TesterPresent, Transport, Checksum, UbpPullup);
constexpr auto Ds2 = Join(Basic, ByteTiming, Checksum, KeywordFrame, Transport);
constexpr auto J1587 = Join(Basic, ByteTiming, J1708Messages, Checksum, Transport);
constexpr auto Sci = Join(Basic, SciLine, Transport);
constexpr auto Xde5024 = Join(Link, BusMastership, ResponseTimeout);
constexpr auto SubaruSs = Join(Link, ResponseTimeout);

} // namespace mdf::defaults
