#pragma once

#include "pdu-data/VCIVersionRecords.h"
#include "qorn/VCITypes.h"

#include <list>
#include <string>

class CContext;
class IVCIResponse;
class IVehicleCommand;

/// The VCI side of a command transport: the device session and the management commands.
///
/// Any thread may call; the operations block and run one at a time. A result is 0, -1 for a value that is not accepted,
/// a `TransportError`, a socket's or service client's code, or the device's own result. No operation reports a failure
/// as a loss: the caller has that done by `ReportFailedRequest`. An operation that fills `size` bytes sets `size` to
/// the number needed, and gives `VCI_INSUFFICIENT_BUFFER_SIZE`, when they are too few.
class IVCICommand
{
public:
    /// The programs that `VCIControlApp` knows.
    static constexpr unsigned int uiVCI_MAIN = 1;
    static constexpr unsigned int uiREPRO_MANAGER = 2;

    virtual ~IVCICommand() = default;

    /// Opens the session with the VCI at `address` and finds its `moduleId` and `ifType`; when `address` is empty, the
    /// other way round. `vciResponse` must outlive the transport.
    virtual int SessionConnect(CContext* context, IVCIResponse* vciResponse, unsigned int& moduleId,
                               VCI_IF_TYPE& ifType, std::string& address, unsigned int& sessionId) = 0;

    /// Never null.
    virtual IVehicleCommand* GetIVehicleCommand() = 0;
    /// Reports the loss of the device once, when an operation's request to a device service has failed on the wire and
    /// nobody has reported it yet; a session without keep-alive has nobody else to find it. Call it after an operation,
    /// with no lock of the transport held, on a thread that may report to the session.
    virtual void ReportFailedRequest() = 0;

    virtual int GetVersion(_VCI_VERSION_INFO& info) = 0;

    virtual int SetLED(VCI_LED_IDS led, VCI_LED_CONTROL control) = 0;
    /// `flag` is never written.
    virtual int GetLED(VCI_LED_IDS led, VCI_LED_CONTROL& control, bool& flag) = 0;
    virtual int SetAudio(VCI_AUDIO_ITEM speaker, unsigned int frequency, unsigned int on) = 0;
    virtual int GetAudio(VCI_AUDIO_ITEM speaker, VCI_AUDIO_STATUS& status) = 0;

    /// Skips the items that are unknown or read-only.
    virtual int SetConfigItems(const std::list<VCI_CONFIG_ITEM>& items) = 0;
    /// On success replaces `items` by the device's.
    virtual int GetConfigItems(std::list<VCI_CONFIG_ITEM>& items) = 0;

    /// Sends one file. For a script, which is any name with ".sc" in it, waits up to `timeoutMs` for its outcome.
    virtual int FirmwareUpdate(const std::string& name, const unsigned char* data, unsigned int size,
                               unsigned int timeoutMs) = 0;
    /// Ends the session, as `SessionDisconnect` does, and connects to the firmware-update port at the USB address.
    virtual int BeginFirmwareUpdate() = 0;
    /// `SessionDisconnect` follows it.
    virtual int EndFirmwareUpdate() = 0;

    // These four, `VCIShutdown` and `VCIGetLogFile` need `IVehicleCommand::StartPDU` first.
    virtual int VCIGetA2D(VCI_A2D_ID channel, unsigned int& value) = 0;
    virtual int VCISetVpp(VCI_VPP_ID vpp) = 0;
    virtual int VCIGetVpp(VCI_VPP_ID& vpp) = 0;
    virtual int GetTimestamp(unsigned int& timestamp) = 0;

    /// Ends the session, as `SessionDisconnect` does, and then asks the device to shut down.
    virtual int VCIShutdown(unsigned int reserved, bool flag) = 0;

    /// Waits for the sinks, so the caller must hold no lock that they take.
    virtual int SessionDisconnect(unsigned int shutdownOpts) = 0;

    // The three list operations leave `size` as it is on success.
    virtual int VCIGetWirelessInfo(unsigned int& size, VCI_WIRELESS_INFO_LIST* list) = 0;
    virtual int VCIGetWirelessConnection(VCI_ACCESS_POINT_RESULTS* results) = 0;

    virtual int VCIStoreHostInfo(const std::string& name, VCI_HOST_INFO_LOCATION location, unsigned int& size,
                                 const unsigned char* data) = 0;
    virtual int VCIRetrieveHostInfo(const std::string& name, VCI_HOST_INFO_LOCATION location, unsigned int& size,
                                    unsigned char* data) = 0;
    virtual int VCIRetrieveHostInfoList(unsigned int& size, VCI_HOST_INFO_LIST* list) = 0;
    virtual int VCIDeleteHostInfo(const std::string& name, VCI_HOST_INFO_LOCATION location) = 0;

    virtual int VCIGetLogFile(unsigned int nameLength, const unsigned char* name, unsigned int& size,
                              unsigned char* data) = 0;

    virtual int VCIGetValidApps(unsigned int& size, VCI_APP_LIST* list) = 0;
    /// The application service gives the two numbers their meaning.
    virtual int VCIControlApp(unsigned int first, unsigned int second) = 0;

    // The device has no self test of this kind: these two only check the session, and write nothing.
    virtual int VCIStartSelfTest() = 0;
    virtual int VCIGetSelfTestResults(unsigned int& size, unsigned char* data) = 0;
};
