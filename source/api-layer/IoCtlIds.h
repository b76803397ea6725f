#pragma once

#include "qorn/Types.h"

/// The object ids that the module description gives the IOCTLs.
namespace IoCtlId
{
constexpr UNUM32 Reset = 1;
constexpr UNUM32 ClearTxQueue = 2;
constexpr UNUM32 SuspendTxQueue = 3;
constexpr UNUM32 ResumeTxQueue = 4;
constexpr UNUM32 ClearRxQueue = 5;
constexpr UNUM32 ReadVBatt = 6;
constexpr UNUM32 SetProgVoltage = 7;
constexpr UNUM32 ReadProgVoltage = 8;
constexpr UNUM32 Generic = 9;
constexpr UNUM32 SetBufferSize = 10;
constexpr UNUM32 GetCableId = 11;
constexpr UNUM32 StartMsgFilter = 12;
constexpr UNUM32 StopMsgFilter = 13;
constexpr UNUM32 ClearMsgFilter = 14;
constexpr UNUM32 SetEventQueueProperties = 15;
constexpr UNUM32 SendBreak = 16;
constexpr UNUM32 ReadIgnitionSenseState = 17;
constexpr UNUM32 ClearTxPending = 18;
} // namespace IoCtlId
