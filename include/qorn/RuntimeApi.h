/* The runtime management API of libqorn-vci-rt-p: device state, configuration, I/O and client information.
 *
 * Every function but QuvRtLog returns 0 or an error code, see QUV_RT_RESULT. A function with a `pSize` argument takes
 * the size of the caller's buffer in bytes there. When that is too small it writes the size needed, leaves the buffer
 * untouched and returns QUV_RT_ERR_INSUFFICIENT_BUFFER_SIZE, so a null buffer of size 0 asks for the size. */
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

QORN_EXPORT UNUM32 QuvRtConstruct(const char* pszOptions);
QORN_EXPORT UNUM32 QuvRtDestruct(void);
QORN_EXPORT UNUM32 QuvRtGetErrorInfo(QUV_RT_ERROR_INFO* pInfo);
QORN_EXPORT void QuvRtLog(UNUM32 level, SNUM32 number1, const char* pszText, SNUM32 number2, UNUM32 number3,
                          UNUM32 category, const char* pszFormat, ...);
QORN_EXPORT UNUM32 QuvRtGetTimestamp(UNUM32 hVCI, UNUM32* pTimestampUs);
QORN_EXPORT UNUM32 QuvRtSetEventCallback(UNUM32 hVCI, UNUM32 eventMask, QUV_RT_EVENT_CALLBACK callback, void* pTag);
QORN_EXPORT UNUM32 QuvRtGetEventCallback(UNUM32 hVCI, UNUM32* pEventMask, QUV_RT_EVENT_CALLBACK* pCallback,
                                         void** ppTag);

/* Discovery, connection and versions */

QORN_EXPORT UNUM32 QuvRtGetModuleIds(UNUM32* pSize, QUV_RT_VCI_ITEM_LIST* pList);
QORN_EXPORT UNUM32 QuvRtGetModuleInfo(UNUM32 serialNumber, UNUM32* pSize, QUV_RT_VCI_INFO* pInfo);
QORN_EXPORT UNUM32 QuvRtConnect(UNUM32 serialNumber, UNUM32 ifType, UNUM32* phVCI);
QORN_EXPORT UNUM32 QuvRtDisconnect(UNUM32 hVCI);
QORN_EXPORT UNUM32 QuvRtGetConStatus(UNUM32 hVCI, UNUM32* pStatus);
QORN_EXPORT UNUM32 QuvRtConfigureWifiInterface(void);
QORN_EXPORT UNUM32 QuvRtConfigureUsbInterface(void);
QORN_EXPORT UNUM32 QuvRtGetVersionInformation(UNUM32 hVCI, UNUM32 serialNumber, UNUM32* pSize,
                                              QUV_RT_VERSION_INFO* pInfo);

/* Configuration */

QORN_EXPORT UNUM32 QuvRtGetConfigItems(UNUM32 hVCI, QUV_RT_CONFIG_ITEM_LIST* pList);
QORN_EXPORT UNUM32 QuvRtSetConfigItems(UNUM32 hVCI, QUV_RT_CONFIG_ITEM_LIST* pList);

/* LEDs, speaker and pendant */

QORN_EXPORT UNUM32 QuvRtGetLED(UNUM32 hVCI, UNUM32 led, UNUM32* pControl, UNUM32* pBlinkFrequency);
QORN_EXPORT UNUM32 QuvRtSetLED(UNUM32 hVCI, UNUM32 led, UNUM32 control, UNUM32 blinkFrequency);
QORN_EXPORT UNUM32 QuvRtGetAudio(UNUM32 hVCI, UNUM32* pControl, UNUM32* pFrequency, UNUM32* pRepeatFrequency);
QORN_EXPORT UNUM32 QuvRtSetAudio(UNUM32 hVCI, UNUM32 control, UNUM32 frequency, UNUM32 oneShotDuration,
                                 UNUM32 repeatFrequency);
QORN_EXPORT UNUM32 QuvRtPendantGetAudio(UNUM32 hVCI, UNUM32* pControl, UNUM32* pFrequency);
QORN_EXPORT UNUM32 QuvRtPendantSetAudio(UNUM32 hVCI, UNUM32 control, UNUM32 frequency, UNUM32 oneShotDuration,
                                        UNUM32 repeatFrequency);
QORN_EXPORT UNUM32 QuvRtPendantGetSegDisp(UNUM32 hVCI, QUV_RT_PENDANT_DISP* pDisplay, UNUM32* pBlinkControl,
                                          UNUM32* pBlinkFrequency);
QORN_EXPORT UNUM32 QuvRtPendantSetSegDisp(UNUM32 hVCI, QUV_RT_PENDANT_DISP* pDisplay, UNUM32 blinkControl,
                                          UNUM32 blinkFrequency);
QORN_EXPORT UNUM32 QuvRtPendantGetLeds(UNUM32 hVCI, QUV_RT_PENDANT_LED leds[QUV_RT_PEND_LED_COUNT]);
QORN_EXPORT UNUM32 QuvRtPendantSetLeds(UNUM32 hVCI, QUV_RT_PENDANT_LED leds[QUV_RT_PEND_LED_COUNT]);
QORN_EXPORT UNUM32 QuvRtPendantReprogram(UNUM32 hVCI);

/* Temperature, programming voltage, analogue inputs and power */

QORN_EXPORT UNUM32 QuvRtTempGetThresholds(UNUM32 hVCI, UNUM32* pTemperature, UNUM32* pHigh, UNUM32* pLow);
QORN_EXPORT UNUM32 QuvRtTempSetThresholds(UNUM32 hVCI, UNUM32 high, UNUM32 low);
QORN_EXPORT UNUM32 QuvRtGetVpp(UNUM32 hVCI, UNUM32* pPin, UNUM32* pControl, UNUM32* pValue);
QORN_EXPORT UNUM32 QuvRtSetVpp(UNUM32 hVCI, UNUM32 pin, UNUM32 control, UNUM32 value);
QORN_EXPORT UNUM32 QuvRtGetA2D(UNUM32 hVCI, UNUM32 input, UNUM32* pValue);
QORN_EXPORT UNUM32 QuvRtGetA2DStream(UNUM32 hVCI, QUV_RT_AD_STREAM_ITEM_LIST* pList);
QORN_EXPORT UNUM32 QuvRtConfigureA2DStreaming(UNUM32 hVCI, UNUM32 pin, UNUM32 rate, UNUM32 count, UNUM32 command);
QORN_EXPORT UNUM32 QuvRtGetDlcPinVoltages(UNUM32 hVCI, QUV_RT_PIN_VOLTAGE_LIST* pList);
QORN_EXPORT UNUM32 QuvRtPwrShutdown(UNUM32 hVCI, UNUM32 mode);
QORN_EXPORT UNUM32 QuvRtPwrSuspend(UNUM32 hVCI, UNUM32 wakeupMask, UNUM32* pWakeupSource);

/* Logging and self test */

QORN_EXPORT UNUM32 QuvRtGetLogging(UNUM32 hVCI, UNUM32* pSetting);
QORN_EXPORT UNUM32 QuvRtSetLogging(UNUM32 hVCI, UNUM32 setting);
QORN_EXPORT UNUM32 QuvRtGetLogFiles(UNUM32 hVCI);
QORN_EXPORT UNUM32 QuvRtRunSelfTest(UNUM32 hVCI, UNUM32* pSize, UNUM8* pResults);

/* Applications and firmware */

QORN_EXPORT UNUM32 QuvRtGetAppsPC(UNUM32* pSize, QUV_RT_APP_PC_ITEM_LIST* pList);
QORN_EXPORT UNUM32 QuvRtGetAppsVCI(UNUM32 hVCI, UNUM32 serialNumber, UNUM32 selector, UNUM32* pSize,
                                   QUV_RT_APP_VCI_ITEM_LIST* pList);
QORN_EXPORT UNUM32 QuvRtInstallVCIApp(UNUM32 hVCI, const char* pszPath, QUV_RT_APP_STATUS* pStatus, UNUM32* phInstall);
QORN_EXPORT UNUM32 QuvRtUninstallVCIApp(UNUM32 hVCI, const char* pszName, QUV_RT_APP_STATUS* pStatus,
                                        UNUM32* phInstall);
QORN_EXPORT UNUM32 QuvRtInstallGetStatus(UNUM32 hVCI, UNUM32 hInstall, QUV_RT_APP_STATUS* pStatus);
QORN_EXPORT UNUM32 QuvRtUpdateSystemFirmware(UNUM32 hVCI, QUV_RT_APP_STATUS* pStatus, UNUM32* phInstall);
QORN_EXPORT UNUM32 QuvRtGetCfgApp(UNUM32 hVCI, UNUM32 application, UNUM32* pAppCfg);
QORN_EXPORT UNUM32 QuvRtSetCfgApp(UNUM32 hVCI, UNUM32 application, UNUM32 appCfg);
QORN_EXPORT UNUM32 QuvRtCtlApp(UNUM32 hVCI, UNUM32 application, UNUM32 appControl);

/* Wi-Fi */

QORN_EXPORT UNUM32 QuvRtGetAutoWifoInfo(UNUM32* pCount, QUV_RT_ADAPT_INFO_LIST* pList, bool* pFlag1, bool* pFlag2,
                                        bool* pFlag3);
QORN_EXPORT UNUM32 QuvRtGetPassphrase(UNUM32 serialNumber, char (*pPassphrase)[256]);
QORN_EXPORT UNUM32 QuvRtEnableManualScan(bool enable);
QORN_EXPORT UNUM32 QuvRtEnableAutoWifi(bool enable);
QORN_EXPORT UNUM32 QuvRtGetAccessPointState(UNUM32 hVCI, UNUM32 serialNumber, QUV_RT_AP_STATE_ITEM* pState);
QORN_EXPORT UNUM32 QuvRtGetAccessPointList(UNUM32 hVCI, UNUM32* pSize, QUV_RT_AP_ITEM_LIST* pList);

/* Client information */

QORN_EXPORT UNUM32 QuvRtStoreClientInfo(UNUM32 hVCI, const char* pszName, UNUM32 location, UNUM32 size, UNUM8* pData,
                                        UNUM32 option, QUV_RT_CLIENT_ACCESS_ITEM* pAccess);
QORN_EXPORT UNUM32 QuvRtStoreClientInfoFile(UNUM32 hVCI, const char* pszName, UNUM32 location, const char* pszDirectory,
                                            UNUM32 option, QUV_RT_CLIENT_ACCESS_ITEM* pAccess);
QORN_EXPORT UNUM32 QuvRtGetClientInfo(UNUM32 hVCI, const char* pszName, UNUM32 location, UNUM32* pSize, UNUM8* pBuffer,
                                      QUV_RT_CLIENT_ACCESS_ITEM* pAccess);
QORN_EXPORT UNUM32 QuvRtGetClientInfoFile(UNUM32 hVCI, const char* pszName, UNUM32 location, const char* pszDirectory,
                                          QUV_RT_CLIENT_ACCESS_ITEM* pAccess);
QORN_EXPORT UNUM32 QuvRtGetClientInfoList(UNUM32 hVCI, UNUM32* pSize, QUV_RT_CLIENT_INFO_LIST* pList);
QORN_EXPORT UNUM32 QuvRtDeleteClientInfo(UNUM32 hVCI, const char* pszName, UNUM32 location);
QORN_EXPORT UNUM32 QuvRtGetClientAccessStatus(UNUM32 hVCI, UNUM32 hTransfer, QUV_RT_CLIENT_ACCESS_ITEM* pAccess);
QORN_EXPORT UNUM32 QuvRtCancelClientInfoItem(UNUM32 hVCI, UNUM32 hTransfer);
QORN_EXPORT UNUM32 QuvRtGetAvailableClientSpace(UNUM32 hVCI, QUV_RT_CLIENT_SPACE* pSpace);

#ifdef __cplusplus
}
#endif

#endif
