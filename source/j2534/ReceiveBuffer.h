#pragma once

#include "common/core/Locks.h"
#include "j2534/J2534.h"
#include "j2534/PassThruMsg.h"

#include <atomic>
#include <cstdint>
#include <deque>

/// The unread messages and indications of a channel, in the order of their arrival. Event threads add and the
/// application reads; no D-PDU item is released under the buffer's lock.
class CJ2534ReceiveBuffer : public CJ2534
{
public:
    /// A message that arrives while this many are waiting is lost, with its indications.
    static constexpr UNUM32 RECEIVE_BUFFER_SIZE = 10000;
    /// In RxStatus: the entry is no message, and its TxFlags are the result of the read.
    static constexpr UNUM32 RX_STATUS_IS_RESULT = 0x80000000;

    /// Queues a copy of the message, and an entry for each indication in its RxStatus, which loses those bits. A
    /// message with indications but without data is only those: there is nothing to copy.
    J2534_LONG AddPassThruMsg(CJ2534PassThruMsg* pMsg);

    /// Takes the oldest entry. Each lost message reads as one ERR_BUFFER_OVERFLOW; with `keepError`, such an entry is
    /// reported but stays for the next read.
    J2534_LONG ReadPassThruMsg(PASSTHRU_MSG& msg, bool keepError = false);

    J2534_LONG Clear();

    /// Arrivals are ignored from Suspend until Resume.
    J2534_LONG Suspend();
    J2534_LONG Resume();

    /// The wait of a reader that found the buffer empty and still lacks `missing` messages, counted from its start to
    /// the end of its scope, however that comes.
    class CWait
    {
    public:
        CWait(CJ2534ReceiveBuffer& buffer, UNUM32 missing) : m_pBuffer(buffer.BeginWait(missing) ? &buffer : nullptr) {}
        ~CWait();

        CWait(const CWait&) = delete;
        CWait& operator=(const CWait&) = delete;

        /// False when something has come meanwhile: the reader then reads instead of waiting.
        bool IsWaiting() const { return m_pBuffer != nullptr; }

    private:
        CJ2534ReceiveBuffer* m_pBuffer; ///< null when the reader does not wait
    };

    /// Asked after arrivals, and by a reader that ends its read: whether the entries are worth waking the reader for,
    /// as many as it lacks or one that ends its read early. With more than one reader waiting, any entry is; with none,
    /// nothing is, since a reader looks at the buffer before it begins to wait. A lone reader is due once for each
    /// wait, and again after `Clear`, which the caller makes after it has cleared the read condition.
    bool IsReaderDue();

    /// The readers that are waiting now. Without the lock, so the figure may be out of date as soon as it is read.
    UNUM32 CountWaitingReaders() const { return m_ulWaitingReaders; }

private:
    struct Entry
    {
        CJ2534PassThruMsg msg;
        std::uint64_t lost = 0; ///< if not 0, the entry stands for so many messages lost in a row
    };

    void Append(CJ2534PassThruMsg msg);
    void AppendWithIndications(CJ2534PassThruMsg& msg);
    void AppendOverflow();
    bool TakeFront(CJ2534PassThruMsg& msg, bool keepError);
    /// False, and nothing counted, when the buffer holds something.
    bool BeginWait(UNUM32 missing);
    void EndWait();

    boost::mutex m_mutex;
    std::deque<Entry> m_lstMessages;
    UNUM32 m_ulCount = 0; ///< entries without the error flag
    bool m_bSuspended = false;
    std::atomic<UNUM32> m_ulWaitingReaders{0}; ///< changed under the lock; read without it for a first look
    UNUM32 m_ulMissing = 0;                    ///< by the waiting reader that lacks the fewest
    bool m_bEndsRead = false; ///< an entry has come since that reader began to wait that ends its read early
    bool m_bWoken = false;    ///< a lone waiting reader has been found due
};
