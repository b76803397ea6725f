#pragma once

#include "standin/Service.h"

#include <set>

namespace standin
{

/// Port 9003: accepts jobs and never runs them. An item counts as complete once its job has arrived; a check of any
/// other gives the error status and `UnknownItemText`.
class CReprogrammingService : public CService
{
public:
    static constexpr char UnknownItemText[] = "no such item";

    CReprogrammingService(CTraffic& traffic, const Settings& settings);
    ~CReprogrammingService() { Stop(); }

    /// Has a port answer the check of an item, which a session may also ask for.
    void ServeCheck(CServer& server);

private:
    std::set<UNUM32> m_items;
};

} // namespace standin
