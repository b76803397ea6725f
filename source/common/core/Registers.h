#pragma once

#include "qorn/Types.h"

/// Physical addresses of the device's register blocks, and byte offsets within them.
namespace Registers
{
constexpr unsigned short BlockSize = 0x1000;

constexpr unsigned long LogicBlock = 0x10000000;
constexpr unsigned int Date = 0x50;
constexpr unsigned int Build = 0x54;
constexpr unsigned int Time = 0x60;

constexpr unsigned long BoardBlock = 0x0C000000;
constexpr unsigned int BoardId = 0x00;
} // namespace Registers

// Physical memory has one process-wide descriptor. Only one sequence of `mem_open`, `mem_map_base` and `mem_close`
// may run at a time; `CRegisterBlock` sees to that.

/// 0, or a negative number after a message on standard output.
int mem_open();
/// `MAP_FAILED` after a message on standard output. The mapping outlives `mem_close`.
void* mem_map_base(unsigned long address, unsigned long length);
int mem_unmap_base(void* address, unsigned short length);
int mem_close();

/// Owns the mapping of one register block.
class CRegisterBlock
{
public:
    CRegisterBlock() = default;
    ~CRegisterBlock();

    CRegisterBlock(const CRegisterBlock&) = delete;
    CRegisterBlock& operator=(const CRegisterBlock&) = delete;

    /// Only while nothing is mapped.
    bool Map(unsigned long physicalAddress);
    bool IsMapped() const { return m_puiBase != nullptr; }

    UNUM32* GetAddress(unsigned int offset) const { return m_puiBase + offset / sizeof(UNUM32); }
    UNUM32 Read(unsigned int offset) const { return *static_cast<volatile UNUM32*>(GetAddress(offset)); }

private:
    UNUM32* m_puiBase = nullptr;
};

// The general-purpose pins 0 to 127, for host programs. `init_gpio` comes first, with the mapped GPIO block.
QORN_EXPORT void init_gpio(void* base);
QORN_EXPORT int gpio_read(int pin);
QORN_EXPORT void gpio_write(int pin, int value);
QORN_EXPORT void gpio_set_direction(int pin, int direction);
