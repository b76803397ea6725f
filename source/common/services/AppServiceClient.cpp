#include "common/services/AppServiceClient.h"

#include "common/records/AppList.h"
#include "common/records/AppRecords.h"
#include "common/records/CompList.h"
#include "common/services/InProcessServices.h"

#include <algorithm>

namespace
{

constexpr unsigned int ControlApplicationTimeoutMs = 30000;
constexpr unsigned int ControlAppTimeoutMs = 15000;

} // namespace

CAppServiceClient::CAppServiceClient(CSharedError& sharedError)
    : CPlatformServiceClient(sharedError), m_IdentServiceClient(sharedError)
{
}

int CAppServiceClient::GetApplications(CAppList& list, unsigned int mode)
{
    const CRecursiveLock lock(m_mutexClient);
    list.Clear();
    if (g_bCombinedClientServer)
        return CAppService::GetAppService()->OnSID_GET_APPLICATIONS_SEND(list, mode);

    CGetApplications_Send request;
    return Request(ServicePort::Application, request, list);
}

int CAppServiceClient::GetSystemComps(CCompList& list, unsigned int mode)
{
    const CRecursiveLock lock(m_mutexClient);
    list.Clear();
    if (g_bCombinedClientServer)
        return CAppService::GetAppService()->OnSID_GET_SYS_COMPS_SEND(list, mode);

    CGetSysComps_Send request;
    return Request(ServicePort::Application, request, list);
}

int CAppServiceClient::GetAppComps(CCompList& list, unsigned int mode)
{
    const CRecursiveLock lock(m_mutexClient);
    list.Clear();
    if (g_bCombinedClientServer)
        return CAppService::GetAppService()->OnSID_GET_APP_COMPS_SEND(list, mode);

    CGetAppComps_Send request;
    return Request(ServicePort::Application, request, list);
}

int CAppServiceClient::ControlApplication(unsigned int sessionId, unsigned int appHandle, CArgList& args)
{
    if (g_bCombinedClientServer)
        return ControlInProcess(sessionId, appHandle, args);

    const CRecursiveLock lock(m_mutexClient);
    CControlApplication_Send request;
    request.m_uiAppHandle = appHandle;
    request.m_args = args;
    request.m_uiSessionId = sessionId;
    return Fetch(ServicePort::Application, request, &CControlApplication_Recv::m_args, args,
                 ControlApplicationTimeoutMs);
}

int CAppServiceClient::ControlInProcess(unsigned int sessionId, unsigned int appHandle, CArgList& args)
{
    bool notify = false;
    CRecursiveLock lock(m_mutexClient);
    const int result = CAppService::GetAppService()->OnSID_CONTROL_APPLICATION_SEND(sessionId, appHandle, args, notify);
    lock.unlock();

    if (notify)
        m_IdentServiceClient.NotifyIdent();
    return result;
}

int CAppServiceClient::VCIControlApp(unsigned int first, unsigned int second)
{
    const CRecursiveLock lock(m_mutexClient);
    CControlApp_Send request(first, second);
    CControlApp_Recv reply;
    return Request(ServicePort::Application, request, reply, ControlAppTimeoutMs);
}

int CAppServiceClient::VCIGetValidApps(unsigned int& size, VCI_APP_LIST* list)
{
    const CRecursiveLock lock(m_mutexClient);
    CGetValidApps_Send request;
    std::vector<VCI_APP_ITEM> apps;
    if (const int result = Fetch(ServicePort::Application, request, &CGetValidApps_Recv::m_apps, apps))
        return result;

    const auto needed = static_cast<unsigned int>(sizeof(VCI_APP_LIST) + apps.size() * sizeof(VCI_APP_ITEM));
    if (size < needed)
    {
        size = needed;
        return VCI_INSUFFICIENT_BUFFER_SIZE;
    }
    if (list == nullptr)
        return VCI_INVALID_PARAMETER;

    list->uiCount = static_cast<UNUM32>(apps.size());
    if (!apps.empty())
    {
        list->pItems = reinterpret_cast<VCI_APP_ITEM*>(list + 1);
        std::copy(apps.begin(), apps.end(), list->pItems);
    }
    return 0;
}
