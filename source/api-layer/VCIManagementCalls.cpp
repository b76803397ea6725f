// A session's management operations. Their arguments are judged after the session's state.

#include "api-layer/VCI.h"

namespace
{

// Carries a session's management calls to the transport. Each public method wraps its transport
// request in a lambda and hands it to TransportCall, which takes the call lock, checks the session
// and only then runs the lambda. Argument checks sit inside the lambdas, so a bad argument in an
// unusable session yields the session's result and not InvalidParameter. Version and firmware
// update calls pass Firmware::Any; the others require Firmware::Supported.
constexpr int InvalidParameter = VCI_INVALID_PARAMETER;
constexpr UNUM32 MaxHostInfoSize = VCI_MAX_HOST_INFO_SIZE;

// The range test relies on the values from VCI_LED_1 to VCI_LED_7 being consecutive; an enum
// parameter can hold other numbers that a caller casts into it.
bool IsValid(VCI_LED_IDS led)
{
    return led >= VCI_LED_1 && led <= VCI_LED_7;
}

bool IsValid(VCI_AUDIO_ITEM speaker)
{
    return speaker == VCI_SPEAKER_INTERNAL || speaker == VCI_SPEAKER_EXTERNAL;
}

bool IsValid(VCI_HOST_INFO_LOCATION location)
{
    return location == VCI_HOST_INFO_PRIMARY || location == VCI_HOST_INFO_SECONDARY;
}

} // namespace

// Runs one request under the session's rules. A non-zero result of CheckSession goes straight
// back, with no report. Otherwise the operation's result is kept while ReportFailedRequest runs,
// and is then returned unchanged; that step also follows an InvalidParameter from the lambda. The
// call object lives until the return, so the call stays counted through both steps.
template <typename Operation>
UNUM32 CVCI::TransportCall(Firmware firmware, Operation operation)
{
    const CScopedCallLock call(m_mutexAPI, m_CallCounter);
    if (const UNUM32 result = CheckSession(firmware))
        return result;
    const UNUM32 result = operation();
    // Counted, but without the API lock, as the report of the loss needs.
    m_pTransport->ReportFailedRequest();
    return result;
}

// The versions and the firmware update work with any firmware, since they are the way to get the supported one.

UNUM32 CVCI::VCIGetVersion(_VCI_VERSION_INFO& info)
{
    return TransportCall(Firmware::Any, [&] { return m_pTransport->GetVersion(info); });
}

UNUM32 CVCI::VCIBeginFirmwareUpdate()
{
    return TransportCall(Firmware::Any, [&] { return m_pTransport->BeginFirmwareUpdate(); });
}

// A null data pointer is accepted only for an empty block: null with size 0 goes to the transport,
// null with size 16 returns InvalidParameter.
UNUM32 CVCI::VCIFirmwareUpdate(const std::string& name, const UNUM8* data, UNUM32 size, UNUM32 timeoutMs)
{
    return TransportCall(Firmware::Any, [&] {
        return data || size == 0 ? m_pTransport->FirmwareUpdate(name, data, size, timeoutMs) : InvalidParameter;
    });
}

UNUM32 CVCI::VCIEndFirmwareUpdate()
{
    return TransportCall(Firmware::Any, [&] { return m_pTransport->EndFirmwareUpdate(); });
}

UNUM32 CVCI::VCISetLED(VCI_LED_IDS led, VCI_LED_CONTROL control)
{
    return TransportCall(Firmware::Supported,
                         [&] { return IsValid(led) ? m_pTransport->SetLED(led, control) : InvalidParameter; });
}

UNUM32 CVCI::VCIGetLED(VCI_LED_IDS led, VCI_LED_CONTROL& control)
{
    return TransportCall(Firmware::Supported, [&] {
        // GetLED insists on a third output, which this interface has no place for, so it is
        // dropped.
        bool unused = false;
        return IsValid(led) ? m_pTransport->GetLED(led, control, unused) : InvalidParameter;
    });
}

UNUM32 CVCI::VCISetAudio(VCI_AUDIO_ITEM speaker, UNUM32 frequency, UNUM32 on)
{
    return TransportCall(Firmware::Supported, [&] {
        return IsValid(speaker) ? m_pTransport->SetAudio(speaker, frequency, on) : InvalidParameter;
    });
}

UNUM32 CVCI::VCIGetAudio(VCI_AUDIO_ITEM speaker, VCI_AUDIO_STATUS& status)
{
    return TransportCall(Firmware::Supported,
                         [&] { return IsValid(speaker) ? m_pTransport->GetAudio(speaker, status) : InvalidParameter; });
}

UNUM32 CVCI::VCISetConfigItems(const std::list<VCI_CONFIG_ITEM>& items)
{
    return TransportCall(Firmware::Supported, [&] { return m_pTransport->SetConfigItems(items); });
}

UNUM32 CVCI::VCIGetConfigItems(std::list<VCI_CONFIG_ITEM>& items)
{
    return TransportCall(Firmware::Supported, [&] { return m_pTransport->GetConfigItems(items); });
}

UNUM32 CVCI::VCIGetA2D(VCI_A2D_ID channel, UNUM32& value)
{
    return TransportCall(Firmware::Supported, [&] {
        return channel <= VCI_A2D_LAST ? m_pTransport->VCIGetA2D(channel, value) : InvalidParameter;
    });
}

UNUM32 CVCI::VCISetVpp(VCI_VPP_ID vpp)
{
    return TransportCall(Firmware::Supported, [&] {
        return vpp == VCI_VPP_ON || vpp == VCI_VPP_OFF ? m_pTransport->VCISetVpp(vpp) : InvalidParameter;
    });
}

UNUM32 CVCI::VCIGetVpp(VCI_VPP_ID& vpp)
{
    return TransportCall(Firmware::Supported, [&] { return m_pTransport->VCIGetVpp(vpp); });
}

UNUM32 CVCI::VCIShutdown()
{
    return TransportCall(Firmware::Supported,
                         [&] { return m_pTransport->VCIShutdown(IVCICommand::uiVCI_MAIN, false); });
}

UNUM32 CVCI::VCIGetWirelessInfo(UNUM32& size, VCI_WIRELESS_INFO_LIST* list)
{
    return TransportCall(Firmware::Supported, [&] { return m_pTransport->VCIGetWirelessInfo(size, list); });
}

UNUM32 CVCI::VCIGetWirelessConnection(VCI_ACCESS_POINT_RESULTS* results)
{
    return TransportCall(Firmware::Supported, [&] { return m_pTransport->VCIGetWirelessConnection(results); });
}

UNUM32 CVCI::VCIStoreHostInfo(const std::string& name, VCI_HOST_INFO_LOCATION location, UNUM32& size, const UNUM8* data)
{
    // The return statements of this lambda must all deduce one type, so InvalidParameter has to
    // stay the same int type that the transport call returns.
    return TransportCall(Firmware::Supported, [&] {
        // These refusals leave size as the caller set it; only a length above the limit changes
        // it.
        if (!data || size == 0 || !IsValid(location))
            return InvalidParameter;
        if (size > MaxHostInfoSize)
        {
            size = MaxHostInfoSize; // tells the caller the limit
            return InvalidParameter;
        }
        return m_pTransport->VCIStoreHostInfo(name, location, size, data);
    });
}

// Differs from the store: an oversize buffer is refused without size being lowered, and a null
// data pointer or a size of 0 goes on to the transport, whose answer then decides.
UNUM32 CVCI::VCIRetrieveHostInfo(const std::string& name, VCI_HOST_INFO_LOCATION location, UNUM32& size, UNUM8* data)
{
    return TransportCall(Firmware::Supported, [&] {
        if (!IsValid(location) || size > MaxHostInfoSize)
            return InvalidParameter;
        return m_pTransport->VCIRetrieveHostInfo(name, location, size, data);
    });
}

UNUM32 CVCI::VCIRetrieveHostInfoList(UNUM32& size, VCI_HOST_INFO_LIST* list)
{
    return TransportCall(Firmware::Supported, [&] { return m_pTransport->VCIRetrieveHostInfoList(size, list); });
}

UNUM32 CVCI::VCIDeleteHostInfo(const std::string& name, VCI_HOST_INFO_LOCATION location)
{
    return TransportCall(Firmware::Supported, [&] {
        return IsValid(location) ? m_pTransport->VCIDeleteHostInfo(name, location) : InvalidParameter;
    });
}

// An empty request may come with a null pointer; a null pointer with a non-zero requestSize is
// refused. The arguments size and data are left for the transport to judge.
UNUM32 CVCI::VCIGetLogFile(UNUM32 requestSize, const UNUM8* request, UNUM32& size, UNUM8* data)
{
    return TransportCall(Firmware::Supported, [&] {
        if (!request && requestSize != 0)
            return InvalidParameter;
        return m_pTransport->VCIGetLogFile(requestSize, request, size, data);
    });
}

UNUM32 CVCI::VCIGetValidApps(UNUM32& size, VCI_APP_LIST* list)
{
    return TransportCall(Firmware::Supported, [&] { return m_pTransport->VCIGetValidApps(size, list); });
}

UNUM32 CVCI::VCIControlApp(UNUM32 application, UNUM32 control)
{
    return TransportCall(Firmware::Supported, [&] { return m_pTransport->VCIControlApp(application, control); });
}

UNUM32 CVCI::VCIStartSelfTest()
{
    return TransportCall(Firmware::Supported, [&] { return m_pTransport->VCIStartSelfTest(); });
}

UNUM32 CVCI::VCIGetSelfTestResults(UNUM32& size, UNUM8* data)
{
    return TransportCall(Firmware::Supported, [&] { return m_pTransport->VCIGetSelfTestResults(size, data); });
}
