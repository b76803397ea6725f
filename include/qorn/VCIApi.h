/* The VCI management API of libqorn-vci-pdu: finds VCIs, opens sessions with them and reads or changes the device.
 *
 * Every function returns 0 or an error code, see VCI_RESULT. A function with a `pSize` argument takes the size of the
 * caller's buffer in bytes there. When that is too small it writes the size needed, leaves the buffer untouched and
 * returns VCI_INSUFFICIENT_BUFFER_SIZE. */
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

/* Starting and stopping */

QORN_EXPORT UNUM32 VCIAPIConstruct(const char* pszOptions);
QORN_EXPORT UNUM32 VCIAPIDestruct(void);
QORN_EXPORT UNUM32 VCIRegisterEventCallback(UNUM32 hVCI, VCI_EVENT_CALLBACK callback, void* pTag);

/* Discovery */

QORN_EXPORT UNUM32 VCIGetModuleIds(UNUM32 reserved, UNUM32* pSize, VCI_ITEM_LIST* pList);
QORN_EXPORT UNUM32 VCIGetModuleInfo(UNUM32 serialNumber, UNUM32* pSize, VCI_INFO* pInfo);
QORN_EXPORT UNUM32 VCIGetVersionInformation(UNUM32 hVCI, UNUM32* pSize, VCI_VERSION_INFO* pInfo);

/* Sessions */

QORN_EXPORT UNUM32 VCIConnect(UNUM32 serialNumber, VCI_IF_TYPE ifType, const char* pszReserved, UNUM32 reserved,
                              VCI_ACCESS_RIGHTS* pAccessRights, UNUM32* phVCI, UNUM32* pSessionId);
QORN_EXPORT UNUM32 VCIConnectIP(const char* pszAddress, UNUM32 port, UNUM32 reserved1, const char* pszReserved,
                                UNUM32 reserved2, VCI_ACCESS_RIGHTS* pAccessRights, UNUM32* phVCI, UNUM32* pSessionId,
                                UNUM32* pSerialNumber);
QORN_EXPORT UNUM32 VCIDisconnect(UNUM32 hVCI);
QORN_EXPORT UNUM32 VCIShutdown(UNUM32 hVCI);

/* LEDs, speaker, programming voltage and analogue inputs */

QORN_EXPORT UNUM32 VCISetLED(UNUM32 hVCI, VCI_LED_IDS led, VCI_LED_CONTROL control);
QORN_EXPORT UNUM32 VCIGetLED(UNUM32 hVCI, VCI_LED_IDS led, VCI_LED_CONTROL* pControl, bool* pReserved);
QORN_EXPORT UNUM32 VCISetAudio(UNUM32 hVCI, VCI_AUDIO_ITEM speaker, UNUM32 frequency, UNUM32 on);
QORN_EXPORT UNUM32 VCIGetAudio(UNUM32 hVCI, VCI_AUDIO_ITEM speaker, VCI_AUDIO_STATUS* pStatus);
QORN_EXPORT UNUM32 VCISetVpp(UNUM32 hVCI, VCI_VPP_ID vpp);
QORN_EXPORT UNUM32 VCIGetVpp(UNUM32 hVCI, VCI_VPP_ID* pVpp);
QORN_EXPORT UNUM32 VCIGetA2D(UNUM32 hVCI, VCI_A2D_ID channel, UNUM32* pValue);

/* Configuration and wireless state */

QORN_EXPORT UNUM32 VCISetConfigItems(UNUM32 hVCI, const VCI_CONFIG_LIST* pList);
QORN_EXPORT UNUM32 VCIGetConfigItems(UNUM32 hVCI, UNUM32* pSize, VCI_CONFIG_LIST* pList);
QORN_EXPORT UNUM32 VCIGetWirelessInfo(UNUM32 hVCI, UNUM32* pSize, VCI_WIRELESS_INFO_LIST* pList);
QORN_EXPORT UNUM32 VCIGetWirelessConnection(UNUM32 hVCI, VCI_ACCESS_POINT_RESULTS* pResults);

/* Firmware update */

QORN_EXPORT UNUM32 VCIBeginFirmwareUpdate(UNUM32 hVCI);
QORN_EXPORT UNUM32 VCIFirmwareUpdate(UNUM32 hVCI, const char* pszName, UNUM8* pData, UNUM32 size, UNUM32 timeoutMs);
QORN_EXPORT UNUM32 VCIEndFirmwareUpdate(UNUM32 hVCI);

/* Host information: named blobs that a client keeps on the device */

QORN_EXPORT UNUM32 VCIStoreHostInfo(UNUM32 hVCI, const char* pszName, VCI_HOST_INFO_LOCATION location, UNUM32* pSize,
                                    UNUM8* pData);
QORN_EXPORT UNUM32 VCIRetrieveHostInfo(UNUM32 hVCI, const char* pszName, VCI_HOST_INFO_LOCATION location, UNUM32* pSize,
                                       UNUM8* pData);
QORN_EXPORT UNUM32 VCIDeleteHostInfo(UNUM32 hVCI, const char* pszName, VCI_HOST_INFO_LOCATION location);
QORN_EXPORT UNUM32 VCIRetrieveHostInfoList(UNUM32 hVCI, UNUM32* pSize, VCI_HOST_INFO_LIST* pList);

/* Applications and self test */

QORN_EXPORT UNUM32 VCIGetValidApps(UNUM32 hVCI, UNUM32* pSize, VCI_APP_LIST* pList);
QORN_EXPORT UNUM32 VCIControlApp(UNUM32 hVCI, UNUM32 application, UNUM32 control);
QORN_EXPORT UNUM32 VCIStartSelfTest(UNUM32 hVCI);
QORN_EXPORT UNUM32 VCIGetSelfTestResults(UNUM32 hVCI, UNUM32* pSize, UNUM8* pData);

/* Logging */

QORN_EXPORT UNUM32 VCISetLogServer(const char* pszHost, UNUM32 port);
QORN_EXPORT UNUM32 VCIGetLogger(CVCILogger** ppLogger);
QORN_EXPORT UNUM32 VCIStartLogging(UNUM32 hVCI, const char* pszName, VCI_LOG_STYLE style, VCI_LOG_LEVEL level,
                                   VCI_LOG_TYPE type);
QORN_EXPORT UNUM32 VCIStopLogging(UNUM32 hVCI);
QORN_EXPORT UNUM32 VCIGetLogFile(UNUM32 hVCI, UNUM32 requestSize, UNUM8* pRequest, UNUM32* pSize, UNUM8* pData);

/* Remote identification servers. The library knows only the local one: these succeed and write nothing. */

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
