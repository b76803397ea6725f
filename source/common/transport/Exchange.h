#pragma once

// One request and its reply on a client socket. A null socket fails like one that is not initialised.

#include "common/core/ArchiveBuffer.h"
#include "common/net/ClientSocket.h"
#include "common/records/Serialize.h"
#include "common/transport/TransportError.h"

/// The time-out that leaves the socket's own minimum in force.
constexpr unsigned int MinimumTimeout = 0;

/// How far an exchange got.
enum class ExchangeStage
{
    NotWritten,
    NotExchanged,
    NotRead,
    Answered
};

struct ExchangeResult
{
    /// Whether a record failed, and not the socket.
    bool IsRecordFailure() const { return stage == ExchangeStage::NotWritten || stage == ExchangeStage::NotRead; }
    bool IsAnswered() const { return stage == ExchangeStage::Answered; }
    /// Whether the peer sent a frame, readable or not.
    bool HasReply() const { return stage == ExchangeStage::NotRead || IsAnswered(); }
    /// For a caller to whom the reply's result means nothing: 0 once the reply is read.
    int GetFailure() const { return IsAnswered() ? 0 : code; }
    int GetSocketResult() const { return stage == ExchangeStage::NotExchanged ? code : 0; }

    ExchangeStage stage;
    int code; ///< by stage: the caller's code, the socket's, the caller's, or the reply's result
};

/// Sends a request that is already written. `out` stays as it is, so it can be sent again.
ExchangeResult ExchangeFrame(CClientSocket* socket, CArchiveBuffer& out, CResponse& reply, int notRead,
                             unsigned int timeoutMs = MinimumTimeout);

ExchangeResult ExchangeRecords(CClientSocket* socket, CSerialize& request, CResponse& reply, const ExchangeCodes& codes,
                               unsigned int timeoutMs = MinimumTimeout);
