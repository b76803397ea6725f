#pragma once

#include "common/core/Locks.h"
#include "common/net/ServerSocket.h"
#include "common/services/PlatformServiceClient.h"
#include "common/services/VCIService.h"

#include <string>

/// The base of the device's service programs. The libraries serve nothing, so here it opens no socket and refuses
/// every request.
class CPlatformService : public IServerEvent, public CThreadSync
{
public:
    int Initialize(unsigned int, unsigned int, unsigned int, bool) { return ServiceError::Failed; }
    int Uninitialize() { return ServiceError::Failed; }
    void ErrorIndicator(unsigned int) {}

    using IServerEvent::OnDataReceived;
    int OnDataReceived(CArchiveBuffer&, CArchiveBuffer&, const char*, const char*, bool&)
    {
        return ServiceError::Failed;
    }
    int OnErrorDetected(int) override { return 0; }
    void OnConnect(const char*) override {}

private:
    std::string m_strName;
    boost::recursive_mutex m_mutexPlatform;
};
