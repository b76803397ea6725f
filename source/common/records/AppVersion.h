#pragma once

#include "common/records/Serialize.h"
#include "qorn/Types.h"

#include <list>
#include <string>

/// The version of one application or component. Though a CResponse, it carries no result on the wire.
class CAppVersion : public CResponse
{
public:
    CAppVersion() : CResponse(SID_APP_VERSION) {}
    CAppVersion(const std::string& qualifier, const std::string& name, const std::string& version,
                const std::string& date);
    CAppVersion(const std::string& qualifier, const std::string& name, const std::string& version,
                const std::string& date, const std::string& textA, const std::string& textC,
                const std::list<std::string>& listA, const std::string& textD, const std::string& textB,
                const std::string& textE, const std::list<std::string>& listB, const std::string& unsentText,
                unsigned int extraNumber);
    /// A copy has the current format; assignment takes over the source's.
    CAppVersion(const CAppVersion& other);
    CAppVersion& operator=(const CAppVersion& other);

    /// What a look-up in a version list gives when it misses.
    static const CAppVersion& Null();

    std::string& GetVersion() { return m_strVersion; }
    const std::string& GetVersion() const { return m_strVersion; }
    UNUM32 GetChecksum() const;

    // These three go by the packed version. A record without a version text compares true only with itself.
    /// Same qualifier, name, date and version.
    bool operator==(const CAppVersion& other) const;
    /// Same qualifier and name, and older.
    bool operator<(const CAppVersion& other) const;
    /// Not newer, whatever the names.
    bool operator<=(const CAppVersion& other) const;

    /// Not the opposite of ==: true when any text, or the extra number, differs.
    bool operator!=(const CAppVersion& other) const;

    /// Loading appends to the two lists.
    int Serialize(CArchiveBuffer& archive) override;

    static constexpr UNUM32 CurrentFormat = 3;

    UNUM32 m_uiFormat = CurrentFormat;
    std::string m_strQualifier;
    std::string m_strName;
    std::string m_strVersion;
    std::string m_strDate;

    // The device's services give these their meaning.
    std::string m_strTextA;
    std::string m_strTextB;
    std::string m_strTextC;
    std::string m_strTextD;
    std::string m_strTextE;
    std::string m_strUnsentText;
    UNUM32 m_uiExtraNumber = 0;
    std::list<std::string> m_listA;
    std::list<std::string> m_listB;
};

/// The sum of the bytes of `text`, each taken as unsigned; the version checksums are made of these.
UNUM32 SumOfBytes(const std::string& text);
