#pragma once

#include <atomic>

/// The source of the VCI time: the device's free-running 32-bit counter of microseconds. It wraps after about 71
/// minutes, so compare readings by their unsigned difference. Any thread may use it.
class IVCITime
{
public:
    static IVCITime* GetVCITime();

    virtual ~IVCITime() = default;

    virtual void SetTimeStampAddr(unsigned int* counter) = 0;
    /// 0 while no address is set.
    virtual unsigned int GetTime() = 0;
    virtual void ResetTime() = 0;
};

class CVCITime : public IVCITime
{
public:
    void SetTimeStampAddr(unsigned int* counter) override;
    unsigned int GetTime() override;
    void ResetTime() override;

private:
    std::atomic<volatile unsigned int*> m_puiCounter{nullptr};
};

/// Points the time source at the device's counter. The register block is mapped by the first call that succeeds and
/// stays mapped until the library is unloaded. On failure the time source stays as it is and the result is false.
bool StartVCITime();
