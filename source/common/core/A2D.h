#pragma once

#include "common/core/Locks.h"
#include "platform/FileDescriptor.h"
#include "qorn/VCITypes.h"

/// The driver of the analogue-to-digital converter, which also switches and measures the programming voltage (Vpp) on
/// a pin of the vehicle connector. For programs on the device; any thread may call it.
///
/// Every operation but `GetDriverVersion` gives -1 while the driver is not open. Vpp is 5000 to 20000 millivolts.
class CA2D
{
public:
    /// Tries to open the drivers for as long as the converter's is not open.
    QORN_EXPORT static CA2D* GetA2D();

    virtual ~CA2D() = default;

    QORN_EXPORT UNUM32 GetDriverVersion(VCI_VERSION_ITEM& item);
    QORN_EXPORT SNUM32 A2DRead(VCI_A2D_ID channel, unsigned int& value);

    /// Changes the level alone. Most boards can only do whole volts.
    QORN_EXPORT SNUM32 VPPSet(unsigned int millivolts);
    /// Pin 0 means pin 17.
    QORN_EXPORT SNUM32 VPPControl(VCI_VPP_ID mode, unsigned int pin, unsigned int millivolts);
    /// `state` is on or off, and unknown after a failure.
    QORN_EXPORT SNUM32 VPPStatus(VCI_VPP_ID& state);
    /// Also the pin of the last `VPPControl`, and the measured voltage while it is on.
    QORN_EXPORT SNUM32 VPPStatus(VCI_VPP_ID& state, unsigned int& pin, unsigned int& millivolts);

private:
    void Open();
    UNUM32 EncodeLevel(unsigned int millivolts) const;
    SNUM32 SwitchOn(UNUM32 pin, unsigned int millivolts);
    SNUM32 SwitchOff(UNUM32 pinAsGiven, UNUM32 pin);
    SNUM32 ConnectPin(UNUM32 pin, SNUM32 code);

    boost::recursive_mutex m_mutexDriver;
    CFileDescriptor m_driver;
    UNUM32 m_uiDriverVersion = 0;
    UNUM32 m_uiDriverDate = 0;
    UNUM32 m_uiBoardId1 = 0;
    UNUM32 m_uiBoardId2 = 0;
    UNUM32 m_uiVppPin = 0;
    VCI_VPP_ID m_eVppMode = VCI_VPP_OFF;
    UNUM32 m_uiVppMillivolts = 0;
};
