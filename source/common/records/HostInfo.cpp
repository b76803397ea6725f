#include "common/records/HostInfo.h"

#include "common/records/RecordSupport.h"
#include "common/records/TransferEntries.h"

#include <utility>

CHostInfoStats::CHostInfoStats(unsigned int first, unsigned int second, unsigned int third, unsigned int fourth)
    : CSerialize(SID_HOST_INFO_STATS), m_values{first, second, third, fourth}
{
}

CHostInfoStats& CHostInfoStats::operator=(const CHostInfoStats& other)
{
    m_values = other.m_values;
    return *this;
}

int CHostInfoStats::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) &&
           TransferValid(archive, m_uiValid, m_values[0], m_values[1], m_values[2], m_values[3]);
}

CHostInfoItem::CHostInfoItem(VCI_HOST_INFO_LOCATION location, const char* name, unsigned int size,
                             const unsigned char* data, unsigned int storeMode)
    : CHostInfoItem()
{
    if (name == nullptr)
        return;
    m_strName = name;
    m_eLocation = location;
    m_uiStoreMode = storeMode;
    m_uiSize = size;
    if (data != nullptr)
        m_data.assign(data, data + size);
}

CHostInfoItem::CHostInfoItem(const char* name, unsigned int size, const unsigned char* data)
    : CHostInfoItem(DefaultLocation, name, size, data)
{
}

CHostInfoItem& CHostInfoItem::operator=(const CHostInfoItem& other)
{
    m_data = other.m_data;
    m_uiSize = other.m_uiSize;
    m_bDataOmitted = other.m_bDataOmitted;
    m_strName = other.m_strName;
    m_eLocation = other.m_eLocation;
    m_uiStoreMode = other.m_uiStoreMode;
    m_uiOffset = other.m_uiOffset;
    return *this;
}

CHostInfoItem& CHostInfoItem::operator=(CHostInfoItem&& other) noexcept
{
    m_data = std::exchange(other.m_data, {});
    m_uiSize = other.m_uiSize;
    m_bDataOmitted = other.m_bDataOmitted;
    m_strName = std::exchange(other.m_strName, {});
    m_eLocation = other.m_eLocation;
    m_uiStoreMode = other.m_uiStoreMode;
    m_uiOffset = other.m_uiOffset;
    return *this;
}

void CHostInfoItem::SetDataOmitted(bool omitted)
{
    m_bDataOmitted = omitted;
    if (omitted)
        m_data.clear();
}

int CHostInfoItem::Serialize(CArchiveBuffer& archive)
{
    // Bytes of an earlier size must not outlast the new one, even when the rest of the frame fails.
    const auto size = [this](CArchiveBuffer& current) {
        if (!Transfer(current, m_uiSize))
            return false;
        if (!current.IsStoring())
            m_data.clear();
        return true;
    };
    // The writer sends what it holds, whatever size it announces: the service expects that of a request.
    const auto data = [this](CArchiveBuffer& current) {
        if (!current.IsStoring() && !m_bDataOmitted)
        {
            if (!current.CanRead(m_uiSize, 1))
                return false;
            m_data.resize(m_uiSize);
        }
        return Transfer(current, RawBytes(m_data.data(), static_cast<UNUM32>(m_data.size())));
    };
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, m_strName, m_eLocation, size, m_uiStoreMode,
                                                    m_uiOffset, m_bDataOmitted, data);
}

CHostInfoList::CHostInfoList(const char* name) : CSerialize(SID_HOST_INFO_LIST), m_strName(TextOrEmpty(name)) {}

CHostInfoList::CHostInfoList(const std::list<stHostInfoItem>& entries)
    : CSerialize(SID_HOST_INFO_LIST), m_entries(entries)
{
}

CHostInfoList& CHostInfoList::operator=(const CHostInfoList& other)
{
    m_entries = other.m_entries;
    m_strName = other.m_strName;
    return *this;
}

int CHostInfoList::Serialize(CArchiveBuffer& archive)
{
    const auto transferEntry = [](CArchiveBuffer& current, stHostInfoItem& entry) {
        return Transfer(current, entry.iLocation, entry.strName, entry.uiSize);
    };
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, Appended(m_entries, transferEntry)) &&
           TransferAnnounced(archive, m_uiFormat >= 2, m_strName);
}
