#include "common/core/VCIKeys.h"

#include "common/core/ExportGuard.h"
#include "common/core/Locks.h"
#include "common/core/ModuleTypes.h"
#include "common/core/ProcessObject.h"
#include "generated/KeyMaterial.h"

#include <boost/endian/conversion.hpp>

#include <map>
#include <new>

namespace
{
constexpr UNUM32 FixedKeySet = 0;

struct stKeyPair_t
{
    UNUM32 keySet;
    std::unique_ptr<UNUM8[]> key;
};

struct DerivedKeys
{
    boost::recursive_mutex m_mtxLock;
    std::map<UNUM32, stKeyPair_t> m_SeededKeyMap; ///< by number alone
};

DerivedKeys& GetDerivedKeys()
{
    static CProcessObject<DerivedKeys> keys;
    return *keys;
}
} // namespace

CVCIKeys::~CVCIKeys()
{
    GuardDestructor("CVCIKeys::~CVCIKeys", [] {
        DerivedKeys& derived = GetDerivedKeys();
        const CRecursiveLock lock(derived.m_mtxLock);
        derived.m_SeededKeyMap.clear();
    });
}

const UNUM8* CVCIKeys::GetVCIKey(UNUM32 keySet, UNUM32 number)
{
    if (keySet == FixedKeySet)
        return KeyMaterial[FixedKeySet];

    const MODULE_TYPE_DEF* moduleType = FindModuleType(keySet);
    if (!moduleType)
        return nullptr;
    if (number == 0)
        return moduleType->keySeed;

    DerivedKeys& derived = GetDerivedKeys();
    const CRecursiveLock lock(derived.m_mtxLock);
    auto entry = derived.m_SeededKeyMap.find(number);
    if (entry == derived.m_SeededKeyMap.end())
    {
        auto key = GetVCIKeySeed(moduleType->keySeed, number);
        if (!key)
            return nullptr;
        entry = derived.m_SeededKeyMap.emplace(number, stKeyPair_t{keySet, std::move(key)}).first;
    }
    return entry->second.keySet == keySet ? entry->second.key.get() : nullptr;
}

std::unique_ptr<UNUM8[]> CVCIKeys::GetVCIKeySeed(const UNUM8* seed, UNUM32 number)
{
    std::unique_ptr<UNUM8[]> key(new (std::nothrow) UNUM8[KeySeedSize]);
    if (!key)
        return nullptr;
    for (std::size_t offset = 0; offset < KeySeedSize; offset += sizeof number)
        boost::endian::store_little_u32(&key[offset], boost::endian::load_little_u32(seed + offset) + number);
    return key;
}
