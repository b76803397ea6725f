#pragma once

#include "pdu-data/VCIFirmwareRecords.h"
#include "standin/ProtocolSession.h"

#include <atomic>
#include <memory>

namespace standin
{

/// A VCI that speaks the older session protocol and takes a firmware update, for tests to start beside a `CStandIn`.
/// It serves one session at a time. Files and scripts are only listed in the traffic, never stored or run.
class CLegacyPeer
{
public:
    static constexpr UNUM16 SessionPort = 8080;
    static constexpr UNUM16 FirmwarePort = 8090;

    CLegacyPeer(CTraffic& traffic, CVehicle& vehicle);

    /// Has another port, such as the PDU application's, answer as the session port does. That server must be stopped
    /// before this peer goes.
    void ServeSessions(CServer& server);

    std::shared_ptr<CProtocolSession> Session() const { return std::atomic_load(&m_pSession); }

    std::atomic<UNUM32> sessionId{0x4711};
    std::atomic<UNUM32> scriptStatus{CFirmwareUpdateStatus_Recv::StatusDone};
    std::atomic<SNUM32> scriptResult{0};

private:
    CTraffic& m_traffic;
    CVehicle& m_vehicle;
    std::shared_ptr<CProtocolSession> m_pSession;
    CServer m_sessionServer;
    CServer m_firmwareServer;
};

} // namespace standin
