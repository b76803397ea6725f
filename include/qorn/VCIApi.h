/* The VCI management API of libqorn-vci-pdu: finds VCIs, opens sessions with them and reads or changes the device.
 * It is constructed apart from the D-PDU API, but shares its sessions.
 *
 * Every function returns 0 or an error code, see VCI_RESULT. Any thread may call any of them. Every buffer is the
 * caller's, and the library keeps no pointer to one. A function with a `pSize` argument takes the size of the buffer
 * in bytes there. When that is too small it writes the size needed, leaves the buffer, which may then be NULL,
 * untouched and returns VCI_INSUFFICIENT_BUFFER_SIZE.
 *
 * A session that is lost gives PDU_ERR_DEVICE_NOT_CONNECTED until VCIDisconnect. One whose firmware is not the
 * library's gives PDU_ERR_MODULE_FW_OUT_OF_DATE or PDU_ERR_API_SW_OUT_OF_DATE, except for its versions and an
 * update.
 *
 * "Local", "Blocks for the device" and "Exclusive" are explained in qorn/PDUApi.h. "Callback" says whether a
 * callback of either API may call the function. */
#ifndef QORN_VCI_API_H
#define QORN_VCI_API_H

#include "qorn/VCITypes.h"

#ifdef __cplusplus
class CVCILogger;
extern "C"
{
#else
#include <stdbool.h>
typedef struct CVCILogger CVCILogger;
#endif

/* ---- Starting and stopping ---- */

/* Starts the API; a second call succeeds and does nothing, and the options are not read. After a failure the API is
 * not constructed. Exclusive; blocks for the device. Callback: no. */
QORN_EXPORT UNUM32 VCIAPIConstruct(const char* pszOptions);

/* Ends the API and, unless the D-PDU API is still constructed, every session. Must run before the library is
 * unloaded, but not before the process exits. Exclusive; blocks for the device and for a running VCI callback.
 * Callback: no, it gives VCI_GENERAL_FAILURE. */
QORN_EXPORT UNUM32 VCIAPIDestruct(void);

/* Sets the callback of a session or, with VCI_HANDLE_UNDEF, of the system, which also serves the sessions without
 * one; NULL removes it. An event that is queued already may still reach the old one, so keep the tag valid until
 * VCIAPIDestruct. Works before VCIAPIConstruct; an unknown handle gives PDU_ERR_INVALID_HANDLE. Local. Callback:
 * yes. */
QORN_EXPORT UNUM32 VCIRegisterEventCallback(UNUM32 hVCI, VCI_EVENT_CALLBACK callback, void* pTag);

/* ---- Discovery ---- */

/* Lists the known VCIs and sets *pSize to the bytes used. On failure writes only the size needed. Local. Callback:
 * yes. */
QORN_EXPORT UNUM32 VCIGetModuleIds(UNUM32 reserved, UNUM32* pSize, VCI_ITEM_LIST* pList);

/* Gives a VCI's addresses and sessions and sets *pSize to the bytes used. On failure writes only the size needed.
 * Local. Callback: yes. */
QORN_EXPORT UNUM32 VCIGetModuleInfo(UNUM32 serialNumber, UNUM32* pSize, VCI_INFO* pInfo);

/* Gives the versions of the library and, unless hVCI is 0, of the device, and sets *pSize to the bytes used. Works
 * with any firmware. On failure writes only the size needed. Local. Callback: yes. */
QORN_EXPORT UNUM32 VCIGetVersionInformation(UNUM32 hVCI, UNUM32* pSize, VCI_VERSION_INFO* pInfo);

/* ---- Sessions ---- */

/* Opens a session with one interface of a known VCI; its handle is also the D-PDU module handle. The reserved
 * arguments and the access rights are not used. A failure may have written both outputs. Exclusive; blocks for the
 * device. Callback: yes. */
QORN_EXPORT UNUM32 VCIConnect(UNUM32 serialNumber, VCI_IF_TYPE ifType, const char* pszReserved, UNUM32 reserved,
                              VCI_ACCESS_RIGHTS* pAccessRights, UNUM32* phVCI, UNUM32* pSessionId);

/* Opens a session with the VCI at a dotted IPv4 address; any other text gives 0xFFFFFFFF. The port, the reserved
 * arguments and the access rights are not used. A failure may have written the handle and the session id. Exclusive;
 * blocks for the device. Callback: yes. */
QORN_EXPORT UNUM32 VCIConnectIP(const char* pszAddress, UNUM32 port, UNUM32 reserved1, const char* pszReserved,
                                UNUM32 reserved2, VCI_ACCESS_RIGHTS* pAccessRights, UNUM32* phVCI, UNUM32* pSessionId,
                                UNUM32* pSerialNumber);

/* Ends a session with its D-PDU module, even when the device fails. An unknown handle is no error. Exclusive; blocks
 * for the device. Callback: yes. */
QORN_EXPORT UNUM32 VCIDisconnect(UNUM32 hVCI);

/* Ends the session on the device and asks that to shut down. The handle stays until VCIDisconnect. Needs
 * PDUModuleConnect. Blocks for the device. Callback: yes. */
QORN_EXPORT UNUM32 VCIShutdown(UNUM32 hVCI);

/* ---- LEDs, speaker, programming voltage and analogue inputs ---- */

/* Switches an LED. Blocks for the device. Callback: yes. */
QORN_EXPORT UNUM32 VCISetLED(UNUM32 hVCI, VCI_LED_IDS led, VCI_LED_CONTROL control);

/* Reads an LED; pReserved is not used. Writes nothing on failure. Blocks for the device. Callback: yes. */
QORN_EXPORT UNUM32 VCIGetLED(UNUM32 hVCI, VCI_LED_IDS led, VCI_LED_CONTROL* pControl, bool* pReserved);

/* Switches a speaker on when neither the frequency nor `on` is 0, and else off. Blocks for the device. Callback:
 * yes. */
QORN_EXPORT UNUM32 VCISetAudio(UNUM32 hVCI, VCI_AUDIO_ITEM speaker, UNUM32 frequency, UNUM32 on);

/* Reads a speaker's frequency. *pStatus means nothing after a failure. Blocks for the device. Callback: yes. */
QORN_EXPORT UNUM32 VCIGetAudio(UNUM32 hVCI, VCI_AUDIO_ITEM speaker, VCI_AUDIO_STATUS* pStatus);

/* Switches the programming voltage. Needs PDUModuleConnect. Blocks for the device. Callback: yes. */
QORN_EXPORT UNUM32 VCISetVpp(UNUM32 hVCI, VCI_VPP_ID vpp);

/* Reads the state of the programming voltage. *pVpp means nothing after a failure. Needs PDUModuleConnect. Blocks
 * for the device. Callback: yes. */
QORN_EXPORT UNUM32 VCIGetVpp(UNUM32 hVCI, VCI_VPP_ID* pVpp);

/* Reads an analogue channel. *pValue means nothing after a failure. Needs PDUModuleConnect. Blocks for the device.
 * Callback: yes. */
QORN_EXPORT UNUM32 VCIGetA2D(UNUM32 hVCI, VCI_A2D_ID channel, UNUM32* pValue);

/* ---- Configuration and wireless state ---- */

/* Sets the caller's items, skipping unknown and read-only ids; at most 63 characters of a value are read. Blocks for
 * the device. Callback: yes. */
QORN_EXPORT UNUM32 VCISetConfigItems(UNUM32 hVCI, const VCI_CONFIG_LIST* pList);

/* Gives all the device's items and sets *pSize to the bytes used. The list's head must be zeroed, or left from an
 * earlier call. On failure writes only the size needed. Blocks for the device. Callback: yes. */
QORN_EXPORT UNUM32 VCIGetConfigItems(UNUM32 hVCI, UNUM32* pSize, VCI_CONFIG_LIST* pList);

/* Lists the access points in reach. A failure may leave the list partly filled. Blocks for the device. Callback:
 * yes. */
QORN_EXPORT UNUM32 VCIGetWirelessInfo(UNUM32 hVCI, UNUM32* pSize, VCI_WIRELESS_INFO_LIST* pList);

/* Describes the wireless connection. A failure may leave *pResults partly filled. Blocks for the device. Callback:
 * yes. */
QORN_EXPORT UNUM32 VCIGetWirelessConnection(UNUM32 hVCI, VCI_ACCESS_POINT_RESULTS* pResults);

/* ---- Firmware update ---- */

/* Ends the session on the device and connects to its update port. Needs a USB address, so the local VCI gives
 * 0xFFFFFFFF. Works with any firmware. Blocks for the device. Callback: yes. */
QORN_EXPORT UNUM32 VCIBeginFirmwareUpdate(UNUM32 hVCI);

/* Sends one file of an update; pData is only read. For a script, which is any name with ".sc" in it, also waits up
 * to timeoutMs for its outcome. Blocks for the device. Callback: yes. */
QORN_EXPORT UNUM32 VCIFirmwareUpdate(UNUM32 hVCI, const char* pszName, UNUM8* pData, UNUM32 size, UNUM32 timeoutMs);

/* Ends an update; VCIDisconnect follows. Blocks for the device. Callback: yes. */
QORN_EXPORT UNUM32 VCIEndFirmwareUpdate(UNUM32 hVCI);

/* ---- Host information: named blobs that a client keeps on the device ---- */

/* Stores *pSize bytes; pData is only read. A size above VCI_MAX_HOST_INFO_SIZE is refused and set to that limit.
 * Blocks for the device. Callback: yes. */
QORN_EXPORT UNUM32 VCIStoreHostInfo(UNUM32 hVCI, const char* pszName, VCI_HOST_INFO_LOCATION location, UNUM32* pSize,
                                    UNUM8* pData);

/* Reads a blob and sets *pSize, which must not exceed VCI_MAX_HOST_INFO_SIZE, to its size. On failure writes only
 * the size needed. Blocks for the device. Callback: yes. */
QORN_EXPORT UNUM32 VCIRetrieveHostInfo(UNUM32 hVCI, const char* pszName, VCI_HOST_INFO_LOCATION location, UNUM32* pSize,
                                       UNUM8* pData);

/* Deletes a blob. Blocks for the device. Callback: yes. */
QORN_EXPORT UNUM32 VCIDeleteHostInfo(UNUM32 hVCI, const char* pszName, VCI_HOST_INFO_LOCATION location);

/* Lists the stored blobs. On failure writes only the size needed. Blocks for the device. Callback: yes. */
QORN_EXPORT UNUM32 VCIRetrieveHostInfoList(UNUM32 hVCI, UNUM32* pSize, VCI_HOST_INFO_LIST* pList);

/* ---- Applications and self test ---- */

/* Lists the device's applications. On failure writes only the size needed. Blocks for the device. Callback: yes. */
QORN_EXPORT UNUM32 VCIGetValidApps(UNUM32 hVCI, UNUM32* pSize, VCI_APP_LIST* pList);

/* Passes two values to the application service, which gives them their meaning. Blocks for the device. Callback:
 * yes. */
QORN_EXPORT UNUM32 VCIControlApp(UNUM32 hVCI, UNUM32 application, UNUM32 control);

/* The device has no self test of this kind: only checks that it can be reached from a local interface. Local.
 * Callback: yes. */
QORN_EXPORT UNUM32 VCIStartSelfTest(UNUM32 hVCI);

/* Only checks the session, and reads and writes nothing. Local. Callback: yes. */
QORN_EXPORT UNUM32 VCIGetSelfTestResults(UNUM32 hVCI, UNUM32* pSize, UNUM8* pData);

/* ---- Logging ---- */

/* Opens a session with a network log service, in place of an earlier one; each VCI session that is opened afterwards
 * gets its own. A NULL host gives PDU_ERR_INVALID_PARAMETERS, and a failure changes nothing. Exclusive; blocks for
 * the log service. Callback: yes. */
QORN_EXPORT UNUM32 VCISetLogServer(const char* pszHost, UNUM32 port);

/* Gives the system logger, which is the library's and lasts until both APIs are destructed. Writes nothing on
 * failure. Exclusive. Callback: yes. */
QORN_EXPORT UNUM32 VCIGetLogger(CVCILogger** ppLogger);

/* These two do nothing and return 1. Local. Callback: yes. */
QORN_EXPORT UNUM32 VCIStartLogging(UNUM32 hVCI, const char* pszName, VCI_LOG_STYLE style, VCI_LOG_LEVEL level,
                                   VCI_LOG_TYPE type);
QORN_EXPORT UNUM32 VCIStopLogging(UNUM32 hVCI);

/* Sends the device a request, which is only read, for a log file, and sets *pSize to the file's size. pData must not
 * be NULL, nor *pSize 0. On failure writes only the size needed. Needs PDUModuleConnect. Blocks for the device, up
 * to 30 s. Callback: yes. */
QORN_EXPORT UNUM32 VCIGetLogFile(UNUM32 hVCI, UNUM32 requestSize, UNUM8* pRequest, UNUM32* pSize, UNUM8* pData);

/* ---- Remote identification servers ---- */

/* The library knows only the local one: these succeed, and read and write nothing. Local. Callback: yes. */
QORN_EXPORT UNUM32 VCIAddRemoteIdentServer(const char* pszName, const char* pszAddress, UNUM32 port, UNUM32* phServer);
QORN_EXPORT UNUM32 VCIRemoveRemoteIdentServer(UNUM32 hServer);
QORN_EXPORT UNUM32 VCIConnectRemoteIdentServer(UNUM32 hServer);
QORN_EXPORT UNUM32 VCIDisconnectRemoteIdentServer(UNUM32 hServer);
QORN_EXPORT UNUM32 VCIGetRemoteIdentServerList(UNUM32* pSize, VCI_REMOTE_IDENT_LIST* pList);
QORN_EXPORT UNUM32 VCIGetRemoteIdentLastError(UNUM32 hServer, SNUM32* pError);

#ifdef __cplusplus
}
#endif

#endif
