#pragma once

#include "common/records/ArgGroups.h"

/// The device's I/O groups (LEDs, audio, wireless state and so on), each under an id of a single bit.
class CIo : public CArgGroups
{
public:
    CIo() : CIo(0) {}
    explicit CIo(int result) : CArgGroups(SID_IO_LIST, result, "null-io") {}
    CIo(const CIo& other) : CIo() { *this = other; }

    /// Copies the groups and the valid word, but not the result.
    CIo& operator=(const CIo& other)
    {
        m_groups = std::map<UNUM32, CArgList>(other.m_groups);
        m_uiValid = other.m_uiValid;
        return *this;
    }

    /// Both replace any group of that id. An empty group is how a request asks for one.
    int AddIo(unsigned int id) { return AddGroup(id, CArgList()); }
    int AddIo(unsigned int id, const CArgList& list) { return AddGroup(id, list); }

    /// An absent group reads as an empty list named "null-io"; changing that list adds no group.
    CArgList& GetIo(unsigned int id) { return GetGroup(id); }
    const CArgList& GetIo(unsigned int id) const { return GetGroup(id); }
    /// For an absent group, empties `out` and returns -1.
    int GetIo(unsigned int id, CArgList& out) const { return CopyGroup(id, out); }

    /// The ids held, as a bit set.
    UNUM32 GetIoItems() const
    {
        UNUM32 items = 0;
        for (const auto& group : m_groups)
            items |= group.first;
        return items;
    }
};
