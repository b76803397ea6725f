#pragma once

// For the decoders that read a plain byte range instead of an archive buffer.

#include "qorn/Types.h"

#include <boost/endian/conversion.hpp>

#include <cstdint>

namespace pdu
{

/// Sets `size` bytes aside from `remaining`; false when there are not that many.
inline bool ClaimBytes(UNUM32& remaining, std::uint64_t size)
{
    if (size > remaining)
        return false;
    remaining -= static_cast<UNUM32>(size);
    return true;
}

/// Takes a little-endian number whose bytes have been claimed.
template <class T>
T TakeNumber(const UNUM8*& cursor)
{
    const T number = boost::endian::endian_load<T, sizeof(T), boost::endian::order::little>(cursor);
    cursor += sizeof(T);
    return number;
}

template <class T>
void TakeNumbers(const UNUM8*& cursor, T* numbers, UNUM32 count)
{
    for (UNUM32 index = 0; index < count; ++index)
        numbers[index] = TakeNumber<T>(cursor);
}

} // namespace pdu
