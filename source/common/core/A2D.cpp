#include "common/core/A2D.h"

#include "common/core/ProcessObject.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cstdio>

#include <fcntl.h>

namespace
{

/// The drivers know these very numbers, although their direction and size bits do not match the arguments.
namespace Request
{
constexpr unsigned long DriverVersion = 0x40044529;
constexpr unsigned long BoardIds = 0x400445F6;
constexpr unsigned long AnalogueRead = 0x40084527;
constexpr unsigned long VppStatus = 0x400C4528;
constexpr unsigned long VppLevel = 0x40044526;
constexpr unsigned long VppOn = 0x00004522;
constexpr unsigned long RoutePin = 0x4004452A;
constexpr unsigned long ReleasePin = 0x00004525;
constexpr unsigned long VppOff = 0x00004524;
constexpr unsigned long ConnectPin = 0x4008452B;
} // namespace Request

constexpr SNUM32 ConnectOff = -1;
constexpr SNUM32 ConnectGround = -2;
constexpr UNUM32 DefaultPin = 17;
constexpr useconds_t SettlingMicroseconds = 50;

constexpr unsigned int MinMillivolts = 5000;
constexpr unsigned int MaxMillivolts = 20000;

template <typename Argument>
int Send(const CFileDescriptor& driver, unsigned long request, Argument& argument)
{
    return platform::DeviceRequest(driver, request, &argument, sizeof argument);
}

/// The reading falls as the voltage rises.
unsigned int DecodeLevel(UNUM32 raw)
{
    constexpr UNUM32 RawAtMinimum = 3772;
    constexpr double RawPerMillivolt = 0.23773333333333332;
    return MinMillivolts + static_cast<unsigned int>((RawAtMinimum - std::min(raw, RawAtMinimum)) / RawPerMillivolt);
}

} // namespace

CA2D* CA2D::GetA2D()
{
    static CProcessObject<CA2D> instance;
    const CRecursiveLock lock(instance->m_mutexDriver);
    if (!instance->m_driver.IsOpen())
        instance->Open();
    return instance.Get();
}

void CA2D::Open()
{
    m_driver = platform::OpenDeviceNode("/dev/mirv-dac", O_RDWR);
    UNUM32 version[2] = {};
    if (!m_driver.IsOpen())
        std::puts("Can't open a2d driver");
    else if (Send(m_driver, Request::DriverVersion, version) != sizeof version)
        std::puts("Can't read ADC Driver Version");
    else
    {
        m_uiDriverVersion = version[0];
        m_uiDriverDate = version[1];
    }

    const CFileDescriptor mux = platform::OpenDeviceNode("/dev/mux", O_RDWR);
    UNUM16 boardIds[2] = {};
    if (!mux.IsOpen())
        std::puts("Can't open mux driver");
    else if (Send(mux, Request::BoardIds, boardIds) != 0)
        std::puts("Can't read board ids");
    else
    {
        m_uiBoardId1 = boardIds[0];
        m_uiBoardId2 = boardIds[1];
    }
}

UNUM32 CA2D::GetDriverVersion(VCI_VERSION_ITEM& item)
{
    const CRecursiveLock lock(m_mutexDriver);
    item = {"Analog to Digital Converter Driver", m_uiDriverVersion, m_uiDriverDate};
    return 0;
}

SNUM32 CA2D::A2DRead(VCI_A2D_ID channel, unsigned int& value)
{
    const CRecursiveLock lock(m_mutexDriver);
    UNUM32 reading[2] = {channel, 0};
    if (!m_driver.IsOpen() || channel > VCI_A2D_LAST || Send(m_driver, Request::AnalogueRead, reading) != 0)
        return -1;
    value = reading[1];
    return 0;
}

UNUM32 CA2D::EncodeLevel(unsigned int millivolts) const
{
    const bool hasTwoByteSetting = m_uiBoardId1 == 0xF8 || m_uiBoardId2 == 0x810 || m_uiBoardId2 == 0x20;
    if (hasTwoByteSetting)
    {
        const UNUM32 high = static_cast<UNUM32>(millivolts / 69.1244 - 52.3333) & 0xFF;
        return high << 8 | ((0xFA - high) & 0xFF);
    }
    // 4961 - 237.7 for each volt, in tenths, so that no processor's rounding can move a step.
    return (49610 - millivolts / 1000 * 2377) / 10;
}

SNUM32 CA2D::VPPSet(unsigned int millivolts)
{
    const CRecursiveLock lock(m_mutexDriver);
    if (!m_driver.IsOpen() || millivolts < MinMillivolts || millivolts > MaxMillivolts)
        return -1;
    UNUM32 level = EncodeLevel(millivolts);
    return Send(m_driver, Request::VppLevel, level);
}

SNUM32 CA2D::VPPControl(VCI_VPP_ID mode, unsigned int pin, unsigned int millivolts)
{
    const CRecursiveLock lock(m_mutexDriver);
    if (!m_driver.IsOpen())
        return -1;

    const UNUM32 usedPin = pin != 0 ? pin : DefaultPin;
    SNUM32 result = -1;
    if (mode == VCI_VPP_ON)
        result = SwitchOn(usedPin, millivolts);
    else if (mode == VCI_VPP_OFF)
        result = SwitchOff(pin, usedPin);
    else if (mode == VCI_VPP_GROUND)
        result = ConnectPin(usedPin, ConnectGround);
    if (result != 0)
        return result;

    m_eVppMode = mode;
    m_uiVppPin = mode == VCI_VPP_OFF ? 0 : usedPin;
    if (mode != VCI_VPP_GROUND)
        m_uiVppMillivolts = mode == VCI_VPP_ON ? millivolts : 0;
    return 0;
}

SNUM32 CA2D::SwitchOn(UNUM32 pin, unsigned int millivolts)
{
    if (const SNUM32 result = VPPSet(millivolts))
        return result;
    if (const SNUM32 result = platform::DeviceRequest(m_driver, Request::VppOn, 0))
        return result;
    usleep(SettlingMicroseconds);
    return Send(m_driver, Request::RoutePin, pin);
}

SNUM32 CA2D::SwitchOff(UNUM32 pinAsGiven, UNUM32 pin)
{
    if (const SNUM32 result = platform::DeviceRequest(m_driver, Request::ReleasePin, pinAsGiven))
        return result;
    if (const SNUM32 result = platform::DeviceRequest(m_driver, Request::VppOff, 0))
        return result;
    ConnectPin(pin, ConnectOff); // the voltage is off whether or not this succeeds
    return 0;
}

SNUM32 CA2D::ConnectPin(UNUM32 pin, SNUM32 code)
{
    UNUM32 connection[2] = {pin, static_cast<UNUM32>(code)};
    return Send(m_driver, Request::ConnectPin, connection);
}

SNUM32 CA2D::VPPStatus(VCI_VPP_ID& state)
{
    unsigned int pin = 0;
    unsigned int millivolts = 0;
    return VPPStatus(state, pin, millivolts);
}

SNUM32 CA2D::VPPStatus(VCI_VPP_ID& state, unsigned int& pin, unsigned int& millivolts)
{
    const CRecursiveLock lock(m_mutexDriver);
    state = VCI_VPP_UNKNOWN;
    if (!m_driver.IsOpen())
        return -1;

    pin = m_uiVppPin;
    millivolts = 0;
    struct
    {
        UNUM32 uiState, uiUnused, uiLevel;
    } status = {};
    if (const SNUM32 result = Send(m_driver, Request::VppStatus, status))
        return result;

    state = status.uiState == VCI_VPP_ON ? VCI_VPP_ON : VCI_VPP_OFF;
    if (state == VCI_VPP_ON)
        millivolts = DecodeLevel(status.uiLevel);
    return 0;
}
