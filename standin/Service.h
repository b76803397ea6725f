#pragma once

#include "standin/Server.h"

#include <string>

namespace standin
{

/// What the device says about itself.
struct Settings
{
    /// These two are also the cipher's key set and key index.
    UNUM32 moduleType = 3;
    UNUM32 serialNumber = 20240042;

    UNUM32 productVersion = 0x02010005;
    std::string productDate = "20240131";

    /// See `CTraffic`.
    bool keepRequests = true;
};

/// One service program, at its fixed port. It answers the requests that every service knows; a shutdown is only listed.
///
/// Any thread may use a service's state. A derived class stops the service in its destructor, before that state goes.
class CService
{
public:
    CService(const CService&) = delete;
    CService& operator=(const CService&) = delete;

    /// A stopped service refuses connections and keeps its state.
    void Start() { m_server.Start(); }
    void Stop() { m_server.Stop(); }

    /// For a test that needs a handler of its own.
    CServer& Server() { return m_server; }

protected:
    CService(CTraffic& traffic, UNUM16 port, const std::string& name, const Settings& settings);
    ~CService() = default;

    CServer m_server;
    mutable boost::mutex m_mutex;
};

} // namespace standin
