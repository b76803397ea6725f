#pragma once

#include "common/core/ArchiveBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

/// What `CUtilities::GetModuleType` gives in the targets that link tests/fuzz/ModuleType.cpp.
constexpr UNUM32 FuzzModuleType = 3;

/// A file that lives in memory alone, for the readers that take a path.
class CMemoryFile
{
public:
    CMemoryFile(const std::uint8_t* data, std::size_t size) : m_iFd(memfd_create("fuzz-input", MFD_CLOEXEC))
    {
        if (m_iFd < 0 || (size != 0 && write(m_iFd, data, size) != static_cast<ssize_t>(size)))
        {
            std::perror("memfd");
            std::abort();
        }
        m_strPath = "/proc/self/fd/" + std::to_string(m_iFd);
    }
    explicit CMemoryFile(const std::vector<UNUM8>& bytes) : CMemoryFile(bytes.data(), bytes.size()) {}
    ~CMemoryFile() { close(m_iFd); }
    CMemoryFile(const CMemoryFile&) = delete;
    CMemoryFile& operator=(const CMemoryFile&) = delete;

    const std::string& Path() const { return m_strPath; }

private:
    int m_iFd;
    std::string m_strPath;
};

/// The bytes as a writer of the enciphered files leaves them: from the identifier on, the body padded and enciphered.
/// Empty when there is no identifier.
inline std::vector<UNUM8> Enciphered(const std::uint8_t* data, std::size_t size, unsigned int keySet,
                                     unsigned int number)
{
    CArchiveBuffer archive(true, CArchiveBuffer::GROW_SIZE);
    if (size < CArchiveBuffer::ID_SIZE || !archive.Write(data, static_cast<UNUM32>(size)) ||
        !archive.Encrypt(keySet, number))
        return {};
    unsigned int count = 0;
    const UNUM8* bytes = archive.GetData(count);
    return {bytes, bytes + count};
}

/// Puts the bytes into a loading archive as the sockets do, from the identifier on, and leaves the cursor behind them.
inline bool LoadFrame(CArchiveBuffer& archive, const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || !archive.AllocateData(static_cast<unsigned int>(size)))
        return false;
    unsigned int count = 0;
    std::copy(data, data + size, archive.GetData(count));
    return true;
}
