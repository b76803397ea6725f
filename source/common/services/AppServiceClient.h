#pragma once

#include "common/services/IdentServiceClient.h"
#include "common/services/PlatformServiceClient.h"

class CAppList;
class CArgList;
class CCompList;

/// The client of the application service. Its operations block and run one at a time.
class CAppServiceClient : public CPlatformServiceClient
{
public:
    explicit CAppServiceClient(CSharedError& sharedError);

    // Each empties the list and reads into it. Only an in-process service sees `mode`.
    int GetApplications(CAppList& list, unsigned int mode);
    int GetSystemComps(CCompList& list, unsigned int mode);
    int GetAppComps(CCompList& list, unsigned int mode);

    /// On success `args` holds the service's answer in place of the request's arguments.
    int ControlApplication(unsigned int sessionId, unsigned int appHandle, CArgList& args);

    int VCIControlApp(unsigned int first, unsigned int second);

    /// Lays the list out in the `size` bytes at `list`. When they are too few, `size` becomes the number needed and the
    /// result is `VCI_INSUFFICIENT_BUFFER_SIZE`; only such a call may pass a null `list`.
    int VCIGetValidApps(unsigned int& size, VCI_APP_LIST* list);

private:
    int ControlInProcess(unsigned int sessionId, unsigned int appHandle, CArgList& args);

    boost::recursive_mutex m_mutexClient;
    CIdentServiceClient m_IdentServiceClient;
};
