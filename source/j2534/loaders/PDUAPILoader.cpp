#include "qorn/PDUAPILoader.h"

#include "common/core/ProcessObject.h"
#include "j2534/loaders/Binding.h"

#include <cstdio>

void* CPDUAPILoader::m_hPDUAPI = nullptr;

decltype(&::PDUConstruct) CPDUAPILoader::m_fnPDUConstruct = nullptr;
decltype(&::PDUDestruct) CPDUAPILoader::m_fnPDUDestruct = nullptr;
decltype(&::PDUModuleConnect) CPDUAPILoader::m_fnPDUModuleConnect = nullptr;
decltype(&::PDUModuleDisconnect) CPDUAPILoader::m_fnPDUModuleDisconnect = nullptr;
decltype(&::PDUGetModuleIds) CPDUAPILoader::m_fnPDUGetModuleIds = nullptr;
decltype(&::PDUGetObjectId) CPDUAPILoader::m_fnPDUGetObjectId = nullptr;
decltype(&::PDUGetObjectIds) CPDUAPILoader::m_fnPDUGetObjectIds = nullptr;
decltype(&::PDUGetResourceIds) CPDUAPILoader::m_fnPDUGetResourceIds = nullptr;
decltype(&::PDUGetConflictingResources) CPDUAPILoader::m_fnPDUGetConflictingResources = nullptr;
decltype(&::PDUGetResourceStatus) CPDUAPILoader::m_fnPDUGetResourceStatus = nullptr;
decltype(&::PDUCreateComLogicalLink) CPDUAPILoader::m_fnPDUCreateComLogicalLink = nullptr;
decltype(&::PDUDestroyComLogicalLink) CPDUAPILoader::m_fnPDUDestroyComLogicalLink = nullptr;
decltype(&::PDULockResource) CPDUAPILoader::m_fnPDULockResource = nullptr;
decltype(&::PDUUnlockResource) CPDUAPILoader::m_fnPDUUnlockResource = nullptr;
decltype(&::PDURegisterEventCallback) CPDUAPILoader::m_fnPDURegisterEventCallback = nullptr;
decltype(&::PDUGetComParam) CPDUAPILoader::m_fnPDUGetComParam = nullptr;
decltype(&::PDUSetComParam) CPDUAPILoader::m_fnPDUSetComParam = nullptr;
decltype(&::PDUGetUniqueRespIdTable) CPDUAPILoader::m_fnPDUGetUniqueRespIdTable = nullptr;
decltype(&::PDUSetUniqueRespIdTable) CPDUAPILoader::m_fnPDUSetUniqueRespIdTable = nullptr;
decltype(&::PDUConnect) CPDUAPILoader::m_fnPDUConnect = nullptr;
decltype(&::PDUDisconnect) CPDUAPILoader::m_fnPDUDisconnect = nullptr;
decltype(&::PDUStartComPrimitive) CPDUAPILoader::m_fnPDUStartComPrimitive = nullptr;
decltype(&::PDUCancelComPrimitive) CPDUAPILoader::m_fnPDUCancelComPrimitive = nullptr;
decltype(&::PDUGetEventItem) CPDUAPILoader::m_fnPDUGetEventItem = nullptr;
decltype(&::PDUGetEventItems) CPDUAPILoader::m_fnPDUGetEventItems = nullptr;
decltype(&::PDUDestroyItem) CPDUAPILoader::m_fnPDUDestroyItem = nullptr;
decltype(&::PDUDestroyItems) CPDUAPILoader::m_fnPDUDestroyItems = nullptr;
decltype(&::PDUIoCtl) CPDUAPILoader::m_fnPDUIoCtl = nullptr;
decltype(&::PDUGetVersion) CPDUAPILoader::m_fnPDUGetVersion = nullptr;
decltype(&::PDUGetStatus) CPDUAPILoader::m_fnPDUGetStatus = nullptr;
decltype(&::PDUGetLastError) CPDUAPILoader::m_fnPDUGetLastError = nullptr;
decltype(&::PDUGetTimestamp) CPDUAPILoader::m_fnPDUGetTimestamp = nullptr;

CPDUAPILoader::~CPDUAPILoader() = default;

CPDUAPILoader* CPDUAPILoader::GetPDUAPILoader()
{
    static CProcessObject<CPDUAPILoader> loader;
    return loader.Get();
}

bool CPDUAPILoader::LoadAPI(char* name)
{
    m_hPDUAPI = dlopen(name, RTLD_LAZY | RTLD_LOCAL);
    if (m_hPDUAPI == nullptr)
    {
        std::printf("Error opening %s error = %s\n", name, dlerror());
        return false;
    }
    std::printf("%s Opened\n", name);
    return LoadAPI(m_hPDUAPI);
}

bool CPDUAPILoader::LoadAPI(void* handle)
{
    if (handle == nullptr)
        return false;

    bool complete = true;
    complete &= Bind(handle, "PDUConstruct", m_fnPDUConstruct);
    complete &= Bind(handle, "PDUDestruct", m_fnPDUDestruct);
    complete &= Bind(handle, "PDUModuleConnect", m_fnPDUModuleConnect);
    complete &= Bind(handle, "PDUModuleDisconnect", m_fnPDUModuleDisconnect);
    complete &= Bind(handle, "PDUGetModuleIds", m_fnPDUGetModuleIds);
    complete &= Bind(handle, "PDUGetObjectId", m_fnPDUGetObjectId);
    Bind(handle, "PDUGetObjectIds", m_fnPDUGetObjectIds);
    complete &= Bind(handle, "PDUGetResourceIds", m_fnPDUGetResourceIds);
    complete &= Bind(handle, "PDUGetConflictingResources", m_fnPDUGetConflictingResources);
    complete &= Bind(handle, "PDUGetResourceStatus", m_fnPDUGetResourceStatus);
    complete &= Bind(handle, "PDUCreateComLogicalLink", m_fnPDUCreateComLogicalLink);
    complete &= Bind(handle, "PDUDestroyComLogicalLink", m_fnPDUDestroyComLogicalLink);
    complete &= Bind(handle, "PDULockResource", m_fnPDULockResource);
    complete &= Bind(handle, "PDUUnlockResource", m_fnPDUUnlockResource);
    complete &= Bind(handle, "PDURegisterEventCallback", m_fnPDURegisterEventCallback);
    complete &= Bind(handle, "PDUGetComParam", m_fnPDUGetComParam);
    complete &= Bind(handle, "PDUSetComParam", m_fnPDUSetComParam);
    complete &= Bind(handle, "PDUGetUniqueRespIdTable", m_fnPDUGetUniqueRespIdTable);
    complete &= Bind(handle, "PDUSetUniqueRespIdTable", m_fnPDUSetUniqueRespIdTable);
    complete &= Bind(handle, "PDUConnect", m_fnPDUConnect);
    complete &= Bind(handle, "PDUDisconnect", m_fnPDUDisconnect);
    complete &= Bind(handle, "PDUStartComPrimitive", m_fnPDUStartComPrimitive);
    complete &= Bind(handle, "PDUCancelComPrimitive", m_fnPDUCancelComPrimitive);
    complete &= Bind(handle, "PDUGetEventItem", m_fnPDUGetEventItem);
    Bind(handle, "PDUGetEventItems", m_fnPDUGetEventItems);
    complete &= Bind(handle, "PDUDestroyItem", m_fnPDUDestroyItem);
    Bind(handle, "PDUDestroyItems", m_fnPDUDestroyItems);
    complete &= Bind(handle, "PDUIoCtl", m_fnPDUIoCtl);
    complete &= Bind(handle, "PDUGetVersion", m_fnPDUGetVersion);
    complete &= Bind(handle, "PDUGetStatus", m_fnPDUGetStatus);
    complete &= Bind(handle, "PDUGetLastError", m_fnPDUGetLastError);
    complete &= Bind(handle, "PDUGetTimestamp", m_fnPDUGetTimestamp);
    return complete;
}

void CPDUAPILoader::UnloadAPI()
{
    CloseLibrary(m_hPDUAPI);
}

void CPDUAPILoader::UnloadAPI(void*) {}
