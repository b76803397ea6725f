#include "common/records/ArgList.h"

#include "common/core/Log.h"
#include "common/records/RecordSupport.h"
#include "common/records/TransferEntries.h"

#include <cstdio>
#include <iterator>

CArgList::CArg::CArg(const char* name, const char* value)
    : CSerialize(SID_ARG), m_strName(TextOrEmpty(name)), m_strValue(TextOrEmpty(value))
{
}

bool CArgList::CArg::operator!=(const CArg& other) const
{
    return m_strName != other.m_strName || m_strValue != other.m_strValue;
}

int CArgList::CArg::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiValid, m_strName, m_strValue);
}

void CArgList::CArg::Log() const
{
    if (!m_strName.empty() && !m_strValue.empty())
        LogInfo("Name = %s Value = %s", m_strName.c_str(), m_strValue.c_str());
}

void CArgList::CArg::Print() const
{
    if (!m_strName.empty() && !m_strValue.empty())
        std::printf("Name = %s Value = %s\n", m_strName.c_str(), m_strValue.c_str());
}

CArgList::CArgList(const char* name) : CResponse(SID_ARG_LIST), m_strName(TextOrEmpty(name)) {}

CArgList::CArgList(const CArgList& other) : CArgList()
{
    *this = other;
}

CArgList& CArgList::operator=(const CArgList& other)
{
    if (this != &other)
    {
        Clear();
        *this += other;
        m_strName = other.m_strName;
    }
    return *this;
}

CArgList& CArgList::operator+=(const CArgList& other)
{
    if (this != &other)
        for (const auto& [name, arg] : other.m_args)
            SetNameValue(name.c_str(), arg.m_strValue.c_str());
    return *this;
}

bool CArgList::operator!=(const CArgList& other) const
{
    return MapsDiffer(m_args, other.m_args);
}

int CArgList::SetNameValue(const char* name, const char* value)
{
    if (name == nullptr || value == nullptr)
        return -1;

    // Copied first: either text may point into the pair that is replaced.
    const CArg arg(name, value);
    m_args[arg.m_strName] = arg;
    return 0;
}

int CArgList::FindNameValue(const char* name, const char*& value) const
{
    const auto found = name != nullptr ? m_args.find(name) : m_args.end();
    if (found == m_args.end())
        return -1;
    value = found->second.m_strValue.c_str();
    return 0;
}

int CArgList::RemoveNameValue(const char* name)
{
    return name != nullptr && m_args.erase(name) != 0 ? 0 : -1;
}

int CArgList::GetNameValue(unsigned int index, const char*& name, const char*& value) const
{
    if (index >= m_args.size())
        return -1;
    const CArg& arg = std::next(m_args.begin(), index)->second;
    name = arg.m_strName.c_str();
    value = arg.m_strValue.c_str();
    return 0;
}

int CArgList::Serialize(CArchiveBuffer& archive)
{
    const auto nameOf = [](const CArg& arg) { return arg.m_strName; };
    return TransferHeader(archive) && TransferValid(archive, m_uiValid, m_strName, MergedByKey(m_args, nameOf));
}

void CArgList::Log() const
{
    if (!m_strName.empty())
        LogInfo("Name = %s", m_strName.c_str());
    for (const auto& entry : m_args)
        entry.second.Log();
}

void CArgList::Print() const
{
    if (!m_strName.empty())
        std::printf("Name = %s\n", m_strName.c_str());
    for (const auto& entry : m_args)
        entry.second.Print();
    if (m_args.empty())
        std::puts("ArgList::No Args");
}
