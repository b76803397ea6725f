#include "pdu-data/PDUDataItem.h"

#include "pdu-data/PDUIOItems.h"

std::unique_ptr<CPDUDataItem> CPDUDataItem::Create(T_PDU_IT itemType)
{
    switch (itemType)
    {
    case PDU_IT_IO_UNUM32:
        return pdu::MakeObject<CPDUIOUNUM32Item>();
    case PDU_IT_IO_PROG_VOLTAGE:
        return pdu::MakeObject<CPDUIOProgVoltageItem>();
    case PDU_IT_IO_BYTEARRAY:
        return pdu::MakeObject<CPDUIOByteArrayItem>();
    case PDU_IT_IO_FILTER:
        return pdu::MakeObject<CPDUIOFilterListItem>();
    case PDU_IT_IO_EVENT_QUEUE_PROPERTY:
        return pdu::MakeObject<CPDUIOEvtQueuePropItem>();
    default:
        return nullptr;
    }
}

CPDUDataItem::CPDUDataItem(T_PDU_IT itemType, UNUM32 sid) : CPDUItem(itemType, sid), m_item{itemType, nullptr} {}

CPDUDataItem::CPDUDataItem(const CPDUDataItem& other) : CPDUItem(other), m_item{other.m_item.ItemType, nullptr} {}

CPDUDataItem::~CPDUDataItem() = default;

CPDUDataItem& CPDUDataItem::operator=(const CPDUDataItem& other)
{
    CPDUItem::operator=(other);
    SetData(other.m_item.ItemType);
    return *this;
}

bool CPDUDataItem::SetData(T_PDU_IT itemType)
{
    m_item.ItemType = itemType;
    return true;
}

bool CPDUDataItem::SetPDUData(const PDU_DATA_ITEM* item)
{
    return item != nullptr && item->ItemType == GetItemType() && SetData(item->ItemType);
}

int CPDUDataItem::Serialize(CArchiveBuffer& archive)
{
    if (!archive.IsStoring())
        Init(GetItemType());
    // The type travels twice: once for the object and once for the embedded structure.
    return CPDUItem::Serialize(archive) && TransferItemType(archive);
}
