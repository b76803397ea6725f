#include "common/status/VCICache.h"

#include "common/core/Log.h"
#include "common/records/TransferEntries.h"

#include <algorithm>

namespace
{

constexpr unsigned int CacheKeySet = 0;
constexpr unsigned int CacheKeyNumber = 0;

// What the log calls the two containers.
constexpr const char* CachedMapName = "m_VCICachedMap";
constexpr const char* InvalidListName = "CInvalidVCIList";

int Fail(const char* step, const char* name)
{
    LogError("Error %s %s", step, name);
    return -1;
}

int StoreCacheFile(CSerialize& record, const char* name, const char* path)
{
    CArchiveBuffer archive(true, CArchiveBuffer::GROW_SIZE);
    if (!record.Serialize(archive))
        return Fail("Serializing", name);
    if (!archive.Encrypt(CacheKeySet, CacheKeyNumber))
        return Fail("Encrypting", name);
    if (!archive.Store(path))
        return Fail("Storing", name);
    return 0;
}

int LoadCacheFile(CSerialize& record, const char* name, const char* path)
{
    CArchiveBuffer archive(false, CArchiveBuffer::GROW_SIZE);
    if (!archive.Load(path))
        return -1;
    if (!archive.Decrypt(CacheKeySet, CacheKeyNumber))
        return Fail("Decrypting", name);
    archive.Reset(false);
    return record.Serialize(archive) ? 0 : -1;
}

} // namespace

int CVCICachedItem::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiValid, m_status, m_identMsg);
}

CVCICachedItem& CVCICachedMap::operator[](unsigned int key)
{
    return m_items[key];
}

int CVCICachedMap::Remove(unsigned int key)
{
    return m_items.erase(key) != 0 ? 0 : -1;
}

void CVCICachedMap::Clear()
{
    m_items.clear();
}

int CVCICachedMap::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, WithKeys(m_items));
}

int CVCICachedMap::Store(const char* path)
{
    return StoreCacheFile(*this, CachedMapName, path);
}

int CVCICachedMap::Load(const char* path)
{
    return LoadCacheFile(*this, CachedMapName, path);
}

void CInvalidVCIList::Add(unsigned int serialNumber)
{
    if (!Check(serialNumber))
        m_serialNumbers.push_back(serialNumber);
}

bool CInvalidVCIList::Check(unsigned int serialNumber) const
{
    return std::find(m_serialNumbers.begin(), m_serialNumbers.end(), serialNumber) != m_serialNumbers.end();
}

int CInvalidVCIList::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, Appended(m_serialNumbers));
}

int CInvalidVCIList::Store(const char* path)
{
    return StoreCacheFile(*this, InvalidListName, path);
}

int CInvalidVCIList::Load(const char* path)
{
    return LoadCacheFile(*this, InvalidListName, path);
}
