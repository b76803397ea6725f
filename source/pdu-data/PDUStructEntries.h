#pragma once

#include "pdu-data/PDUDataHolder.h"

#include <string>

// The entries of a struct-field ComParam. They own no memory. Besides the static functions of every data holder:
// - Compare looks at every field, and of a byte array at the valid bytes only.
// - SetDefaultData parses one entry, whose numbers stand in the order of its fields, and moves `cursor` behind it.
// - GetDataAsString appends the same numbers to `text`, in decimal.

/// The response times of one diagnostic session.
class CPDUStructSessTiming : public CPDUDataHolder<CPDUStructSessTiming, PDU_PARAM_STRUCT_SESS_TIMING>
{
public:
    using Entry = PDU_PARAM_STRUCT_SESS_TIMING;

    CPDUStructSessTiming() : CPDUDataHolder(SID_PARAM_STRUCT_SESS_TIMING) {}

    static void InitStructSessTiming(PDU_PARAM_STRUCT_SESS_TIMING& entry);
    static bool SetStructSessTiming(PDU_PARAM_STRUCT_SESS_TIMING& entry, UNUM16 session, UNUM8 p2MaxHigh,
                                    UNUM8 p2MaxLow, UNUM8 p2StarHigh, UNUM8 p2StarLow);
    static void ClearStructSessTiming(PDU_PARAM_STRUCT_SESS_TIMING& entry);
    static bool CopyStructSessTiming(PDU_PARAM_STRUCT_SESS_TIMING& target, const PDU_PARAM_STRUCT_SESS_TIMING& source);
    static bool SerializeStructSessTiming(PDU_PARAM_STRUCT_SESS_TIMING& entry, CArchiveBuffer& archive);

    static bool CompareStructSessTimings(const PDU_PARAM_STRUCT_SESS_TIMING& left,
                                         const PDU_PARAM_STRUCT_SESS_TIMING& right);
    static bool SetDefaultData(PDU_PARAM_STRUCT_SESS_TIMING& entry, const char*& cursor);
    static bool GetDataAsString(const PDU_PARAM_STRUCT_SESS_TIMING& entry, std::string& text);

    static constexpr pdu::SOperations<PDU_PARAM_STRUCT_SESS_TIMING> Operations{
        InitStructSessTiming, ClearStructSessTiming, CopyStructSessTiming, SerializeStructSessTiming};
    static constexpr auto Compare = CompareStructSessTimings;
};

/// One set of access timings.
class CPDUStructAccessTiming : public CPDUDataHolder<CPDUStructAccessTiming, PDU_PARAM_STRUCT_ACCESS_TIMING>
{
public:
    using Entry = PDU_PARAM_STRUCT_ACCESS_TIMING;

    CPDUStructAccessTiming() : CPDUDataHolder(SID_PARAM_STRUCT_ACCESS_TIMING) {}

    static void InitStructAccessTiming(PDU_PARAM_STRUCT_ACCESS_TIMING& entry);
    static bool SetStructAccessTiming(PDU_PARAM_STRUCT_ACCESS_TIMING& entry, UNUM8 p2Min, UNUM8 p2Max, UNUM8 p3Min,
                                      UNUM8 p3Max, UNUM8 p4Min, UNUM8 timingSet);
    static void ClearStructAccessTiming(PDU_PARAM_STRUCT_ACCESS_TIMING& entry);
    static bool CopyStructAccessTiming(PDU_PARAM_STRUCT_ACCESS_TIMING& target,
                                       const PDU_PARAM_STRUCT_ACCESS_TIMING& source);
    static bool SerializeStructAccessTiming(PDU_PARAM_STRUCT_ACCESS_TIMING& entry, CArchiveBuffer& archive);

    static bool CompareStructAccessTimings(const PDU_PARAM_STRUCT_ACCESS_TIMING& left,
                                           const PDU_PARAM_STRUCT_ACCESS_TIMING& right);
    static bool SetDefaultData(PDU_PARAM_STRUCT_ACCESS_TIMING& entry, const char*& cursor);
    static bool GetDataAsString(const PDU_PARAM_STRUCT_ACCESS_TIMING& entry, std::string& text);

    static constexpr pdu::SOperations<PDU_PARAM_STRUCT_ACCESS_TIMING> Operations{
        InitStructAccessTiming, ClearStructAccessTiming, CopyStructAccessTiming, SerializeStructAccessTiming};
    static constexpr auto Compare = CompareStructAccessTimings;
};

/// One message of the scheduler. Its text needs at least one data byte.
class CPDUStructScheduler : public CPDUDataHolder<CPDUStructScheduler, PDU_PARAM_STRUCT_SCHEDULER>
{
public:
    using Entry = PDU_PARAM_STRUCT_SCHEDULER;

    CPDUStructScheduler() : CPDUDataHolder(SID_PARAM_STRUCT_SCHEDULER) {}

    static void InitStructScheduler(PDU_PARAM_STRUCT_SCHEDULER& entry);
    /// Refuses more than 32 bytes.
    static bool SetStructScheduler(PDU_PARAM_STRUCT_SCHEDULER& entry, UNUM32 value1, UNUM32 value2, UNUM32 value3,
                                   UNUM32 dataLength, const UNUM8* data);
    static void ClearStructScheduler(PDU_PARAM_STRUCT_SCHEDULER& entry);
    static bool CopyStructScheduler(PDU_PARAM_STRUCT_SCHEDULER& target, const PDU_PARAM_STRUCT_SCHEDULER& source);
    static bool SerializeStructScheduler(PDU_PARAM_STRUCT_SCHEDULER& entry, CArchiveBuffer& archive);

    static bool CompareStructSchedulers(const PDU_PARAM_STRUCT_SCHEDULER& left,
                                        const PDU_PARAM_STRUCT_SCHEDULER& right);
    static bool SetDefaultData(PDU_PARAM_STRUCT_SCHEDULER& entry, const char*& cursor);
    static bool GetDataAsString(const PDU_PARAM_STRUCT_SCHEDULER& entry, std::string& text);

    static constexpr pdu::SOperations<PDU_PARAM_STRUCT_SCHEDULER> Operations{
        InitStructScheduler, ClearStructScheduler, CopyStructScheduler, SerializeStructScheduler};
    static constexpr auto Compare = CompareStructSchedulers;
};

/// One step of an initialisation handshake. Its text needs at least one byte in the first array.
class CPDUStructInitHandshake : public CPDUDataHolder<CPDUStructInitHandshake, PDU_PARAM_STRUCT_INIT_HANDSHAKE>
{
public:
    using Entry = PDU_PARAM_STRUCT_INIT_HANDSHAKE;

    CPDUStructInitHandshake() : CPDUDataHolder(SID_PARAM_STRUCT_INIT_HANDSHAKE) {}

    static void InitStructInitHandshake(PDU_PARAM_STRUCT_INIT_HANDSHAKE& entry);
    /// Refuses more than 20 bytes in either array.
    static bool SetStructInitHandshake(PDU_PARAM_STRUCT_INIT_HANDSHAKE& entry, UNUM8 firstLength,
                                       const UNUM8* firstBytes, UNUM32 firstValue, UNUM8 secondLength,
                                       const UNUM8* secondBytes, UNUM32 secondValue, UNUM8 lastByte);
    static void ClearStructInitHandshake(PDU_PARAM_STRUCT_INIT_HANDSHAKE& entry);
    static bool CopyStructInitHandshake(PDU_PARAM_STRUCT_INIT_HANDSHAKE& target,
                                        const PDU_PARAM_STRUCT_INIT_HANDSHAKE& source);
    static bool SerializeStructInitHandshake(PDU_PARAM_STRUCT_INIT_HANDSHAKE& entry, CArchiveBuffer& archive);

    static bool CompareStructInitHandshake(const PDU_PARAM_STRUCT_INIT_HANDSHAKE& left,
                                           const PDU_PARAM_STRUCT_INIT_HANDSHAKE& right);
    static bool SetDefaultData(PDU_PARAM_STRUCT_INIT_HANDSHAKE& entry, const char*& cursor);
    static bool GetDataAsString(const PDU_PARAM_STRUCT_INIT_HANDSHAKE& entry, std::string& text);

    static constexpr pdu::SOperations<PDU_PARAM_STRUCT_INIT_HANDSHAKE> Operations{
        InitStructInitHandshake, ClearStructInitHandshake, CopyStructInitHandshake, SerializeStructInitHandshake};
    static constexpr auto Compare = CompareStructInitHandshake;
};
