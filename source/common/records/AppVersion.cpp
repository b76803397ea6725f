#include "common/records/AppVersion.h"

#include "common/core/ProcessObject.h"
#include "common/core/Utilities.h"
#include "common/records/TransferEntries.h"

#include <functional>
#include <tuple>

namespace
{
constexpr UNUM32 FormatWithExtraNumber = 3;

template <typename Version>
auto Texts(Version& version)
{
    return std::tie(version.m_strQualifier, version.m_strName, version.m_strVersion, version.m_strDate,
                    version.m_strTextA, version.m_strTextB, version.m_strTextC, version.m_strTextD, version.m_strTextE,
                    version.m_strUnsentText);
}

/// A text that cannot be packed fails every comparison on the left, and counts as 0 on the right.
template <typename Relation>
bool ComparePacked(const CAppVersion& left, Relation relation, const CAppVersion& right)
{
    UNUM32 leftPacked = 0;
    UNUM32 rightPacked = 0;
    CUtilities::EncodeVersionBCD(right.m_strVersion, rightPacked);
    return CUtilities::EncodeVersionBCD(left.m_strVersion, leftPacked) && relation(leftPacked, rightPacked);
}
} // namespace

UNUM32 SumOfBytes(const std::string& text)
{
    UNUM32 sum = 0;
    for (const char character : text)
        sum += static_cast<UNUM8>(character);
    return sum;
}

CAppVersion::CAppVersion(const std::string& qualifier, const std::string& name, const std::string& version,
                         const std::string& date)
    : CResponse(SID_APP_VERSION), m_strQualifier(qualifier), m_strName(name), m_strVersion(version), m_strDate(date)
{
}

CAppVersion::CAppVersion(const std::string& qualifier, const std::string& name, const std::string& version,
                         const std::string& date, const std::string& textA, const std::string& textC,
                         const std::list<std::string>& listA, const std::string& textD, const std::string& textB,
                         const std::string& textE, const std::list<std::string>& listB, const std::string& unsentText,
                         unsigned int extraNumber)
    : CResponse(SID_APP_VERSION), m_strQualifier(qualifier), m_strName(name), m_strVersion(version), m_strDate(date),
      m_strTextA(textA), m_strTextB(textB), m_strTextC(textC), m_strTextD(textD), m_strTextE(textE),
      m_strUnsentText(unsentText), m_uiExtraNumber(extraNumber), m_listA(listA), m_listB(listB)
{
}

CAppVersion::CAppVersion(const CAppVersion& other) : CAppVersion()
{
    *this = other;
    m_uiFormat = CurrentFormat;
}

CAppVersion& CAppVersion::operator=(const CAppVersion& other)
{
    m_uiFormat = other.m_uiFormat;
    Texts(*this) = Texts(other);
    m_uiExtraNumber = other.m_uiExtraNumber;
    m_listA = other.m_listA;
    m_listB = other.m_listB;
    return *this;
}

const CAppVersion& CAppVersion::Null()
{
    static CProcessObject<CAppVersion> null;
    return *null;
}

UNUM32 CAppVersion::GetChecksum() const
{
    UNUM32 sum = m_uiFormat + m_uiExtraNumber;
    sum += std::apply([](const auto&... texts) { return (SumOfBytes(texts) + ...); }, Texts(*this));
    for (const auto* list : {&m_listA, &m_listB})
        for (const std::string& text : *list)
            sum += SumOfBytes(text);
    return sum;
}

bool CAppVersion::operator==(const CAppVersion& other) const
{
    return this == &other || (m_strQualifier == other.m_strQualifier && m_strName == other.m_strName &&
                              m_strDate == other.m_strDate && ComparePacked(*this, std::equal_to<>(), other));
}

bool CAppVersion::operator<(const CAppVersion& other) const
{
    return m_strQualifier == other.m_strQualifier && m_strName == other.m_strName &&
           ComparePacked(*this, std::less<>(), other);
}

bool CAppVersion::operator<=(const CAppVersion& other) const
{
    return this == &other || ComparePacked(*this, std::less_equal<>(), other);
}

bool CAppVersion::operator!=(const CAppVersion& other) const
{
    return Texts(*this) != Texts(other) || m_uiExtraNumber != other.m_uiExtraNumber;
}

int CAppVersion::Serialize(CArchiveBuffer& archive)
{
    // The texts travel in another order than the members, and the writer too goes by the format for the extra number.
    return CSerialize::TransferHeader(archive) &&
           TransferValid(archive, m_uiFormat, m_strVersion, m_strDate, m_strTextA, m_strTextD, m_strQualifier,
                         m_strName, m_strTextC, m_strTextB, m_strTextE, Appended(m_listA), Appended(m_listB)) &&
           TransferIf(archive, m_uiFormat >= FormatWithExtraNumber, m_uiExtraNumber);
}
