// The VCI operations that a session serves, and those of the library's logging.

#include "api-layer/PDUManager.h"

#include "api-layer/LogServer.h"

namespace
{
constexpr UNUM32 NullPointer = VCI_INVALID_PARAMETER;
}

UNUM32 CPDUManager::VCIShutdown(UNUM32 hVCI)
{
    return SessionCall(hVCI, &CVCI::VCIShutdown);
}

UNUM32 CPDUManager::VCISetLED(UNUM32 hVCI, VCI_LED_IDS led, VCI_LED_CONTROL control)
{
    return SessionCall(hVCI, [&](CVCI& session) { return session.VCISetLED(led, control); });
}

UNUM32 CPDUManager::VCIGetLED(UNUM32 hVCI, VCI_LED_IDS led, VCI_LED_CONTROL* control)
{
    return SessionCall(hVCI, [&](CVCI& session) { return control ? session.VCIGetLED(led, *control) : NullPointer; });
}

UNUM32 CPDUManager::VCISetAudio(UNUM32 hVCI, VCI_AUDIO_ITEM speaker, UNUM32 frequency, UNUM32 on)
{
    return SessionCall(hVCI, [&](CVCI& session) { return session.VCISetAudio(speaker, frequency, on); });
}

UNUM32 CPDUManager::VCIGetAudio(UNUM32 hVCI, VCI_AUDIO_ITEM speaker, VCI_AUDIO_STATUS* status)
{
    return SessionCall(hVCI,
                       [&](CVCI& session) { return status ? session.VCIGetAudio(speaker, *status) : NullPointer; });
}

UNUM32 CPDUManager::VCISetVpp(UNUM32 hVCI, VCI_VPP_ID vpp)
{
    return SessionCall(hVCI, [&](CVCI& session) { return session.VCISetVpp(vpp); });
}

UNUM32 CPDUManager::VCIGetVpp(UNUM32 hVCI, VCI_VPP_ID* vpp)
{
    return SessionCall(hVCI, [&](CVCI& session) { return vpp ? session.VCIGetVpp(*vpp) : NullPointer; });
}

UNUM32 CPDUManager::VCIGetA2D(UNUM32 hVCI, VCI_A2D_ID channel, UNUM32* value)
{
    return SessionCall(hVCI, [&](CVCI& session) { return value ? session.VCIGetA2D(channel, *value) : NullPointer; });
}

UNUM32 CPDUManager::VCIGetWirelessInfo(UNUM32 hVCI, UNUM32* size, VCI_WIRELESS_INFO_LIST* list)
{
    return SessionCall(hVCI,
                       [&](CVCI& session) { return size ? session.VCIGetWirelessInfo(*size, list) : NullPointer; });
}

UNUM32 CPDUManager::VCIGetWirelessConnection(UNUM32 hVCI, VCI_ACCESS_POINT_RESULTS* results)
{
    return SessionCall(hVCI, [&](CVCI& session) { return session.VCIGetWirelessConnection(results); });
}

UNUM32 CPDUManager::VCIBeginFirmwareUpdate(UNUM32 hVCI)
{
    return SessionCall(hVCI, &CVCI::VCIBeginFirmwareUpdate);
}

UNUM32 CPDUManager::VCIFirmwareUpdate(UNUM32 hVCI, const char* name, const UNUM8* data, UNUM32 size, UNUM32 timeoutMs)
{
    return SessionCall(
        hVCI, [&](CVCI& session) { return session.VCIFirmwareUpdate(name ? name : "", data, size, timeoutMs); });
}

UNUM32 CPDUManager::VCIEndFirmwareUpdate(UNUM32 hVCI)
{
    return SessionCall(hVCI, &CVCI::VCIEndFirmwareUpdate);
}

UNUM32 CPDUManager::VCIStoreHostInfo(UNUM32 hVCI, const char* name, VCI_HOST_INFO_LOCATION location, UNUM32* size,
                                     const UNUM8* data)
{
    return SessionCall(hVCI, [&](CVCI& session) {
        return name && size ? session.VCIStoreHostInfo(name, location, *size, data) : NullPointer;
    });
}

UNUM32 CPDUManager::VCIRetrieveHostInfo(UNUM32 hVCI, const char* name, VCI_HOST_INFO_LOCATION location, UNUM32* size,
                                        UNUM8* data)
{
    return SessionCall(hVCI, [&](CVCI& session) {
        return name && size ? session.VCIRetrieveHostInfo(name, location, *size, data) : NullPointer;
    });
}

UNUM32 CPDUManager::VCIDeleteHostInfo(UNUM32 hVCI, const char* name, VCI_HOST_INFO_LOCATION location)
{
    return SessionCall(hVCI,
                       [&](CVCI& session) { return name ? session.VCIDeleteHostInfo(name, location) : NullPointer; });
}

UNUM32 CPDUManager::VCIRetrieveHostInfoList(UNUM32 hVCI, UNUM32* size, VCI_HOST_INFO_LIST* list)
{
    return SessionCall(
        hVCI, [&](CVCI& session) { return size ? session.VCIRetrieveHostInfoList(*size, list) : NullPointer; });
}

UNUM32 CPDUManager::VCIGetValidApps(UNUM32 hVCI, UNUM32* size, VCI_APP_LIST* list)
{
    return SessionCall(hVCI, [&](CVCI& session) { return size ? session.VCIGetValidApps(*size, list) : NullPointer; });
}

UNUM32 CPDUManager::VCIControlApp(UNUM32 hVCI, UNUM32 application, UNUM32 control)
{
    return SessionCall(hVCI, [&](CVCI& session) { return session.VCIControlApp(application, control); });
}

UNUM32 CPDUManager::VCIStartSelfTest(UNUM32 hVCI)
{
    return SessionCall(hVCI, &CVCI::VCIStartSelfTest);
}

UNUM32 CPDUManager::VCIGetLogFile(UNUM32 hVCI, UNUM32 requestSize, const UNUM8* request, UNUM32* size, UNUM8* data)
{
    return SessionCall(hVCI, [&](CVCI& session) {
        return size ? session.VCIGetLogFile(requestSize, request, *size, data) : NullPointer;
    });
}

UNUM32 CPDUManager::VCIGetSelfTestResults(UNUM32 hVCI, UNUM8* data)
{
    UNUM32 size = 0; // there are no results, so the caller's size is neither read nor written
    return SessionCall(hVCI, [&](CVCI& session) { return session.VCIGetSelfTestResults(size, data); });
}

UNUM32 CPDUManager::VCISetLogServer(const char* host, UNUM32 port)
{
    const CScopedExclusiveLock exclusive(m_mutexAPI, m_CallCounter);
    if (!host)
        return PDU_ERR_INVALID_PARAMETERS;
    if (!m_bVCIConstructed)
        return VCI_VCIAPI_NOT_CONSTRUCTED;
    if (AttachLogServer(*m_pContext, CContext::SystemLoggerName, host, port, false) != 0)
        return VCI_GENERAL_FAILURE;

    m_strLogServer = host;
    m_uiLogPort = port;
    return VCI_NO_ERROR;
}

UNUM32 CPDUManager::VCIGetLogger(CVCILogger** logger)
{
    const CScopedExclusiveLock exclusive(m_mutexAPI, m_CallCounter);
    if (!m_bVCIConstructed)
        return VCI_VCIAPI_NOT_CONSTRUCTED;
    if (!logger)
        return NullPointer;
    *logger = m_pSystemLogger;
    return VCI_NO_ERROR;
}
