/* The ISO 22900-2 D-PDU API of libqorn-vci-pdu.
 *
 * Any thread may call any function. The library copies what it is given before a call returns. An item that it
 * "hands out" is the library's, and stays valid until it is passed to PDUDestroyItem or PDUDestroyItems, or until
 * PDUDestruct.
 *
 * Each function says how it blocks, and whether a callback may call it:
 * - "Local" needs no exchange with the device.
 * - "Blocks for the device" lasts until the device has answered or the exchange has timed out.
 * - "Exclusive" waits for all other calls of both APIs, and holds new ones up until it is done.
 * - "Blocks for a running callback" must not be called with a lock that a D-PDU callback takes. It does not wait for
 *   the callback that calls it.
 *
 * When the device is lost, the call that finds out gives PDU_ERR_FCT_FAILED and most later ones
 * PDU_ERR_COMM_PC_TO_VCI_FAILED. The module queues PDU_ERR_EVT_LOST_COMM_TO_VCI, and its links cancel their
 * ComPrimitives and go offline. */
#ifndef QORN_PDU_API_H
#define QORN_PDU_API_H

#include "qorn/PDUCodes.h"
#include "qorn/PDUTypes.h"
#include "qorn/Types.h"

#ifdef __cplusplus
extern "C"
{
#endif

/* The event callback. It runs on a thread of the library, one call at a time, and only when a queue has turned from
 * empty to not empty or a full limited one has dropped its first item: read until the queue is empty. */
typedef void (*CALLBACKFNC)(T_PDU_EVT_DATA eventType, UNUM32 hMod, UNUM32 hCLL, void* pCllTag, void* pAPITag);

/* ---- The API and its modules ---- */

/* Starts the API; the tag goes to every callback. The option string may be NULL, or name VCIs to open sessions with:
 * "VCIName='192.0.2.1' Port='10123'", any number of times. After a failure the API is not constructed. Exclusive;
 * blocks for the device. Callback: no. */
QORN_EXPORT T_PDU_ERROR PDUConstruct(CHAR8* pOptionStr, void* pAPITag);

/* Disconnects every module, frees every item that is still handed out and ends the API. Must run before the library
 * is unloaded, but not before the process exits. Exclusive; blocks for the device and for a running callback.
 * Callback: no, it gives PDU_ERR_FCT_FAILED. */
QORN_EXPORT T_PDU_ERROR PDUDestruct(void);

/* Hands out the list of known modules: one for each interface of each VCI. Writes nothing on failure. Local.
 * Callback: yes. */
QORN_EXPORT T_PDU_ERROR PDUGetModuleIds(PDU_MODULE_ITEM** pModuleIdList);

/* Opens a session with a module, unless it has one, and starts the device's PDU application. A failure leaves the
 * module as it was. Exclusive; blocks for the device. Callback: yes. */
QORN_EXPORT T_PDU_ERROR PDUModuleConnect(UNUM32 hMod);

/* Ends the module with its links and unread events, and its session if PDUModuleConnect opened that or it is lost.
 * This is also the way to a new connect after a loss. The module is disconnected even when the device fails, and no
 * callback of it comes afterwards. Exclusive; blocks for the device and for a running callback. Callback: yes. */
QORN_EXPORT T_PDU_ERROR PDUModuleDisconnect(UNUM32 hMod);

/* Fills the caller's structure with the versions of the API and, unless hMod is PDU_HANDLE_UNDEF, of a connected
 * module. Writes nothing on failure. Local. Callback: yes. */
QORN_EXPORT T_PDU_ERROR PDUGetVersion(UNUM32 hMod, PDU_VERSION_DATA* pVersionData);

/* Reads the module's clock, in microseconds. On failure *pTimestamp is unchanged or 0. Blocks for the device.
 * Callback: yes. */
QORN_EXPORT T_PDU_ERROR PDUGetTimestamp(UNUM32 hMod, UNUM32* pTimestamp);

/* Reports the state of a module, a link or a ComPrimitive; one that has ended is unknown. Writes nothing on failure,
 * and no time stamp for a module that has a session. Local. Callback: yes. */
QORN_EXPORT T_PDU_ERROR PDUGetStatus(UNUM32 hMod, UNUM32 hCLL, UNUM32 hCoP, T_PDU_STATUS* pStatusCode,
                                     UNUM32* pTimestamp, UNUM32* pExtraInfo);

/* Reports the last error of the system, a module or a link. The extra information is the code from the transport or
 * the device that a function gave as PDU_ERR_FCT_FAILED. Writes nothing on failure. Local. Callback: yes. */
QORN_EXPORT T_PDU_ERROR PDUGetLastError(UNUM32 hMod, UNUM32 hCLL, T_PDU_ERR_EVT* pErrorCode, UNUM32* phCoP,
                                        UNUM32* pTimestamp, UNUM32* pExtraErrorInfo);

/* Runs an IOCTL, whose id comes from PDUGetObjectId, and hands out its output. Without an output, and on failure,
 * *pOutputData is unchanged; an output for which pOutputData is NULL gives PDU_ERR_INVALID_PARAMETERS.
 * PDU_IOCTL_RESET is a PDUModuleDisconnect that ends any session. A circular event queue has at most 0x1000000
 * items. Blocks for the device, except to clear the event queue or set its properties. Callback: yes. */
QORN_EXPORT T_PDU_ERROR PDUIoCtl(UNUM32 hMod, UNUM32 hCLL, UNUM32 ioCtlCommandId, PDU_DATA_ITEM* pInputData,
                                 PDU_DATA_ITEM** pOutputData);

/* ---- Objects and resources ---- */

/* Looks a short name up; an unknown one gives PDU_ID_UNDEF and no error. An unknown object type writes that id too.
 * Local. Callback: yes. */
QORN_EXPORT T_PDU_ERROR PDUGetObjectId(T_PDU_OBJT objectType, CHAR8* pShortName, UNUM32* pObjectId);

/* Looks up pShortNames[i] into *pIds[i], up to the first failure; the later ids are unchanged. Not in the standard.
 * Local. Callback: yes. */
QORN_EXPORT T_PDU_ERROR PDUGetObjectIds(T_PDU_OBJT objectType, UNUM32 count, CHAR8** pShortNames, UNUM32** pIds);

/* Hands out the resources that match a description. The module need not be connected; PDU_HANDLE_UNDEF stands for
 * all modules but the local one. Writes nothing on failure. Local. Callback: yes. */
QORN_EXPORT T_PDU_ERROR PDUGetResourceIds(UNUM32 hMod, PDU_RSC_DATA* pResourceData, PDU_RSC_ID_ITEM** pResourceIdList);

/* Hands out the resources of the listed modules that cannot be used together with the given one. Writes nothing on
 * failure. Local. Callback: yes. */
QORN_EXPORT T_PDU_ERROR PDUGetConflictingResources(UNUM32 resourceId, PDU_MODULE_ITEM* pModuleList,
                                                   PDU_RSC_CONFLICT_ITEM** pConflictList);

/* Fills in the status of each entry of the caller's item; on failure of none. Blocks for the device. Callback: yes. */
QORN_EXPORT T_PDU_ERROR PDUGetResourceStatus(PDU_RSC_STATUS_ITEM* pResourceStatus);

/* Reserves the link's resource for this link. Blocks for the device. Callback: yes. */
QORN_EXPORT T_PDU_ERROR PDULockResource(UNUM32 hMod, UNUM32 hCLL, UNUM32 lockMask);

/* Gives up what PDULockResource reserved. Blocks for the device. Callback: yes. */
QORN_EXPORT T_PDU_ERROR PDUUnlockResource(UNUM32 hMod, UNUM32 hCLL, UNUM32 lockMask);

/* ---- ComLogicalLinks ---- */

/* Creates an offline link on a resource, given by description or by id; the description and the flags may be NULL.
 * The tag goes to the link's callback. Writes nothing on failure. Blocks for the device. Callback: yes. */
QORN_EXPORT T_PDU_ERROR PDUCreateComLogicalLink(UNUM32 hMod, PDU_RSC_DATA* pRscData, UNUM32 resourceId, void* pCllTag,
                                                UNUM32* phCLL, PDU_FLAG_DATA* pCllCreateFlag);

/* Destroys a link with its ComPrimitives and unread events. After a success no callback of it comes, so its tag may
 * be freed; after a failure the link stays. Blocks for the device, for the module's other calls and for a running
 * callback. Callback: yes. */
QORN_EXPORT T_PDU_ERROR PDUDestroyComLogicalLink(UNUM32 hMod, UNUM32 hCLL);

/* Puts a link online and queues its new state. A failure changes nothing. Blocks for the device. Callback: yes. */
QORN_EXPORT T_PDU_ERROR PDUConnect(UNUM32 hMod, UNUM32 hCLL);

/* Takes a link offline, and queues the cancellation of each ComPrimitive and then its new state. A failure changes
 * nothing. Blocks for the device. Callback: yes. */
QORN_EXPORT T_PDU_ERROR PDUDisconnect(UNUM32 hMod, UNUM32 hCLL);

/* Hands out one ComParam of a link. Writes nothing on failure. Blocks for the device. Callback: yes. */
QORN_EXPORT T_PDU_ERROR PDUGetComParam(UNUM32 hMod, UNUM32 hCLL, UNUM32 paramId, PDU_PARAM_ITEM** pParamItem);

/* Sets one of the link's working ComParams to a copy of the caller's item. Those of class PDU_PC_UNIQUE_ID belong in
 * the table of unique response identifiers. Blocks for the device. Callback: yes. */
QORN_EXPORT T_PDU_ERROR PDUSetComParam(UNUM32 hMod, UNUM32 hCLL, PDU_PARAM_ITEM* pParamItem);

/* Hands out the link's table of unique response identifiers. Writes nothing on failure. Blocks for the device.
 * Callback: yes. */
QORN_EXPORT T_PDU_ERROR PDUGetUniqueRespIdTable(UNUM32 hMod, UNUM32 hCLL,
                                                PDU_UNIQUE_RESP_ID_TABLE_ITEM** pUniqueRespIdTable);

/* Replaces the link's table of unique response identifiers by a copy of the caller's. Blocks for the device.
 * Callback: yes. */
QORN_EXPORT T_PDU_ERROR PDUSetUniqueRespIdTable(UNUM32 hMod, UNUM32 hCLL,
                                                PDU_UNIQUE_RESP_ID_TABLE_ITEM* pUniqueRespIdTable);

/* ---- ComPrimitives ---- */

/* Queues a ComPrimitive with a copy of the data; the control data may be NULL. Its outcome arrives as event items of
 * the link, which carry its handle and tag and may come before the call returns. On failure *phCoP is unchanged or
 * holds a handle that names nothing. Blocks until the device has accepted it. Callback: yes. */
QORN_EXPORT T_PDU_ERROR PDUStartComPrimitive(UNUM32 hMod, UNUM32 hCLL, T_PDU_COPT coPType, UNUM32 coPDataSize,
                                             UNUM8* pCoPData, PDU_COP_CTRL_DATA* pCopCtrlData, void* pCoPTag,
                                             UNUM32* phCoP);

/* Asks the device to stop a ComPrimitive, whose end then arrives as an event item. Blocks for the device. Callback:
 * yes. */
QORN_EXPORT T_PDU_ERROR PDUCancelComPrimitive(UNUM32 hMod, UNUM32 hCLL, UNUM32 hCoP);

/* ---- Events and items ---- */

/* Sets the callback of the system, a module or a link. A link without one uses its module's, a module without one
 * the system's. A link in PDU_CLLST_ONLINE refuses, and keeps the one it has. Local, but NULL, which removes the
 * callback, blocks for one that is running. Callback: yes. */
QORN_EXPORT T_PDU_ERROR PDURegisterEventCallback(UNUM32 hMod, UNUM32 hCLL, CALLBACKFNC eventCallbackFunction);

/* Hands out the oldest item of an event queue. On failure, PDU_ERR_EVENT_QUEUE_EMPTY included, *pEventItem is NULL
 * unless the API is not constructed. Local, but waits for a PDUStartComPrimitive on the same link. Callback: yes. */
QORN_EXPORT T_PDU_ERROR PDUGetEventItem(UNUM32 hMod, UNUM32 hCLL, PDU_EVENT_ITEM** pEventItem);

/* Hands out all items of an event queue, or none. *pCount is the room in pEventItems on entry, and on return the
 * number delivered or, with PDU_ERR_ARRAY_TOO_SMALL, needed. Any other failure writes nothing. Not in the standard.
 * Local, but waits for a PDUStartComPrimitive on the same link. Callback: yes. */
QORN_EXPORT T_PDU_ERROR PDUGetEventItems(UNUM32 hMod, UNUM32 hCLL, UNUM32* pCount, PDU_EVENT_ITEM** pEventItems);

/* Releases an item that the library handed out. Any other address is refused and left alone. Local. Callback: yes. */
QORN_EXPORT T_PDU_ERROR PDUDestroyItem(PDU_ITEM* pItem);

/* Releases several items, and goes on after one that is refused; NULL entries are skipped. Not in the standard.
 * Local. Callback: yes. */
QORN_EXPORT T_PDU_ERROR PDUDestroyItems(UNUM32 count, PDU_ITEM** pItems);

#ifdef __cplusplus
}
#endif

#endif
