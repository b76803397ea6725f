#pragma once

#include "standin/ApplicationService.h"
#include "standin/ConfigurationService.h"
#include "standin/IdentificationService.h"
#include "standin/PduApplication.h"
#include "standin/ReprogrammingService.h"
#include "standin/SessionService.h"
#include "standin/Traffic.h"
#include "standin/Vehicle.h"

namespace standin
{

/// A VCI's service programs and PDU application, with a vehicle behind it, for tests and examples: real TCP on
/// 127.0.0.1 at the device's ports, with the real frames and cipher. It listens from its construction, which throws
/// when a port is taken, to its destruction.
///
///     standin::CStandIn device;
///     device.configuration.Io().Set(standin::IoGroup::Temperature, "temp-current", "51");
///     device.traffic.Script(CSerialize::SID_SET_IO_SEND, standin::Fault::Result(7));
///     ...
///     EXPECT_EQ(device.traffic.Last<CSetIo_Send>().m_uiSessionId, device.session.Sessions().at(0));
class CStandIn
{
public:
    explicit CStandIn(const Settings& deviceSettings = {});

    const Settings settings;
    CTraffic traffic;
    CApplicationService application;
    CConfigurationService configuration;
    CReprogrammingService reprogramming;
    CIdentificationService identification;
    CSessionService session;
    CVehicle vehicle;
    CPduApplication pdu;
};

} // namespace standin
