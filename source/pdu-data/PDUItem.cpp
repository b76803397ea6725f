#include "pdu-data/PDUItem.h"

#include "common/records/Transfer.h"

CPDUItem::CPDUItem(T_PDU_IT itemType, UNUM32 sid) : CSerialize(sid), m_uiItemType(itemType) {}

CPDUItem::~CPDUItem() = default;

int CPDUItem::Serialize(CArchiveBuffer& archive)
{
    return TransferItemType(archive);
}

bool CPDUItem::TransferItemType(CArchiveBuffer& archive) const
{
    T_PDU_IT itemType = m_uiItemType;
    return Transfer(archive, itemType);
}

bool pdu::TransferPresence(CArchiveBuffer& archive, void*& pointer, void* data)
{
    bool present = pointer != nullptr;
    if (!Transfer(archive, present))
        return false;
    if (!archive.IsStoring())
        pointer = present ? data : nullptr;
    return true;
}
