#pragma once

#include "common/records/Transfer.h"

#include <list>
#include <utility>

// Fields for containers that loading adds to. Each is a count followed by the entries. The reader takes one entry at
// a time, so it allocates nothing on the word of the count, and what it has read before a failure stays.

/// A count of type `Wire`, then `writeEntry(entry)` for every entry or `readEntry(position)` for every one announced.
template <typename Wire = UNUM32, typename Container, typename WriteEntry, typename ReadEntry>
bool TransferEntries(CArchiveBuffer& archive, Container& entries, WriteEntry writeEntry, ReadEntry readEntry)
{
    auto count = static_cast<Wire>(entries.size());
    if (archive.IsStoring())
    {
        if (count != entries.size() || !archive.Write(count))
            return false;
        for (auto& entry : entries)
            if (!writeEntry(entry))
                return false;
        return true;
    }

    if (!archive.Read(count))
        return false;
    for (UNUM32 position = 0; position < count; ++position)
        if (!readEntry(position))
            return false;
    return true;
}

/// A list whose elements go through `transferElement(archive, element)`. Reading appends.
template <typename Element, typename TransferElement>
auto Appended(std::list<Element>& elements, TransferElement transferElement)
{
    return [&elements, transferElement](CArchiveBuffer& archive) {
        const auto transfer = [&](Element& element) { return transferElement(archive, element); };
        return TransferEntries(archive, elements, transfer, [&](UNUM32) {
            Element element{};
            if (!transfer(element))
                return false;
            elements.push_back(std::move(element));
            return true;
        });
    };
}

/// The same for elements that are fields themselves.
template <typename Element>
auto Appended(std::list<Element>& elements)
{
    return Appended(elements, TransferField<Element>);
}

/// The records of a map, without the keys. Reading assigns each to the entry of the key `keyOf(record)`.
template <typename Map, typename KeyOf>
auto MergedByKey(Map& records, KeyOf keyOf)
{
    return [&records, keyOf](CArchiveBuffer& archive) {
        const auto write = [&](auto& entry) { return Transfer(archive, entry.second); };
        return TransferEntries(archive, records, write, [&](UNUM32) {
            typename Map::mapped_type record;
            if (!Transfer(archive, record))
                return false;
            records[keyOf(record)] = record;
            return true;
        });
    };
}

/// The records of a sequence, behind a count of type `Wire`. Reading assigns them from position 0 on.
template <typename Wire = UNUM32, typename Sequence>
auto MergedByPosition(Sequence& records)
{
    return [&records](CArchiveBuffer& archive) {
        const auto write = [&](auto& record) { return Transfer(archive, record); };
        return TransferEntries<Wire>(archive, records, write, [&](UNUM32 position) {
            typename Sequence::value_type record;
            if (!Transfer(archive, record))
                return false;
            (position < records.size() ? records[position] : records.emplace_back()) = record;
            return true;
        });
    };
}

/// A map of records, each behind its key. Reading hands them to `keep(key, record)`, which may refuse one.
template <typename Map, typename Keep>
auto WithKeys(Map& records, Keep keep)
{
    return [&records, keep](CArchiveBuffer& archive) {
        const auto write = [&](auto& entry) { return archive.Write(entry.first) && Transfer(archive, entry.second); };
        return TransferEntries(archive, records, write, [&](UNUM32) {
            typename Map::key_type key{};
            typename Map::mapped_type record;
            return Transfer(archive, key, record) && keep(key, record);
        });
    };
}

/// The same for a map in which a record that is read replaces the one of its key.
template <typename Map>
auto WithKeys(Map& records)
{
    return WithKeys(records, [&records](const auto& key, const auto& record) {
        records[key] = record;
        return true;
    });
}
