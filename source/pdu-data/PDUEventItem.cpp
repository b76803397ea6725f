#include "pdu-data/PDUEventItem.h"

CPDUEventItem::CPDUEventItem(T_PDU_IT itemType, UNUM32 sid) : CPDUItem(itemType, sid)
{
    Init(itemType);
}

CPDUEventItem::CPDUEventItem(const CPDUEventItem& other) : CPDUItem(other), m_item(other.m_item)
{
    m_item.pData = nullptr;
}

CPDUEventItem::~CPDUEventItem() = default;

CPDUEventItem& CPDUEventItem::operator=(const CPDUEventItem& other)
{
    CPDUItem::operator=(other);
    SetEventData(other.m_item.ItemType, other.m_item.hCop, other.m_item.pCoPTag, other.m_item.Timestamp);
    return *this;
}

bool CPDUEventItem::SetEventData(T_PDU_IT itemType, UNUM32 hCop, void* tag, UNUM32 timestamp)
{
    m_item = {itemType, hCop, tag, timestamp, m_item.pData};
    return true;
}

int CPDUEventItem::Serialize(CArchiveBuffer& archive)
{
    if (!archive.IsStoring())
        Init(GetItemType());
    // The type travels twice: once for the object and once for the embedded structure.
    return CPDUItem::Serialize(archive) && TransferItemType(archive) &&
           Transfer(archive, m_item.hCop, m_item.Timestamp);
}
