#pragma once

#include "qorn/Types.h"

#include <array>
#include <cstddef>

/// The hardware editions have the ids 1 to ModuleTypeCount.
constexpr UNUM32 ModuleTypeCount = 24;
constexpr std::size_t KeySeedSize = 64;

/// One hardware edition. Its resources are listed by the module description.
struct MODULE_TYPE_DEF
{
    UNUM32 id;
    const char* name; ///< "MODULE_TYPE_ID_" followed by the brand
    const char* brand;
    const char* customerId;
    const UNUM8* keySeed; ///< KeySeedSize bytes from the build's key file
};

using ModuleTypeTable = std::array<MODULE_TYPE_DEF, ModuleTypeCount>;

/// All editions, in the order of their ids.
const ModuleTypeTable& GetModuleTypes();

/// Null for an id that no edition has.
const MODULE_TYPE_DEF* FindModuleType(UNUM32 id);
