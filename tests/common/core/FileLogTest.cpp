#include "common/core/ServiceUtilities.h"
#include "tests/support/DeviceRoot.h"

#include <gmock/gmock.h>

using testing::HasSubstr;
using testing::Not;

namespace
{

constexpr char ClientFlag[] = "/etc/vci/config/client_runtime_log_enable";
constexpr char ClientMarker[] = "/etc/vci/config/client_runtime_log_enable_T";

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

} // namespace
