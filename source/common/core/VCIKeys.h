#pragma once

#include "qorn/Types.h"

#include <memory>

/// The keys of the body cipher. Key set 0 is one fixed key; key sets 1 to 24 belong to the module types and hold a key
/// for every number, which is normally the device's serial number.
class CVCIKeys
{
public:
    /// Frees every derived key, so no pointer from `GetVCIKey` may be in use.
    virtual ~CVCIKeys();

    /// Returns 64 bytes, of which the cipher uses the first 56, or null for an unknown key set. Any thread may call it,
    /// and the bytes stay valid while the library is loaded.
    /// A number other than 0 serves only the key set that first used it; with any other it gives null.
    static const UNUM8* GetVCIKey(UNUM32 keySet, UNUM32 number);

    /// Derives a key by adding `number` to each little-endian word of the 64-byte seed. Null when out of memory.
    static std::unique_ptr<UNUM8[]> GetVCIKeySeed(const UNUM8* seed, UNUM32 number);
};
