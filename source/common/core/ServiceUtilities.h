#pragma once

#include "common/core/InterfaceConfig.h"
#include "common/core/Locks.h"
#include "common/core/Log.h"
#include "platform/StdioFile.h"
#include "qorn/Types.h"

#include <boost/thread/xtime.hpp>

#include <cstdarg>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

class CArgList;
class CLogFile_Send;
class CLogFiles_Recv;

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
constexpr char PermanentHostInfo[] = "/usr/local/data/host-info";
} // namespace DeviceDirectory

/// What the Linux-variable operations return besides 0 and -1.
namespace LinuxVarsError
{
constexpr int NotFound = 0x1234;
constexpr int CannotOpenFile = 0x7011;
} // namespace LinuxVarsError

/// The library's process-wide utilities, first of all its file log. Each library has its own.
///
/// The utilities lock is the innermost lock of the system.
class CServiceUtilities
{
public:
    QORN_EXPORT static CServiceUtilities* GetServiceUtilities();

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

    // Moving log files between machines. Each returns 0, or -1 when the file system stopped it.

    /// Adds this machine's readable log files to `reply`. The request only names system logs to leave out.
    QORN_EXPORT int GetLogFiles(CLogFile_Send& request, CLogFiles_Recv& reply);
    /// Saves the files that are not empty. One that cannot be saved, or whose name is no plain file name, gives -1;
    /// the others are saved all the same.
    QORN_EXPORT int ArchiveLogFile(std::string& directory, CLogFiles_Recv& files);
    /// The same, into a new time-stamped directory in the permanent log directory.
    QORN_EXPORT int ArchiveLogFile(unsigned int deviceNumber, CLogFiles_Recv& files);
    /// Adds no name, so a request asks for everything.
    int GetLogFileNames(UNUM32 selection, CLogFile_Send& request);

    // Where things live. The paths are real: `platform::DevicePath` has been applied. Each returns 0.

    int GetAppInstSd(std::string& directory);
    int GetAppCompInstSd(std::string& directory);
    int GetSystemInstSd(std::string& directory);
    int GetAppInstDirs(std::list<std::string>& directories);
    int GetAppCompInstDirs(std::list<std::string>& directories);
    int GetSystemInstDirs(std::list<std::string>& directories);
    int GetAppConfigDir(std::string& directory);
    int GetAppCompConfigDir(std::string& directory);
    int GetSysCompConfigDir(std::string& directory);
    int GetLogDirPerm(std::string& directory);
    int GetLogDirTemp(std::string& directory);
    /// Returns -1: the device has no such directory.
    int GetTopDirectory(std::string& directory);

    /// Logs `command` and runs it through the shell. Returns 0 when it exits with 0, else -1.
    int SystemCall(const std::string& command);
    /// Opens a file that is run or trusted although others can write where it lies, as `platform::OpenTrustedFile`
    /// does. One that is not trusted counts as absent, and is logged.
    static CFileDescriptor OpenTrustedFile(const std::string& path);
    /// Whether a marker such as "/tmp/sd-card-detected" counts, as `platform::HasTrustedMarker` tells. One that does
    /// not count is logged.
    static bool HasTrustedMarker(const std::string& path);
    /// Returns 0 or -1. The destination stays when the source cannot be read or is the destination.
    int CopyFile(const std::string& source, const std::string& destination);
    /// The last eight digits of the serial number. Returns -1 and leaves the text alone when there is none.
    int GetSerialNumber(std::string& serialNumber);
    /// Truncated toward zero.
    static std::int64_t ComputeDeltaMs(const boost::xtime& start, const boost::xtime& end);

    // The device's Linux variables, which are read once and then cached. These three calls must not overlap.

    /// Returns 0, a LinuxVarsError, or -1 when the device has no variables.
    int ReadLinuxVars(std::string name, std::string& value);
    /// Returns 0, LinuxVarsError::CannotOpenFile, or -1 for an empty value or one that the device did not store. Where
    /// the variables are kept in a file, -1 also comes for a name or value that one line of it cannot hold, which is
    /// then not cached, and while the cache holds such a variable that the write tool took earlier, with the file left
    /// as it was. A value that was not stored is not cached, and a variables file that it reached but the lasting copy
    /// did not is removed.
    int WriteLinuxVars(const std::string& name, const std::string& value);
    /// Erases the variables that begin with `names`, or those that it lists between blanks. Returns 0, or -1 when a run
    /// of the erase tool fails, which leaves the variables of that run cached. Does nothing while the cache is empty.
    int ClearLinuxVars(const std::string& names, bool isPrefix);

    /// Set by a host program that keeps the variables in a file, not with the write tool.
    QORN_EXPORT static bool m_bHULP;

    // The configuration groups of the network interfaces. Each returns 0 or an InterfaceConfigError. Prune removes what
    // the chosen settings make meaningless; a Validate...Config that succeeds adds "ConfigValidated".

    int ValidateAddress(const char* address);
    int ValidateMask(const char* mask);
    int ValidateEnable(const char* enable);
    int ValidateAddressing(const char* addressing);
    int ValidateIP(CArgList& group);
    int ValidateEthConfig(CArgList& group);
    /// Also fills in the fixed addressing of the point-to-point modes.
    int ValidateWifiConfig(CArgList& group);
    int ValidateVciConfig(CArgList& group);
    int ValidateUSBConfig(CArgList& group);
    int ValidateBluetoothConfig(CArgList& group);
    int PruneIP(CArgList& group);
    int PruneEthConfig(CArgList& group);
    int PruneWifiConfig(CArgList& group);
    int PruneBluetooth(CArgList& group);

private:
    /// Creates the VCI service if need be and returns `CVCIService::m_uiStartType`. Defined with that class.
    static UNUM32 GetServiceStartType();
    /// A tool of the device: one installed where only root can write, run by its path, or a replacement of it where
    /// others can write, held open since it was found trusted and run from that descriptor.
    struct CDeviceTool
    {
        std::string path;
        CFileDescriptor program; ///< open for a replacement alone
    };

    /// Runs `tool` with `arguments` after its path, as `platform::RunTool` does; the result is that of `RunTool`. A
    /// tool that cannot be run is logged with the reason.
    static int RunDeviceTool(const CDeviceTool& tool, std::vector<std::string> arguments,
                             const std::string& outputFile = {});
    /// Runs `tool` with its output in `outputFile`, created anew, and logs it as `SystemCall` logs "<tool> > <file>".
    /// Returns 0 or -1; what a failed run wrote is removed.
    int SystemCallInto(const CDeviceTool& tool, const std::vector<std::string>& arguments,
                       const std::string& outputFile);
    /// 0 for a wait status of 0; otherwise logs the failure and returns -1.
    static int ReportExit(int status);
    static CDeviceTool ChooseLinuxVarsTool(const std::string& name);
    int FillLinuxVars();
    int StoreLinuxVarsFile();

    void RunBusLoggingCommands(UNUM32 category, bool enable);
    void PublishLogThreshold() const;
    /// Logging stays off until the next `InitLogging`.
    void ForgetLogDirectory();

    bool m_bLogInitialised = false;
    CStdioFile m_pLogStream;
    UNUM32 m_uiLogCategories = 0;
    UNUM32 m_uiMinLogLevel = LogLevel::Error;
    std::string m_strLogDirectory;
    /// The log directory, checked when it was set; open only while `m_strLogDirectory` names it.
    CFileDescriptor m_logFolder;
    std::string m_strLogFileName;
    std::map<std::string, std::string> m_mapLinuxVars;
    bool m_bLinuxVarsRead = false; ///< until then the cache holds only what was written
    boost::recursive_mutex m_mutexUtilities;
};
