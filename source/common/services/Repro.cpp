// The reprogramming job and its files as records. ReproInstall.cpp runs them.

#include "common/services/Repro.h"

#include "common/core/ProcessObject.h"
#include "common/records/Transfer.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cstdint>

namespace
{

constexpr char WorkDirectory[] = "/tmp/";
constexpr std::uint64_t BytesPerSecond = 500000;
constexpr UNUM32 MinXferTimeoutMs = 100;
/// A file's identifier and format word.
constexpr UNUM32 MinFileSize = 8;

struct CNullFile : CRepro::CFile
{
    CNullFile() : CFile("null-file") {}
};

/// A u32 size, then the text with its NUL; an absent text is the size 0 alone. A NUL inside the text is kept, so that
/// the job sees, and refuses, the name that was really sent.
auto TerminatedText(std::optional<std::string>& text)
{
    return [&text](CArchiveBuffer& archive) {
        std::vector<UNUM8> bytes;
        if (archive.IsStoring())
        {
            if (text)
                bytes.assign(text->c_str(), text->c_str() + text->size() + 1);
            return Transfer(archive, SizedBytes(bytes));
        }

        if (!Transfer(archive, SizedBytes(bytes)) || (!bytes.empty() && bytes.back() != '\0'))
            return false;
        text.reset();
        if (!bytes.empty())
            text.emplace(bytes.begin(), bytes.end() - 1);
        return true;
    };
}

/// A count, then the files. Reading replaces the files held, so that none of an earlier job is installed with this one.
auto CountedFiles(std::deque<CRepro::CFile>& files)
{
    return [&files](CArchiveBuffer& archive) {
        auto count = static_cast<UNUM32>(files.size());
        if (!Transfer(archive, Count(count, MinFileSize)))
            return false;
        if (!archive.IsStoring())
            files.clear();
        for (UNUM32 i = 0; i < count; ++i)
        {
            if (!Transfer(archive, archive.IsStoring() ? files[i] : files.emplace_back()))
                return false;
        }
        return true;
    };
}

const unsigned char* DataOrNull(const CRepro::CFile& file)
{
    return file.GetData().empty() ? nullptr : file.GetData().data();
}

} // namespace

CRepro::CFile::CFile() : CSerialize(SID_REPRO_FILE) {}

CRepro::CFile::CFile(const char* name) : CFile()
{
    if (name)
        m_strName = name;
}

CRepro::CFile::CFile(const char* name, const unsigned char* data, unsigned int length) : CFile()
{
    if (!name || !data || length == 0)
        return;
    m_strName = name;
    m_data.assign(data, data + length);
    m_uiLength = length;
    m_uiXferTimeoutMs = std::max(static_cast<UNUM32>(std::uint64_t{length} * 1000 / BytesPerSecond), MinXferTimeoutMs);
}

CRepro::CFile::CFile(const char* name, const char* type, const unsigned char* data, unsigned int length)
    : CFile(type ? name : nullptr, data, length)
{
    if (type && m_strName)
        m_strType = type;
}

CRepro::CFile::CFile(const CFile& other) : CFile()
{
    *this = other;
}

CRepro::CFile& CRepro::CFile::operator=(const CFile& other)
{
    m_data = other.m_data;
    m_uiLength = other.m_uiLength;
    m_strName = other.m_strName;
    m_strType = other.m_strType;
    m_uiXferTimeoutMs = other.m_uiXferTimeoutMs;
    return *this;
}

bool CRepro::CFile::operator==(const CFile& other) const
{
    return m_strName == other.m_strName && m_uiLength == other.m_uiLength && DataOrNull(*this) == DataOrNull(other) &&
           m_uiXferTimeoutMs == other.m_uiXferTimeoutMs &&
           (!m_strType || !other.m_strType || m_strType == other.m_strType);
}

int CRepro::CFile::Serialize(CArchiveBuffer& archive)
{
    const auto contents = [this](CArchiveBuffer& fields) {
        if (!Transfer(fields, TerminatedText(m_strName)) || !m_strName || !Transfer(fields, SizedBytes(m_data)) ||
            m_data.empty())
            return false;
        m_uiLength = static_cast<UNUM32>(m_data.size());
        return Transfer(fields, TerminatedText(m_strType));
    };
    return TransferHeader(archive) && TransferValid(archive, m_uiFormat, contents);
}

CRepro::CRepro() : CResponse(SID_REPRO), m_strWorkDir(platform::DevicePath(WorkDirectory)) {}

CRepro::CRepro(int result) : CRepro()
{
    m_iRet = result;
}

CRepro::CRepro(const std::string& name, const std::string& type, const std::string& thirdText,
               unsigned int reuseDirectory, unsigned int thirdWord)
    : CRepro()
{
    m_strName = name;
    m_strType = type;
    m_strThirdText = thirdText;
    m_uiReuseDirectory = reuseDirectory;
    m_uiThirdWord = thirdWord;
}

CRepro::CRepro(const CRepro& other) : CRepro()
{
    *this = other;
}

CRepro& CRepro::operator=(const CRepro& other)
{
    if (this == &other)
        return *this;

    m_binaryFiles.clear();
    m_scriptFiles.clear();
    for (const CFile& file : other.m_binaryFiles)
        AddBinaryFile(DataOrNull(file), file.GetLength(), file.GetName().c_str());
    for (const CFile& file : other.m_scriptFiles)
        AddScriptFile(DataOrNull(file), file.GetLength(), file.GetName().c_str(),
                      file.GetType() ? file.GetType()->c_str() : nullptr);

    m_uiItem = other.m_uiItem;
    m_uiSecondWord = other.m_uiSecondWord;
    m_uiThirdWord = other.m_uiThirdWord;
    m_uiReuseDirectory = other.m_uiReuseDirectory;
    m_status = other.m_status.load();
    m_strName = other.m_strName;
    m_strType = other.m_strType;
    m_strThirdText = other.m_strThirdText;
    m_strWorkDir = other.m_strWorkDir;
    return *this;
}

int CRepro::AddBinaryFile(const unsigned char* data, unsigned int length, const char* name)
{
    m_binaryFiles.emplace_back(name, data, length);
    return 0;
}

int CRepro::AddScriptFile(const unsigned char* data, unsigned int length, const char* name, const char* type)
{
    m_scriptFiles.emplace_back(name, type, data, length);
    return 0;
}

CRepro::CFile& CRepro::GetBinaryFile(unsigned int index)
{
    return index < m_binaryFiles.size() ? m_binaryFiles[index] : GetNullFile();
}

CRepro::CFile& CRepro::GetScriptFile(unsigned int index)
{
    return index < m_scriptFiles.size() ? m_scriptFiles[index] : GetNullFile();
}

UNUM32 CRepro::GetBinaryFileXferTimeout(unsigned int index) const
{
    return index < m_binaryFiles.size() ? m_binaryFiles[index].GetXferTimeout() : 0;
}

CRepro::CFile& CRepro::GetNullFile()
{
    static CProcessObject<CNullFile> file;
    return *file;
}

int CRepro::Uninitialize()
{
    m_binaryFiles.clear();
    m_scriptFiles.clear();
    m_uiItem = 0;
    m_uiSecondWord = 0;
    m_uiThirdWord = 0;
    m_uiReuseDirectory = 0;
    m_uiFormat = 0;
    m_status = REPRO_STATUS_IDLE;
    m_strError.clear();
    m_strName.clear();
    m_strType.clear();
    m_strWorkDir = platform::DevicePath(WorkDirectory);
    return 0;
}

int CRepro::Serialize(CArchiveBuffer& archive)
{
    return TransferHeader(archive) &&
           TransferValid(archive, m_uiFormat, m_uiItem, CountedFiles(m_binaryFiles), CountedFiles(m_scriptFiles),
                         m_uiSecondWord, m_strName, m_strType) &&
           TransferAnnounced(archive, m_uiFormat >= 2, m_uiReuseDirectory, m_uiThirdWord);
}
