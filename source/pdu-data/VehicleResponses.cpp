#include "pdu-data/VehicleResponses.h"

#include "pdu-data/PDUArrays.h"

#include <cassert>

namespace
{

std::unique_ptr<CPDUEventItem> CreateEventItem(T_PDU_IT itemType)
{
    switch (itemType)
    {
    case PDU_IT_RESULT:
        return pdu::MakeObject<CPDUResultItem>();
    case PDU_IT_STATUS:
        return pdu::MakeObject<CPDUStatusItem>();
    case PDU_IT_ERROR:
        return pdu::MakeObject<CPDUErrorItem>();
    case PDU_IT_INFO:
        return pdu::MakeObject<CPDUInfoItem>();
    default:
        return nullptr;
    }
}

bool ReadTypedItem(CArchiveBuffer& archive, CPDUEventItem*& item)
{
    T_PDU_IT itemType = 0;
    if (!archive.Read(itemType))
        return false;
    item = CreateEventItem(itemType).release();
    return item != nullptr && Transfer(archive, *item);
}

} // namespace

template <class Item>
bool CSingleEventRecord::TransferEvent(CArchiveBuffer& archive, Item*& item)
{
    if (!TransferHeader(archive) || !Transfer(archive, m_hCLL))
        return false;
    if (!archive.IsStoring())
        Adopt(item, pdu::MakeObject<Item>());
    return item != nullptr && Transfer(archive, *item);
}

int COnStatus_Send::Serialize(CArchiveBuffer& archive)
{
    if (archive.IsStoring())
        assert(m_pPDUStatusItem != nullptr);
    return TransferEvent(archive, m_pPDUStatusItem);
}

int COnError_Send::Serialize(CArchiveBuffer& archive)
{
    if (archive.IsStoring())
        assert(m_pPDUErrorItem != nullptr);
    return TransferEvent(archive, m_pPDUErrorItem);
}

int COnResult_Send::Serialize(CArchiveBuffer& archive)
{
    if (archive.IsStoring())
        assert(m_pPDUResultItem != nullptr);
    return TransferEvent(archive, m_pPDUResultItem);
}

int COnInfo_Send::Serialize(CArchiveBuffer& archive)
{
    if (archive.IsStoring())
        assert(m_pPDUInfoItem != nullptr);
    return TransferEvent(archive, m_pPDUInfoItem);
}

int COnBulk_Send::Serialize(CArchiveBuffer& archive)
{
    if (archive.IsStoring())
        return false;
    DisposeItems();
    m_bOwns = true;
    return TransferHeader(archive) && Transfer(archive, m_hCLL, Counted(m_items, sizeof(T_PDU_IT), ReadTypedItem));
}

void COnBulk_Send::DisposeItems()
{
    for (CPDUEventItem*& item : m_items)
        Dispose(item);
    m_items.clear();
}
