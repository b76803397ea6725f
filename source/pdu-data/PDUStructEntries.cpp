#include "pdu-data/PDUStructEntries.h"

#include "pdu-data/ComParamText.h"

using pdu::AppendNumbers;
using pdu::ParseNumbers;

namespace
{

// A byte array inside an entry, of which the first `length` bytes are valid.

template <std::size_t Size>
bool SetValidBytes(UNUM8 (&bytes)[Size], UNUM32 length, const UNUM8* source)
{
    if (length > Size || (length != 0 && source == nullptr))
        return false;
    std::copy_n(source, length, bytes);
    return true;
}

template <std::size_t Size>
bool EqualValidBytes(const UNUM8 (&left)[Size], const UNUM8 (&right)[Size], UNUM32 length)
{
    return std::equal(left, left + std::min<std::size_t>(length, Size), right);
}

template <class Length, std::size_t Size>
bool TransferValidBytes(CArchiveBuffer& archive, Length& length, UNUM8 (&bytes)[Size])
{
    return Transfer(archive, length) && length <= Size && pdu::TransferNumbers(archive, bytes, length);
}

template <class Length, std::size_t Size>
bool ParseValidBytes(const char*& cursor, UNUM32 minLength, Length& length, UNUM8 (&bytes)[Size])
{
    UNUM32 announced = 0; // checked before it is cut to the width of its field
    if (!ParseNumbers(cursor, announced) || announced < minLength || announced > Size)
        return false;
    length = static_cast<Length>(announced);
    return pdu::ParseArray(cursor, bytes, announced);
}

template <std::size_t Size>
void AppendValidBytes(std::string& text, const UNUM8 (&bytes)[Size], UNUM32 length)
{
    pdu::AppendArray(text, bytes, std::min<UNUM32>(length, Size));
}

} // namespace

// ---- CPDUStructSessTiming ----

void CPDUStructSessTiming::InitStructSessTiming(PDU_PARAM_STRUCT_SESS_TIMING& entry)
{
    entry = {};
}

bool CPDUStructSessTiming::SetStructSessTiming(PDU_PARAM_STRUCT_SESS_TIMING& entry, UNUM16 session, UNUM8 p2MaxHigh,
                                               UNUM8 p2MaxLow, UNUM8 p2StarHigh, UNUM8 p2StarLow)
{
    entry = {session, p2MaxHigh, p2MaxLow, p2StarHigh, p2StarLow};
    return true;
}

void CPDUStructSessTiming::ClearStructSessTiming(PDU_PARAM_STRUCT_SESS_TIMING& entry)
{
    InitStructSessTiming(entry);
}

bool CPDUStructSessTiming::CopyStructSessTiming(PDU_PARAM_STRUCT_SESS_TIMING& target,
                                                const PDU_PARAM_STRUCT_SESS_TIMING& source)
{
    target = source;
    return true;
}

bool CPDUStructSessTiming::SerializeStructSessTiming(PDU_PARAM_STRUCT_SESS_TIMING& entry, CArchiveBuffer& archive)
{
    if (!archive.IsStoring())
        ClearStructSessTiming(entry);
    return Transfer(archive, entry.session, entry.P2Max_high, entry.P2Max_low, entry.P2Star_high, entry.P2Star_low);
}

bool CPDUStructSessTiming::CompareStructSessTimings(const PDU_PARAM_STRUCT_SESS_TIMING& left,
                                                    const PDU_PARAM_STRUCT_SESS_TIMING& right)
{
    return left.session == right.session && left.P2Max_high == right.P2Max_high && left.P2Max_low == right.P2Max_low &&
           left.P2Star_high == right.P2Star_high && left.P2Star_low == right.P2Star_low;
}

bool CPDUStructSessTiming::SetDefaultData(PDU_PARAM_STRUCT_SESS_TIMING& entry, const char*& cursor)
{
    if (!ParseNumbers(cursor, entry.session, entry.P2Max_high, entry.P2Max_low, entry.P2Star_high, entry.P2Star_low))
        return false;
    pdu::SkipSpace(cursor);
    return true;
}

bool CPDUStructSessTiming::GetDataAsString(const PDU_PARAM_STRUCT_SESS_TIMING& entry, std::string& text)
{
    AppendNumbers(text, entry.session, entry.P2Max_high, entry.P2Max_low, entry.P2Star_high, entry.P2Star_low);
    return true;
}

// ---- CPDUStructAccessTiming ----

void CPDUStructAccessTiming::InitStructAccessTiming(PDU_PARAM_STRUCT_ACCESS_TIMING& entry)
{
    entry = {};
}

bool CPDUStructAccessTiming::SetStructAccessTiming(PDU_PARAM_STRUCT_ACCESS_TIMING& entry, UNUM8 p2Min, UNUM8 p2Max,
                                                   UNUM8 p3Min, UNUM8 p3Max, UNUM8 p4Min, UNUM8 timingSet)
{
    entry = {p2Min, p2Max, p3Min, p3Max, p4Min, timingSet};
    return true;
}

void CPDUStructAccessTiming::ClearStructAccessTiming(PDU_PARAM_STRUCT_ACCESS_TIMING& entry)
{
    InitStructAccessTiming(entry);
}

bool CPDUStructAccessTiming::CopyStructAccessTiming(PDU_PARAM_STRUCT_ACCESS_TIMING& target,
                                                    const PDU_PARAM_STRUCT_ACCESS_TIMING& source)
{
    target = source;
    return true;
}

bool CPDUStructAccessTiming::SerializeStructAccessTiming(PDU_PARAM_STRUCT_ACCESS_TIMING& entry, CArchiveBuffer& archive)
{
    if (!archive.IsStoring())
        ClearStructAccessTiming(entry);
    return Transfer(archive, entry.P2Min, entry.P2Max, entry.P3Min, entry.P3Max, entry.P4Min, entry.TimingSet);
}

bool CPDUStructAccessTiming::CompareStructAccessTimings(const PDU_PARAM_STRUCT_ACCESS_TIMING& left,
                                                        const PDU_PARAM_STRUCT_ACCESS_TIMING& right)
{
    return left.P2Min == right.P2Min && left.P2Max == right.P2Max && left.P3Min == right.P3Min &&
           left.P3Max == right.P3Max && left.P4Min == right.P4Min && left.TimingSet == right.TimingSet;
}

bool CPDUStructAccessTiming::SetDefaultData(PDU_PARAM_STRUCT_ACCESS_TIMING& entry, const char*& cursor)
{
    if (!ParseNumbers(cursor, entry.P2Min, entry.P2Max, entry.P3Min, entry.P3Max, entry.P4Min, entry.TimingSet))
        return false;
    pdu::SkipSpace(cursor);
    return true;
}

bool CPDUStructAccessTiming::GetDataAsString(const PDU_PARAM_STRUCT_ACCESS_TIMING& entry, std::string& text)
{
    AppendNumbers(text, entry.P2Min, entry.P2Max, entry.P3Min, entry.P3Max, entry.P4Min, entry.TimingSet);
    return true;
}

// ---- CPDUStructScheduler ----

void CPDUStructScheduler::InitStructScheduler(PDU_PARAM_STRUCT_SCHEDULER& entry)
{
    entry = {};
}

bool CPDUStructScheduler::SetStructScheduler(PDU_PARAM_STRUCT_SCHEDULER& entry, UNUM32 value1, UNUM32 value2,
                                             UNUM32 value3, UNUM32 dataLength, const UNUM8* data)
{
    PDU_PARAM_STRUCT_SCHEDULER filled{value1, value2, value3, dataLength, {}};
    if (!SetValidBytes(filled.Data, dataLength, data))
        return false;
    entry = filled;
    return true;
}

void CPDUStructScheduler::ClearStructScheduler(PDU_PARAM_STRUCT_SCHEDULER& entry)
{
    InitStructScheduler(entry);
}

bool CPDUStructScheduler::CopyStructScheduler(PDU_PARAM_STRUCT_SCHEDULER& target,
                                              const PDU_PARAM_STRUCT_SCHEDULER& source)
{
    return pdu::ClearUnless(
        SetStructScheduler(target, source.Value1, source.Value2, source.Value3, source.DataLength, source.Data),
        ClearStructScheduler, target);
}

bool CPDUStructScheduler::SerializeStructScheduler(PDU_PARAM_STRUCT_SCHEDULER& entry, CArchiveBuffer& archive)
{
    if (!archive.IsStoring())
        ClearStructScheduler(entry);
    return Transfer(archive, entry.Value1, entry.Value2, entry.Value3) &&
           TransferValidBytes(archive, entry.DataLength, entry.Data);
}

bool CPDUStructScheduler::CompareStructSchedulers(const PDU_PARAM_STRUCT_SCHEDULER& left,
                                                  const PDU_PARAM_STRUCT_SCHEDULER& right)
{
    return left.Value1 == right.Value1 && left.Value2 == right.Value2 && left.Value3 == right.Value3 &&
           left.DataLength == right.DataLength && EqualValidBytes(left.Data, right.Data, left.DataLength);
}

bool CPDUStructScheduler::SetDefaultData(PDU_PARAM_STRUCT_SCHEDULER& entry, const char*& cursor)
{
    InitStructScheduler(entry);
    if (!ParseNumbers(cursor, entry.Value1, entry.Value2, entry.Value3) ||
        !ParseValidBytes(cursor, 1, entry.DataLength, entry.Data))
        return false;
    pdu::SkipSpace(cursor);
    return true;
}

bool CPDUStructScheduler::GetDataAsString(const PDU_PARAM_STRUCT_SCHEDULER& entry, std::string& text)
{
    AppendNumbers(text, entry.Value1, entry.Value2, entry.Value3, entry.DataLength);
    AppendValidBytes(text, entry.Data, entry.DataLength);
    return true;
}

// ---- CPDUStructInitHandshake ----

void CPDUStructInitHandshake::InitStructInitHandshake(PDU_PARAM_STRUCT_INIT_HANDSHAKE& entry)
{
    entry = {};
}

bool CPDUStructInitHandshake::SetStructInitHandshake(PDU_PARAM_STRUCT_INIT_HANDSHAKE& entry, UNUM8 firstLength,
                                                     const UNUM8* firstBytes, UNUM32 firstValue, UNUM8 secondLength,
                                                     const UNUM8* secondBytes, UNUM32 secondValue, UNUM8 lastByte)
{
    PDU_PARAM_STRUCT_INIT_HANDSHAKE filled{firstLength, {}, firstValue, secondLength, {}, secondValue, lastByte};
    if (!SetValidBytes(filled.FirstBytes, firstLength, firstBytes) ||
        !SetValidBytes(filled.SecondBytes, secondLength, secondBytes))
        return false;
    entry = filled;
    return true;
}

void CPDUStructInitHandshake::ClearStructInitHandshake(PDU_PARAM_STRUCT_INIT_HANDSHAKE& entry)
{
    InitStructInitHandshake(entry);
}

bool CPDUStructInitHandshake::CopyStructInitHandshake(PDU_PARAM_STRUCT_INIT_HANDSHAKE& target,
                                                      const PDU_PARAM_STRUCT_INIT_HANDSHAKE& source)
{
    return pdu::ClearUnless(SetStructInitHandshake(target, source.FirstLength, source.FirstBytes, source.FirstValue,
                                                   source.SecondLength, source.SecondBytes, source.SecondValue,
                                                   source.LastByte),
                            ClearStructInitHandshake, target);
}

bool CPDUStructInitHandshake::SerializeStructInitHandshake(PDU_PARAM_STRUCT_INIT_HANDSHAKE& entry,
                                                           CArchiveBuffer& archive)
{
    if (!archive.IsStoring())
        ClearStructInitHandshake(entry);
    return TransferValidBytes(archive, entry.FirstLength, entry.FirstBytes) && Transfer(archive, entry.FirstValue) &&
           TransferValidBytes(archive, entry.SecondLength, entry.SecondBytes) &&
           Transfer(archive, entry.SecondValue, entry.LastByte);
}

bool CPDUStructInitHandshake::CompareStructInitHandshake(const PDU_PARAM_STRUCT_INIT_HANDSHAKE& left,
                                                         const PDU_PARAM_STRUCT_INIT_HANDSHAKE& right)
{
    return left.FirstLength == right.FirstLength && left.FirstValue == right.FirstValue &&
           left.SecondLength == right.SecondLength && left.SecondValue == right.SecondValue &&
           left.LastByte == right.LastByte && EqualValidBytes(left.FirstBytes, right.FirstBytes, left.FirstLength) &&
           EqualValidBytes(left.SecondBytes, right.SecondBytes, left.SecondLength);
}

bool CPDUStructInitHandshake::SetDefaultData(PDU_PARAM_STRUCT_INIT_HANDSHAKE& entry, const char*& cursor)
{
    InitStructInitHandshake(entry);
    return ParseValidBytes(cursor, 1, entry.FirstLength, entry.FirstBytes) && ParseNumbers(cursor, entry.FirstValue) &&
           ParseValidBytes(cursor, 0, entry.SecondLength, entry.SecondBytes) &&
           ParseNumbers(cursor, entry.SecondValue, entry.LastByte);
}

bool CPDUStructInitHandshake::GetDataAsString(const PDU_PARAM_STRUCT_INIT_HANDSHAKE& entry, std::string& text)
{
    AppendNumbers(text, entry.FirstLength);
    AppendValidBytes(text, entry.FirstBytes, entry.FirstLength);
    text += ' ';
    AppendNumbers(text, entry.FirstValue, entry.SecondLength);
    AppendValidBytes(text, entry.SecondBytes, entry.SecondLength);
    text += ' ';
    AppendNumbers(text, entry.SecondValue, entry.LastByte);
    return true;
}
