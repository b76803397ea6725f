#pragma once

#include "common/records/Serialize.h"
#include "qorn/VCITypes.h"

#include <list>
#include <utility>

// The configuration items of a VCI that speaks the older session protocol. The two requests share their identifiers
// with records of the configuration service that have another body.

/// The reader terminates the value.
class CConfigItem : public CSerialize
{
public:
    explicit CConfigItem(VCI_CONFIG_ITEM item = {}) : CSerialize(SID_CONFIG_ITEM), m_item(item) {}
    int Serialize(CArchiveBuffer& archive) override;

    VCI_CONFIG_ITEM m_item;
};

/// Reading appends to the items already held.
class CConfigList : public CSerialize
{
public:
    explicit CConfigList(std::list<VCI_CONFIG_ITEM> items = {}) : CSerialize(SID_CONFIG_LIST), m_items(std::move(items))
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    std::list<VCI_CONFIG_ITEM> m_items;
};

// These three replace their items when they are read, and only once the whole list has arrived.

class CSetConfig_Send_DEP : public CSerialize
{
public:
    explicit CSetConfig_Send_DEP(std::list<VCI_CONFIG_ITEM> items = {})
        : CSerialize(SID_SET_CONFIG_SEND), m_items(std::move(items))
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    std::list<VCI_CONFIG_ITEM> m_items;
};

class CGetConfig_Send : public CSerialize
{
public:
    explicit CGetConfig_Send(std::list<VCI_CONFIG_ITEM> items = {})
        : CSerialize(SID_GET_CONFIG_SEND), m_items(std::move(items))
    {
    }
    int Serialize(CArchiveBuffer& archive) override;

    std::list<VCI_CONFIG_ITEM> m_items;
};

class CGetConfig_Recv : public CResponse
{
public:
    CGetConfig_Recv() : CResponse(SID_GET_CONFIG_RECV) {}
    int Serialize(CArchiveBuffer& archive) override;

    std::list<VCI_CONFIG_ITEM> m_items;
};
