#include "j2534/ReceiveBuffer.h"

#include "common/core/ExportGuard.h"
#include "j2534/Operation.h"

#include <algorithm>

namespace
{

/// The RxStatus bits that say how to read the CAN identifier in an indication's data.
constexpr UNUM32 AddressBits = ISO15765_ADDR_TYPE | CAN_29BIT_ID;

struct Indication
{
    bool (CJ2534PassThruMsg::*test)() const;
    UNUM32 rxStatus;
    UNUM32 inherited; ///< bits taken over from the message
};

/// The indications that follow their message, in this order.
constexpr Indication Indications[] = {
    {&CJ2534PassThruMsg::IsSwCanHvRx, SW_CAN_HV_RX, 0},
    {&CJ2534PassThruMsg::IsFtError, FT_ERROR, 0},
    {&CJ2534PassThruMsg::IsRxBreak, RX_BREAK, 0},
    {&CJ2534PassThruMsg::IsSwCanHsRx, SW_CAN_HS_RX, 0},
    {&CJ2534PassThruMsg::IsSwCanNsRx, SW_CAN_NS_RX, 0},
    {&CJ2534PassThruMsg::IsStartOfMessage1stByte, START_OF_MESSAGE, AddressBits},
    {&CJ2534PassThruMsg::IsJ1939AddressLost, J1939_ADDRESS_LOST, 0},
    {&CJ2534PassThruMsg::IsJ1939AddressClaimed, J1939_ADDRESS_CLAIMED, 0},
};

bool IsWorthAnEntry(const CJ2534PassThruMsg& msg)
{
    return msg.GetDataSize() != 0 || msg.IsLoopback();
}

} // namespace

J2534_LONG CJ2534ReceiveBuffer::AddPassThruMsg(CJ2534PassThruMsg* pMsg)
{
    const CJ2534Operation op("CJ2534ReceiveBuffer::AddPassThruMsg()", 0x13030005);
    const CLock lock(m_mutex);
    if (m_bSuspended)
        return STATUS_NOERROR;

    if (m_ulCount >= RECEIVE_BUFFER_SIZE)
    {
        if (IsWorthAnEntry(*pMsg) || pMsg->IsIndicator())
            AppendOverflow();
    }
    else if (pMsg->IsIndicator())
    {
        AppendWithIndications(*pMsg);
    }
    else if (IsWorthAnEntry(*pMsg))
    {
        Append(*pMsg);
    }
    return STATUS_NOERROR;
}

void CJ2534ReceiveBuffer::Append(CJ2534PassThruMsg msg)
{
    const bool counts = !msg.GetErrorFlag();
    if (!counts || (msg.GetRxStatus() & RX_STATUS_IS_RESULT) != 0)
        m_bEndsRead = true;
    m_lstMessages.push_back({std::move(msg)});
    if (counts)
        ++m_ulCount;
}

void CJ2534ReceiveBuffer::AppendWithIndications(CJ2534PassThruMsg& msg)
{
    const CJ2534PassThruMsg arrived = msg.MakeIndication(msg.GetRxStatus());

    // A single-wire frame still shows at which speed it came.
    msg.ClrRxStatusIndicators();
    if (arrived.IsSwCanNsRx())
        msg.SetRxStatus(msg.GetRxStatus() | SW_CAN_NS_RX);
    if (arrived.IsSwCanHsRx())
        msg.SetRxStatus(msg.GetRxStatus() | SW_CAN_HS_RX);

    if (arrived.IsTxDone())
        Append(arrived.MakeIndication(TX_MSG_TYPE | TX_DONE | (arrived.GetRxStatus() & AddressBits)));
    // A copy holds the message. Without data it would be read out with the bytes of its indications, as a message
    // that never was: such a result is only its indications, whatever its other flags.
    if (msg.GetDataSize() != 0 && (msg.IsLoopback() || !arrived.IsTxDone()))
        Append(msg);

    for (const Indication& indication : Indications)
    {
        if ((arrived.*indication.test)())
            Append(arrived.MakeIndication(indication.rxStatus | (arrived.GetRxStatus() & indication.inherited)));
    }
}

void CJ2534ReceiveBuffer::AppendOverflow()
{
    if (m_lstMessages.back().lost == 0)
    {
        CJ2534PassThruMsg overflow;
        overflow.SetErrorFlag(true);
        overflow.SetErrorInfo(ERR_BUFFER_OVERFLOW, 0, 0);
        Append(std::move(overflow));
    }
    ++m_lstMessages.back().lost;
}

bool CJ2534ReceiveBuffer::TakeFront(CJ2534PassThruMsg& msg, bool keepError)
{
    const CLock lock(m_mutex);
    if (m_lstMessages.empty())
        return false;

    Entry& front = m_lstMessages.front();
    if (!front.msg.GetErrorFlag())
    {
        msg = std::move(front.msg);
        m_lstMessages.pop_front();
        --m_ulCount;
        return true;
    }

    msg = front.msg;
    if (keepError)
        return true;
    if (front.lost > 1)
        --front.lost;
    else
        m_lstMessages.pop_front();
    return true;
}

J2534_LONG CJ2534ReceiveBuffer::ReadPassThruMsg(PASSTHRU_MSG& msg, bool keepError)
{
    CJ2534Operation op("CJ2534ReceiveBuffer::ReadPassThruMsg()", 0x13040008);
    CJ2534PassThruMsg front;
    if (!TakeFront(front, keepError))
        return op.Pass(ERR_BUFFER_EMPTY, 0x13040001, "Receive Buffer was empty.");

    if (front.GetErrorFlag())
    {
        J2534_LONG status = ERR_FAILED;
        UNUM32 errorCode = 0;
        UNUM32 errorExtra = 0;
        front.GetErrorInfo(&status, &errorCode, &errorExtra);
        if (!IsLogging())
            return status;
        return op.Pass(
            status, 0x13040005,
            CJ2534Text("%s (0x%08X/0x%08X", "The D-PDU API returned Error Code/Info.", errorCode, errorExtra));
    }

    front.GetPassThruMsg(msg);
    const T_PDU_ERROR result = front.ReleaseEventItem();
    if (result != PDU_STATUS_NOERROR && result != PDU_ERR_INVALID_PARAMETERS)
        return op.Fail(MapReleaseError(result), 0x13040006,
                       "Error Destroying Event Item. (PDU_ERR_INVALID_PARAMETERS may not be an error.)", result);
    return STATUS_NOERROR;
}

J2534_LONG CJ2534ReceiveBuffer::Clear()
{
    const CJ2534Operation op("CJ2534ReceiveBuffer::Clear()", 0x13050003);
    std::deque<Entry> removed; // outlives the lock
    const CLock lock(m_mutex);
    removed.swap(m_lstMessages);
    m_ulCount = 0;
    m_bWoken = false;
    return STATUS_NOERROR;
}

bool CJ2534ReceiveBuffer::BeginWait(UNUM32 missing)
{
    const CLock lock(m_mutex);
    if (!m_lstMessages.empty())
        return false;
    // Of several readers, the one that lacks the fewest sets the mark, so that none sleeps past what it asked for.
    m_ulMissing = m_ulWaitingReaders == 0 ? missing : std::min(m_ulMissing, missing);
    ++m_ulWaitingReaders;
    m_bEndsRead = false;
    m_bWoken = false;
    return true;
}

void CJ2534ReceiveBuffer::EndWait()
{
    const CLock lock(m_mutex);
    --m_ulWaitingReaders;
}

CJ2534ReceiveBuffer::CWait::~CWait()
{
    if (m_pBuffer != nullptr)
        GuardDestructor("CJ2534ReceiveBuffer::CWait::~CWait", [this] { m_pBuffer->EndWait(); });
}

bool CJ2534ReceiveBuffer::IsReaderDue()
{
    // A reader that begins to wait after the arrival has looked at the buffer under the lock and found it.
    if (m_ulWaitingReaders == 0)
        return false;

    const CLock lock(m_mutex);
    if (m_ulWaitingReaders > 1)
        return !m_lstMessages.empty();
    if (m_ulWaitingReaders == 0 || m_bWoken || (m_lstMessages.size() < m_ulMissing && !m_bEndsRead))
        return false;
    m_bWoken = true;
    return true;
}

J2534_LONG CJ2534ReceiveBuffer::Suspend()
{
    const CJ2534Operation op("CJ2534ReceiveBuffer::Suspend()", 0x13060002);
    const CLock lock(m_mutex);
    m_bSuspended = true;
    return STATUS_NOERROR;
}

J2534_LONG CJ2534ReceiveBuffer::Resume()
{
    const CJ2534Operation op("CJ2534ReceiveBuffer::Resume()", 0x13070002);
    const CLock lock(m_mutex);
    m_bSuspended = false;
    return STATUS_NOERROR;
}
