#pragma once

#include "common/records/Serialize.h"
#include "platform/FileDescriptor.h"
#include "qorn/Types.h"

#include <list>
#include <map>
#include <string>
#include <vector>

/// Asks for the log files, naming those that need not be sent.
class CLogFile_Send : public CSerialize
{
public:
    CLogFile_Send() : CSerialize(SID_LOG_FILE_SEND) {}

    /// -1 when the name is already listed.
    int Add(const std::string& name);
    /// 1 when the name is listed, else 0.
    int CheckFileName(const std::string& name) const;
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiValid = 1;
    std::list<std::string> m_names;
};

/// One whole log file.
class CLogFile_Recv : public CResponse
{
public:
    CLogFile_Recv() : CResponse(SID_LOG_FILE_RECV) {}
    CLogFile_Recv(const CLogFile_Recv& other) : CLogFile_Recv() { *this = other; }
    /// Copies everything but the result.
    CLogFile_Recv& operator=(const CLogFile_Recv& other);

    /// Takes the bytes of the file at `path` and the name `name`. When the file cannot be read whole, or is not a
    /// regular file of root or this user, returns -1 and leaves the record without name and data.
    int Load(const std::string& path, const std::string& name);
    /// The same for the open `file`, which it closes.
    int Load(CFileDescriptor file, const std::string& name);
    /// Creates or replaces the file at `path` once it is written whole, without following a link there; -1 when there
    /// is no data or the file cannot be written, which leaves `path` as it was.
    int Save(const std::string& path) const;
    int Serialize(CArchiveBuffer& archive) override;

    UNUM32 m_uiValid = 1;
    std::string m_strName;
    std::vector<UNUM8> m_data;
};

/// The answer to CLogFile_Send.
class CLogFiles_Recv : public CResponse
{
public:
    CLogFiles_Recv() : CResponse(SID_LOG_FILES_RECV) {}

    /// Keeps a copy under the file's own name; -1 when that name is taken.
    int Store(const CLogFile_Recv& file);
    void Clean() { m_files.clear(); }
    int Serialize(CArchiveBuffer& archive) override;

    /// The keys travel too, and a peer's need not match the files' own names.
    std::map<std::string, CLogFile_Recv> m_files;
    UNUM32 m_uiValid = 1;
};
