#include "common/records/CompList.h"

#include "common/core/Log.h"
#include "common/records/RecordSupport.h"
#include "common/records/TransferEntries.h"

#include <iterator>

CCompList::CComp& CCompList::CComp::operator=(const CComp& other)
{
    m_version = other.m_version;
    return *this;
}

int CCompList::CComp::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiValid, m_version);
}

CCompList& CCompList::operator=(const CCompList& other)
{
    if (this != &other)
    {
        Clear();
        for (const auto& entry : other.m_comps)
            AddComp(entry.second.m_version);
    }
    return *this;
}

bool CCompList::operator!=(const CCompList& other) const
{
    return MapsDiffer(m_comps, other.m_comps);
}

int CCompList::AddComp(const CAppVersion& version)
{
    const auto held = m_comps.find(version.m_strName);
    if (held != m_comps.end())
    {
        const CAppVersion& stored = held->second.m_version;
        if (!(stored < version))
        {
            LogWarn("More recent version of comp %s:%s trying to replace with %s", stored.m_strName.c_str(),
                    stored.m_strVersion.c_str(), version.m_strVersion.c_str());
            return 0;
        }
        LogWarn("Older version of comp %s:%s replaced with %s", stored.m_strName.c_str(), stored.m_strVersion.c_str(),
                version.m_strVersion.c_str());
        m_comps.erase(held);
    }
    m_comps.emplace(version.m_strName, version);
    return 0;
}

int CCompList::Compare(const CCompList& other, CCompList& out) const
{
    for (const auto& [name, comp] : m_comps)
    {
        const auto theirs = other.m_comps.find(name);
        if (theirs == other.m_comps.end() || !(comp.m_version <= theirs->second.m_version))
            out.AddComp(comp.m_version);
    }
    return 0;
}

const CAppVersion& CCompList::GetVersion(unsigned int index) const
{
    return index < m_comps.size() ? std::next(m_comps.begin(), index)->second.m_version : CAppVersion::Null();
}

const CAppVersion& CCompList::GetVersion(const std::string& name) const
{
    const auto found = m_comps.find(name);
    return found != m_comps.end() ? found->second.m_version : CAppVersion::Null();
}

UNUM32 CCompList::GetChecksum() const
{
    UNUM32 sum = m_uiValid;
    for (const auto& entry : m_comps)
        sum += entry.second.GetChecksum();
    return sum;
}

int CCompList::Serialize(CArchiveBuffer& archive)
{
    const auto nameOf = [](const CComp& comp) { return comp.m_version.m_strName; };
    return TransferHeader(archive) && TransferValid(archive, m_uiValid, MergedByKey(m_comps, nameOf));
}
