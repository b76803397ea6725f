#include "common/records/ArgGroups.h"

#include "common/records/TransferEntries.h"

#include <utility>

CArgGroups::CArgGroups(UNUM32 id, int result, const char* nullName) : CResponse(id), m_nullList(nullName)
{
    m_iRet = result;
}

int CArgGroups::AddGroup(UNUM32 id, const CArgList& list)
{
    // Copied first: `list` may be the group that is replaced.
    CArgList copy(list);
    m_groups.erase(id);
    m_groups.emplace(id, std::move(copy));
    return 0;
}

CArgList& CArgGroups::GetGroup(UNUM32 id)
{
    const auto found = m_groups.find(id);
    if (found != m_groups.end())
        return found->second;
    // The assignment leaves the valid word and the result alone, and a caller may have changed those too.
    m_scratchList = m_nullList;
    m_scratchList.m_uiValid = m_nullList.m_uiValid;
    m_scratchList.m_iRet = m_nullList.m_iRet;
    return m_scratchList;
}

const CArgList& CArgGroups::GetGroup(UNUM32 id) const
{
    const auto found = m_groups.find(id);
    return found != m_groups.end() ? found->second : m_nullList;
}

int CArgGroups::CopyGroup(UNUM32 id, CArgList& out) const
{
    const auto found = m_groups.find(id);
    if (found == m_groups.end())
    {
        out.Clear();
        return -1;
    }
    out = found->second;
    return 0;
}

int CArgGroups::Serialize(CArchiveBuffer& archive)
{
    const auto keepIfNew = [this](UNUM32 id, const CArgList& group) { return m_groups.emplace(id, group).second; };
    return TransferHeader(archive) && TransferValid(archive, m_uiValid, WithKeys(m_groups, keepIfNew));
}
