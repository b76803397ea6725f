#include "common/net/LogSession.h"

#include "common/core/Locks.h"
#include "common/core/Log.h"
#include "pdu-data/NetworkLogRecords.h"
#include "platform/Platform.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <boost/format.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr std::size_t MaxPathLength = 99;
constexpr const char* FileHeader = "Seq Num\tLocal ts\tTask ID\tRem ts\tType\tSource\tMessage\n";

/// What `create_directories` gives a new folder before the umask.
constexpr mode_t NewFolderMode = S_IRWXU | S_IRWXG | S_IRWXO;

/// Opens the folder `name` in `folder`, a descriptor or AT_FDCWD, and makes it first when it is missing. A link, a
/// non-directory and a folder of another user than root and this one are refused. The folder's mode is its owner's
/// choice: nothing in it is followed or removed, so a folder that others may write is no risk.
CFileDescriptor OpenLogFolder(int folder, const std::string& name)
{
    if (mkdirat(folder, name.c_str(), NewFolderMode) != 0 && errno != EEXIST)
        return {};
    // A path descriptor needs no right to read the folder, which making files in it never needed.
    CFileDescriptor opened(openat(folder, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status
    {
    };
    if (opened.IsOpen() && (fstat(opened.Get(), &status) != 0 || (status.st_uid != 0 && status.st_uid != geteuid())))
        opened.Close();
    return opened;
}
} // namespace

CLogSession::~CLogSession()
{
    m_socket.Shutdown();
}

int CLogSession::Initialize(const char* remote, const char* name, bool isSession)
{
    CLock lock(m_mutexFile);
    if (m_file || !remote || *remote == '\0' || std::strchr(remote, '/') || !name || std::strchr(name, '/'))
        return -1;

    m_context.Initialize(false);
    if (const int result = m_socket.Initialize(CIFTypes::UDP_SOCKET, m_usPort, true))
        return result;
    if (OpenFile(remote, name, isSession))
        return 0;

    lock.unlock();
    m_socket.Shutdown();
    return -1;
}

bool CLogSession::OpenFile(const std::string& remote, const std::string& name, bool isSession)
{
    const boost::posix_time::ptime now = boost::posix_time::second_clock::local_time();
    const boost::posix_time::time_duration time = now.time_of_day();
    const std::string date = boost::gregorian::to_iso_extended_string(now.date());
    const std::string kind = isSession ? "session" : "system";
    const std::string directory = remote + '/' + kind + '/' + date;
    const std::string stem =
        (boost::format("%s..%d..%d-%d-%d") % name % m_uiSessionId % time.hours() % time.minutes() % time.seconds())
            .str();
    const auto fits = [&directory](const std::string& fileName) {
        return directory.size() + 1 + fileName.size() <= MaxPathLength;
    };
    if (!fits(stem + ".txt"))
        return false;

    CFileDescriptor folder = OpenLogFolder(AT_FDCWD, remote);
    for (const std::string& step : {kind, date})
        if (folder.IsOpen())
            folder = OpenLogFolder(folder.Get(), step);
    if (!folder.IsOpen())
        return false;

    CFileDescriptor file;
    for (unsigned int number = 1; number <= MaxFileNames && !file.IsOpen(); ++number)
    {
        const std::string fileName = number == 1 ? stem + ".txt" : stem + ".." + std::to_string(number) + ".txt";
        if (!fits(fileName))
            return false;
        file = platform::OpenOutputFile(folder, fileName, platform::ExistingFile::Refuse);
        if (!file.IsOpen() && errno != EEXIST)
            return false;
    }

    m_file = OpenStdioFile(std::move(file), "w");
    if (!m_file)
        return false;
    std::fputs(FileHeader, m_file.get());
    m_start = std::chrono::steady_clock::now();
    return true;
}

int CLogSession::OnDataReceived(CArchiveBuffer& in, CArchiveBuffer&, const char*, const char*)
{
    unsigned int size = 0;
    in.GetData(size);
    CLogMsg_Send message;
    in.Reset(false);
    if (!message.Serialize(in))
    {
        // Anyone may send to the port: a datagram that is no log line must not end the reception.
        LogWarn("CLogSession::OnDataReceived Dropped ID = %u MsgLen = %u Port = %u", in.GetObjectId(),
                size + CArchiveBuffer::SERIALIZATION_SIZE, m_usPort);
        return 0;
    }

    CLock lock(m_mutexFile);
    if (!m_file)
        return -1;

    const auto age = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - m_start);
    char prefix[48];
    std::snprintf(prefix, sizeof prefix, "%d\t%d.%06d\t", message.m_uiSequence, static_cast<int>(age.count() / 1000000),
                  static_cast<int>(age.count() % 1000000));
    std::fputs(prefix, m_file.get());
    std::fwrite(message.m_strText.data(), 1, message.m_strText.size(), m_file.get());
    return 0;
}

int CLogSession::OnErrorDetected(int error)
{
    return m_pManager->OnErrorDetected(m_uiSessionId, static_cast<unsigned int>(error));
}

void CLogSession::OnConnect(const char*) {}
