#pragma once

#include "common/core/Locks.h"
#include "common/core/Log.h"
#include "platform/StdioFile.h"
#include "qorn/Types.h"

#include <cstdarg>
#include <string>

/// The logging categories. Each is switched on by the presence of a flag file.
namespace LogCategory
{
constexpr UNUM32 Pdu = 0x01;
constexpr UNUM32 J2534 = 0x02;
constexpr UNUM32 ClientRuntime = 0x04;
constexpr UNUM32 ServerRuntime = 0x08;
constexpr UNUM32 J1850 = 0x10;
constexpr UNUM32 Uart = 0x20;
constexpr UNUM32 Ubp = 0x40;
} // namespace LogCategory

/// Directories of the device, to be passed through `platform::DevicePath`.
namespace DeviceDirectory
{
constexpr char Config[] = "/etc/vci/config";
constexpr char HostInfo[] = "/tmp/host-info";
} // namespace DeviceDirectory

/// The library's process-wide utilities, first of all its file log. Each library has its own.
///
/// The utilities lock is the innermost lock of the system.
class CServiceUtilities
{
public:
    static CServiceUtilities* GetServiceUtilities();

    CServiceUtilities() = default;
    virtual ~CServiceUtilities();

    /// Writes one line if its level is switched on. A message that is too long is dropped, not cut.
    void Log(unsigned int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void LogArguments(unsigned int level, const char* format, va_list arguments);

    /// Sets the log up for the component named `identity` and reads the flag files.
    void InitLogging(const char* identity);
    /// Switches one category through its flag file; a one-shot enable also leaves the flag's marker.
    void EnableLogging(unsigned int category, bool enable, bool oneShot);
    /// 1 or 0; -1 for a bus whose driver is not loaded.
    int IsLoggingEnabled(unsigned int category);
    /// Ends the one-shot enables of the runtime categories and closes the file; the next line opens it again.
    void ResetLogging();
    void StopLogging();
    void StoreLogFile();
    void DeleteLogFile();

private:
    std::string GetLogFilePath() const;
    void PublishLogThreshold() const;

    bool m_bLogInitialised = false;
    CStdioFile m_pLogStream;
    UNUM32 m_uiLogCategories = 0;
    UNUM32 m_uiMinLogLevel = LogLevel::Error;
    std::string m_strLogDirectory;
    std::string m_strLogFileName;
    boost::recursive_mutex m_mutexUtilities;
};
