#include "common/core/ServiceUtilities.h"

#include "common/core/ProcessObject.h"
#include "common/core/VCITime.h"
#include "platform/Platform.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <iterator>
#include <limits>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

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

/// Null for a value that is not exactly one category.
const char* GetFlagName(UNUM32 category)
{
    for (const CCategoryFlag& flag : CategoryFlags)
        if (flag.uiCategory == category)
            return flag.pFileName;
    return nullptr;
}

/// The standard output tells why, since the log cannot.
void ReportRefusal(const std::string& path, const std::string& refusal)
{
    if (!refusal.empty())
        std::printf("Unable to use %s: %s\n", path.c_str(), refusal.c_str());
}

/// The folder of the flag files; closed when it is missing or another user could change it, which the standard output
/// tells. A device whose root file system is read-only may link it into writable storage.
CFileDescriptor OpenConfigFolder()
{
    const std::string path = platform::DevicePath(DeviceDirectory::Config);
    std::string refusal;
    CFileDescriptor folder = platform::OpenTrustedDirectoryOrLink(path, refusal);
    ReportRefusal(path, refusal);
    return folder;
}

/// A flag counts only where no other user could have planted it.
bool IsFlagOn(const CFileDescriptor& folder, const std::string& directory, const std::string& name)
{
    if (!folder.IsOpen())
        return false;
    std::string refusal;
    const bool on = platform::OpenTrustedFile(folder, name, refusal).IsOpen();
    ReportRefusal(directory + '/' + name, refusal);
    return on;
}

/// A flag or marker, made only where nothing has its name, so that no link can lead the file elsewhere.
void CreateFlag(const CFileDescriptor& folder, const std::string& name)
{
    if (folder.IsOpen())
        platform::OpenOutputFile(folder, name, platform::ExistingFile::Refuse);
}

/// True when the file is gone afterwards. A link goes, not what it points to.
bool Remove(const CFileDescriptor& folder, const std::string& name)
{
    return folder.IsOpen() && (unlinkat(folder.Get(), name.c_str(), 0) == 0 || errno == ENOENT);
}

/// Makes a flag that the next start takes: one there already that it would refuse, a link included, is removed first.
/// A directory at the name stays.
void RenewFlag(const CFileDescriptor& folder, const std::string& name)
{
    if (!folder.IsOpen())
        return;
    std::string refusal;
    if (platform::OpenTrustedFile(folder, name, refusal).IsOpen())
        return;
    // An open that fails for want of a descriptor or of memory says nothing of the flag: only what the rule refuses
    // as it stands is removed.
    struct stat status
    {
    };
    if (fstatat(folder.Get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        !platform::FindDistrust(status, geteuid()).empty())
        Remove(folder, name);
    CreateFlag(folder, name);
}

/// Removes a flag together with its one-shot marker; false when it has no marker.
bool EndOneShot(const CFileDescriptor& folder, const std::string& flag)
{
    return folder.IsOpen() && unlinkat(folder.Get(), (flag + OneShotSuffix).c_str(), 0) == 0 && Remove(folder, flag);
}

bool IsControl(unsigned char character)
{
    return character < 0x20 || character == 0x7F;
}

/// A message from a peer may hold anything: each control character is written as an escape, so that the message stays
/// on its line. Returns `message` itself when it has none.
const char* EscapeControls(const char* message)
{
    if (std::none_of(message, message + std::strlen(message),
                     [](char c) { return IsControl(static_cast<unsigned char>(c)); }))
        return message;

    static char escaped[MessageBufferSize * 4]; // guarded by the utilities lock
    char* end = escaped;
    for (const char* next = message; *next; ++next)
    {
        const unsigned char character = static_cast<unsigned char>(*next);
        switch (character)
        {
        case '\n':
            end = std::copy_n("\\n", 2, end);
            break;
        case '\r':
            end = std::copy_n("\\r", 2, end);
            break;
        case '\t':
            end = std::copy_n("\\t", 2, end);
            break;
        default:
            if (IsControl(character))
                end += std::sprintf(end, "\\x%02X", character);
            else
                *end++ = static_cast<char>(character);
        }
    }
    *end = '\0';
    return escaped;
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

void CServiceUtilities::ForgetLogDirectory()
{
    m_strLogDirectory.clear();
    m_logFolder.Close();
    PublishLogThreshold();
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

    if (!m_pLogStream && m_logFolder.IsOpen())
        m_pLogStream =
            OpenStdioFile(platform::OpenOutputFile(m_logFolder, m_strLogFileName, platform::ExistingFile::Append), "a");
    if (!m_pLogStream)
    {
        ForgetLogDirectory();
        return;
    }

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::fprintf(m_pLogStream.get(), "%d/%d/%d %02d:%02d.%02d %010lu %10lu %s %s\n", local.tm_mon + 1, local.tm_mday,
                 local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec,
                 static_cast<unsigned long>(IVCITime::GetVCITime()->GetTime()),
                 static_cast<unsigned long>(pthread_self()), LevelNames[std::min(level, LogLevel::Error)],
                 EscapeControls(message));
    std::fflush(m_pLogStream.get());
}

void CServiceUtilities::InitLogging(const char* identity)
{
    const CRecursiveLock lock(m_mutexUtilities);

    const std::string hostInfo = platform::DevicePath(DeviceDirectory::HostInfo);
    std::string refusal;
    m_logFolder = platform::OpenTrustedDirectory(hostInfo, true, refusal);
    if (!m_logFolder.IsOpen() && refusal.empty())
        std::printf("Unable to create %s\n", hostInfo.c_str());
    ReportRefusal(hostInfo, refusal);
    m_strLogDirectory = hostInfo + '/';
    m_strLogFileName = std::string(identity) + ".log";
    PublishLogThreshold();

    const auto known = std::find_if(std::begin(Identities), std::end(Identities),
                                    [&](const CIdentity& entry) { return std::strcmp(entry.pName, identity) == 0; });
    if (known == std::end(Identities))
        return;
    if (known->bRuntimeDirectory)
    {
        m_strLogDirectory += "Runtime";
        if (m_logFolder.IsOpen())
        {
            m_logFolder = platform::OpenTrustedDirectory(m_logFolder, "Runtime", true, refusal);
            ReportRefusal(m_strLogDirectory, refusal);
        }
    }

    const std::string configDirectory = platform::DevicePath(DeviceDirectory::Config);
    const CFileDescriptor config = OpenConfigFolder();
    const CFileDescriptor& ownFolder = known->bRuntimeDirectory ? m_logFolder : config;
    const std::string& ownDirectory = known->bRuntimeDirectory ? m_strLogDirectory : configDirectory;
    const std::string ownFlag = GetFlagName(known->uiCategory);
    EndOneShot(ownFolder, ownFlag);
    m_uiMinLogLevel = LogLevel::Error;
    if (IsFlagOn(ownFolder, ownDirectory, ownFlag))
    {
        std::printf("Logging enabled %s\n", identity);
        m_uiMinLogLevel = LogLevel::Info;
        m_uiLogCategories |= known->uiCategory;
    }

    if (!m_logFolder.IsOpen())
    {
        ForgetLogDirectory();
        m_strLogFileName.clear();
        return;
    }

    for (const CCategoryFlag& flag : CategoryFlags)
        if (flag.bReadAtStart && IsFlagOn(config, configDirectory, flag.pFileName))
            m_uiLogCategories |= flag.uiCategory;
    m_bLogInitialised = true;
    PublishLogThreshold();

    Log(LogLevel::Info, "###################################################################");
    Log(LogLevel::Info, "Log File Started");
}

void CServiceUtilities::EnableLogging(unsigned int category, bool enable, bool oneShot)
{
    const CRecursiveLock lock(m_mutexUtilities);
    const char* flag = GetFlagName(category);
    if (!flag)
        return;

    const CFileDescriptor config = OpenConfigFolder();
    if (enable)
    {
        RenewFlag(config, flag);
        if (oneShot)
            CreateFlag(config, flag + std::string(OneShotSuffix));
        m_uiLogCategories |= category;
        m_uiMinLogLevel = LogLevel::Info;
        m_bLogInitialised = true;
    }
    else
    {
        if (Remove(config, flag))
            Remove(config, flag + std::string(OneShotSuffix));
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
        if (!HasTrustedMarker(platform::DevicePath("/tmp/protocol-drivers-loaded")))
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
    if (EndOneShot(m_logFolder, GetFlagName(LogCategory::ClientRuntime)))
        m_uiLogCategories &= ~LogCategory::ClientRuntime;
    if (EndOneShot(OpenConfigFolder(), GetFlagName(LogCategory::ServerRuntime)))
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
    if (!m_strLogFileName.empty())
        Remove(m_logFolder, m_strLogFileName);
}
