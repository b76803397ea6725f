#include "common/services/InProcessServices.h"

#include "common/core/ProcessObject.h"

CSessionService* CSessionService::GetSessionService()
{
    static CProcessObject<CSessionService> service;
    return service.Get();
}

CConfigService* CConfigService::GetConfigService()
{
    static CProcessObject<CConfigService> service;
    return service.Get();
}

CAppService* CAppService::GetAppService()
{
    static CProcessObject<CAppService> service;
    return service.Get();
}

CIdentService* CIdentService::GetIdentService()
{
    static CProcessObject<CIdentService> service;
    return service.Get();
}

CReproService* CReproService::GetReproService()
{
    static CProcessObject<CReproService> service;
    return service.Get();
}
