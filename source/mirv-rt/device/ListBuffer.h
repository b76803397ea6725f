#pragma once

#include "qorn/RuntimeTypes.h"

#include <cstdint>
#include <limits>

// The lists of the runtime API that fill one buffer of the caller's: a head, and the items behind it.

template <typename TList>
constexpr std::uint64_t ListSize(std::uint64_t count)
{
    return sizeof(TList) + count * sizeof(*TList::pItems);
}

/// 0 when `list`, a buffer of `size` bytes, has room for `count` items. A buffer that is too small gets the size needed
/// written to `size`, even when it is null. -1 when no buffer could be large enough.
template <typename TList>
int CheckListBuffer(UNUM32& size, const TList* list, std::uint64_t count)
{
    const std::uint64_t needed = ListSize<TList>(count);
    if (needed > std::numeric_limits<UNUM32>::max())
        return -1;
    if (needed > size)
    {
        size = static_cast<UNUM32>(needed);
        return QUV_RT_ERR_INSUFFICIENT_BUFFER_SIZE;
    }
    return list != nullptr ? QUV_RT_NO_ERROR : QUV_RT_ERR_INVALID_ARGUMENT;
}

template <typename TList>
auto ItemsBehind(TList* list)
{
    return reinterpret_cast<decltype(list->pItems)>(list + 1);
}
