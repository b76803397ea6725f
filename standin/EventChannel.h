#pragma once

#include "standin/Socket.h"

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/thread.hpp>

namespace standin
{

/// The event connection of a protocol session. Any thread may use it, and none is ever held up by a client that does
/// not read: such a client may be waiting for the reply to a command. What does not fit waits here, in order.
class CEventChannel
{
public:
    explicit CEventChannel(UNUM16 port);
    ~CEventChannel();

    /// Queues the bytes, which need not be a frame, for the next `Flush`.
    void Post(const Bytes& bytes);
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

    CPushConnection m_connection;

    boost::mutex m_mutex;
    boost::condition_variable m_cndChange;
    Bytes m_pending;
    bool m_bBacklog = false; ///< the writer has the connection
    bool m_bStop = false;
    boost::thread m_writer;
};

} // namespace standin
