#pragma once

#include "common/records/ArgGroups.h"

/// The device's configuration groups, by configuration id.
class CConfig : public CArgGroups
{
public:
    CConfig() : CConfig(0) {}
    explicit CConfig(int result) : CArgGroups(SID_CONFIG_LIST, result, "null-config") {}
    CConfig(const CConfig& other) : CConfig() { *this = other; }

    /// Copies the groups, but neither the valid word nor the result.
    CConfig& operator=(const CConfig& other)
    {
        m_groups = std::map<UNUM32, CArgList>(other.m_groups);
        return *this;
    }

    /// Stores a copy of `list`, in place of any group of that id.
    int AddConfig(unsigned int id, const CArgList& list) { return AddGroup(id, list); }
    int RemoveConfig(unsigned int id) { return m_groups.erase(id) != 0 ? 0 : -1; }

    /// An absent group reads as an empty list named "null-config"; changing that list adds no group.
    CArgList& GetConfig(unsigned int id) { return GetGroup(id); }
    const CArgList& GetConfig(unsigned int id) const { return GetGroup(id); }
    /// For an absent group, empties `out` and returns -1.
    int GetConfig(unsigned int id, CArgList& out) const { return CopyGroup(id, out); }

    bool IsEmpty() const { return m_groups.empty(); }
};
