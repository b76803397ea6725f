#pragma once

#include "qorn/VCITypes.h"
#include "standin/EventChannel.h"
#include "standin/Server.h"
#include "standin/Vehicle.h"

#include <atomic>

class CPDUDataItem;

namespace standin
{

/// One client of the PDU application: a command port of its own, and the connection to its event port.
/// Its links end with it. Destroying it waits for its handlers.
class CProtocolSession
{
public:
    /// What every request for a log file gets.
    static constexpr char LogFileText[] = "PDU application started\n";
    /// Analogue channel n reads n times this.
    static constexpr UNUM32 MillivoltsPerChannel = 1000;

    /// Listens and connects.
    CProtocolSession(CTraffic& traffic, CVehicle& vehicle, UNUM16 eventPort);
    ~CProtocolSession();

    CServer& Commands() { return m_commands; }
    CEventChannel& Events() { return m_events; }

private:
    template <typename TRequest, typename TReply, typename TCommand>
    void OnLink(TCommand command);

    void ServeLinks();
    void ServeSettings();
    void ServePrimitives();
    void ServeIOCtl();
    void ServeDevice();
    T_PDU_ERROR ControlModule(UNUM32 ioctlId, const CPDUDataItem* input, std::optional<UNUM32>& output);

    CVehicle& m_vehicle;
    CEventChannel m_events;
    std::atomic<VCI_VPP_ID> m_eVpp{VCI_VPP_OFF};
    CServer m_commands;
};

} // namespace standin
