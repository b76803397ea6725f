#pragma once

#include "standin/Traffic.h"

#include <cstddef>
#include <utility>

namespace standin
{

/// The records that one connection pushes, each of which may suffer the fault that the traffic has for its place: see
/// `CTraffic::ScriptPushAt`. It is not locked: its owner keeps the records in the order in which they go out.
class CPushedRecords
{
public:
    explicit CPushedRecords(CTraffic& traffic) : m_traffic(traffic) {}

    /// Counts the record and appends to `out` what is to go out for it: the record itself, the fault's record in its
    /// place, half of it, or nothing once a fault has ended what this connection sends. Gives false when the client is
    /// not to receive a whole record for it.
    bool Admit(const UNUM8* record, std::size_t size, Bytes& out);
    bool Admit(const Bytes& record, Bytes& out) { return Admit(record.data(), record.size(), out); }

    /// Whether the connection is to be reset now that what went out before has been sent; true only once.
    bool TakeResetDue() { return std::exchange(m_bResetDue, false); }

private:
    CTraffic& m_traffic;
    bool m_bSilent = false;   ///< a fault has ended what this connection sends
    bool m_bResetDue = false; ///< once what went out before has been sent
};

} // namespace standin
