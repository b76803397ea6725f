#pragma once

// The events that the PDU application pushes. Handles are the device's.

#include "pdu-data/PDUEventItem.h"
#include "pdu-data/PDUFlagData.h"
#include "pdu-data/PDUResultItem.h"
#include "standin/Socket.h"

#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace standin
{

/// Microseconds, on the clock that the host platform gives the libraries.
UNUM32 DeviceTime();

using Flags = std::array<UNUM8, 4>;
Flags MakeFlags(std::initializer_list<CPDUFlagLocHolder> positions);
/// The first four bytes.
Flags ToFlags(const PDU_FLAG_DATA& flags);
bool HasFlag(const Flags& flags, const CPDUFlagLocHolder& position);

struct Result
{
    Bytes data;
    Flags rxFlag{};
    UNUM32 uniqueRespId = PDU_ID_UNDEF;
    UNUM32 acceptanceId = 0;
    std::optional<Bytes> header{}; ///< travels as extra information
};

using Event = std::shared_ptr<CPDUEventItem>;

// Each is stamped with the time of the call. `PDU_HANDLE_UNDEF` for `hCoP` makes it an event of the link.
Event ResultEvent(UNUM32 hCoP, const Result& result);
/// What `ResultEvent` makes, in an item of the caller's. False when memory runs out: the item then has no data.
bool SetResult(CPDUResultItem& item, UNUM32 hCoP, const Result& result);
Event StatusEvent(UNUM32 hCoP, T_PDU_STATUS status);
Event ErrorEvent(UNUM32 hCoP, T_PDU_ERR_EVT error, UNUM32 extra = 0);
Event InfoEvent(T_PDU_INFO info, UNUM32 extra = 0);

/// The frame of the single-event record for this kind of item. Both are empty when the record cannot be written.
Bytes EventFrame(UNUM32 hCLL, const Event& event);
Bytes BulkFrame(UNUM32 hCLL, const std::vector<Event>& events);
/// Writes what `EventFrame` holds into a storing archive, from its start: the frame is then its serialization. False
/// when the record cannot be written, and then nothing in the archive may go out.
bool WriteEventRecord(CArchiveBuffer& archive, UNUM32 hCLL, CPDUEventItem& item);

} // namespace standin
