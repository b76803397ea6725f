#include "common/records/AppList.h"

#include "common/core/Log.h"
#include "common/records/RecordSupport.h"
#include "common/records/TransferEntries.h"

#include <algorithm>

namespace
{
auto IsNamed(const char* name)
{
    return [name](const CAppList::CApp& app) { return name != nullptr && app.m_version.m_strName == name; };
}
} // namespace

CAppList::CApp::CApp(const CAppVersion& version, const char* text, bool flag1, bool flag2, unsigned int number1,
                     int number2, unsigned int status)
    : CSerialize(SID_APP), m_strReserved(TextOrEmpty(text)), m_bReserved1(flag1), m_bReserved2(flag2),
      m_uiReserved1(number1), m_iReserved2(number2), m_version(version), m_uiStatus(status)
{
}

bool CAppList::CApp::operator!=(const CApp& other) const
{
    return m_version != other.m_version || m_bReserved1 != other.m_bReserved1 || m_strReserved != other.m_strReserved;
}

UNUM32 CAppList::CApp::GetChecksum() const
{
    return m_uiValid + (m_bReserved1 ? 1 : 0) + SumOfBytes(m_strReserved) + m_version.GetChecksum();
}

int CAppList::CApp::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiValid, m_version, m_bReserved1, m_strReserved,
                                                    m_uiStatus, m_bReserved2, m_uiReserved1, m_iReserved2);
}

CAppList& CAppList::operator=(const CAppList& other)
{
    // Entry by entry, because only assignment keeps a version's format word, which counts in the checksum.
    m_apps.resize(other.m_apps.size());
    for (std::size_t handle = 0; handle < m_apps.size(); ++handle)
        m_apps[handle] = other.m_apps[handle];
    return *this;
}

bool CAppList::operator!=(const CAppList& other) const
{
    return SequencesDiffer(m_apps, other.m_apps);
}

CAppList::CApp& CAppList::operator[](unsigned int handle)
{
    return handle < m_apps.size() ? m_apps[handle] : m_apps.emplace_back();
}

int CAppList::AddApp(const CAppVersion& version, const char* text, bool flag1, bool flag2, unsigned int number1,
                     int number2, unsigned int status)
{
    const CApp app(version, text, flag1, flag2, number1, number2, status);
    const auto held = std::find_if(m_apps.begin(), m_apps.end(), IsNamed(version.m_strName.c_str()));
    if (held == m_apps.end())
    {
        m_apps.push_back(app);
        return 0;
    }

    const CAppVersion& stored = held->m_version;
    if (stored.m_strVersion >= version.m_strVersion)
    {
        LogWarn("More recent version of app %s:%s trying to replace with %s", stored.m_strName.c_str(),
                stored.m_strVersion.c_str(), version.m_strVersion.c_str());
        return 0;
    }
    LogWarn("Older version of app %s:%s replaced with %s", stored.m_strName.c_str(), stored.m_strVersion.c_str(),
            version.m_strVersion.c_str());
    *held = app;
    return 0;
}

bool CAppList::HoldsAtLeast(const CAppVersion& version) const
{
    return std::any_of(m_apps.begin(), m_apps.end(), [&version](const CApp& app) {
        return app.m_version.m_strName == version.m_strName && version <= app.m_version;
    });
}

int CAppList::Compare(const CAppList& other, CAppList& out) const
{
    unsigned int copies = 0;
    for (const CApp& app : m_apps)
        if (!other.HoldsAtLeast(app.m_version))
            out[copies++] = app;
    return 0;
}

const CAppVersion& CAppList::GetVersion(unsigned int handle) const
{
    return handle < m_apps.size() ? m_apps[handle].m_version : CAppVersion::Null();
}

int CAppList::GetStatus(unsigned int handle, unsigned int& outHandle, const char*& name, unsigned int& status) const
{
    if (handle >= m_apps.size())
        return -1;
    outHandle = handle;
    name = m_apps[handle].m_version.m_strName.c_str();
    status = m_apps[handle].m_uiStatus;
    return 0;
}

int CAppList::GetAppHandle(unsigned int index, unsigned int& handle) const
{
    if (index >= m_apps.size())
        return -1;
    handle = index;
    return 0;
}

int CAppList::GetVersion(const char* name, CAppVersion& out) const
{
    unsigned int handle = 0;
    if (GetAppHandle(name, handle) != 0)
        return -1;
    out = m_apps[handle].m_version;
    return 0;
}

int CAppList::GetAppHandle(const char* name, unsigned int& handle) const
{
    const auto found = std::find_if(m_apps.rbegin(), m_apps.rend(), IsNamed(name));
    if (found == m_apps.rend())
        return -1;
    handle = static_cast<unsigned int>(m_apps.rend() - found - 1);
    return 0;
}

int CAppList::GetStatus(const char* name, unsigned int& status) const
{
    if (name == nullptr)
        return -1;
    const auto found = std::find_if(m_apps.begin(), m_apps.end(), IsNamed(name));
    status = found != m_apps.end() ? found->m_uiStatus : 0;
    return found != m_apps.end() ? 0 : -1;
}

UNUM32 CAppList::GetChecksum() const
{
    UNUM32 sum = m_uiValid;
    for (const CApp& app : m_apps)
        sum += app.GetChecksum();
    return sum;
}

int CAppList::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiValid, MergedByPosition(m_apps));
}
