#include "pdu-data/ByteBlock.h"

#include "common/records/Transfer.h"

#include <numeric>

bool CByteBlock::TransferBlock(CArchiveBuffer& archive, UNUM32* checksum)
{
    return archive.IsStoring() ? Write(archive, checksum) : Read(archive, checksum);
}

bool CByteBlock::Write(CArchiveBuffer& archive, UNUM32* checksum) const
{
    const UNUM8* const data = GetData();
    if (m_uiSize != 0 && !data)
        return false;
    if (checksum)
        *checksum = std::accumulate(data, data + m_uiSize, UNUM32{0});
    return archive.Write(m_uiSize) && (!checksum || archive.Write(*checksum)) &&
           (m_uiSize == 0 || archive.Write(data, m_uiSize));
}

bool CByteBlock::Read(CArchiveBuffer& archive, UNUM32* checksum)
{
    UNUM32 size = 0;
    if (!archive.Read(size) || (checksum && !archive.Read(*checksum)) || !archive.CanRead(size, 1))
        return false;
    m_owned.resize(size);
    m_pLent = nullptr;
    m_uiSize = size;
    return Transfer(archive, RawBytes(m_owned.data(), size));
}
