#pragma once

#include "standin/Events.h"
#include "standin/PushedRecords.h"
#include "standin/Socket.h"
#include "standin/Traffic.h"

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/thread.hpp>

namespace standin
{

/// The event connection of a protocol session. Any thread may use it, and none is ever held up by a client that does
/// not read: such a client may be waiting for the reply to a command. What does not fit waits here, in order.
/// Each record posted may suffer the fault that the traffic has for its place.
class CEventChannel
{
public:
    CEventChannel(UNUM16 port, CTraffic& traffic);
    ~CEventChannel();

    /// Queues the bytes, a record's frame or a fault's bytes, for the next `Flush`, unless the traffic has a fault for
    /// this place: see `CTraffic::ScriptPushAt`. After a reset or a half frame, nothing more is sent. The empty frame
    /// of a record that could not be written is no push at all.
    void Post(const Bytes& bytes);
    /// Writes the item's single-event record for the link and queues it as `Post` queues its bytes.
    void Post(UNUM32 hCLL, CPDUEventItem& item);
    void Flush();
    void Push(const Bytes& bytes);

    /// Waits until the connection has taken everything; false after 20 s.
    bool Drain();

    bool IsOpen() const { return m_connection.IsOpen(); }
    /// Both drop what has not been sent. A reset needs a client that reads, or a drained channel.
    void Close() { m_connection.Close(); }
    void Reset() { m_connection.Reset(); }

private:
    void WriteBacklog();
    /// With the lock held.
    void ResetWhenDue();

    CPushConnection m_connection;

    boost::mutex m_mutex;
    boost::condition_variable m_cndChange;
    Bytes m_pending;
    bool m_bBacklog = false; ///< the writer has the connection
    bool m_bStop = false;
    CPushedRecords m_records;
    CArchiveBuffer m_archive{true, RecordArchiveSize}; ///< where `Post` writes a record
    boost::thread m_writer;
};

} // namespace standin
