// INI text read from memory, and every entry of what it gives.
#include "common/core/IniText.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A size of 0 means "up to the NUL", which the input need not hold.
    if (size == 0)
        return 0;
    dictionary* entries = iniparser_load_from_buffer(reinterpret_cast<const char*>(data), static_cast<unsigned>(size));
    if (!entries)
        return 0;

    std::size_t total = 0;
    for (int section = 0; section < iniparser_getnsec(entries); ++section)
    {
        const char* name = iniparser_getsecname(entries, section);
        total += name ? std::strlen(name) : 0;
    }
    for (int i = 0; i < entries->size; ++i)
    {
        // A section's entry has no value.
        const char* value = entries->key[i] ? iniparser_getstring(entries, entries->key[i], "") : nullptr;
        total += value ? std::strlen(value) : 0;
    }
    iniparser_freedict(entries);
    return total == static_cast<std::size_t>(-1);
}
