#pragma once

#include "standin/Service.h"

#include <atomic>

namespace standin
{

/// Port 9005: lists one interface, the local one.
class CIdentificationService : public CService
{
public:
    CIdentificationService(CTraffic& traffic, const Settings& settings);
    ~CIdentificationService() { Stop(); }

    bool IsEnabled() const { return m_bEnabled; }

private:
    std::atomic<bool> m_bEnabled{true};
};

} // namespace standin
