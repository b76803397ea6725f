#include "common/services/VCIService.h"

#include "common/core/ProcessObject.h"
#include "common/core/ServiceUtilities.h"

UNUM32 CVCIService::m_uiStartType = 0;

CVCIService* CVCIService::GetVCIService()
{
    static CProcessObject<CVCIService> service;
    return service.Get();
}

UNUM32 CServiceUtilities::GetServiceStartType()
{
    return CVCIService::GetVCIService()->m_uiStartType;
}
