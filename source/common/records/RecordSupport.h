#pragma once

#include "common/records/Transfer.h"
#include "qorn/VCITypes.h"

#include <algorithm>
#include <string>

// Small things that the implementations of several records share.

inline std::string TextOrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

/// A flag that travels as a u32, of which only 1 reads as true.
inline auto FlagWord(bool& flag)
{
    return [&flag](CArchiveBuffer& archive) {
        UNUM32 word = flag ? 1 : 0;
        if (!Transfer(archive, word))
            return false;
        flag = word == 1;
        return true;
    };
}

/// A character array, whole. The reader terminates it.
template <std::size_t Size>
auto FixedText(char (&text)[Size])
{
    return [&text](CArchiveBuffer& archive) {
        if (!Transfer(archive, RawBlock(text)))
            return false;
        if (!archive.IsStoring())
            text[Size - 1] = '\0';
        return true;
    };
}

/// A version entry as it lies in memory, read whole or not at all. The reader terminates its name.
inline auto VersionBlock(VCI_VERSION_ITEM& item)
{
    return [&item](CArchiveBuffer& archive) {
        if (!Transfer(archive, RawBlock(item)))
            return false;
        if (!archive.IsStoring())
            item.szName[sizeof item.szName - 1] = '\0';
        return true;
    };
}

/// Transfers a bare structure as the `Record` that holds one in its `m_item`.
template <typename Record>
bool TransferAsRecord(CArchiveBuffer& archive, decltype(Record::m_item)& item)
{
    Record record(item);
    if (!Transfer(archive, record))
        return false;
    item = record.m_item;
    return true;
}

/// Whether two sequences differ in length or, position by position, by the `!=` of their records. Records have no
/// `==`, or one that is not its opposite.
template <typename Sequence>
bool SequencesDiffer(const Sequence& left, const Sequence& right)
{
    return !std::equal(left.begin(), left.end(), right.begin(), right.end(),
                       [](const auto& a, const auto& b) { return !(a != b); });
}

/// The same for two maps of records, keys included.
template <typename Map>
bool MapsDiffer(const Map& left, const Map& right)
{
    return !std::equal(left.begin(), left.end(), right.begin(), right.end(),
                       [](const auto& a, const auto& b) { return a.first == b.first && !(a.second != b.second); });
}
