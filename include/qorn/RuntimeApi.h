/* The runtime management API of libqorn-vci-rt-p: device state, configuration, I/O and client information.
 *
 * These rules hold for every function unless its own comment says otherwise.
 *
 * Results. 0 or an error code, see QUV_RT_RESULT. A null pointer gives QUV_RT_ERR_INVALID_ARGUMENT, as does a value
 * outside its range. A call before QuvRtConstruct gives QUV_RT_ERR_NOT_CONSTRUCTED, a handle that is not open
 * QUV_RT_ERR_INVALID_HANDLE, and one whose VCI is not in QUV_RT_STATE_READY gives QUV_RT_ERR_API_NOT_AVAILABLE.
 * QUV_RT_ERR_COMMUNICATION_LOST means that the connection is broken for good: later calls give
 * QUV_RT_ERR_NOT_CONNECTED until the application disconnects and connects again.
 *
 * Blocking. Any thread may call, and calls run side by side.
 *   "Blocks": the call waits for the device, and for the other such calls on its handle. A device that has stopped
 *       answering holds it up for ten seconds or more.
 *   "Local": the call asks no device.
 *   "Exclusive": the call waits for all calls in flight, and every new call, also a local one, waits for it.
 *
 * Ownership. All memory is the caller's. The library keeps no pointer beyond the call, and allocates nothing that the
 * caller must free.
 *
 * Failure. A call that fails writes nothing and changes nothing. But after a failed exchange nobody can tell whether
 * the device has carried the request out.
 *
 * Sizes. `pSize` holds the size of the caller's buffer in bytes. When that is too small the function writes the size
 * needed, leaves the buffer untouched and returns QUV_RT_ERR_INSUFFICIENT_BUFFER_SIZE, so a null buffer of size 0 asks
 * for the size. The buffer must be aligned for its structure, and the pointers written into it point into it.
 *
 * Loading the library asks the device's configuration service for its version, which takes some seconds when that
 * service does not listen. */
#ifndef QORN_RUNTIME_API_H
#define QORN_RUNTIME_API_H

#include "qorn/RuntimeTypes.h"

#ifdef __cplusplus
extern "C"
{
#else
#include <stdbool.h>
#endif

/* Starting and stopping, events, time and the system log */

/* Starts the runtime and finds the VCI. Exclusive; blocks. `pszOptions` is not used and may be null. A second call
 * does nothing and gives 0; one beside QuvRtDestruct gives QUV_RT_ERR_GENERAL. After a failure it can be tried
 * again. */
QORN_EXPORT UNUM32 QuvRtConstruct(const char* pszOptions);

/* Closes every connection, waits for the calls in flight and for a running callback, drops the queued events and
 * forgets all callbacks. Blocks, and ends exclusive. It must run before the library is unloaded. From a callback it
 * is refused with QUV_RT_ERR_INVALID_ARGUMENT. */
QORN_EXPORT UNUM32 QuvRtDestruct(void);

/* Zeroes the record: the library keeps no error information. Local; needs no QuvRtConstruct. */
QORN_EXPORT UNUM32 QuvRtGetErrorInfo(QUV_RT_ERROR_INFO* pInfo);

/* Writes one line to the system log; the text and the three numbers are only printed. Needs no QuvRtConstruct and
 * waits for no other call. The message is cut at 1023 characters. A level or category out of range, a null format
 * and an empty message write nothing; a null `pszText` prints as empty. */
QORN_EXPORT void QuvRtLog(UNUM32 level, SNUM32 number1, const char* pszText, SNUM32 number2, UNUM32 number3,
                          UNUM32 category, const char* pszFormat, ...);

/* Reads the VCI's microsecond counter, which wraps. Never waits, needs no QuvRtConstruct and ignores `hVCI`. */
QORN_EXPORT UNUM32 QuvRtGetTimestamp(UNUM32 hVCI, UNUM32* pTimestampUs);

/* Registers the callback of a handle, or with QUV_RT_SYSTEM_HANDLE the system callback. Local; needs no
 * QuvRtConstruct.
 *
 * A handle reports only the events in its mask, which must not be 0 and starts as 0. They go to its callback or,
 * while that is null, to the system callback if the system mask has them too; never to both. A null system callback
 * also clears the system mask.
 *
 * Callbacks run one at a time on a thread of the library, in the order of the events, and may call every function
 * but QuvRtDestruct. Events that are already queued still arrive after a change of callback or QuvRtDisconnect, so
 * keep a callback and the object behind `pTag` valid until QuvRtDestruct has returned. */
QORN_EXPORT UNUM32 QuvRtSetEventCallback(UNUM32 hVCI, UNUM32 eventMask, QUV_RT_EVENT_CALLBACK callback, void* pTag);

/* Reads what QuvRtSetEventCallback has registered. Local; needs no QuvRtConstruct. */
QORN_EXPORT UNUM32 QuvRtGetEventCallback(UNUM32 hVCI, UNUM32* pEventMask, QUV_RT_EVENT_CALLBACK* pCallback,
                                         void** ppTag);

/* Discovery, connection and versions */

/* Lists the known VCIs. Local. On success `*pSize` is the size used. */
QORN_EXPORT UNUM32 QuvRtGetModuleIds(UNUM32* pSize, QUV_RT_VCI_ITEM_LIST* pList);

/* Reads the addresses and sessions of a VCI. Local. On success `*pSize` is the size used. An unknown serial number
 * gives QUV_RT_ERR_INVALID_ARGUMENT. */
QORN_EXPORT UNUM32 QuvRtGetModuleInfo(UNUM32 serialNumber, UNUM32* pSize, QUV_RT_VCI_INFO* pInfo);

/* Opens a session with a VCI over one VCI_IF_TYPE; the device that the library runs on is reached over VCI_IF_LOCAL.
 * Exclusive; blocks. Connecting again after QuvRtDisconnect gives the same handle. On failure `*phVCI` is
 * 0xFFFFFFFF, but it is untouched when the runtime is not constructed, the serial number is unknown or the
 * connection is already open. */
QORN_EXPORT UNUM32 QuvRtConnect(UNUM32 serialNumber, UNUM32 ifType, UNUM32* phVCI);

/* Waits for the calls on the handle, ends its transfers and closes the session. Blocks, and ends exclusive. The
 * handle is closed whatever the result; one that is not open gives 0. */
QORN_EXPORT UNUM32 QuvRtDisconnect(UNUM32 hVCI);

/* Reads the QUV_RT_CON_STATUS bits. Blocks. A failure may leave `*pStatus` zeroed or with only the power bits. */
QORN_EXPORT UNUM32 QuvRtGetConStatus(UNUM32 hVCI, UNUM32* pStatus);

/* Exclusive. Not offered: gives QUV_RT_ERR_API_NOT_AVAILABLE and writes nothing. */
QORN_EXPORT UNUM32 QuvRtConfigureWifiInterface(void);

/* Exclusive. Not offered: gives QUV_RT_ERR_API_NOT_AVAILABLE, or QUV_RT_ERR_INVALID_ARGUMENT while a handle is open. */
QORN_EXPORT UNUM32 QuvRtConfigureUsbInterface(void);

/* Lists the versions of the host program (see qorn/RuntimeHost.h) and of a VCI in any state. With a handle it blocks
 * and ignores `serialNumber`. With QUV_RT_SYSTEM_HANDLE it is local and lists what discovery knows of that serial
 * number, which for an unknown one is nothing. Success leaves `*pSize` as it is. A null `pInfo` of sufficient size
 * gives QUV_RT_ERR_INVALID_HANDLE. */
QORN_EXPORT UNUM32 QuvRtGetVersionInformation(UNUM32 hVCI, UNUM32 serialNumber, UNUM32* pSize,
                                              QUV_RT_VERSION_INFO* pInfo);

/* Configuration */

/* Fills in the values of the items whose ids the caller has set; there must be at least one. Blocks. At a stored
 * value that has no translation it stops with QUV_RT_ERR_GENERAL, and the items before it are filled. */
QORN_EXPORT UNUM32 QuvRtGetConfigItems(UNUM32 hVCI, QUV_RT_CONFIG_ITEM_LIST* pList);

/* Writes the items, at least one, in a single request. Blocks. Nothing is sent unless every item and the
 * configuration that results are valid. Addresses for an interface that is disabled or uses DHCP are dropped
 * silently. */
QORN_EXPORT UNUM32 QuvRtSetConfigItems(UNUM32 hVCI, QUV_RT_CONFIG_ITEM_LIST* pList);

/* LEDs, speaker and pendant */

/* Reads an LED, see QuvRtSetLED. Blocks. A failure may leave the outputs at QUV_RT_LED_OFF and 0, or partly written. */
QORN_EXPORT UNUM32 QuvRtGetLED(UNUM32 hVCI, UNUM32 led, UNUM32* pControl, UNUM32* pBlinkFrequency);

/* Sets LED 1 to 11 to a QUV_RT_LED_CONTROL. Blocks. `blinkFrequency`, 1 to 10, counts only for QUV_RT_LED_BLINK. */
QORN_EXPORT UNUM32 QuvRtSetLED(UNUM32 hVCI, UNUM32 led, UNUM32 control, UNUM32 blinkFrequency);

/* Reads the speaker; a value that does not apply is 0. Blocks. A failure may leave the outputs zeroed or partly
 * written. */
QORN_EXPORT UNUM32 QuvRtGetAudio(UNUM32 hVCI, UNUM32* pControl, UNUM32* pFrequency, UNUM32* pRepeatFrequency);

/* Sets the speaker to a QUV_RT_SPEAKER_CONTROL. Blocks, but not for the tone. Each value counts only for the
 * controls that use it: `frequency` 10 to 3000, `oneShotDuration` 100 to 2000, `repeatFrequency` 1 to 10. */
QORN_EXPORT UNUM32 QuvRtSetAudio(UNUM32 hVCI, UNUM32 control, UNUM32 frequency, UNUM32 oneShotDuration,
                                 UNUM32 repeatFrequency);

/* Reads the pendant's speaker; while that is off `*pFrequency` is untouched. Blocks. When the reply is incomplete
 * the result is QUV_RT_ERR_GENERAL and the outputs may be partly written. */
QORN_EXPORT UNUM32 QuvRtPendantGetAudio(UNUM32 hVCI, UNUM32* pControl, UNUM32* pFrequency);

/* QuvRtSetAudio for the pendant's speaker. Blocks. */
QORN_EXPORT UNUM32 QuvRtPendantSetAudio(UNUM32 hVCI, UNUM32 control, UNUM32 frequency, UNUM32 oneShotDuration,
                                        UNUM32 repeatFrequency);

/* Reads the pendant's display. Blocks. `*pDisplay` is written only on success, the other two possibly also on
 * failure. */
QORN_EXPORT UNUM32 QuvRtPendantGetSegDisp(UNUM32 hVCI, QUV_RT_PENDANT_DISP* pDisplay, UNUM32* pBlinkControl,
                                          UNUM32* pBlinkFrequency);

/* Sets the pendant's display and its QUV_RT_PEND_BLINK_CONTROL. Blocks. `blinkFrequency`, 1 to 10, counts only for
 * QUV_RT_PEND_BLINK_ON. */
QORN_EXPORT UNUM32 QuvRtPendantSetSegDisp(UNUM32 hVCI, QUV_RT_PENDANT_DISP* pDisplay, UNUM32 blinkControl,
                                          UNUM32 blinkFrequency);

/* Reads both LEDs of the pendant; the frequency is written only for one that blinks. Blocks. When the reply is
 * incomplete the result is QUV_RT_ERR_GENERAL and the outputs may be partly written. */
QORN_EXPORT UNUM32 QuvRtPendantGetLeds(UNUM32 hVCI, QUV_RT_PENDANT_LED leds[QUV_RT_PEND_LED_COUNT]);

/* Sets those LEDs of the pendant whose `uiLedValid` is 1. Blocks. */
QORN_EXPORT UNUM32 QuvRtPendantSetLeds(UNUM32 hVCI, QUV_RT_PENDANT_LED leds[QUV_RT_PEND_LED_COUNT]);

/* Has the device reprogram its pendant. Blocks for up to a minute. */
QORN_EXPORT UNUM32 QuvRtPendantReprogram(UNUM32 hVCI);

/* Temperature, programming voltage, analogue inputs and power */

/* Reads the temperature and its two thresholds. Blocks. When the reply is incomplete the result is
 * QUV_RT_ERR_GENERAL and the outputs may be partly written. */
QORN_EXPORT UNUM32 QuvRtTempGetThresholds(UNUM32 hVCI, UNUM32* pTemperature, UNUM32* pHigh, UNUM32* pLow);

/* Sets the thresholds: both 50 to 85, and `low` below `high`. Blocks. */
QORN_EXPORT UNUM32 QuvRtTempSetThresholds(UNUM32 hVCI, UNUM32 high, UNUM32 low);

/* Reads the programming voltage; a value that does not apply to the QUV_RT_VPP_CONTROL is 0. Blocks. A failure may
 * leave the outputs zeroed or partly written. */
QORN_EXPORT UNUM32 QuvRtGetVpp(UNUM32 hVCI, UNUM32* pPin, UNUM32* pControl, UNUM32* pValue);

/* Sets the programming voltage. Blocks. `pin` and `value` reach the device unchecked. A `control` that is no
 * QUV_RT_VPP_CONTROL gives QUV_RT_ERR_INTERAL. */
QORN_EXPORT UNUM32 QuvRtSetVpp(UNUM32 hVCI, UNUM32 pin, UNUM32 control, UNUM32 value);

/* Reads analogue input 1 to 20. Blocks. */
QORN_EXPORT UNUM32 QuvRtGetA2D(UNUM32 hVCI, UNUM32 input, UNUM32* pValue);

/* Takes the oldest list of streamed samples, or gives QUV_RT_ERR_STATUS_QUEUE_EMPTY. Local. `uiCount` is the room in
 * the caller's items, not 0, and is lowered to the number of samples; those that do not fit are lost. Lists queue up
 * without limit, and QUV_RT_A2D_EVT comes only when the queue was empty: read until it is empty again. */
QORN_EXPORT UNUM32 QuvRtGetA2DStream(UNUM32 hVCI, QUV_RT_AD_STREAM_ITEM_LIST* pList);

/* Starts or stops the stream of samples. Blocks. QUV_RT_STREAM_START takes `pin` 1 to 20, `rate` 10 to 1000 and
 * `count` 10 to 100; for QUV_RT_STREAM_STOP at least one of the three must be 0. Stopping leaves the queued samples. */
QORN_EXPORT UNUM32 QuvRtConfigureA2DStreaming(UNUM32 hVCI, UNUM32 pin, UNUM32 rate, UNUM32 count, UNUM32 command);

/* Fills in the voltages of the connector pins that the caller's items name. Blocks. */
QORN_EXPORT UNUM32 QuvRtGetDlcPinVoltages(UNUM32 hVCI, QUV_RT_PIN_VOLTAGE_LIST* pList);

/* Powers the VCI off or reboots it, by QUV_RT_SHUTDOWN_MODE. Blocks until the device has taken the request. A plain
 * failure gives 0xFFFFFFFF, and no failure marks the connection as broken. */
QORN_EXPORT UNUM32 QuvRtPwrShutdown(UNUM32 hVCI, UNUM32 mode);

/* Suspends the VCI until one of the QUV_RT_WAKEUP_SOURCE bits in `wakeupMask`, at least one, wakes it, and reports
 * which did. Blocks. Results as for QuvRtPwrShutdown; a failure may leave `*pWakeupSource` zeroed. */
QORN_EXPORT UNUM32 QuvRtPwrSuspend(UNUM32 hVCI, UNUM32 wakeupMask, UNUM32* pWakeupSource);

/* Logging and self test */

/* Reads the VCI's mask of log categories, in which 0x4 stands for this library's own log. Blocks; with
 * QUV_RT_SYSTEM_HANDLE it is local and reads only that bit. A failure may leave `*pSetting` zeroed. */
QORN_EXPORT UNUM32 QuvRtGetLogging(UNUM32 hVCI, UNUM32* pSetting);

/* Switches this library's log by bit 0x4, which lasts beyond the process, and then sends the whole mask to the VCI;
 * the first step stays when the second fails. Blocks; with QUV_RT_SYSTEM_HANDLE it is local and accepts only that
 * bit. */
QORN_EXPORT UNUM32 QuvRtSetLogging(UNUM32 hVCI, UNUM32 setting);

/* Local. Not offered: gives QUV_RT_ERR_API_NOT_AVAILABLE, or 0 for QUV_RT_SYSTEM_HANDLE, and does nothing. */
QORN_EXPORT UNUM32 QuvRtGetLogFiles(UNUM32 hVCI);

/* Local. Not offered: gives QUV_RT_ERR_API_NOT_AVAILABLE and writes nothing. */
QORN_EXPORT UNUM32 QuvRtRunSelfTest(UNUM32 hVCI, UNUM32* pSize, UNUM8* pResults);

/* Applications and firmware */

/* Local. Not offered: gives QUV_RT_ERR_API_NOT_AVAILABLE and writes nothing. A null list needs a size of 0. */
QORN_EXPORT UNUM32 QuvRtGetAppsPC(UNUM32* pSize, QUV_RT_APP_PC_ITEM_LIST* pList);

/* As QuvRtGetAppsPC, for a handle, or with QUV_RT_SYSTEM_HANDLE for a serial number other than 0. */
QORN_EXPORT UNUM32 QuvRtGetAppsVCI(UNUM32 hVCI, UNUM32 serialNumber, UNUM32 selector, UNUM32* pSize,
                                   QUV_RT_APP_VCI_ITEM_LIST* pList);

/* Local. Not offered: gives QUV_RT_ERR_API_NOT_AVAILABLE and writes nothing. Switches the library's log on until it
 * is next loaded. */
QORN_EXPORT UNUM32 QuvRtInstallVCIApp(UNUM32 hVCI, const char* pszPath, QUV_RT_APP_STATUS* pStatus, UNUM32* phInstall);

/* As QuvRtInstallVCIApp; `pszName` may be null. */
QORN_EXPORT UNUM32 QuvRtUninstallVCIApp(UNUM32 hVCI, const char* pszName, QUV_RT_APP_STATUS* pStatus,
                                        UNUM32* phInstall);

/* Local. Not offered: gives QUV_RT_ERR_API_NOT_AVAILABLE, also on a broken connection, and writes nothing. */
QORN_EXPORT UNUM32 QuvRtInstallGetStatus(UNUM32 hVCI, UNUM32 hInstall, QUV_RT_APP_STATUS* pStatus);

/* Local. Updates nothing and writes nothing: gives QUV_RT_ERR_FIRMWARE_UP_TO_DATE for a VCI that is ready, otherwise
 * QUV_RT_ERR_API_NOT_AVAILABLE. Switches the library's log on until it is next loaded. */
QORN_EXPORT UNUM32 QuvRtUpdateSystemFirmware(UNUM32 hVCI, QUV_RT_APP_STATUS* pStatus, UNUM32* phInstall);

/* Local. Not offered: gives QUV_RT_ERR_API_NOT_AVAILABLE and writes nothing. */
QORN_EXPORT UNUM32 QuvRtGetCfgApp(UNUM32 hVCI, UNUM32 application, UNUM32* pAppCfg);

/* Local. Not offered: gives QUV_RT_ERR_API_NOT_AVAILABLE for the valid values, 1 and 2. */
QORN_EXPORT UNUM32 QuvRtSetCfgApp(UNUM32 hVCI, UNUM32 application, UNUM32 appCfg);

/* Local. Not offered: gives QUV_RT_ERR_API_NOT_AVAILABLE for the valid controls, 1 and 2. */
QORN_EXPORT UNUM32 QuvRtCtlApp(UNUM32 hVCI, UNUM32 application, UNUM32 appControl);

/* Wi-Fi */

/* Local. Not offered: gives QUV_RT_ERR_API_NOT_AVAILABLE and writes nothing. All but `pCount` may be null. */
QORN_EXPORT UNUM32 QuvRtGetAutoWifoInfo(UNUM32* pCount, QUV_RT_ADAPT_INFO_LIST* pList, bool* pFlag1, bool* pFlag2,
                                        bool* pFlag3);

/* Local. Not offered: gives QUV_RT_ERR_API_NOT_AVAILABLE and writes nothing. The buffer may be null. */
QORN_EXPORT UNUM32 QuvRtGetPassphrase(UNUM32 serialNumber, char (*pPassphrase)[256]);

/* Local. Not offered: gives QUV_RT_ERR_API_NOT_AVAILABLE. */
QORN_EXPORT UNUM32 QuvRtEnableManualScan(bool enable);

/* Local. Not offered: gives QUV_RT_ERR_API_NOT_AVAILABLE. */
QORN_EXPORT UNUM32 QuvRtEnableAutoWifi(bool enable);

/* Reads the state of a VCI's Wi-Fi link. With a handle it blocks and ignores `serialNumber`. With
 * QUV_RT_SYSTEM_HANDLE it is local, and gives QUV_RT_ERR_AP_STATE_NOT_AVAILABLE when discovery knows nothing of that
 * link. A failure may leave `*pState` zeroed or partly written. */
QORN_EXPORT UNUM32 QuvRtGetAccessPointState(UNUM32 hVCI, UNUM32 serialNumber, QUV_RT_AP_STATE_ITEM* pState);

/* Lists the access points that the VCI sees; a text that it does not tell is "n/a". Blocks. Success leaves `*pSize`
 * as it is. */
QORN_EXPORT UNUM32 QuvRtGetAccessPointList(UNUM32 hVCI, UNUM32* pSize, QUV_RT_AP_ITEM_LIST* pList);

/* Client information: named blocks that an application keeps on the VCI, in a QUV_RT_CLIENT_LOCATION.
 *
 * The first four functions queue a transfer and write its first status, with its handle, to `*pAccess`; after a
 * failure nothing is queued. The transfers of a connection run one after the other on a thread of the library. Each
 * chunk adds a status for QuvRtGetClientAccessStatus and raises QUV_RT_CLIENT_INFO_EVT. A transfer has ended once
 * its status is QUV_RT_TRANSFER_FINISHED or QUV_RT_TRANSFER_FAILED, or QuvRtDisconnect or QuvRtDestruct has
 * returned; a broken connection alone does not tell. A store that did not finish may leave a part of the block on
 * the VCI. */

/* Starts storing `size` bytes, not 0, by a QUV_RT_STORE_OPTION. Blocks only to ask for the space, which is checked
 * in the primary location (QUV_RT_ERR_INSUFFICIENT_SPACE). The data is not copied: it must stay valid and unchanged
 * until the transfer has ended. */
QORN_EXPORT UNUM32 QuvRtStoreClientInfo(UNUM32 hVCI, const char* pszName, UNUM32 location, UNUM32 size, UNUM8* pData,
                                        UNUM32 option, QUV_RT_CLIENT_ACCESS_ITEM* pAccess);

/* As QuvRtStoreClientInfo, from the regular file `pszDirectory`/`pszName`, of the caller's user or root, which may be
 * reached through a link; anything else, such as a fifo, a device or another user's file, gives
 * QUV_RT_ERR_INVALID_ARGUMENT as a missing file does. The file is opened again when the transfer runs, and one that is
 * then missing or refused fails the transfer. The name must have no ".." component. */
QORN_EXPORT UNUM32 QuvRtStoreClientInfoFile(UNUM32 hVCI, const char* pszName, UNUM32 location, const char* pszDirectory,
                                            UNUM32 option, QUV_RT_CLIENT_ACCESS_ITEM* pAccess);

/* Starts reading a block. Blocks only to look it up; one that is not stored gives QUV_RT_ERR_INVALID_ARGUMENT. The
 * buffer is the library's to write until the transfer has ended, and holds a part of the block after a failed one.
 * Success leaves `*pSize` as it is, and the chunks total is counted from it. */
QORN_EXPORT UNUM32 QuvRtGetClientInfo(UNUM32 hVCI, const char* pszName, UNUM32 location, UNUM32* pSize, UNUM8* pBuffer,
                                      QUV_RT_CLIENT_ACCESS_ITEM* pAccess);

/* As QuvRtGetClientInfo, into the file `pszDirectory`/`pszName`, which is created or replaced once the whole block has
 * arrived; a failed transfer leaves it as it was. A file that it replaces keeps its permissions, a link to a file no
 * more than that file's, and a new one has what the umask leaves of 0644. Anything else at the name, such as a fifo, a
 * device or a link to either, and in a folder that others may write a file of a user other than root, the caller and
 * the folder's owner, fails the transfer and stays. The directory must exist, and the name must have no ".."
 * component. */
QORN_EXPORT UNUM32 QuvRtGetClientInfoFile(UNUM32 hVCI, const char* pszName, UNUM32 location, const char* pszDirectory,
                                          QUV_RT_CLIENT_ACCESS_ITEM* pAccess);

/* Lists the stored blocks. Blocks. On success `*pSize` is the size used. */
QORN_EXPORT UNUM32 QuvRtGetClientInfoList(UNUM32 hVCI, UNUM32* pSize, QUV_RT_CLIENT_INFO_LIST* pList);

/* Deletes a block. Blocks. */
QORN_EXPORT UNUM32 QuvRtDeleteClientInfo(UNUM32 hVCI, const char* pszName, UNUM32 location);

/* Takes the oldest unread status of a transfer, or gives QUV_RT_ERR_STATUS_QUEUE_EMPTY. Local. After the final
 * status the transfer handle is unknown (QUV_RT_ERR_INVALID_ARGUMENT). */
QORN_EXPORT UNUM32 QuvRtGetClientAccessStatus(UNUM32 hVCI, UNUM32 hTransfer, QUV_RT_CLIENT_ACCESS_ITEM* pAccess);

/* Local. A transfer cannot be cancelled: gives QUV_RT_ERR_API_NOT_AVAILABLE, and the transfer goes on. */
QORN_EXPORT UNUM32 QuvRtCancelClientInfoItem(UNUM32 hVCI, UNUM32 hTransfer);

/* Reads the device's storage figures. Blocks. */
QORN_EXPORT UNUM32 QuvRtGetAvailableClientSpace(UNUM32 hVCI, QUV_RT_CLIENT_SPACE* pSpace);

#ifdef __cplusplus
}
#endif

#endif
