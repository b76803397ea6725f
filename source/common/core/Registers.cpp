#include "common/core/Registers.h"

#include "common/core/Locks.h"
#include "common/core/ProcessObject.h"
#include "platform/Platform.h"

#include <cstdio>

#include <sys/mman.h>

namespace
{

struct CMemoryDevice
{
    boost::recursive_mutex mutex;
    CFileDescriptor descriptor;
};

CMemoryDevice& GetMemoryDevice()
{
    static CProcessObject<CMemoryDevice> device;
    return *device;
}

volatile UNUM32* gpioreg = nullptr;

/// Byte offsets of the registers of the first bank of 32 pins.
enum class GpioRegister : unsigned int
{
    Data = 0x00,
    Direction = 0x0C,
    Set = 0x18,
    Clear = 0x24
};

volatile UNUM32& GetGpioRegister(GpioRegister kind, int pin)
{
    constexpr unsigned int BankOffsets[] = {0x00, 0x04, 0x08, 0x100};
    return gpioreg[(static_cast<unsigned int>(kind) + BankOffsets[(pin >> 5) & 3]) / sizeof(UNUM32)];
}

UNUM32 GetGpioMask(int pin)
{
    return 1U << (pin & 31);
}

} // namespace

int mem_open()
{
    CMemoryDevice& device = GetMemoryDevice();
    const CRecursiveLock lock(device.mutex);
    device.descriptor = platform::OpenPhysicalMemory();
    if (device.descriptor.IsOpen())
        return 0;
    std::puts("/dev/men open failed");
    return device.descriptor.Get();
}

void* mem_map_base(unsigned long address, unsigned long length)
{
    CMemoryDevice& device = GetMemoryDevice();
    const CRecursiveLock lock(device.mutex);
    void* const base =
        mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, device.descriptor.Get(), static_cast<off_t>(address));
    if (base == MAP_FAILED)
        std::printf("mmap failed addr = %lu size = %lu\n", address, length);
    return base;
}

int mem_unmap_base(void* address, unsigned short length)
{
    return munmap(address, length);
}

int mem_close()
{
    CMemoryDevice& device = GetMemoryDevice();
    const CRecursiveLock lock(device.mutex);
    return device.descriptor.Close();
}

CRegisterBlock::~CRegisterBlock()
{
    if (IsMapped())
        mem_unmap_base(m_puiBase, Registers::BlockSize);
}

bool CRegisterBlock::Map(unsigned long physicalAddress)
{
    const CRecursiveLock lock(GetMemoryDevice().mutex);
    if (mem_open() != 0)
        return false;
    void* const base = mem_map_base(physicalAddress, Registers::BlockSize);
    mem_close();
    if (base != MAP_FAILED)
        m_puiBase = static_cast<UNUM32*>(base);
    return IsMapped();
}

void init_gpio(void* base)
{
    gpioreg = static_cast<volatile UNUM32*>(base);
}

int gpio_read(int pin)
{
    return (GetGpioRegister(GpioRegister::Data, pin) & GetGpioMask(pin)) != 0 ? 1 : 0;
}

void gpio_write(int pin, int value)
{
    GetGpioRegister(value != 0 ? GpioRegister::Set : GpioRegister::Clear, pin) = GetGpioMask(pin);
}

void gpio_set_direction(int pin, int direction)
{
    volatile UNUM32& directions = GetGpioRegister(GpioRegister::Direction, pin);
    directions = direction != 0 ? directions | GetGpioMask(pin) : directions & ~GetGpioMask(pin);
}
