/* The ISO 22900-2 D-PDU API of libqorn-vci-pdu.
 *
 * The library copies what it is given before a call returns. An item that it hands out stays valid until it is passed
 * to PDUDestroyItem or PDUDestroyItems. */
#ifndef QORN_PDU_API_H
#define QORN_PDU_API_H

#include "qorn/PDUCodes.h"
#include "qorn/PDUTypes.h"
#include "qorn/Types.h"

#ifdef __cplusplus
extern "C"
{
#endif

/* The event callback. It runs on a thread of the library, one call at a time. */
typedef void (*CALLBACKFNC)(T_PDU_EVT_DATA eventType, UNUM32 hMod, UNUM32 hCLL, void* pCllTag, void* pAPITag);

/* ---- The API and its modules ---- */

/* Starts the API. The option string may name VCIs to connect; the tag goes to every callback. */
QORN_EXPORT T_PDU_ERROR PDUConstruct(CHAR8* pOptionStr, void* pAPITag);

/* Disconnects every module and ends the API. Must run before the library is unloaded. */
QORN_EXPORT T_PDU_ERROR PDUDestruct(void);

/* Hands out the list of known modules. */
QORN_EXPORT T_PDU_ERROR PDUGetModuleIds(PDU_MODULE_ITEM** pModuleIdList);

/* Opens the session with a module. */
QORN_EXPORT T_PDU_ERROR PDUModuleConnect(UNUM32 hMod);

/* Ends the session with a module. */
QORN_EXPORT T_PDU_ERROR PDUModuleDisconnect(UNUM32 hMod);

/* Reports the versions of the API and, unless hMod is PDU_HANDLE_UNDEF, of the module. */
QORN_EXPORT T_PDU_ERROR PDUGetVersion(UNUM32 hMod, PDU_VERSION_DATA* pVersionData);

/* Reads the module's clock, in microseconds. */
QORN_EXPORT T_PDU_ERROR PDUGetTimestamp(UNUM32 hMod, UNUM32* pTimestamp);

/* Reports the state of a module, a link or a ComPrimitive. */
QORN_EXPORT T_PDU_ERROR PDUGetStatus(UNUM32 hMod, UNUM32 hCLL, UNUM32 hCoP, T_PDU_STATUS* pStatusCode,
                                     UNUM32* pTimestamp, UNUM32* pExtraInfo);

/* Reports the last error of the system, a module or a link. */
QORN_EXPORT T_PDU_ERROR PDUGetLastError(UNUM32 hMod, UNUM32 hCLL, T_PDU_ERR_EVT* pErrorCode, UNUM32* phCoP,
                                        UNUM32* pTimestamp, UNUM32* pExtraErrorInfo);

/* Runs an IOCTL, whose id comes from PDUGetObjectId, and hands out its output if it has one. */
QORN_EXPORT T_PDU_ERROR PDUIoCtl(UNUM32 hMod, UNUM32 hCLL, UNUM32 ioCtlCommandId, PDU_DATA_ITEM* pInputData,
                                 PDU_DATA_ITEM** pOutputData);

/* ---- Objects and resources ---- */

/* Looks a short name up; an unknown one gives PDU_ID_UNDEF. */
QORN_EXPORT T_PDU_ERROR PDUGetObjectId(T_PDU_OBJT objectType, CHAR8* pShortName, UNUM32* pObjectId);

/* Looks up pShortNames[i] into *pIds[i]. Not in the standard. */
QORN_EXPORT T_PDU_ERROR PDUGetObjectIds(T_PDU_OBJT objectType, UNUM32 count, CHAR8** pShortNames, UNUM32** pIds);

/* Hands out the resources that match a description. */
QORN_EXPORT T_PDU_ERROR PDUGetResourceIds(UNUM32 hMod, PDU_RSC_DATA* pResourceData, PDU_RSC_ID_ITEM** pResourceIdList);

/* Hands out the resources that cannot be used together with the given one. */
QORN_EXPORT T_PDU_ERROR PDUGetConflictingResources(UNUM32 resourceId, PDU_MODULE_ITEM* pModuleList,
                                                   PDU_RSC_CONFLICT_ITEM** pConflictList);

/* Fills in the status of each entry of the caller's item. */
QORN_EXPORT T_PDU_ERROR PDUGetResourceStatus(PDU_RSC_STATUS_ITEM* pResourceStatus);

/* Reserves the link's resource for this link. */
QORN_EXPORT T_PDU_ERROR PDULockResource(UNUM32 hMod, UNUM32 hCLL, UNUM32 lockMask);

/* Gives up what PDULockResource reserved. */
QORN_EXPORT T_PDU_ERROR PDUUnlockResource(UNUM32 hMod, UNUM32 hCLL, UNUM32 lockMask);

/* ---- ComLogicalLinks ---- */

/* Creates a link on a resource, given by description or by id; the tag goes to the link's callback. */
QORN_EXPORT T_PDU_ERROR PDUCreateComLogicalLink(UNUM32 hMod, PDU_RSC_DATA* pRscData, UNUM32 resourceId, void* pCllTag,
                                                UNUM32* phCLL, PDU_FLAG_DATA* pCllCreateFlag);

/* Destroys a link with its queues. */
QORN_EXPORT T_PDU_ERROR PDUDestroyComLogicalLink(UNUM32 hMod, UNUM32 hCLL);

/* Puts a link online. */
QORN_EXPORT T_PDU_ERROR PDUConnect(UNUM32 hMod, UNUM32 hCLL);

/* Takes a link offline. */
QORN_EXPORT T_PDU_ERROR PDUDisconnect(UNUM32 hMod, UNUM32 hCLL);

/* Hands out one ComParam of a link. */
QORN_EXPORT T_PDU_ERROR PDUGetComParam(UNUM32 hMod, UNUM32 hCLL, UNUM32 paramId, PDU_PARAM_ITEM** pParamItem);

/* Sets one of the link's working ComParams. */
QORN_EXPORT T_PDU_ERROR PDUSetComParam(UNUM32 hMod, UNUM32 hCLL, PDU_PARAM_ITEM* pParamItem);

/* Hands out the link's table of unique response identifiers. */
QORN_EXPORT T_PDU_ERROR PDUGetUniqueRespIdTable(UNUM32 hMod, UNUM32 hCLL,
                                                PDU_UNIQUE_RESP_ID_TABLE_ITEM** pUniqueRespIdTable);

/* Replaces the link's table of unique response identifiers. */
QORN_EXPORT T_PDU_ERROR PDUSetUniqueRespIdTable(UNUM32 hMod, UNUM32 hCLL,
                                                PDU_UNIQUE_RESP_ID_TABLE_ITEM* pUniqueRespIdTable);

/* ---- ComPrimitives ---- */

/* Queues a ComPrimitive; its outcome arrives as event items of the link. */
QORN_EXPORT T_PDU_ERROR PDUStartComPrimitive(UNUM32 hMod, UNUM32 hCLL, T_PDU_COPT coPType, UNUM32 coPDataSize,
                                             UNUM8* pCoPData, PDU_COP_CTRL_DATA* pCopCtrlData, void* pCoPTag,
                                             UNUM32* phCoP);

/* Stops a ComPrimitive. */
QORN_EXPORT T_PDU_ERROR PDUCancelComPrimitive(UNUM32 hMod, UNUM32 hCLL, UNUM32 hCoP);

/* ---- Events and items ---- */

/* Sets the callback of the system, a module or a link; NULL removes it. */
QORN_EXPORT T_PDU_ERROR PDURegisterEventCallback(UNUM32 hMod, UNUM32 hCLL, CALLBACKFNC eventCallbackFunction);

/* Hands out the oldest item of an event queue. */
QORN_EXPORT T_PDU_ERROR PDUGetEventItem(UNUM32 hMod, UNUM32 hCLL, PDU_EVENT_ITEM** pEventItem);

/* Hands out all items of an event queue. *pCount is the room in pEventItems on entry, and the number of items
 * delivered, or needed, on return. Not in the standard. */
QORN_EXPORT T_PDU_ERROR PDUGetEventItems(UNUM32 hMod, UNUM32 hCLL, UNUM32* pCount, PDU_EVENT_ITEM** pEventItems);

/* Releases an item that the library handed out. */
QORN_EXPORT T_PDU_ERROR PDUDestroyItem(PDU_ITEM* pItem);

/* Releases several items; NULL entries are skipped. Not in the standard. */
QORN_EXPORT T_PDU_ERROR PDUDestroyItems(UNUM32 count, PDU_ITEM** pItems);

#ifdef __cplusplus
}
#endif

#endif
