#pragma once

#include "common/records/AppVersion.h"
#include "common/records/Serialize.h"
#include "qorn/Types.h"

#include <map>
#include <string>

/// The versions of software components, in the byte order of their names.
class CCompList : public CResponse
{
public:
    class CComp : public CSerialize
    {
    public:
        CComp() : CSerialize(SID_COMP) {}
        explicit CComp(const CAppVersion& version) : CSerialize(SID_COMP), m_version(version) {}
        CComp(const CComp& other) : CComp(other.m_version) {}

        /// Both leave the valid word out.
        CComp& operator=(const CComp& other);
        bool operator!=(const CComp& other) const { return m_version != other.m_version; }

        UNUM32 GetChecksum() const { return m_uiValid + m_version.GetChecksum(); }
        int Serialize(CArchiveBuffer& archive) override;

        UNUM32 m_uiValid = 1;
        CAppVersion m_version;
    };

    CCompList() : CResponse(SID_COMP_LIST) {}
    explicit CCompList(int result) : CCompList() { m_iRet = result; }
    CCompList(const CCompList& other) : CCompList() { *this = other; }

    /// Copies the components, but neither the valid word nor the result.
    CCompList& operator=(const CCompList& other);
    bool operator!=(const CCompList& other) const;

    /// A component of the same name gives way only to a newer version with its qualifier. Returns 0 either way.
    int AddComp(const CAppVersion& version);
    /// Adds to `out` the components that `other` lacks or holds in an older version. Returns 0.
    int Compare(const CCompList& other, CCompList& out) const;
    void Clear() { m_comps.clear(); }

    UNUM32 GetNumberOfComps() const { return static_cast<UNUM32>(m_comps.size()); }
    /// Both give an empty record when they miss.
    const CAppVersion& GetVersion(unsigned int index) const;
    const CAppVersion& GetVersion(const std::string& name) const;
    UNUM32 GetChecksum() const;

    /// Loading merges into the components already held, whatever their versions.
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiValid = 1;

private:
    std::map<std::string, CComp> m_comps;
};
