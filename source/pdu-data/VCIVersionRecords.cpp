#include "pdu-data/VCIVersionRecords.h"

#include "common/records/RecordSupport.h"
#include "common/records/TransferEntries.h"

namespace
{

bool TransferRawItem(CArchiveBuffer& archive, VCI_VERSION_ITEM& item)
{
    return Transfer(archive, FixedText(item.szName), item.uiVersion, item.uiDate);
}

bool TransferItemRecord(CArchiveBuffer& archive, VCI_VERSION_ITEM& item)
{
    CVersionItem record(item);
    if (!Transfer(archive, record))
        return false;
    item = record.m_item;
    return true;
}

} // namespace

int CVersionItem::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferRawItem(archive, m_item);
}

int CVersionItem_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferRawItem(archive, m_item);
}

int CVersionList::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, Appended(m_items, TransferItemRecord));
}

int CGetVersion_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_lists[0], m_lists[1], m_lists[2], m_lists[3]);
}
