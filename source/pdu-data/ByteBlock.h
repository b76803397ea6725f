#pragma once

#include "common/core/ArchiveBuffer.h"

#include <vector>

/// The payload of a record. A sender lends its bytes, which must outlive the record; a reader gets a block of its own.
class CByteBlock
{
public:
    CByteBlock() = default;
    CByteBlock(const UNUM8* data, UNUM32 size) : m_pLent(data), m_uiSize(size) {}

    const UNUM8* GetData() const { return m_owned.empty() ? m_pLent : m_owned.data(); }
    UNUM32 GetSize() const { return m_uiSize; }

    /// A field: the size, then the bytes.
    auto Sized()
    {
        return [this](CArchiveBuffer& archive) { return TransferBlock(archive, nullptr); };
    }

    /// A field: the size, the sum of the bytes, then the bytes. Writing computes `checksum` afresh; reading stores it
    /// unchecked.
    auto Checksummed(UNUM32& checksum)
    {
        return [this, &checksum](CArchiveBuffer& archive) { return TransferBlock(archive, &checksum); };
    }

private:
    bool TransferBlock(CArchiveBuffer& archive, UNUM32* checksum);
    bool Write(CArchiveBuffer& archive, UNUM32* checksum) const;
    bool Read(CArchiveBuffer& archive, UNUM32* checksum);

    const UNUM8* m_pLent = nullptr;
    UNUM32 m_uiSize = 0;
    std::vector<UNUM8> m_owned;
};
