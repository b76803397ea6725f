#pragma once

#include "common/services/PlatformServiceClient.h"

class CIFList;

/// The client of the identification service. Its operations block and run one at a time.
class CIdentServiceClient : public CPlatformServiceClient
{
public:
    using CPlatformServiceClient::CPlatformServiceClient;

    /// Has the service announce the device again.
    int NotifyIdent();
    /// Empties `list` and reads the device's interfaces into it. The two texts are not used.
    int GetIFList(const char* first, const char* second, CIFList& list);
    int EnableIdent(bool enable);

private:
    boost::recursive_mutex m_mutexClient;
};
