#pragma once

#include "qorn/PassThru.h"

/// Two ISO 9141 variants that have a channel class, although no ProtocolID folds to them.
constexpr UNUM32 ProtocolVelboAbs = 0x800A;
constexpr UNUM32 ProtocolVelboDiagH = 0x800B;

/// What the library knows about a run of ProtocolIDs.
struct ProtocolInfo
{
    UNUM32 first;
    UNUM32 last;
    UNUM32 type;     ///< selects the channel class
    UNUM32 dataRate; ///< default of DATA_RATE
    UNUM32 pins;     ///< default of J1962_PINS
    bool supported;  ///< PassThruConnect accepts it
};

/// Null for an unknown ProtocolID.
const ProtocolInfo* FindProtocol(UNUM32 protocolId);

/// Whether a channel of this ProtocolID waits for J1962_PINS before it connects.
bool IsPinSwitched(UNUM32 protocolId);

/// The ProtocolID that raw CAN frames carry on an ISO 15765 channel in mixed format. Any other is returned unchanged.
UNUM32 RawCanProtocolOf(UNUM32 protocolId);

bool IsRawCanProtocol(UNUM32 protocolId);

constexpr bool IsIso15765Type(UNUM32 protocolType)
{
    return protocolType == ISO15765 || protocolType == SW_ISO15765_PS || protocolType == FGA7274_PS;
}
