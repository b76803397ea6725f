#include "common/net/LogSession.h"

#include "common/core/Locks.h"
#include "pdu-data/NetworkLogRecords.h"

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
    if (m_file.is_open() || !remote || *remote == '\0' || !name || std::strchr(name, '/'))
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

    m_file.open(path);
    m_file << FileHeader;
    m_start = std::chrono::steady_clock::now();
    return m_file.is_open();
}

int CLogSession::OnDataReceived(CArchiveBuffer& in, CArchiveBuffer&, const char*, const char*)
{
    CLogMsg_Send message;
    in.Reset(false);
    if (!message.Serialize(in))
        return -1;

    CLock lock(m_mutexFile);
    if (!m_file.is_open())
        return -1;

    const auto age = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - m_start);
    char prefix[48];
    std::snprintf(prefix, sizeof prefix, "%d\t%d.%06d\t", message.m_uiSequence, static_cast<int>(age.count() / 1000000),
                  static_cast<int>(age.count() % 1000000));
    m_file << prefix << message.m_strText;
    return 0;
}

int CLogSession::OnErrorDetected(int error)
{
    return m_pManager->OnErrorDetected(m_uiSessionId, static_cast<unsigned int>(error));
}

void CLogSession::OnConnect(const char*) {}
