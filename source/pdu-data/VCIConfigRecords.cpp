#include "pdu-data/VCIConfigRecords.h"

#include "common/records/RecordSupport.h"
#include "common/records/TransferEntries.h"

namespace
{

auto WholeList(std::list<VCI_CONFIG_ITEM>& items)
{
    return [&items](CArchiveBuffer& archive) {
        CConfigList record;
        if (archive.IsStoring())
            record.m_items = items;
        if (!Transfer(archive, record))
            return false;
        if (!archive.IsStoring())
            items = std::move(record.m_items);
        return true;
    };
}

} // namespace

int CConfigItem::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_item.uiId, FixedText(m_item.szValue));
}

int CConfigList::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, Appended(m_items, TransferAsRecord<CConfigItem>));
}

int CSetConfig_Send_DEP::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, WholeList(m_items));
}

int CGetConfig_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, WholeList(m_items));
}

int CGetConfig_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, WholeList(m_items));
}
