// The exported functions of the D-PDU API.

#include "qorn/PDUApi.h"

#include "api-layer/PDUManager.h"
#include "common/core/ExportGuard.h"

namespace
{

template <typename Method, typename... Args>
T_PDU_ERROR ForwardPDU(const char* name, Method method, Args... args)
{
    return GuardExport(name, T_PDU_ERROR{PDU_ERR_FCT_FAILED},
                       [&] { return std::invoke(method, CPDUManager::GetPDUManager(), args...); });
}

} // namespace

T_PDU_ERROR PDUConstruct(CHAR8* pOptionStr, void* pAPITag)
{
    return ForwardPDU(__func__, &CPDUManager::PDUConstruct, pOptionStr, pAPITag);
}

T_PDU_ERROR PDUDestruct()
{
    return ForwardPDU(__func__, &CPDUManager::PDUDestruct);
}

T_PDU_ERROR PDUGetModuleIds(PDU_MODULE_ITEM** pModuleIdList)
{
    return ForwardPDU(__func__, &CPDUManager::PDUGetModuleIds, pModuleIdList);
}

T_PDU_ERROR PDUModuleConnect(UNUM32 hMod)
{
    return ForwardPDU(__func__, &CPDUManager::PDUModuleConnect, hMod);
}

T_PDU_ERROR PDUModuleDisconnect(UNUM32 hMod)
{
    return ForwardPDU(__func__, &CPDUManager::PDUModuleDisconnect, hMod, false);
}

T_PDU_ERROR PDUGetVersion(UNUM32 hMod, PDU_VERSION_DATA* pVersionData)
{
    return ForwardPDU(__func__, &CPDUManager::PDUGetVersion, hMod, pVersionData);
}

T_PDU_ERROR PDUGetTimestamp(UNUM32 hMod, UNUM32* pTimestamp)
{
    return ForwardPDU(__func__, &CPDUManager::PDUGetTimestamp, hMod, pTimestamp);
}

T_PDU_ERROR PDUGetStatus(UNUM32 hMod, UNUM32 hCLL, UNUM32 hCoP, T_PDU_STATUS* pStatusCode, UNUM32* pTimestamp,
                         UNUM32* pExtraInfo)
{
    return ForwardPDU(__func__, &CPDUManager::PDUGetStatus, hMod, hCLL, hCoP, pStatusCode, pTimestamp, pExtraInfo);
}

T_PDU_ERROR PDUGetLastError(UNUM32 hMod, UNUM32 hCLL, T_PDU_ERR_EVT* pErrorCode, UNUM32* phCoP, UNUM32* pTimestamp,
                            UNUM32* pExtraErrorInfo)
{
    return ForwardPDU(__func__, &CPDUManager::PDUGetLastError, hMod, hCLL, pErrorCode, phCoP, pTimestamp,
                      pExtraErrorInfo);
}

T_PDU_ERROR PDUIoCtl(UNUM32 hMod, UNUM32 hCLL, UNUM32 ioCtlCommandId, PDU_DATA_ITEM* pInputData,
                     PDU_DATA_ITEM** pOutputData)
{
    return ForwardPDU(__func__, &CPDUManager::PDUIoCtl, hMod, hCLL, ioCtlCommandId, pInputData, pOutputData);
}

T_PDU_ERROR PDUGetObjectId(T_PDU_OBJT objectType, CHAR8* pShortName, UNUM32* pObjectId)
{
    return ForwardPDU(__func__, &CPDUManager::PDUGetObjectId, objectType, pShortName, pObjectId);
}

T_PDU_ERROR PDUGetObjectIds(T_PDU_OBJT objectType, UNUM32 count, CHAR8** pShortNames, UNUM32** pIds)
{
    return ForwardPDU(__func__, &CPDUManager::PDUGetObjectIds, objectType, count, pShortNames, pIds);
}

T_PDU_ERROR PDUGetResourceIds(UNUM32 hMod, PDU_RSC_DATA* pResourceData, PDU_RSC_ID_ITEM** pResourceIdList)
{
    return ForwardPDU(__func__, &CPDUManager::PDUGetResourceIds, hMod, pResourceData, pResourceIdList);
}

T_PDU_ERROR PDUGetConflictingResources(UNUM32 resourceId, PDU_MODULE_ITEM* pModuleList,
                                       PDU_RSC_CONFLICT_ITEM** pConflictList)
{
    return ForwardPDU(__func__, &CPDUManager::PDUGetConflictingResources, resourceId, pModuleList, pConflictList);
}

T_PDU_ERROR PDUGetResourceStatus(PDU_RSC_STATUS_ITEM* pResourceStatus)
{
    return ForwardPDU(__func__, &CPDUManager::PDUGetResourceStatus, pResourceStatus);
}

T_PDU_ERROR PDULockResource(UNUM32 hMod, UNUM32 hCLL, UNUM32 lockMask)
{
    return ForwardPDU(__func__, &CPDUManager::PDULockResource, hMod, hCLL, lockMask);
}

T_PDU_ERROR PDUUnlockResource(UNUM32 hMod, UNUM32 hCLL, UNUM32 lockMask)
{
    return ForwardPDU(__func__, &CPDUManager::PDUUnlockResource, hMod, hCLL, lockMask);
}

T_PDU_ERROR PDUCreateComLogicalLink(UNUM32 hMod, PDU_RSC_DATA* pRscData, UNUM32 resourceId, void* pCllTag,
                                    UNUM32* phCLL, PDU_FLAG_DATA* pCllCreateFlag)
{
    return ForwardPDU(__func__, &CPDUManager::PDUCreateComLogicalLink, hMod, pRscData, resourceId, pCllTag, phCLL,
                      pCllCreateFlag);
}

T_PDU_ERROR PDUDestroyComLogicalLink(UNUM32 hMod, UNUM32 hCLL)
{
    return ForwardPDU(__func__, &CPDUManager::PDUDestroyComLogicalLink, hMod, hCLL);
}

T_PDU_ERROR PDUConnect(UNUM32 hMod, UNUM32 hCLL)
{
    return ForwardPDU(__func__, &CPDUManager::PDUConnect, hMod, hCLL);
}

T_PDU_ERROR PDUDisconnect(UNUM32 hMod, UNUM32 hCLL)
{
    return ForwardPDU(__func__, &CPDUManager::PDUDisconnect, hMod, hCLL);
}

T_PDU_ERROR PDUGetComParam(UNUM32 hMod, UNUM32 hCLL, UNUM32 paramId, PDU_PARAM_ITEM** pParamItem)
{
    return ForwardPDU(__func__, &CPDUManager::PDUGetComParam, hMod, hCLL, paramId, pParamItem);
}

T_PDU_ERROR PDUSetComParam(UNUM32 hMod, UNUM32 hCLL, PDU_PARAM_ITEM* pParamItem)
{
    return ForwardPDU(__func__, &CPDUManager::PDUSetComParam, hMod, hCLL, pParamItem);
}

T_PDU_ERROR PDUGetUniqueRespIdTable(UNUM32 hMod, UNUM32 hCLL, PDU_UNIQUE_RESP_ID_TABLE_ITEM** pUniqueRespIdTable)
{
    return ForwardPDU(__func__, &CPDUManager::PDUGetUniqueRespIdTable, hMod, hCLL, pUniqueRespIdTable);
}

T_PDU_ERROR PDUSetUniqueRespIdTable(UNUM32 hMod, UNUM32 hCLL, PDU_UNIQUE_RESP_ID_TABLE_ITEM* pUniqueRespIdTable)
{
    return ForwardPDU(__func__, &CPDUManager::PDUSetUniqueRespIdTable, hMod, hCLL, pUniqueRespIdTable);
}

T_PDU_ERROR PDUStartComPrimitive(UNUM32 hMod, UNUM32 hCLL, T_PDU_COPT coPType, UNUM32 coPDataSize, UNUM8* pCoPData,
                                 PDU_COP_CTRL_DATA* pCopCtrlData, void* pCoPTag, UNUM32* phCoP)
{
    return ForwardPDU(__func__, &CPDUManager::PDUStartComPrimitive, hMod, hCLL, coPType, coPDataSize, pCoPData,
                      pCopCtrlData, pCoPTag, phCoP);
}

T_PDU_ERROR PDUCancelComPrimitive(UNUM32 hMod, UNUM32 hCLL, UNUM32 hCoP)
{
    return ForwardPDU(__func__, &CPDUManager::PDUCancelComPrimitive, hMod, hCLL, hCoP);
}

T_PDU_ERROR PDURegisterEventCallback(UNUM32 hMod, UNUM32 hCLL, CALLBACKFNC eventCallbackFunction)
{
    return ForwardPDU(__func__, &CPDUManager::PDURegisterEventCallback, hMod, hCLL, eventCallbackFunction);
}

T_PDU_ERROR PDUGetEventItem(UNUM32 hMod, UNUM32 hCLL, PDU_EVENT_ITEM** pEventItem)
{
    return ForwardPDU(__func__, &CPDUManager::PDUGetEventItem, hMod, hCLL, pEventItem);
}

T_PDU_ERROR PDUGetEventItems(UNUM32 hMod, UNUM32 hCLL, UNUM32* pCount, PDU_EVENT_ITEM** pEventItems)
{
    return ForwardPDU(__func__, &CPDUManager::PDUGetEventItems, hMod, hCLL, pCount, pEventItems);
}

T_PDU_ERROR PDUDestroyItem(PDU_ITEM* pItem)
{
    return ForwardPDU(__func__, &CPDUManager::PDUDestroyItem, pItem);
}

T_PDU_ERROR PDUDestroyItems(UNUM32 count, PDU_ITEM** pItems)
{
    return ForwardPDU(__func__, &CPDUManager::PDUDestroyItems, count, pItems);
}
