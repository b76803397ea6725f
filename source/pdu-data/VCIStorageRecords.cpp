#include "pdu-data/VCIStorageRecords.h"

#include "common/records/TransferEntries.h"

#include <cstdio>

namespace
{

bool TransferEntry(CArchiveBuffer& archive, CRetrieveHostInfoList_Recv::CEntry& entry)
{
    return Transfer(archive, entry.eLocation, entry.strName, entry.uiSize);
}

} // namespace

int CStoreHostInfo_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_strName, m_eLocation, m_data.Checksummed(m_uiChecksum));
}

int CStoreHostInfo_Recv::Serialize(CArchiveBuffer& archive)
{
    const auto step = [](bool succeeded, const char* name) {
        if (!succeeded)
            std::printf("SH_R Error: %s\n", name);
        return succeeded;
    };
    const bool storing = archive.IsStoring();
    return step(CSerialize::TransferHeader(archive),
                storing ? "Writing serialization ID" : "Verifying serialization ID") &&
           step(Transfer(archive, m_iRet), "Serializing base class") &&
           step(Transfer(archive, m_uiStoredSize), storing ? "Writing data size" : "reading data size");
}

int CRetrieveHostInfo_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_strName, m_eLocation);
}

int CRetrieveHostInfo_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_data.Sized());
}

int CDeleteHostInfo_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_strName, m_eLocation);
}

int CRetrieveHostInfoList_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, Appended(m_entries, TransferEntry));
}

int CGetLogFile_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_selector.Sized());
}

int CGetLogFile_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && Transfer(archive, m_data.Sized());
}
