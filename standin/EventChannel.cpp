/*
 * Sends event records to a client without making the posting thread wait for it. `Post` queues
 * bytes in `m_pending`, and `Flush` pushes what the connection takes at once. If some is left,
 * `m_bBacklog` hands the connection to the writer thread until the queue is empty.
 */
#include "standin/EventChannel.h"

#include "common/core/ExportGuard.h"

#include <utility>

namespace standin
{

// The thread starts here and uses the other members at once, so `m_writer` must stay the last one
// declared.
CEventChannel::CEventChannel(UNUM16 port, CTraffic& traffic)
    : m_connection(port), m_records(traffic), m_writer([this] { WriteBacklog(); })
{
}

CEventChannel::~CEventChannel()
{
    GuardDestructor("CEventChannel::~CEventChannel", [this] {
        {
            const CLock lock(m_mutex);
            m_bStop = true;
            m_cndChange.notify_all();
        }
        // Closed before the join and without the lock, since the writer may be inside a push.
        m_connection.Close();
        m_writer.join();
    });
}

void CEventChannel::Post(const Bytes& bytes)
{
    if (bytes.empty())
        return;
    const CLock lock(m_mutex);
    m_records.Admit(bytes, m_pending);
}

void CEventChannel::Post(UNUM32 hCLL, CPDUEventItem& item)
{
    const CLock lock(m_mutex);
    if (WriteEventRecord(m_archive, hCLL, item))
    {
        unsigned int length = 0;
        const UNUM8* const record = m_archive.GetSerializationStart(length);
        m_records.Admit(record, length, m_pending);
    }
    // A rare large record should not keep its block for the life of the channel: the archive keeps at most one of
    // the growth size.
    if (m_archive.GetCapacity() > CArchiveBuffer::GROW_SIZE)
        m_archive.ClearData();
}

void CEventChannel::Flush()
{
    const CLock lock(m_mutex);
    if (m_bBacklog)
        return;
    if (!m_pending.empty())
    {
        m_pending.erase(m_pending.begin(), m_pending.begin() + m_connection.TryPush(m_pending));
        // A rare large push that went out at once should not leave its block with the channel either.
        if (m_pending.empty() && m_pending.capacity() > CArchiveBuffer::GROW_SIZE)
            m_pending = Bytes();
        m_bBacklog = !m_pending.empty();
        if (m_bBacklog)
            m_cndChange.notify_all();
    }
    ResetWhenDue();
}

void CEventChannel::ResetWhenDue()
{
    // A reset waits until the backlog is written, as it would drop unsent bytes.
    if (!m_bBacklog && m_records.TakeResetDue())
        m_connection.Reset();
}

void CEventChannel::Push(const Bytes& bytes)
{
    Post(bytes);
    Flush();
}

bool CEventChannel::Drain()
{
    Flush();
    CLock lock(m_mutex);
    return m_cndChange.wait_for(lock, boost::chrono::seconds(20), [this] { return !m_bBacklog; });
}

void CEventChannel::WriteBacklog()
{
    CLock lock(m_mutex);
    for (;;)
    {
        m_cndChange.wait(lock, [this] { return m_bBacklog || m_bStop; });
        if (m_bStop)
            return;

        // Pushed without the lock, so others can go on posting. `m_bBacklog` stays true meanwhile,
        // which keeps `Flush` off the connection and the bytes in order.
        const Bytes bytes = std::exchange(m_pending, {});
        lock.unlock();
        m_connection.Push(bytes);
        lock.lock();
        m_bBacklog = !m_pending.empty();
        ResetWhenDue();
        m_cndChange.notify_all();
    }
}

} // namespace standin
