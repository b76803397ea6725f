// The device's own calls through the built pass-thru library: its readings, its pins, and opening, closing and losing
// it.
#include "tests/support/Resources.h"
#include "tests/system/pass-thru/PassThruSystem.h"

#include <fstream>
#include <future>
#include <optional>
#include <utility>

using namespace testing;
using standin::CanMessage;

namespace
{

// Linux lists the files mapped into the process here, so the library's name appears for as long as
// it is loaded.
bool PduLibraryIsMapped()
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
    {
        if (line.find("libqorn-vci-pdu.so") != std::string::npos)
            return true;
    }
    return false;
}

using PassThruDevice = PassThruSystem;

TEST_F(PassThruDevice, AnswersItsReadingsAndPowersItsPins)
{
    // The buffers start out zeroed, so a first character other than zero shows that the call wrote
    // a firmware version.
    char firmware[80] = {}, dll[80] = {}, api[80] = {};
    ASSERT_EQ(PassThruReadVersion(m_ulDevice, firmware, dll, api), STATUS_NOERROR) << LastError();
    EXPECT_STREQ(dll, "00.00");
    EXPECT_STREQ(api, "04.04");
    EXPECT_NE(firmware[0], '\0');

    J2534_ULONG value = 0;
    ASSERT_EQ(PassThruIoctl(m_ulDevice, READ_VBATT, nullptr, &value), STATUS_NOERROR) << LastError();
    EXPECT_EQ(value, m_device.vehicle.GetConnector().batteryMillivolts);
    ASSERT_EQ(PassThruIoctl(m_ulDevice, READ_CABLE_ID, nullptr, &value), STATUS_NOERROR);
    EXPECT_EQ(value, 0x100U);
    ASSERT_EQ(PassThruIoctl(m_ulDevice, READ_DEVICE_NUMBER, nullptr, &value), STATUS_NOERROR);
    EXPECT_EQ(value, m_device.settings.serialNumber);
    // Both calls must fail on their arguments: the first has nowhere to put the reading, the
    // second names a device that is not open.
    EXPECT_EQ(PassThruIoctl(m_ulDevice, READ_VBATT, nullptr, nullptr), ERR_NULL_PARAMETER);
    EXPECT_EQ(PassThruIoctl(m_ulDevice + 1, READ_VBATT, nullptr, &value), ERR_INVALID_DEVICE_ID);

    ASSERT_EQ(PassThruSetProgrammingVoltage(m_ulDevice, 12, 12000), STATUS_NOERROR) << LastError();
    EXPECT_EQ(m_device.vehicle.GetConnector().programmingPin, 12U);
    EXPECT_EQ(m_device.vehicle.GetConnector().programmingMillivolts, 12000U);
    ASSERT_EQ(PassThruIoctl(m_ulDevice, READ_PROG_VOLTAGE, nullptr, &value), STATUS_NOERROR);
    EXPECT_EQ(value, 12000U);
    // Pin 12 still has its voltage, so a second pin is refused as not supported, while pin 16 is
    // refused as a pin. Neither attempt may disturb pin 12.
    EXPECT_EQ(PassThruSetProgrammingVoltage(m_ulDevice, 13, 12000), ERR_NOT_SUPPORTED);
    EXPECT_EQ(PassThruSetProgrammingVoltage(m_ulDevice, 16, 12000), ERR_PIN_INVALID);
    EXPECT_EQ(m_device.vehicle.GetConnector().programmingPin, 12U);
    // Only switching pin 12 off frees the supply, after which the same pin 13 that was refused
    // above is accepted.
    ASSERT_EQ(PassThruSetProgrammingVoltage(m_ulDevice, 12, VOLTAGE_OFF), STATUS_NOERROR);
    ASSERT_EQ(PassThruSetProgrammingVoltage(m_ulDevice, 13, 13000), STATUS_NOERROR) << LastError();
    EXPECT_EQ(m_device.vehicle.GetConnector().programmingPin, 13U);
    EXPECT_EQ(m_device.vehicle.GetConnector().programmingMillivolts, 13000U);
}

TEST_F(PassThruDevice, OpensAgainAndAgainAndUnloadsTheDeviceLibraryEachTime)
{
    J2534_ULONG second = 0;
    EXPECT_EQ(PassThruOpen(nullptr, &second), ERR_DEVICE_IN_USE);
    // Filled at the end of the first round, so that whatever the first use sets up for good
    // belongs to the starting point and only growth in later rounds counts.
    std::optional<CResourceCheck> resources;
    for (int round = 0; round < 10; ++round)
    {
        SCOPED_TRACE(round);
        // The channel is deliberately left connected: PassThruClose has to remove its link from
        // the device by itself.
        ASSERT_EQ(PassThruConnect(m_ulDevice, CAN, 0, 500000, &m_ulChannel), STATUS_NOERROR) << LastError();
        ASSERT_EQ(PassThruClose(m_ulDevice), STATUS_NOERROR) << LastError();
        EXPECT_FALSE(PduLibraryIsMapped());
        EXPECT_THAT(m_device.vehicle.Links(), IsEmpty());
        if (round == 0)
            resources.emplace();
        // The stand-in ends its side of a session on a thread of its own, a little later.
        EXPECT_TRUE(resources->NothingLeft());
        // The ID of a closed device must be refused until the next open stores a new one.
        EXPECT_EQ(PassThruConnect(m_ulDevice, CAN, 0, 500000, &m_ulChannel), ERR_INVALID_DEVICE_ID);
        ASSERT_EQ(PassThruOpen(nullptr, &m_ulDevice), STATUS_NOERROR) << LastError();
    }
    // After ten rounds only the session of the last open remains, so each close ended its own.
    EXPECT_EQ(m_device.session.Sessions().size(), 1U);
}

TEST_F(PassThruDevice, ALostDeviceIsClosedOnThisSideAlone)
{
    // The connection is reset at an IOCTL exchange, so the reading below is the call that runs
    // into the loss.
    m_device.traffic.Script(CSerialize::SID_IOCTL_SEND, standin::Fault::Reset());
    J2534_ULONG value = 0;
    EXPECT_NE(PassThruIoctl(m_ulDevice, READ_VBATT, nullptr, &value), STATUS_NOERROR);
    // The old ID goes to the close while m_ulDevice becomes 0, so the fixture no longer holds the
    // ID of a closed device.
    EXPECT_EQ(PassThruClose(std::exchange(m_ulDevice, 0)), STATUS_NOERROR) << LastError();
    // Closing succeeds without sending a session stop, since the device can no longer be reached.
    // Its session therefore stays listed on the other side.
    EXPECT_EQ(m_device.traffic.Count(CSerialize::SID_SESSION_STOP_SEND), 0U);
    EXPECT_EQ(m_device.session.Sessions().size(), 1U) << "left to the device's timer";
}

TEST_F(PassThruDevice, ALostDeviceEndsBlockedCallsAndCanBeOpenedAgain)
{
    ASSERT_EQ(Connect(CAN, 500000), STATUS_NOERROR);
    ASSERT_EQ(PassAll(), STATUS_NOERROR);
    // Nothing is put on the bus, so this read would wait its full 60 seconds if the loss did not
    // end it.
    auto reader = std::async(std::launch::async, [&] {
        PASSTHRU_MSG msg;
        J2534_ULONG count = 1;
        return PassThruReadMsgs(m_ulChannel, &msg, &count, 60000);
    });
    // The bus takes nothing, so this write waits for a confirmation that never comes.
    m_device.vehicle.LimitTransmissions(0);
    auto writer = std::async(std::launch::async, [&] {
        PASSTHRU_MSG msg = MakeMessage(CAN, CanMessage(0x100, {1}));
        J2534_ULONG count = 1;
        return PassThruWriteMsgs(m_ulChannel, &msg, &count, 60000);
    });
    // One ComPrimitive is the channel's endless listener and the other belongs to the write, so
    // with two of them the write has reached the device and is waiting.
    ASSERT_TRUE(WaitUntil([&] { return m_device.vehicle.Primitives(Link().handle).size() == 2; }));
    m_device.pdu.DropSessions();
    m_device.session.DropSessions();

    // The call that discovers the loss may give another failure; those after it give 8.
    EXPECT_NE(Write(CanMessage(0x100, {1})), STATUS_NOERROR);
    // The wait is bounded, so that a call that stays blocked fails here instead of holding get()
    // until its own timeout.
    ASSERT_EQ(reader.wait_for(std::chrono::milliseconds(Patience)), std::future_status::ready);
    ASSERT_EQ(writer.wait_for(std::chrono::milliseconds(Patience)), std::future_status::ready);
    EXPECT_NE(reader.get(), STATUS_NOERROR);
    EXPECT_NE(writer.get(), STATUS_NOERROR);
    // The bus would take frames again, so the failures that follow come from the lost device and
    // not from the limit.
    m_device.vehicle.LimitTransmissions(standin::CVehicle::Unlimited);
    EXPECT_EQ(Write(CanMessage(0x100, {1})), ERR_DEVICE_NOT_CONNECTED);
    EXPECT_EQ(Read(1, 0), ERR_DEVICE_NOT_CONNECTED);
    EXPECT_EQ(PassThruDisconnect(m_ulChannel), ERR_DEVICE_NOT_CONNECTED);

    // Closing works in spite of the loss and unloads the library. The new open then has to give a
    // device that connects and sends as usual.
    ASSERT_EQ(PassThruClose(m_ulDevice), STATUS_NOERROR) << LastError();
    EXPECT_FALSE(PduLibraryIsMapped());
    ASSERT_EQ(PassThruOpen(nullptr, &m_ulDevice), STATUS_NOERROR) << LastError();
    ASSERT_EQ(Connect(CAN, 500000), STATUS_NOERROR) << LastError();
    EXPECT_EQ(Write(CanMessage(0x100, {1})), STATUS_NOERROR);
    EXPECT_EQ(Sent().back(), CanMessage(0x100, {1}));
}

} // namespace
