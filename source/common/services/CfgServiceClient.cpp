#include "common/services/CfgServiceClient.h"

#include "common/records/ConfigRecords.h"
#include "common/services/InProcessServices.h"
#include "qorn/RuntimeTypes.h"

namespace
{

constexpr unsigned int SetConfigTimeoutMs = 15000;
constexpr unsigned int SelfTestTimeoutMs = 180000;

} // namespace

int CCfgServiceClient::GetConfig(unsigned int group, CConfig& config)
{
    const CRecursiveLock lock(m_mutexClient);
    config.Clear();
    if (g_bCombinedClientServer)
        return CConfigService::GetConfigService()->OnSID_GET_CONFIG_SEND(group, config);

    CGetConfigNEW_Send request(group);
    return Request(ServicePort::Configuration, request, config);
}

int CCfgServiceClient::GetConfig(unsigned int group, CArgList& list)
{
    list.Clear();
    CConfig config;
    const int result = GetConfig(group, config);
    return result != 0 ? result : config.GetConfig(group, list);
}

int CCfgServiceClient::SetConfig(unsigned int sessionId, CConfig& config, bool flag)
{
    const CRecursiveLock lock(m_mutexClient);
    if (g_bCombinedClientServer)
        return CConfigService::GetConfigService()->OnSID_CONFIG_LIST(sessionId, config, flag);

    CSetConfig_Send request(&config, flag, sessionId);
    CSetConfig_Recv reply;
    return Request(ServicePort::Configuration, request, reply, SetConfigTimeoutMs);
}

int CCfgServiceClient::GetIo(CIo& io)
{
    const CRecursiveLock lock(m_mutexClient);
    if (g_bCombinedClientServer)
        return CConfigService::GetConfigService()->OnSID_GET_IO_SEND(io);

    CGetIo_Send request;
    request.m_io = io;
    return Fetch(ServicePort::Configuration, request, &CGetIo_Recv::m_io, io);
}

int CCfgServiceClient::SetIo(unsigned int sessionId, CIo& io, unsigned int timeoutMs)
{
    const CRecursiveLock lock(m_mutexClient);
    if (g_bCombinedClientServer)
        return CConfigService::GetConfigService()->OnSID_SET_IO_SEND(sessionId, io);

    CSetIo_Send request(&io, sessionId);
    CSetIo_Recv reply;
    return Request(ServicePort::Configuration, request, reply, timeoutMs);
}

int CCfgServiceClient::RunSelfTest(unsigned int test, CGetSelfTestResults_Recv& results)
{
    const CRecursiveLock lock(m_mutexClient);
    if (g_bCombinedClientServer)
        return QUV_RT_ERR_API_NOT_AVAILABLE;

    CStartSelfTest_Send request(test);
    return Request(ServicePort::Configuration, request, results, SelfTestTimeoutMs);
}

int CCfgServiceClient::StoreHostInfoItem(CHostInfoItem& item)
{
    const CRecursiveLock lock(m_mutexClient);
    if (g_bCombinedClientServer)
        return CConfigService::GetConfigService()->OnSID_STORE_HOST_INFO_ITEM(item);

    // The item may hold megabytes, so the request borrows it.
    CStoreHostInfoItem_Send request;
    request.m_item = std::move(item);
    CStoreHostInfoItem_Recv reply;
    const int result = Request(ServicePort::Configuration, request, reply);
    item = std::move(request.m_item);
    return result;
}

int CCfgServiceClient::GetHostInfoItem(CHostInfoItem& item)
{
    const CRecursiveLock lock(m_mutexClient);
    if (g_bCombinedClientServer)
        return CConfigService::GetConfigService()->OnSID_GET_HOST_INFO_ITEM(item);

    CGetHostInfoItem_Send request;
    request.m_item = item;
    return Fetch(ServicePort::Configuration, request, &CGetHostInfoItem_Recv::m_item, item);
}

int CCfgServiceClient::DeleteHostInfoItem(CHostInfoItem& item)
{
    const CRecursiveLock lock(m_mutexClient);
    if (g_bCombinedClientServer)
        return CConfigService::GetConfigService()->OnSID_DELETE_HOST_INFO_ITEM(item);

    CDeleteHostInfoItem_Send request;
    request.m_item = item;
    CDeleteHostInfoItem_Recv reply;
    return Request(ServicePort::Configuration, request, reply);
}

int CCfgServiceClient::GetHostInfoList(CHostInfoList& list)
{
    const CRecursiveLock lock(m_mutexClient);
    if (g_bCombinedClientServer)
        return CConfigService::GetConfigService()->OnSID_GET_HOST_INFO_LIST(list);

    CGetHostInfoList_Send request(list.m_strName);
    return Fetch(ServicePort::Configuration, request, &CGetHostInfoList_Recv::m_list, list);
}

int CCfgServiceClient::GetAvailableClientSpace(CHostInfoStats& stats)
{
    const CRecursiveLock lock(m_mutexClient);
    if (g_bCombinedClientServer)
        return CConfigService::GetConfigService()->OnSID_GET_HOST_INFO_STATS(stats);

    CGetHostInfoStats_Send request;
    return Fetch(ServicePort::Configuration, request, &CGetHostInfoStats_Recv::m_stats, stats);
}

int CCfgServiceClient::GetVersionList(CArgList& list)
{
    const CRecursiveLock lock(m_mutexClient);
    if (g_bCombinedClientServer)
        return CConfigService::GetConfigService()->OnSID_GET_VERSION_LIST(list);

    CGetVersionList_Send request;
    return Fetch(ServicePort::Configuration, request, &CGetVersionList_Recv::m_versions, list);
}
