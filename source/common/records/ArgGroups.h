#pragma once

#include "common/records/ArgList.h"
#include "common/records/Serialize.h"
#include "qorn/Types.h"

#include <map>

/// Argument lists under numeric ids: what CConfig and CIo have in common.
class CArgGroups : public CResponse
{
public:
    CArgGroups(const CArgGroups&) = delete;
    CArgGroups& operator=(const CArgGroups&) = delete;

    void Clear() { m_groups.clear(); }
    const std::map<UNUM32, CArgList>& GetGroups() const { return m_groups; }

    /// Loading fails on a group that is already held, so clear a record before reading into it again.
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiValid = 1;

protected:
    CArgGroups(UNUM32 id, int result, const char* nullName);

    int AddGroup(UNUM32 id, const CArgList& list);
    /// For an absent id, both give an empty list with the null name. That list belongs to this record, and whatever
    /// a caller writes into it is gone at the next miss.
    CArgList& GetGroup(UNUM32 id);
    const CArgList& GetGroup(UNUM32 id) const;
    /// For an absent id, empties `out` and returns -1.
    int CopyGroup(UNUM32 id, CArgList& out) const;

    std::map<UNUM32, CArgList> m_groups;

private:
    const CArgList m_nullList;
    CArgList m_scratchList;
};
