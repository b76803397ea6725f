#pragma once

#include "common/records/Serialize.h"
#include "qorn/VCITypes.h"

#include <array>
#include <list>
#include <string>
#include <vector>

// Hosts may keep named blocks of their own data on the VCI, with the configuration service.

/// The configuration service's figures about the space for such blocks.
class CHostInfoStats : public CSerialize
{
public:
    CHostInfoStats() : CSerialize(SID_HOST_INFO_STATS) {}
    CHostInfoStats(unsigned int first, unsigned int second, unsigned int third, unsigned int fourth);
    CHostInfoStats(const CHostInfoStats& other) : CHostInfoStats() { *this = other; }
    /// Leaves the valid word out.
    CHostInfoStats& operator=(const CHostInfoStats& other);

    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiValid = 1;
    std::array<UNUM32, 4> m_values{};
};

/// One named block, or a piece of one. An item may announce a size and hold no bytes: that is how a request says how
/// much it wants, and a reply may be the same, so check GetData() before copying.
class CHostInfoItem : public CSerialize
{
public:
    static constexpr VCI_HOST_INFO_LOCATION DefaultLocation = static_cast<VCI_HOST_INFO_LOCATION>(2);
    static constexpr UNUM32 DefaultStoreMode = 1;

    CHostInfoItem() : CSerialize(SID_HOST_INFO_ITEM) {}
    /// Copies `size` bytes of `data`, which may be null. A null name gives an item as constructed by default.
    CHostInfoItem(VCI_HOST_INFO_LOCATION location, const char* name, unsigned int size, const unsigned char* data,
                  unsigned int storeMode = DefaultStoreMode);
    CHostInfoItem(const char* name, unsigned int size, const unsigned char* data);
    CHostInfoItem(const CHostInfoItem& other) : CHostInfoItem() { *this = other; }
    /// Both leave the format word out.
    CHostInfoItem& operator=(const CHostInfoItem& other);
    CHostInfoItem& operator=(CHostInfoItem&& other) noexcept;

    UNUM32 GetSize() const { return m_uiSize; }
    /// GetSize() bytes, or null when the item holds none.
    const UNUM8* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }

    bool IsDataOmitted() const { return m_bDataOmitted; }
    /// Tells the peer that the size travels without the bytes, and so drops any that are held.
    void SetDataOmitted(bool omitted);

    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiFormat = 2;
    std::string m_strName;
    VCI_HOST_INFO_LOCATION m_eLocation{};
    UNUM32 m_uiStoreMode = 0;
    UNUM32 m_uiOffset = 0; ///< Where in the stored block a read begins.

private:
    UNUM32 m_uiSize = 0;
    bool m_bDataOmitted = false;
    std::vector<UNUM8> m_data;
};

struct stHostInfoItem
{
    SNUM32 iLocation = 0;
    std::string strName;
    UNUM32 uiSize = 0;
};

/// The stored blocks, without their data.
class CHostInfoList : public CSerialize
{
public:
    CHostInfoList() : CSerialize(SID_HOST_INFO_LIST) {}
    explicit CHostInfoList(const char* name);
    explicit CHostInfoList(const std::list<stHostInfoItem>& entries);
    CHostInfoList(const CHostInfoList& other) : CHostInfoList() { *this = other; }
    /// Leaves the format word out.
    CHostInfoList& operator=(const CHostInfoList& other);

    /// Loading appends to the entries already held.
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiFormat = 2;
    std::list<stHostInfoItem> m_entries;
    std::string m_strName;
};
