#include "common/core/ArchiveBuffer.h"

#include "platform/Platform.h"
#include "platform/StdioFile.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include <sys/stat.h>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "integers are copied to the wire as they lie in memory");

namespace
{
constexpr UNUM32 MaxBlockSize = std::numeric_limits<UNUM32>::max();
}

CArchiveBuffer::CArchiveBuffer(bool bStoring, unsigned int size) : m_bStoring(bStoring)
{
    Init(size);
}

void CArchiveBuffer::Init(unsigned int size)
{
    m_uiSize = size;
    Resize(size);
}

void CArchiveBuffer::Reinit()
{
    ClearData();
    Init(GROW_SIZE);
}

void CArchiveBuffer::ClearData()
{
    m_pBlock.reset();
    m_uiCursor = m_uiHeld = m_uiCapacity = 0;
}

void CArchiveBuffer::Reset(bool bStoring)
{
    m_uiHeld = GetHeld();
    m_bStoring = bStoring;
    m_uiCursor = 0;
}

bool CArchiveBuffer::Resize(unsigned long long capacity)
{
    void* block = nullptr;
    if (capacity <= MaxBlockSize - SERIALIZATION_SIZE)
    {
        UNUM8* const previous = m_pBlock.release();
        block = std::realloc(previous, SERIALIZATION_SIZE + capacity);
        m_pBlock.reset(block ? static_cast<UNUM8*>(block) : previous);
    }
    if (!block)
    {
        ClearData();
        return false;
    }
    m_uiCapacity = m_uiSize = static_cast<UNUM32>(capacity);
    return true;
}

bool CArchiveBuffer::CheckMemory(const unsigned long& need)
{
    if (need <= m_uiCapacity - m_uiCursor)
        return true;
    return Resize(m_uiCapacity + std::clamp<unsigned long long>(need, GROW_SIZE, MaxBlockSize));
}

void CArchiveBuffer::RequireMode(bool bStoring, const char* operation) const
{
    if (m_bStoring == bStoring)
        return;
    std::fprintf(stderr, "%s: Assertion failed: the archive is %s\n", operation, m_bStoring ? "storing" : "loading");
    std::abort();
}

bool CArchiveBuffer::Append(const void* bytes, UNUM32 count, const char* operation)
{
    RequireMode(true, operation);
    if (!bytes || count == 0 || !CheckMemory(count))
        return false;
    std::memcpy(GetDataStart() + m_uiCursor, bytes, count);
    m_uiCursor += count;
    return true;
}

bool CArchiveBuffer::Take(void* bytes, UNUM32 count, const char* operation)
{
    RequireMode(false, operation);
    if (count == 0)
        return true;
    if (!bytes || count > GetRemaining())
        return false;
    std::memcpy(bytes, GetDataStart() + m_uiCursor, count);
    m_uiCursor += count;
    return true;
}

bool CArchiveBuffer::Write(bool value)
{
    const UNUM8 byte = value ? 1 : 0;
    return Append(&byte, sizeof byte, __PRETTY_FUNCTION__);
}

bool CArchiveBuffer::Write(SNUM8 value)
{
    return Append(&value, sizeof value, __PRETTY_FUNCTION__);
}

bool CArchiveBuffer::Write(UNUM8 value)
{
    return Append(&value, sizeof value, __PRETTY_FUNCTION__);
}

bool CArchiveBuffer::Write(UNUM16 value)
{
    return Append(&value, sizeof value, __PRETTY_FUNCTION__);
}

bool CArchiveBuffer::Write(SNUM32 value)
{
    return Append(&value, sizeof value, __PRETTY_FUNCTION__);
}

bool CArchiveBuffer::Write(UNUM32 value)
{
    return Append(&value, sizeof value, __PRETTY_FUNCTION__);
}

bool CArchiveBuffer::Write(const UNUM8* bytes, UNUM32 count)
{
    return Append(bytes, count, __PRETTY_FUNCTION__);
}

bool CArchiveBuffer::Write(const std::string& text)
{
    RequireMode(true, __PRETTY_FUNCTION__);
    const auto length = static_cast<UNUM32>(text.size());
    return CheckMemory(sizeof length + text.size()) && Write(length) &&
           (text.empty() || Append(text.data(), length, __PRETTY_FUNCTION__));
}

bool CArchiveBuffer::Pad(UNUM32 value, UNUM32 count)
{
    RequireMode(true, __PRETTY_FUNCTION__);
    if (!CheckMemory(count))
        return false;
    std::fill_n(GetDataStart() + m_uiCursor, count, static_cast<UNUM8>(value));
    m_uiCursor += count;
    return true;
}

bool CArchiveBuffer::Read(bool& value)
{
    UNUM8 byte = 0;
    if (!Take(&byte, sizeof byte, __PRETTY_FUNCTION__))
        return false;
    value = byte != 0;
    return true;
}

bool CArchiveBuffer::Read(SNUM8& value)
{
    return Take(&value, sizeof value, __PRETTY_FUNCTION__);
}

bool CArchiveBuffer::Read(UNUM8& value)
{
    return Take(&value, sizeof value, __PRETTY_FUNCTION__);
}

bool CArchiveBuffer::Read(UNUM16& value)
{
    return Take(&value, sizeof value, __PRETTY_FUNCTION__);
}

bool CArchiveBuffer::Read(SNUM32& value)
{
    return Take(&value, sizeof value, __PRETTY_FUNCTION__);
}

bool CArchiveBuffer::Read(UNUM32& value)
{
    return Take(&value, sizeof value, __PRETTY_FUNCTION__);
}

bool CArchiveBuffer::Read(UNUM8* bytes, UNUM32 count)
{
    return Take(bytes, count, __PRETTY_FUNCTION__);
}

bool CArchiveBuffer::Read(std::string& text)
{
    UNUM32 length = 0;
    if (!Take(&length, sizeof length, __PRETTY_FUNCTION__) || length > GetRemaining())
        return false;

    const auto* field = reinterpret_cast<const char*>(GetDataStart() + m_uiCursor);
    try
    {
        text.assign(field, strnlen(field, length));
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    m_uiCursor += length;
    return true;
}

bool CArchiveBuffer::CanRead(UNUM32 count, UNUM32 elementSize) const
{
    return static_cast<unsigned long long>(count) * elementSize <= GetRemaining();
}

bool CArchiveBuffer::AllocateData(unsigned int count)
{
    RequireMode(false, __PRETTY_FUNCTION__);
    if (m_uiCursor != 0 || !CheckMemory(count))
        return false;
    m_uiCursor = m_uiHeld = count;
    return true;
}

UNUM8* CArchiveBuffer::ExtendData(UNUM32 count)
{
    RequireMode(false, __PRETTY_FUNCTION__);
    if (!CheckMemory(count))
        return nullptr;
    UNUM8* const part = GetDataStart() + m_uiCursor;
    m_uiCursor = m_uiHeld = m_uiCursor + count;
    return part;
}

bool CArchiveBuffer::SetData(const unsigned char* bytes, UNUM32 count)
{
    RequireMode(false, __PRETTY_FUNCTION__);
    if (!bytes || !AllocateData(count))
        return false;
    std::copy_n(bytes, count, GetDataStart());
    m_uiCursor = 0;
    return true;
}

UNUM8* CArchiveBuffer::GetData(unsigned int& count) const
{
    count = m_uiCursor;
    return GetDataStart();
}

UNUM8* CArchiveBuffer::GetSerializationStart(unsigned int& count) const
{
    if (!m_bStoring)
        count = m_uiSize;
    else if (!m_pBlock)
        count = 0;
    else
    {
        count = SERIALIZATION_SIZE + m_uiCursor;
        std::memcpy(m_pBlock.get(), &count, SERIALIZATION_SIZE);
    }
    return m_pBlock.get();
}

UNUM32 CArchiveBuffer::GetObjectId() const
{
    UNUM32 id = 0;
    if (GetHeld() >= ID_SIZE)
        std::memcpy(&id, GetDataStart(), ID_SIZE);
    return id;
}

bool CArchiveBuffer::Store(const char* path) const
{
    if (!path)
        return false;

    const char* const slash = std::strrchr(path, '/');
    if (slash && slash != path)
    {
        boost::system::error_code error;
        boost::filesystem::create_directories(std::string(path, slash), error);
        if (error)
            return false;
    }

    // The caller's file may lie where others can write, and a cache cut short would be worse than the old one.
    platform::CWholeFile file(path);
    return file.Write(GetDataStart(), m_uiCursor) && file.Commit();
}

bool CArchiveBuffer::Load(const char* path)
{
    Reset(false);
    m_uiHeld = 0;
    // The caller's file may lie where others can write: a fifo must not hold the call, nor a stranger's file pass.
    const CStdioFile file = path ? OpenStdioFile(platform::OpenCallerFile(path), "rb") : nullptr;
    struct stat status = {};
    if (!file || fstat(fileno(file.get()), &status) != 0 || status.st_size > MaxBlockSize)
        return false;

    const auto size = static_cast<UNUM32>(status.st_size);
    if (AllocateData(size) && (size == 0 || std::fread(GetDataStart(), size, 1, file.get()) == 1))
        return true;
    m_uiCursor = m_uiHeld = 0;
    return false;
}
