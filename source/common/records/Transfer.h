#pragma once

#include "common/core/ArchiveBuffer.h"
#include "common/records/Serialize.h"

#include <new>
#include <type_traits>
#include <vector>

// How a record states its fields once for both directions:
//
//     return TransferHeader(archive) && Transfer(archive, m_uiLevel) &&
//            TransferAnnounced(archive, m_uiLevel >= 1, m_strName, As<UNUM32>(m_bFlag)) &&
//            TransferAnnounced(archive, m_uiLevel >= 2, m_argList, Counted(m_pins, sizeof(UNUM32)));
//
// A field is a type that the archive knows, an enumeration (a u32), a record (in place, with its identifier), or a
// function `bool(CArchiveBuffer&)` such as those that the helpers below return.

template <typename Field>
bool TransferField(CArchiveBuffer& archive, Field& field);

/// Writes or reads the fields in order, up to the first that fails.
template <typename... Fields>
bool Transfer(CArchiveBuffer& archive, Fields&&... fields)
{
    return (TransferField(archive, fields) && ...);
}

/// Fields that a valid or level word announces: the writer always writes them, the reader only when `announced`.
template <typename... Fields>
bool TransferAnnounced(CArchiveBuffer& archive, bool announced, Fields&&... fields)
{
    return (!announced && !archive.IsStoring()) || Transfer(archive, fields...);
}

/// Fields that the writer too leaves out unless they are `present`.
template <typename... Fields>
bool TransferIf(CArchiveBuffer& archive, bool present, Fields&&... fields)
{
    return !present || Transfer(archive, fields...);
}

/// A valid word, then the fields that any value other than 0 announces.
template <typename... Fields>
bool TransferValid(CArchiveBuffer& archive, UNUM32& valid, Fields&&... fields)
{
    return Transfer(archive, valid) && TransferAnnounced(archive, valid != 0, fields...);
}

/// A member that travels as another type.
template <typename Wire, typename Member>
auto As(Member& member)
{
    return [&member](CArchiveBuffer& archive) {
        if (archive.IsStoring())
            return archive.Write(static_cast<Wire>(member));
        Wire value{};
        if (!archive.Read(value))
            return false;
        member = static_cast<Member>(value);
        return true;
    };
}

/// `size` bytes with nothing in front; none at all is fine.
inline auto RawBytes(void* bytes, UNUM32 size)
{
    return [data = static_cast<UNUM8*>(bytes), size](CArchiveBuffer& archive) {
        return size == 0 || (archive.IsStoring() ? archive.Write(data, size) : archive.Read(data, size));
    };
}

/// An array or structure as it lies in memory, so it must hold no pointer and look the same on every machine.
template <typename Block>
auto RawBlock(Block& block)
{
    static_assert(std::has_unique_object_representations_v<Block>, "padding must not reach the wire");
    return RawBytes(&block, sizeof block);
}

/// The u32 count of elements that take at least `elementSize` bytes each on the wire. The reader refuses a count that
/// the rest of the frame cannot fill, so it is safe to allocate for.
inline auto Count(UNUM32& count, UNUM32 elementSize)
{
    return [&count, elementSize](CArchiveBuffer& archive) {
        if (archive.IsStoring())
            return archive.Write(count);
        UNUM32 announced = 0;
        if (!archive.Read(announced) || !archive.CanRead(announced, elementSize))
            return false;
        count = announced;
        return true;
    };
}

/// A count, then the elements, each through `transferElement(archive, element)`. Reading replaces the contents.
template <typename Element, typename TransferElement>
auto Counted(std::vector<Element>& elements, UNUM32 elementSize, TransferElement transferElement)
{
    return [&elements, elementSize, transferElement](CArchiveBuffer& archive) {
        auto count = static_cast<UNUM32>(elements.size());
        if (!Transfer(archive, Count(count, elementSize)))
            return false;
        if (!archive.IsStoring())
        {
            elements.clear();
            elements.resize(count);
        }
        for (Element& element : elements)
            if (!transferElement(archive, element))
                return false;
        return true;
    };
}

/// The same for elements that are fields themselves.
template <typename Element>
auto Counted(std::vector<Element>& elements, UNUM32 elementSize)
{
    return Counted(elements, elementSize, TransferField<Element>);
}

/// A u32 size, then that many bytes.
inline auto SizedBytes(std::vector<UNUM8>& bytes)
{
    return [&bytes](CArchiveBuffer& archive) {
        auto size = static_cast<UNUM32>(bytes.size());
        if (!Transfer(archive, Count(size, 1)))
            return false;
        bytes.resize(size);
        return Transfer(archive, RawBytes(bytes.data(), size));
    };
}

template <typename Field>
bool TransferField(CArchiveBuffer& archive, Field& field)
{
    if constexpr (std::is_base_of_v<CSerialize, Field>)
        return field.Serialize(archive) != 0;
    else if constexpr (std::is_enum_v<Field>)
        return As<UNUM32>(field)(archive);
    else if constexpr (std::is_invocable_v<Field&, CArchiveBuffer&>)
    {
        // Running out of memory fails the record like any other field that cannot be had.
        try
        {
            return field(archive);
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
    }
    else
        return archive.IsStoring() ? archive.Write(field) : archive.Read(field);
}
