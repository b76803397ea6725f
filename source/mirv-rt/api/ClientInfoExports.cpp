// The exports for client information.
#include "qorn/RuntimeApi.h"

#include "mirv-rt/api/Export.h"

UNUM32 QuvRtStoreClientInfo(UNUM32 hVCI, const char* pszName, UNUM32 location, UNUM32 size, UNUM8* pData, UNUM32 option,
                            QUV_RT_CLIENT_ACCESS_ITEM* pAccess)
{
    return CExport(__func__, hVCI).Needs(pAccess).Forward([&](CVCIManager& manager) {
        return manager.StoreClientInfo(hVCI, pszName, location, size, pData, option, *pAccess);
    });
}

UNUM32 QuvRtStoreClientInfoFile(UNUM32 hVCI, const char* pszName, UNUM32 location, const char* pszDirectory,
                                UNUM32 option, QUV_RT_CLIENT_ACCESS_ITEM* pAccess)
{
    return CExport(__func__, hVCI).Needs(pAccess).Forward([&](CVCIManager& manager) {
        return manager.StoreClientInfoFile(hVCI, pszName, location, pszDirectory, option, *pAccess);
    });
}

UNUM32 QuvRtGetClientInfo(UNUM32 hVCI, const char* pszName, UNUM32 location, UNUM32* pSize, UNUM8* pBuffer,
                          QUV_RT_CLIENT_ACCESS_ITEM* pAccess)
{
    return CExport(__func__, hVCI).Needs(pSize, pAccess).Forward([&](CVCIManager& manager) {
        return manager.GetClientInfo(hVCI, pszName, location, *pSize, pBuffer, *pAccess);
    });
}

UNUM32 QuvRtGetClientInfoFile(UNUM32 hVCI, const char* pszName, UNUM32 location, const char* pszDirectory,
                              QUV_RT_CLIENT_ACCESS_ITEM* pAccess)
{
    return CExport(__func__, hVCI).Needs(pAccess).Forward([&](CVCIManager& manager) {
        return manager.GetClientInfo(hVCI, pszName, location, pszDirectory, *pAccess);
    });
}

UNUM32 QuvRtGetClientInfoList(UNUM32 hVCI, UNUM32* pSize, QUV_RT_CLIENT_INFO_LIST* pList)
{
    return CExport(__func__, hVCI).Needs(pSize).Forward([&](CVCIManager& manager) {
        return manager.GetClientInfoList(hVCI, *pSize, pList);
    });
}

UNUM32 QuvRtDeleteClientInfo(UNUM32 hVCI, const char* pszName, UNUM32 location)
{
    return CExport(__func__, hVCI).Forward(&CVCIManager::DeleteClientInfo, hVCI, pszName, location);
}

UNUM32 QuvRtGetClientAccessStatus(UNUM32 hVCI, UNUM32 hTransfer, QUV_RT_CLIENT_ACCESS_ITEM* pAccess)
{
    return CExport(__func__, hVCI).Needs(pAccess).Forward([&](CVCIManager& manager) {
        return manager.GetClientAccessStatus(hVCI, hTransfer, *pAccess);
    });
}

UNUM32 QuvRtCancelClientInfoItem(UNUM32 hVCI, UNUM32 hTransfer)
{
    return CExport(__func__, hVCI).Forward(&CVCIManager::CancelClientInfoItem, hVCI, hTransfer);
}

UNUM32 QuvRtGetAvailableClientSpace(UNUM32 hVCI, QUV_RT_CLIENT_SPACE* pSpace)
{
    return CExport(__func__, hVCI).Needs(pSpace).Forward([&](CVCIManager& manager) {
        return manager.GetAvailableClientSpace(hVCI, *pSpace);
    });
}
