#include "common/services/ReproServiceClient.h"

#include "common/core/Log.h"
#include "common/core/ProductConfig.h"
#include "common/records/AppVersion.h"
#include "common/records/ReproRecords.h"
#include "common/services/Repro.h"

namespace
{

bool IsSdCardRequired()
{
    const CProductConfig* const product = CProductConfig::GetProductConfig();
    if (!product->m_bAllowReproWithNoOrCorruptSD)
        return product->m_bHasSdCard;

    LogInfo("CReproServiceClient::StartReproProcess Overriding SD Card detection requirment");
    return false;
}

} // namespace

/// Runs `body` under the client's lock, between the operation's two log lines.
template <typename TBody>
int CReproServiceClient::Perform(const char* operation, TBody body, const char* leaving)
{
    const CRecursiveLock lock(m_mutexClient);
    const std::string remote = GetRemoteAddress();
    LogInfo("CReproServiceClient::%s [%s] Entering", operation, remote.c_str());
    const int result = body();
    LogInfo(leaving, operation, remote.c_str(), result);
    return result;
}

int CReproServiceClient::StartReproProcess(unsigned int processId, unsigned int parameterA, unsigned int timeoutMs,
                                           unsigned int parameterB)
{
    return Perform("StartReproProcess", [&] {
        CReproStart_Send request(parameterA, parameterB, processId, IsSdCardRequired());
        CReproStart_Recv reply;
        const int result = Request(ServicePort::Reprogramming, request, reply, timeoutMs);
        if (result == 0)
            m_uiReproProcessId = processId;
        return result;
    });
}

int CReproServiceClient::EndReproProcess(unsigned int parameter, unsigned int timeoutMs)
{
    return Perform("EndReproProcess", [&] {
        CReproEnd_Send request(parameter, m_uiReproProcessId);
        CReproEnd_Recv reply;
        return Request(ServicePort::Reprogramming, request, reply, timeoutMs);
    });
}

int CReproServiceClient::ReproItem(unsigned int item, CRepro& job, unsigned int& value)
{
    const auto handOver = [&] {
        job.m_uiItem = item;
        return Fetch(ServicePort::Reprogramming, job, &CReproData_Recv::m_uiStatus, value);
    };
    return Perform("ReproItem", handOver, "CReproServiceClient::%s [%s] Leaving iRet = %d");
}

int CReproServiceClient::CheckReproItem(unsigned int sessionId, unsigned int item, unsigned int& status,
                                        std::string& text)
{
    return Perform("CheckReproItem", [&] {
        CCheckReproItem_Send request(sessionId, item);
        CCheckReproItem_Recv reply;
        const int result = Request(ServicePort::Reprogramming, request, reply);
        if (result == 0)
        {
            status = reply.m_uiStatus;
            text = reply.m_strError;
        }
        return result;
    });
}

int CReproServiceClient::WriteVersion(unsigned int, CAppVersion& version, unsigned int timeoutMs)
{
    return Perform("WriteVersion", [&] {
        CWriteReproVersion_Recv reply;
        return Request(ServicePort::Reprogramming, version, reply, timeoutMs);
    });
}

int CReproServiceClient::UninstallApp(unsigned int parameter, std::string& name, unsigned int timeoutMs)
{
    return Perform("UninstallApp", [&] {
        CUninstallApp_Send request(name, parameter);
        CUninstallApp_Recv reply;
        return Request(ServicePort::Reprogramming, request, reply, timeoutMs);
    });
}
