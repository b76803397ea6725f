#include "common/core/ServiceUtilities.h"
#include "platform/Platform.h"
#include "tests/support/DeviceRoot.h"
#include "tests/support/FileLimits.h"
#include "tests/support/UntrustedFiles.h"

#include <boost/filesystem/operations.hpp>
#include <gmock/gmock.h>

#include <sys/stat.h>

using testing::HasSubstr;
using testing::Not;

namespace
{

constexpr char ClientFlag[] = "/etc/vci/config/client_runtime_log_enable";
constexpr char ClientMarker[] = "/etc/vci/config/client_runtime_log_enable_T";
constexpr char HostInfo[] = "/tmp/host-info";
constexpr char OwnLog[] = "/tmp/host-info/QUV-PDU-Client-shared.log";
constexpr char RuntimeFlag[] = "/tmp/host-info/Runtime/client_runtime_log_enable";

struct stat StatusOf(const std::string& path)
{
    struct stat status
    {
    };
    EXPECT_EQ(lstat(platform::DevicePath(path).c_str(), &status), 0) << path;
    return status;
}

mode_t ModeOf(const std::string& path)
{
    return StatusOf(path).st_mode;
}

class FileLog : public testing::Test
{
protected:
    FileLog() { MakeDeviceDirectory("/etc/vci/config"); }
    void Init() { m_utilities.InitLogging("QUV-PDU-Client-shared"); }

    CServiceUtilities& m_utilities = *CServiceUtilities::GetServiceUtilities();
};

TEST_F(FileLog, LineCarriesDateTimeThreadAndLevel)
{
    StartFileLog();
    LogWarn("value %d", 7);
    EXPECT_THAT(ReadFileLog(), HasSubstr("INFO Log File Started\n"));
    EXPECT_THAT(ReadFileLog(), testing::ContainsRegex("\n[1-9][0-9]?/[1-9][0-9]?/[0-9]{4} [0-9]{2}:[0-9]{2}\\.[0-9]{2} "
                                                      "0000000000 [ 0-9]{10,} WARN value 7\n$"));
}

TEST_F(FileLog, OverLongLineIsDroppedWhole)
{
    StartFileLog();
    LogInfo("%s", std::string(2042, 'a').c_str());
    LogInfo("%s", std::string(2043, 'z').c_str());
    EXPECT_THAT(ReadFileLog(), testing::EndsWith(std::string(2042, 'a') + '\n'));
}

TEST_F(FileLog, FlagsDecideWhatIsWritten)
{
    Init();
    LogError("no category");
    EXPECT_EQ(ReadFileLog(), "");

    WriteDeviceFile("/etc/vci/config/pdu_log_enable");
    Init();
    LogWarn("below the level");
    LogError("an error");
    EXPECT_THAT(ReadFileLog(), testing::AllOf(HasSubstr("ERR_ an error"), Not(HasSubstr("below"))));

    m_utilities.EnableLogging(LogCategory::ServerRuntime, true, false);
    EXPECT_TRUE(IsLogged(LogLevel::Info));
    m_utilities.EnableLogging(LogCategory::ServerRuntime, false, false);
    EXPECT_FALSE(IsLogged(LogLevel::Warn));
    EXPECT_TRUE(IsLogged(LogLevel::Error));
    m_utilities.StopLogging();
    EXPECT_FALSE(IsLogged(LogLevel::Error));
}

TEST_F(FileLog, ClientOneShotOutlivesAResetAndEndsAtTheNextStart)
{
    Init();
    m_utilities.EnableLogging(LogCategory::ClientRuntime, true, true);
    m_utilities.EnableLogging(LogCategory::ServerRuntime, true, true);
    m_utilities.ResetLogging();
    EXPECT_EQ(m_utilities.IsLoggingEnabled(LogCategory::ServerRuntime), 0);
    EXPECT_EQ(m_utilities.IsLoggingEnabled(LogCategory::ClientRuntime), 1);
    EXPECT_TRUE(DeviceFileExists(ClientFlag) && DeviceFileExists(ClientMarker));

    Init();
    EXPECT_FALSE(DeviceFileExists(ClientFlag) || DeviceFileExists(ClientMarker));
    EXPECT_FALSE(IsLogged(LogLevel::Warn));
}

TEST_F(FileLog, BusCategoriesAnswerOnlyOnceTheirDriversAreLoaded)
{
    WriteDeviceFile("/etc/vci/config/uart_log_enable");
    Init();
    EXPECT_EQ(m_utilities.IsLoggingEnabled(LogCategory::Uart), -1);
    WriteDeviceFile("/tmp/protocol-drivers-loaded");
    EXPECT_EQ(m_utilities.IsLoggingEnabled(LogCategory::Uart), 1);
    EXPECT_EQ(m_utilities.IsLoggingEnabled(LogCategory::J1850), 0);

    m_utilities.EnableLogging(3, true, false);
    EXPECT_EQ(m_utilities.IsLoggingEnabled(LogCategory::Pdu), 0);
}

TEST_F(FileLog, DeletedFileComesBackAfterAReset)
{
    m_utilities.DeleteLogFile();
    StartFileLog();
    m_utilities.DeleteLogFile();
    LogInfo("lost");
    EXPECT_EQ(ReadFileLog(), "");

    m_utilities.ResetLogging();
    LogInfo("kept");
    EXPECT_THAT(ReadFileLog(), testing::EndsWith("INFO kept\n"));
}

TEST_F(FileLog, RuntimeIdentityLogsToItsOwnDirectoryAndFallsSilentWhenItCannot)
{
    WriteDeviceFile("/tmp/host-info/Runtime/client_runtime_log_enable");
    m_utilities.InitLogging("PDU-DLL");
    EXPECT_THAT(ReadDeviceFile("/tmp/host-info/Runtime/PDU-DLL.log"), HasSubstr("Log File Started"));

    m_utilities.ResetLogging();
    MakeDeviceDirectory("/tmp/host-info/Runtime/QUV-RT-Ident.log");
    m_utilities.InitLogging("QUV-RT-Ident");
    EXPECT_FALSE(IsLogged(LogLevel::Error));
}

TEST_F(FileLog, MessageKeepsToOneLine)
{
    StartFileLog();
    LogWarn("peer said %s", "one\ntwo\r\tthree\x01\x7F\xC3\xA9");
    EXPECT_THAT(ReadFileLog(), testing::EndsWith(" WARN peer said one\\ntwo\\r\\tthree\\x01\\x7F\xC3\xA9\n"));
}

TEST_F(FileLog, PlantedLinksLeaveTheirTargetsAlone)
{
    const struct
    {
        const char* link;
        std::function<void()> act;
    } cases[] = {
        {OwnLog, [] { StartFileLog(); }},
        {"/etc/vci/config/pdu_log_enable", [this] { m_utilities.EnableLogging(LogCategory::Pdu, true, false); }},
        {"/etc/vci/config/pdu_log_enable_T", [this] { m_utilities.EnableLogging(LogCategory::Pdu, true, true); }},
        {ClientMarker, [this] { m_utilities.EnableLogging(LogCategory::ClientRuntime, true, true); }},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.link);
        for (const bool dangling : {false, true})
        {
            RemoveDeviceEntry(LinkTarget);
            if (!dangling)
                WriteDeviceFile(LinkTarget, "kept");
            RemoveDeviceEntry(row.link);
            PlantLink(row.link, LinkTarget);

            row.act();
            LogError("written");
            m_utilities.ResetLogging();
            LogError("written again");
            EXPECT_EQ(ReadDeviceFile(LinkTarget), dangling ? "" : "kept");
            EXPECT_EQ(DeviceFileExists(LinkTarget), !dangling);
            RemoveDeviceEntry(row.link);
        }
    }
    // With the link gone, a one-shot enable ends at the next start.
    EXPECT_TRUE(DeviceFileExists(ClientFlag));
    m_utilities.EnableLogging(LogCategory::ClientRuntime, true, true);
    Init();
    EXPECT_FALSE(DeviceFileExists(ClientFlag) || DeviceFileExists(ClientMarker));
}

TEST_F(FileLog, FlagThatAnotherUserCouldHavePlantedSwitchesNothingOn)
{
    for (const CUntrustedForm& form : UntrustedForms())
    {
        SCOPED_TRACE(form.name);
        for (const char* flag : {ClientFlag, "/etc/vci/config/pdu_log_enable"})
        {
            form.plant(flag, "");
            Init();
            EXPECT_FALSE(IsLogged(LogLevel::Error)) << flag;
            EXPECT_EQ(m_utilities.IsLoggingEnabled(LogCategory::Pdu), 0);
            RemoveDeviceEntry(flag);
        }

        MakeDeviceDirectory("/tmp/host-info/Runtime");
        form.plant(RuntimeFlag, "");
        m_utilities.InitLogging("PDU-DLL");
        EXPECT_FALSE(IsLogged(LogLevel::Error));
        RemoveDeviceEntry(RuntimeFlag);
    }
    WriteDeviceFile(RuntimeFlag);
    m_utilities.InitLogging("PDU-DLL");
    EXPECT_TRUE(IsLogged(LogLevel::Info));
}

TEST_F(FileLog, FolderThatAnotherUserCouldChangeTurnsLoggingOff)
{
    MakeDeviceDirectory("/tmp/elsewhere");
    std::vector<std::pair<const char*, std::function<void(const std::string&)>>> forms = {
        {"group-writable", [](const std::string& path) { chmod(platform::DevicePath(path).c_str(), 0775); }},
        {"world-writable", [](const std::string& path) { chmod(platform::DevicePath(path).c_str(), 01777); }},
        {"a link",
         [](const std::string& path) {
             RemoveDeviceEntry(path);
             PlantLink(path, "/tmp/elsewhere");
         }},
        {"a file",
         [](const std::string& path) {
             RemoveDeviceEntry(path);
             WriteDeviceFile(path);
         }},
    };
    MakeDeviceDirectory("/tmp/owner-probe");
    if (GiveToOtherUser("/tmp/owner-probe"))
        forms.emplace_back("another user's", [](const std::string& path) { GiveToOtherUser(path); });

    for (const auto& [name, plant] : forms)
    {
        SCOPED_TRACE(name);
        RemoveDeviceEntry(HostInfo);
        MakeDeviceDirectory(HostInfo);
        plant(HostInfo);
        StartFileLog();
        LogError("lost");
        EXPECT_FALSE(IsLogged(LogLevel::Error));

        RemoveDeviceEntry(HostInfo);
        MakeDeviceDirectory("/tmp/host-info/Runtime");
        plant("/tmp/host-info/Runtime");
        WriteDeviceFile("/tmp/elsewhere/client_runtime_log_enable");
        m_utilities.InitLogging("PDU-DLL");
        LogError("lost");
        EXPECT_FALSE(IsLogged(LogLevel::Error));
    }
    EXPECT_EQ(boost::filesystem::directory_iterator(platform::DevicePath("/tmp/elsewhere"))->path().filename(),
              "client_runtime_log_enable");
}

TEST_F(FileLog, ConfigFolderIsTakenThroughALinkThatOnlyRootOrThisUserCouldHaveMade)
{
    const std::string config = platform::DevicePath("/etc/vci/config");
    const auto linkToStorage = [] {
        RemoveDeviceEntry("/etc/vci/config");
        PlantLink("/etc/vci/config", "/data/config");
    };
    const auto openUp = [](const char* path) { chmod(platform::DevicePath(path).c_str(), 0775); };
    const std::string opened = ": writable by others than its owner\n";
    const struct
    {
        const char* name;
        std::function<void()> plant;
        std::string said; ///< on the standard output
    } cases[] = {
        {"a folder", [] {}, "Logging enabled QUV-PDU-Client-shared\n"},
        {"a link", linkToStorage, "Logging enabled QUV-PDU-Client-shared\n"},
        {"a link to a group-writable folder",
         [&] {
             linkToStorage();
             openUp("/data/config");
         },
         "Unable to use " + config + opened},
        {"a link in a group-writable folder",
         [&] {
             linkToStorage();
             openUp("/etc/vci");
         },
         "Unable to use " + config + ": a symbolic link, in " + platform::DevicePath("/etc/vci") + opened},
        {"a group-writable folder", [&] { openUp("/etc/vci/config"); }, "Unable to use " + config + opened},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        RemoveDeviceEntry("/etc/vci");
        RemoveDeviceEntry("/data");
        MakeDeviceDirectory("/etc/vci/config");
        MakeDeviceDirectory("/data/config");
        row.plant();
        WriteDeviceFile(ClientFlag);

        testing::internal::CaptureStdout();
        Init();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), row.said);
        EXPECT_EQ(IsLogged(LogLevel::Info), row.said.rfind("Logging enabled", 0) == 0);
    }
}

TEST_F(FileLog, EnablingMakesAnewAFlagThatTheNextStartWouldRefuse)
{
    for (const CUntrustedForm& form : UntrustedForms())
    {
        SCOPED_TRACE(form.name);
        form.plant(ClientFlag, "");
        m_utilities.EnableLogging(LogCategory::ClientRuntime, true, false);
        Init();
        EXPECT_EQ(IsLogged(LogLevel::Info), !form.staysInPlace);
        m_utilities.EnableLogging(LogCategory::ClientRuntime, false, false);
        RemoveDeviceEntry(ClientFlag);
    }
    EXPECT_TRUE(DeviceFileExists(LinkTarget));
}

TEST_F(FileLog, EnablingWithoutADescriptorForTheFlagKeepsAGoodOne)
{
    WriteDeviceFile(ClientFlag, "");
    const struct stat before = StatusOf(ClientFlag);
    // Started first also because the undefined-behaviour sanitizer needs descriptors to check an object's type the
    // first time that it meets it.
    Init();
    {
        // The folder takes the one descriptor, so the flag's open fails for want of one.
        const CDescriptorsTaken allButOne(1);
        ASSERT_TRUE(allButOne.IsSet());
        m_utilities.EnableLogging(LogCategory::ClientRuntime, true, false);
    }
    EXPECT_EQ(StatusOf(ClientFlag).st_ino, before.st_ino);
    Init();
    EXPECT_TRUE(IsLogged(LogLevel::Info));
    m_utilities.EnableLogging(LogCategory::ClientRuntime, false, false);
}

TEST_F(FileLog, MissingFoldersAreMadeForTheirOwnerAlone)
{
    // Even for a process that lets everyone write what it creates.
    const mode_t mask = umask(0);
    m_utilities.InitLogging("PDU-DLL");
    m_utilities.EnableLogging(LogCategory::Pdu, true, false);
    LogError("written");
    umask(mask);

    EXPECT_EQ(ModeOf(HostInfo), S_IFDIR | 0755);
    EXPECT_EQ(ModeOf("/tmp/host-info/Runtime"), S_IFDIR | 0755);
    EXPECT_EQ(ModeOf("/tmp/host-info/Runtime/PDU-DLL.log"), S_IFREG | 0644);
    EXPECT_EQ(ModeOf("/etc/vci/config/pdu_log_enable"), S_IFREG | 0644);
}

TEST_F(FileLog, DriverMarkerCountsOnlyWhenNoOtherUserCouldHavePlantedIt)
{
    constexpr char Marker[] = "/tmp/protocol-drivers-loaded";
    WriteDeviceFile("/etc/vci/config/j1850_log_enable");
    Init();
    for (const CUntrustedForm& form : UntrustedForms())
    {
        form.plant(Marker, "");
        EXPECT_EQ(m_utilities.IsLoggingEnabled(LogCategory::J1850), form.marks ? 1 : -1) << form.name;
        RemoveDeviceEntry(Marker);
    }
    // Root may make one that other users cannot read.
    chmod(WriteDeviceFile(Marker).c_str(), 0);
    EXPECT_EQ(m_utilities.IsLoggingEnabled(LogCategory::J1850), 1);
}

} // namespace
