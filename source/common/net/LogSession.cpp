#include "common/net/LogSession.h"

#include "common/core/Locks.h"
#include "common/core/Log.h"
#include "pdu-data/NetworkLogRecords.h"
#include "platform/Platform.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <boost/filesystem/operations.hpp>
#include <boost/format.hpp>

#include <cstdio>
#include <cstring>

namespace
{
constexpr std::size_t MaxPathLength = 99;
constexpr const char* FileHeader = "Seq Num\tLocal ts\tTask ID\tRem ts\tType\tSource\tMessage\n";
} // namespace

CLogSession::~CLogSession()
{
    m_socket.Shutdown();
}

int CLogSession::Initialize(const char* remote, const char* name, bool isSession)
{
    CLock lock(m_mutexFile);
    if (m_file || !remote || *remote == '\0' || !name || std::strchr(name, '/'))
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
    const std::string directory =
        remote + (isSession ? "/session/" : "/system/") + boost::gregorian::to_iso_extended_string(now.date());
    const std::string path = (boost::format("%s/%s..%d..%d-%d-%d.txt") % directory % name % m_uiSessionId %
                              time.hours() % time.minutes() % time.seconds())
                                 .str();
    if (path.size() > MaxPathLength)
        return false;

    boost::system::error_code failure;
    boost::filesystem::create_directories(directory, failure);
    if (failure)
        return false;

    m_file = OpenStdioFile(platform::CreateFileAnew(path), "w");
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
