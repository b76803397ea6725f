#pragma once

#include "qorn/PassThru.h"
#include "standin/StandIn.h"
#include "tests/support/LoadedLibrary.h"
#include "tests/support/Waiting.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using standin::Bytes;

/// A message as applications make them: what they need not set is rubbish.
PASSTHRU_MSG MakeMessage(UNUM32 protocolId, const Bytes& data, UNUM32 txFlags = 0);
Bytes DataOf(const PASSTHRU_MSG& msg);

/// The D-PDU id of a ComParam, such as "CP_Baudrate". These three throw for a name that there is not.
UNUM32 ComParamIdOf(const std::string& shortName);
UNUM32 NumberIn(const standin::CLinkSettings& settings, const std::string& shortName);
Bytes BytesIn(const standin::CLinkSettings& settings, const std::string& shortName);

/// The built libqorn4j32, open over the built D-PDU library and the stand-in device. The helpers work on m_ulChannel,
/// the channel that the test connected last.
class PassThruSystem : public testing::Test
{
protected:
    /// Long enough for a loaded machine; only a failing test waits that long.
    static constexpr UNUM32 Patience = 20000;

    void SetUp() override;
    /// A test that leaves the device closed sets m_ulDevice to 0.
    void TearDown() override;

    /// Sets J1962_PINS too, unless `pins` is 0.
    J2534_LONG Connect(UNUM32 protocolId, UNUM32 baudRate, UNUM32 flags = 0, UNUM32 pins = 0);
    J2534_LONG Ioctl(UNUM32 ioctlId, void* pInput = nullptr, void* pOutput = nullptr);
    J2534_LONG SetConfig(std::vector<SCONFIG> entries);
    /// Fails the test when the parameter cannot be read.
    UNUM32 GetConfig(UNUM32 parameterId);
    /// A filter without flow control, and one that passes everything.
    J2534_LONG StartFilter(UNUM32 filterType, const Bytes& mask, const Bytes& pattern);
    J2534_LONG PassAll() { return StartFilter(PASS_FILTER, {0}, {0}); }

    /// Leaves the number written in m_ulCount.
    J2534_LONG WriteMessages(std::vector<PASSTHRU_MSG> messages, UNUM32 timeout = Patience);
    J2534_LONG Write(const Bytes& data, UNUM32 txFlags = 0);
    /// Leaves what it read in m_vecRead.
    J2534_LONG Read(J2534_ULONG count, UNUM32 timeout = Patience);
    /// Fails the test when none comes.
    PASSTHRU_MSG ReadOne();
    std::string LastError();

    /// One of the device's links, in the order of their creation.
    standin::LinkState Link(std::size_t index = 0) { return m_device.vehicle.Links().at(index); }
    /// The value of a ComParam that is in force on that link.
    UNUM32 Committed(const std::string& shortName, std::size_t index = 0);
    /// What has been put on the buses so far.
    std::vector<Bytes> Sent();

    standin::CStandIn m_device;
    CLoadedLibrary m_library{"libqorn4j32.so"};

#define PASS_THRU_FUNCTION(name) decltype(&::name) name = m_library.Find<decltype(::name)>(#name)
    PASS_THRU_FUNCTION(PassThruOpen);
    PASS_THRU_FUNCTION(PassThruClose);
    PASS_THRU_FUNCTION(PassThruConnect);
    PASS_THRU_FUNCTION(PassThruDisconnect);
    PASS_THRU_FUNCTION(PassThruReadMsgs);
    PASS_THRU_FUNCTION(PassThruWriteMsgs);
    PASS_THRU_FUNCTION(PassThruStartPeriodicMsg);
    PASS_THRU_FUNCTION(PassThruStopPeriodicMsg);
    PASS_THRU_FUNCTION(PassThruStartMsgFilter);
    PASS_THRU_FUNCTION(PassThruStopMsgFilter);
    PASS_THRU_FUNCTION(PassThruSetProgrammingVoltage);
    PASS_THRU_FUNCTION(PassThruReadVersion);
    PASS_THRU_FUNCTION(PassThruGetLastError);
    PASS_THRU_FUNCTION(PassThruIoctl);
#undef PASS_THRU_FUNCTION

    J2534_ULONG m_ulDevice = 0;
    J2534_ULONG m_ulChannel = 0;
    UNUM32 m_ulProtocol = 0;
    J2534_ULONG m_ulCount = 0;
    std::vector<PASSTHRU_MSG> m_vecRead;
};
