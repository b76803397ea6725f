#include "common/core/ServiceUtilities.h"

#include "common/core/ProcessObject.h"
#include "common/core/VCITime.h"
#include "platform/Platform.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <iterator>
#include <limits>

#include <pthread.h>

namespace
{

constexpr unsigned int Silent = std::numeric_limits<unsigned int>::max();
/// The lowest level that is written, so that a line can be turned away without the lock.
std::atomic<unsigned int> g_logThreshold{Silent};

constexpr const char* LevelNames[] = {"INFO", "WARN", "ERR_"};
constexpr int MessageBufferSize = 2048;
constexpr int MaxMessageLength = 2042;

constexpr char OneShotSuffix[] = "_T";

struct CCategoryFlag
{
    UNUM32 uiCategory;
    const char* pFileName;
    bool bReadAtStart; ///< the two runtime flags are read only by the identity that they belong to
};

constexpr CCategoryFlag CategoryFlags[] = {
    {LogCategory::J1850, "j1850_log_enable", true},
    {LogCategory::Uart, "uart_log_enable", true},
    {LogCategory::Ubp, "ubp_log_enable", true},
    {LogCategory::J2534, "j2534_log_enable", true},
    {LogCategory::Pdu, "pdu_log_enable", true},
    {LogCategory::ClientRuntime, "client_runtime_log_enable", false},
    {LogCategory::ServerRuntime, "server_runtime_log_enable", false},
};

struct CIdentity
{
    const char* pName;
    UNUM32 uiCategory;
    bool bRuntimeDirectory; ///< logs to the subdirectory "Runtime" and has its flag file there
};

constexpr CIdentity Identities[] = {
    {"QUV-RT-Client-dll", LogCategory::ClientRuntime, true},
    {"QUV-RT-Ident", LogCategory::ClientRuntime, true},
    {"PDU-DLL", LogCategory::ClientRuntime, true},
    {"QUV-RT-Server", LogCategory::ServerRuntime, false},
    {"QUV-RT-Client-shared", LogCategory::ClientRuntime, false},
    {"QUV-PDU-Client-shared", LogCategory::ClientRuntime, false},
};

std::string GetConfigDirectory()
{
    return platform::DevicePath(DeviceDirectory::Config);
}

/// Empty for a value that is not exactly one category.
std::string GetFlagPath(const std::string& directory, UNUM32 category)
{
    for (const CCategoryFlag& flag : CategoryFlags)
        if (flag.uiCategory == category)
            return directory + '/' + flag.pFileName;
    return {};
}

bool Exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

/// True when the file is gone afterwards.
bool Remove(const std::string& path)
{
    return std::remove(path.c_str()) == 0 || errno == ENOENT;
}

bool CreateDirectories(const std::string& path)
{
    boost::system::error_code error;
    boost::filesystem::create_directories(path, error);
    return boost::filesystem::is_directory(path, error);
}

/// Removes a flag together with its one-shot marker; false when it has no marker.
bool EndOneShot(const std::string& flagPath)
{
    const std::string marker = flagPath + OneShotSuffix;
    return Exists(marker) && Remove(marker) && Remove(flagPath);
}

} // namespace

bool IsLogged(unsigned int level)
{
    const unsigned int threshold = g_logThreshold.load(std::memory_order_relaxed);
    return level >= threshold && threshold != Silent;
}

// A variable argument list can only be opened in the function that receives it.
#define QORN_LOG_ARGUMENTS(level, format)                                                                              \
    if (IsLogged(level))                                                                                               \
    {                                                                                                                  \
        va_list arguments;                                                                                             \
        va_start(arguments, format);                                                                                   \
        CServiceUtilities::GetServiceUtilities()->LogArguments(level, format, arguments);                              \
        va_end(arguments);                                                                                             \
    }

void LogInfo(const char* format, ...)
{
    QORN_LOG_ARGUMENTS(LogLevel::Info, format);
}

void LogWarn(const char* format, ...)
{
    QORN_LOG_ARGUMENTS(LogLevel::Warn, format);
}

void LogError(const char* format, ...)
{
    QORN_LOG_ARGUMENTS(LogLevel::Error, format);
}

void LogAt(unsigned int level, const char* format, ...)
{
    QORN_LOG_ARGUMENTS(level, format);
}

void CServiceUtilities::Log(unsigned int level, const char* format, ...)
{
    QORN_LOG_ARGUMENTS(level, format);
}

CServiceUtilities* CServiceUtilities::GetServiceUtilities()
{
    static CProcessObject<CServiceUtilities> utilities;
    return utilities.Get();
}

CServiceUtilities::~CServiceUtilities()
{
    // Objects that are destroyed later may still try to log.
    g_logThreshold = Silent;
}

/// Call after every change of the logging members.
void CServiceUtilities::PublishLogThreshold() const
{
    const bool on = m_bLogInitialised && m_uiLogCategories != 0 && !m_strLogDirectory.empty();
    g_logThreshold = on ? m_uiMinLogLevel : Silent;
}

std::string CServiceUtilities::GetLogFilePath() const
{
    return m_strLogDirectory + '/' + m_strLogFileName;
}

void CServiceUtilities::LogArguments(unsigned int level, const char* format, va_list arguments)
{
    const CRecursiveLock lock(m_mutexUtilities);
    if (!format || !IsLogged(level))
        return;

    char message[MessageBufferSize];
    const int length = std::vsnprintf(message, sizeof message, format, arguments);
    if (length < 0 || length > MaxMessageLength)
        return;

    if (!m_pLogStream)
        m_pLogStream = OpenStdioFile(GetLogFilePath(), "a+");
    if (!m_pLogStream)
    {
        m_strLogDirectory.clear();
        PublishLogThreshold();
        return;
    }

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::fprintf(m_pLogStream.get(), "%d/%d/%d %02d:%02d.%02d %010lu %10lu %s %s\n", local.tm_mon + 1, local.tm_mday,
                 local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec,
                 static_cast<unsigned long>(IVCITime::GetVCITime()->GetTime()),
                 static_cast<unsigned long>(pthread_self()), LevelNames[std::min(level, LogLevel::Error)], message);
    std::fflush(m_pLogStream.get());
}

void CServiceUtilities::InitLogging(const char* identity)
{
    const CRecursiveLock lock(m_mutexUtilities);

    const std::string hostInfo = platform::DevicePath(DeviceDirectory::HostInfo);
    if (!CreateDirectories(hostInfo))
        std::printf("Unable to create %s\n", hostInfo.c_str());
    m_strLogDirectory = hostInfo + '/';
    m_strLogFileName = std::string(identity) + ".log";
    PublishLogThreshold();

    const auto known = std::find_if(std::begin(Identities), std::end(Identities),
                                    [&](const CIdentity& entry) { return std::strcmp(entry.pName, identity) == 0; });
    if (known == std::end(Identities))
        return;
    if (known->bRuntimeDirectory)
        m_strLogDirectory += "Runtime";

    const std::string ownFlag =
        GetFlagPath(known->bRuntimeDirectory ? m_strLogDirectory : GetConfigDirectory(), known->uiCategory);
    EndOneShot(ownFlag);
    m_uiMinLogLevel = LogLevel::Error;
    if (Exists(ownFlag))
    {
        std::printf("Logging enabled %s\n", identity);
        m_uiMinLogLevel = LogLevel::Info;
        m_uiLogCategories |= known->uiCategory;
    }

    if (!CreateDirectories(m_strLogDirectory))
    {
        m_strLogDirectory.clear();
        m_strLogFileName.clear();
        PublishLogThreshold();
        return;
    }

    for (const CCategoryFlag& flag : CategoryFlags)
        if (flag.bReadAtStart && Exists(GetFlagPath(GetConfigDirectory(), flag.uiCategory)))
            m_uiLogCategories |= flag.uiCategory;
    m_bLogInitialised = true;
    PublishLogThreshold();

    Log(LogLevel::Info, "###################################################################");
    Log(LogLevel::Info, "Log File Started");
}

void CServiceUtilities::EnableLogging(unsigned int category, bool enable, bool oneShot)
{
    const CRecursiveLock lock(m_mutexUtilities);
    const std::string flag = GetFlagPath(GetConfigDirectory(), category);
    if (flag.empty())
        return;

    if (enable)
    {
        if (!Exists(flag))
            OpenStdioFile(flag, "w");
        if (oneShot)
            OpenStdioFile(flag + OneShotSuffix, "w");
        m_uiLogCategories |= category;
        m_uiMinLogLevel = LogLevel::Info;
        m_bLogInitialised = true;
    }
    else
    {
        if (Remove(flag))
            Remove(flag + OneShotSuffix);
        m_uiLogCategories &= ~category;
        if (m_uiLogCategories == 0 || category == LogCategory::ServerRuntime)
            m_uiMinLogLevel = LogLevel::Error;
    }
    PublishLogThreshold();
    RunBusLoggingCommands(category, enable);
}

int CServiceUtilities::IsLoggingEnabled(unsigned int category)
{
    const CRecursiveLock lock(m_mutexUtilities);
    switch (category)
    {
    case LogCategory::J1850:
    case LogCategory::Uart:
        if (!Exists(platform::DevicePath("/tmp/protocol-drivers-loaded")))
            return -1;
        [[fallthrough]];
    case LogCategory::Pdu:
    case LogCategory::J2534:
    case LogCategory::ClientRuntime:
    case LogCategory::ServerRuntime:
        return (m_uiLogCategories & category) != 0 ? 1 : 0;
    default:
        return 0;
    }
}

void CServiceUtilities::ResetLogging()
{
    const CRecursiveLock lock(m_mutexUtilities);
    // The client's marker is sought in the log directory, although `EnableLogging` leaves it in the configuration
    // directory: a one-shot that was made there lasts until the next `InitLogging`.
    if (!m_strLogDirectory.empty() && EndOneShot(GetFlagPath(m_strLogDirectory, LogCategory::ClientRuntime)))
        m_uiLogCategories &= ~LogCategory::ClientRuntime;
    if (EndOneShot(GetFlagPath(GetConfigDirectory(), LogCategory::ServerRuntime)))
        m_uiLogCategories &= ~LogCategory::ServerRuntime;
    m_pLogStream.reset();
    PublishLogThreshold();
}

void CServiceUtilities::StopLogging()
{
    const CRecursiveLock lock(m_mutexUtilities);
    ResetLogging();
    m_bLogInitialised = false;
    PublishLogThreshold();
}

void CServiceUtilities::StoreLogFile()
{
    // Every line is flushed as it is written, so all there is to do is to wait for the current one.
    const CRecursiveLock lock(m_mutexUtilities);
}

void CServiceUtilities::DeleteLogFile()
{
    const CRecursiveLock lock(m_mutexUtilities);
    if (!m_strLogDirectory.empty() && !m_strLogFileName.empty())
        Remove(GetLogFilePath());
}
