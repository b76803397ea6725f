#include "common/core/VCITime.h"

#include "common/core/Locks.h"
#include "common/core/ProcessObject.h"
#include "common/core/Registers.h"
#include "platform/Platform.h"

namespace
{

/// Keeps the counter mapped for the time source.
class CCounterMapping
{
public:
    ~CCounterMapping()
    {
        if (m_block.IsMapped())
            m_pTime->SetTimeStampAddr(nullptr);
    }

    bool Start()
    {
        const CLock lock(m_mutexMapping);
        if (!m_block.IsMapped() && !m_block.Map(Registers::LogicBlock))
            return false;
        m_pTime->SetTimeStampAddr(m_block.GetAddress(Registers::Time));
        return true;
    }

private:
    IVCITime* const m_pTime = IVCITime::GetVCITime();
    boost::mutex m_mutexMapping;
    CRegisterBlock m_block;
};

} // namespace

IVCITime* IVCITime::GetVCITime()
{
    // Never destroyed, since the destructors of other objects log; it owns nothing.
    alignas(CVCITime) static unsigned char storage[sizeof(CVCITime)];
    static CVCITime* const time = new (storage) CVCITime();
    return time;
}

void CVCITime::SetTimeStampAddr(unsigned int* counter)
{
    m_puiCounter = counter;
}

unsigned int CVCITime::GetTime()
{
    const volatile unsigned int* const counter = m_puiCounter;
    return counter ? platform::ReadTimeCounter(counter) : 0;
}

void CVCITime::ResetTime()
{
    if (volatile unsigned int* const counter = m_puiCounter)
        platform::WriteTimeCounter(counter, 0);
}

bool StartVCITime()
{
    static CProcessObject<CCounterMapping> mapping;
    return mapping->Start();
}
