/*
 * Replaces the global operator new by one that throws once when the calling thread has armed it,
 * and otherwise forwards to the next definition.
 */
#include "tests/support/FailingAllocation.h"

#include <new>
#include <utility>

#include <dlfcn.h>

namespace
{

thread_local bool t_bFailNextAllocation = false;

} // namespace

void FailNextAllocation()
{
    t_bFailNextAllocation = true;
}

bool NoAllocationFailed()
{
    return std::exchange(t_bFailNextAllocation, false);
}

// The loaded libraries' allocations come here too.
void* operator new(std::size_t size)
{
    if (std::exchange(t_bFailNextAllocation, false))
        throw std::bad_alloc();
    // The mangled name depends on size_t: "m" is unsigned long, "j" unsigned int.
    static const auto usual =
        reinterpret_cast<void* (*)(std::size_t)>(dlsym(RTLD_NEXT, sizeof size == 8 ? "_Znwm" : "_Znwj"));
    return usual(size);
}
