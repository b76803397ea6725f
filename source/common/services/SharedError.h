#pragma once

#include "common/core/Locks.h"

/// The error that the service clients of one owner share. A transport failure of any of them, or an abort, sets it, and
/// every later exchange of every client returns it without touching the network. Only the stop of a session whose
/// connect has failed takes it back (`TakeBack`).
///
/// It also knows who reports the loss that it stands for. An abort, a keep-alive that the service refuses or that has
/// no connection to go on, a lost upstream connection and a teardown come from someone who reports the loss or has no
/// need to; a request that has failed on the wire, a keep-alive among them, leaves the report to the session's
/// keep-alive (`TakeLoss`). While a `CClaim` lives, such a failure belongs to the claim's holder, who reports it or
/// takes the error back himself.
///
/// Any thread may call any operation; none waits for more than the state's own lock.
class CSharedError
{
public:
    /// What the error asks of a session's keep-alive.
    enum class Loss
    {
        None,     ///< the error is clear
        ToReport, ///< a failed request has set it and nobody has reported it: the caller reports it, and is the only
                  ///< one
        Claimed,  ///< a failed request has set it and the holder of a claim will deal with it: the caller waits
        Reported, ///< whoever set it reports the loss, or the session is being ended
    };

    /// Keeps the failures of requests from the keep-alive while it lives. When it ends, a failure that its holder has
    /// neither reported nor taken back goes to the keep-alive.
    class CClaim
    {
    public:
        explicit CClaim(CSharedError& error);
        ~CClaim();
        CClaim(const CClaim&) = delete;
        CClaim& operator=(const CClaim&) = delete;

    private:
        CSharedError& m_error;
    };

    CSharedError() = default;
    CSharedError(const CSharedError&) = delete;
    CSharedError& operator=(const CSharedError&) = delete;

    /// 0, or the error that stops the clients.
    int Get() const;
    bool IsSet() const { return Get() != 0; }

    /// A request has failed on the wire.
    void SetByFailure();
    /// The caller reports the loss, or ends the session. A non-zero `error` is stored; 0 only marks the loss reported.
    void SetReported(int error);
    /// Clears the error if a failed request has set it and nobody has reported a loss since, and tells whether it did.
    bool TakeBack();

    /// For a session's keep-alive. `Loss::ToReport` is given once for each loss.
    Loss TakeLoss();

private:
    mutable boost::mutex m_mutex;
    int m_iError = 0;
    bool m_bUnreported = false; ///< set by a failed request that nobody has reported yet
    bool m_bReported = false;   ///< someone reports the loss, or has no need to
    unsigned int m_uiClaims = 0;
};
