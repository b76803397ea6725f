#pragma once

// The arrays behind the pointers of the D-PDU structures. Applications see these pointers, so no container can hold
// them; they are made and freed here alone. Nothing here throws.

#include "common/core/ArchiveBuffer.h"
#include "common/records/Transfer.h"
#include "qorn/PDUTypes.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>

namespace pdu
{

/// What a structure that may own memory needs: the static functions of its class, for the code that serves them all.
template <class T>
struct SOperations
{
    void (*init)(T&);
    void (*clear)(T&);
    bool (*copy)(T&, const T&); ///< into an empty target
    bool (*serialize)(T&, CArchiveBuffer&);
};

/// A new object, or null when memory has run out.
template <class T>
std::unique_ptr<T> MakeObject()
{
    return std::unique_ptr<T>(new (std::nothrow) T);
}

/// Whether an array of `count` elements can exist on the 32-bit target. Wider machines keep to the same limit.
template <class T>
constexpr bool IsAddressable(std::uint64_t count)
{
    return count <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()) / sizeof(T);
}

/// Arrays up to this size are taken with malloc and zeroed here. The C library's calloc bypasses the allocator's
/// per-thread cache and costs more than malloc and memset for a small array, and every received frame takes two.
constexpr std::size_t SmallArrayBytes = 1024;

/// Points `array` at `count` zeroed elements, or at nothing when `count` is 0.
template <class T>
bool Allocate(T*& array, UNUM32 count)
{
    static_assert(std::is_trivial_v<T>);
    array = nullptr;
    if (count == 0 || !IsAddressable<T>(count))
        return count == 0;
    const std::size_t size = std::size_t{count} * sizeof(T);
    if (size <= SmallArrayBytes)
    {
        array = static_cast<T*>(std::malloc(size));
        // Tells the optimiser that the block may have been written since, so that it cannot merge this malloc and
        // the memset into a calloc.
        asm volatile("" : : "r"(array) : "memory");
        if (array != nullptr)
            std::memset(array, 0, size);
    }
    else
    {
        // calloc leaves the pages of a large, mostly unused field untouched.
        array = static_cast<T*>(std::calloc(count, sizeof(T)));
    }
    return array != nullptr;
}

template <class T>
void Release(T*& array)
{
    std::free(array);
    array = nullptr;
}

/// Points `array` at a copy of `count` elements. Elements that are announced but not given are refused.
/// A copy is not zeroed first, since every element is copied; filling a result item copies two small arrays for every
/// frame.
template <class T>
bool Duplicate(T*& array, const T* source, UNUM32 count)
{
    static_assert(std::is_trivial_v<T>);
    array = nullptr;
    if (count == 0)
        return true;
    if (source == nullptr || !IsAddressable<T>(count))
        return false;
    array = static_cast<T*>(std::malloc(std::size_t{count} * sizeof(T)));
    if (array == nullptr)
        return false;
    std::copy_n(source, count, array);
    return true;
}

/// As Duplicate, for an array with a count of its own. Elements that are announced but not given are dropped.
template <class T>
bool DuplicateIfGiven(UNUM32& count, T*& array, UNUM32 sourceCount, const T* source)
{
    if (source == nullptr)
        return true;
    if (!Duplicate(array, source, sourceCount))
        return false;
    count = sourceCount;
    return true;
}

/// Transfers `count` numbers that are in place.
template <class T>
bool TransferNumbers(CArchiveBuffer& archive, T* numbers, UNUM32 count)
{
    if (count == 0)
        return true;
    if (numbers == nullptr)
        return false;
    if constexpr (std::is_same_v<T, UNUM8>)
        return Transfer(archive, RawBytes(numbers, count));
    else
        return std::all_of(numbers, numbers + count, [&](T& number) { return Transfer(archive, number); });
}

/// Transfers an array of numbers whose count has already travelled. Reading allocates it.
template <class T>
bool TransferArray(CArchiveBuffer& archive, T*& array, UNUM32 count)
{
    if (!archive.IsStoring() && !(archive.CanRead(count, sizeof(T)) && Allocate(array, count)))
        return false;
    return TransferNumbers(archive, array, count);
}

/// Transfers a count and then that many numbers.
template <class T>
bool TransferCountedArray(CArchiveBuffer& archive, UNUM32& count, T*& array)
{
    const bool transferred = Transfer(archive, count) && TransferArray(archive, array, count);
    if (!archive.IsStoring() && array == nullptr)
        count = 0;
    return transferred;
}

// Arrays of structures. Every entry below the count is initialised, so ClearEntries is safe after any failure.

template <class T>
void ClearEntries(const SOperations<T>& operations, UNUM32& count, T*& entries)
{
    if (entries != nullptr)
        std::for_each(entries, entries + count, operations.clear);
    Release(entries);
    count = 0;
}

/// Makes an empty list `newCount` initialised entries long.
template <class T>
bool CreateEntries(const SOperations<T>& operations, UNUM32& count, T*& entries, UNUM32 newCount)
{
    if (!Allocate(entries, newCount))
        return false;
    count = newCount;
    std::for_each(entries, entries + count, operations.init);
    return true;
}

/// Appends deep copies of all entries of `source`, or of none when one is refused. A null `source` adds nothing.
template <class T>
bool AppendEntries(const SOperations<T>& operations, UNUM32& count, T*& entries, UNUM32 sourceCount, const T* source)
{
    if (source == nullptr || sourceCount == 0)
        return true;

    UNUM32 grownCount = 0;
    T* grown = nullptr;
    if (!IsAddressable<T>(std::uint64_t{count} + sourceCount) ||
        !CreateEntries(operations, grownCount, grown, count + sourceCount))
        return false;
    for (UNUM32 index = 0; index < sourceCount; ++index)
    {
        if (!operations.copy(grown[count + index], source[index]))
        {
            ClearEntries(operations, grownCount, grown);
            return false;
        }
    }

    std::copy_n(entries, count, grown); // what the old entries own moves with them
    Release(entries);
    entries = grown;
    count = grownCount;
    return true;
}

/// Transfers a count and then that many entries, none of which is shorter than `minWireSize` bytes.
/// Reading needs an empty list, and refuses more than `maxCount` entries.
template <class T>
bool TransferEntries(CArchiveBuffer& archive, const SOperations<T>& operations, UNUM32& count, T*& entries,
                     UNUM32 minWireSize, UNUM32 maxCount = std::numeric_limits<UNUM32>::max())
{
    UNUM32 announced = count;
    if (!Transfer(archive, announced))
        return false;
    if (!archive.IsStoring() && !(announced <= maxCount && archive.CanRead(announced, minWireSize) &&
                                  CreateEntries(operations, count, entries, announced)))
        return false;
    if (entries == nullptr)
        return count == 0;
    return std::all_of(entries, entries + count, [&](T& entry) { return operations.serialize(entry, archive); });
}

/// Lets a structure that is only copied from point at constant data: the D-PDU structures have no const pointers.
template <class T>
T* ForCopying(const T* source)
{
    return const_cast<T*>(source);
}

/// Passes the result of a copy on, and leaves nothing in `target` when it failed.
template <class T>
bool ClearUnless(bool copied, void (*clear)(T&), T& target)
{
    if (!copied)
        clear(target);
    return copied;
}

/// Replaces `target` by a deep copy of `source`, which may point into `target`. A failure leaves `target` cleared.
template <class T>
bool Replace(const SOperations<T>& operations, T& target, const T& source)
{
    T copy;
    operations.init(copy);
    const bool copied = ClearUnless(operations.copy(copy, source), operations.clear, copy);
    operations.clear(target);
    target = copy;
    return copied;
}

} // namespace pdu
