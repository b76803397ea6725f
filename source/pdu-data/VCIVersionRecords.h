#pragma once

#include "common/records/Serialize.h"
#include "qorn/VCITypes.h"

#include <array>
#include <list>
#include <utility>

// The version entries of a VCI. Every reader terminates the names.

/// What becomes a `VCI_VERSION_INFO`; `VCI_VERSION_LIST_ID` names the positions.
struct _VCI_VERSION_INFO
{
    std::array<std::list<VCI_VERSION_ITEM>, VCI_VERSION_LIST_COUNT> lists;
};

class CVersionItem : public CSerialize
{
public:
    explicit CVersionItem(VCI_VERSION_ITEM item = {}) : CSerialize(SID_VERSION_ITEM), m_item(item) {}
    int Serialize(CArchiveBuffer& archive) override;

    VCI_VERSION_ITEM m_item;
};

class CVersionItem_Recv : public CResponse
{
public:
    CVersionItem_Recv() : CResponse(SID_VERSION_ITEM_RECV) {}
    int Serialize(CArchiveBuffer& archive) override;

    VCI_VERSION_ITEM m_item{};
};

/// Reading appends to the items already held.
class CVersionList : public CSerialize
{
public:
    explicit CVersionList(std::list<VCI_VERSION_ITEM> items = {})
        : CSerialize(SID_VERSION_LIST), m_items(std::move(items))
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    std::list<VCI_VERSION_ITEM> m_items;
};

class CGetVersion_Recv : public CResponse
{
public:
    CGetVersion_Recv() : CResponse(SID_GET_VERSION_RECV) {}
    int Serialize(CArchiveBuffer& archive) override;

    std::array<CVersionList, 4> m_lists;
};
