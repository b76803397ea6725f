#pragma once

#include "common/services/PlatformServiceClient.h"

#include <string>

class CAppVersion;
class CRepro;

/// The client of the reprogramming service. Its operations block and run one at a time. What the numbers mean is the
/// service's business; they are passed on unchanged.
class CReproServiceClient : public CPlatformServiceClient
{
public:
    using CPlatformServiceClient::CPlatformServiceClient;

    int StartReproProcess(unsigned int processId, unsigned int parameterA, unsigned int timeoutMs,
                          unsigned int parameterB);
    /// Ends the process of the last successful start, or process 0 when there was none.
    int EndReproProcess(unsigned int parameter, unsigned int timeoutMs);

    /// Writes `item` into the job and hands the job over.
    int ReproItem(unsigned int item, CRepro& job, unsigned int& value);
    int CheckReproItem(unsigned int sessionId, unsigned int item, unsigned int& status, std::string& text);

    int WriteVersion(unsigned int unused, CAppVersion& version, unsigned int timeoutMs);
    int UninstallApp(unsigned int parameter, std::string& name, unsigned int timeoutMs);

private:
    template <typename TBody>
    int Perform(const char* operation, TBody body, const char* leaving = "CReproServiceClient::%s [%s] Leaving");

    boost::recursive_mutex m_mutexClient;
    UNUM32 m_uiReproProcessId = 0;
};
