#include "common/records/LogFileRecords.h"

#include "common/records/TransferEntries.h"
#include "platform/Platform.h"
#include "platform/StdioFile.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <new>

#include <sys/stat.h>

namespace
{
/// Reads as many bytes as the file has when it is opened; a log may well grow meanwhile.
bool ReadWholeFile(const CStdioFile& file, std::vector<UNUM8>& bytes)
{
    struct stat status = {};
    if (!file || ::fstat(::fileno(file.get()), &status) != 0 || S_ISDIR(status.st_mode))
        return false;

    const auto size = static_cast<unsigned long long>(status.st_size);
    if (size > std::min<std::size_t>(std::numeric_limits<UNUM32>::max(), bytes.max_size()))
        return false;
    try
    {
        bytes.resize(static_cast<std::size_t>(size));
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    return bytes.empty() || std::fread(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
}
} // namespace

int CLogFile_Send::Add(const std::string& name)
{
    if (CheckFileName(name) != 0)
        return -1;
    m_names.push_back(name);
    return 0;
}

int CLogFile_Send::CheckFileName(const std::string& name) const
{
    return std::find(m_names.begin(), m_names.end(), name) != m_names.end() ? 1 : 0;
}

int CLogFile_Send::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiValid, Appended(m_names));
}

CLogFile_Recv& CLogFile_Recv::operator=(const CLogFile_Recv& other)
{
    m_uiValid = other.m_uiValid;
    m_strName = other.m_strName;
    m_data = other.m_data;
    return *this;
}

int CLogFile_Recv::Load(const std::string& path, const std::string& name)
{
    return Load(platform::OpenCallerFile(path), name);
}

int CLogFile_Recv::Load(CFileDescriptor file, const std::string& name)
{
    std::vector<UNUM8> bytes;
    if (!ReadWholeFile(OpenStdioFile(std::move(file), "rb"), bytes))
    {
        m_strName.clear();
        m_data.clear();
        return -1;
    }
    m_strName = name;
    m_data = std::move(bytes);
    return 0;
}

int CLogFile_Recv::Save(const std::string& path) const
{
    if (m_data.empty())
        return -1;
    platform::CWholeFile file(path);
    return file.Write(m_data.data(), m_data.size()) && file.Commit() ? 0 : -1;
}

int CLogFile_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiValid, m_strName, SizedBytes(m_data));
}

int CLogFiles_Recv::Store(const CLogFile_Recv& file)
{
    return m_files.try_emplace(file.m_strName, file).second ? 0 : -1;
}

int CLogFiles_Recv::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) && TransferValid(archive, m_uiValid, WithKeys(m_files));
}
