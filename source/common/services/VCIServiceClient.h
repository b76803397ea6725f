#pragma once

#include "common/services/AppServiceClient.h"
#include "common/services/CfgServiceClient.h"
#include "common/services/IdentServiceClient.h"
#include "common/services/ReproServiceClient.h"
#include "common/services/SessionServiceClient.h"

#include <atomic>
#include <string>

/// One client for all the services of a device. Each part has its own lock and connection, so requests to different
/// services run side by side; they share one error, so a loss that any part sees stops them all for good.
class CVCIServiceClient : public CAppServiceClient,
                          public CCfgServiceClient,
                          public CReproServiceClient,
                          public CSessionServiceClient,
                          public CIdentServiceClient
{
public:
    CVCIServiceClient();
    ~CVCIServiceClient() override;

    /// Addresses every part but the identification part, which has to be addressed by its own name.
    int SetTransferParms(const char* remote, const char* bind, unsigned int keySet, unsigned int keyIndex);

    /// Ends the exchanges of all parts within a second, without waiting for them. Without a session it aborts nothing
    /// and gives -1. The caller reports the loss: the session's keep-alive does not.
    int AbortCommunication();
    /// True once a part has lost its service, or has been aborted: from then on no part sends anything.
    bool IsLost() const { return m_iSharedError.IsSet(); }
    /// While the claim lives, a part's request that fails on the wire is the caller's to report, or to mend by ending
    /// the session: the session's keep-alive waits for that, where it would otherwise report the loss itself.
    CSharedError::CClaim ClaimFailures() { return CSharedError::CClaim(m_iSharedError); }
    /// `CSharedError::Loss::ToReport` once for a request that failed on the wire while no claim lived, to the caller
    /// that is to report its loss; a session's keep-alive asks the same, so only one of them gets it.
    CSharedError::Loss TakeLoss() { return m_iSharedError.TakeLoss(); }

    /// Ends every session.
    int Uninitialize();

    /// Asks the session service and then the reprogramming service, and keeps to the first that ever succeeds.
    int CheckReproItem(unsigned int sessionId, unsigned int item, unsigned int& status, std::string& text);

private:
    enum class ReproPath : UNUM32
    {
        Unknown,
        ReproService,
        SessionService
    };

    std::atomic<ReproPath> m_uiReproPath{ReproPath::Unknown};
    CSharedError m_iSharedError;
};
