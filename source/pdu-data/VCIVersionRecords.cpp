#include "pdu-data/VCIVersionRecords.h"

#include "common/records/RecordSupport.h"
#include "common/records/TransferEntries.h"

int CVersionItem::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, VersionBlock(m_item));
}

int CVersionItem_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, VersionBlock(m_item));
}

int CVersionList::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, Appended(m_items, TransferAsRecord<CVersionItem>));
}

int CGetVersion_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_lists[0], m_lists[1], m_lists[2], m_lists[3]);
}
