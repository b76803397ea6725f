#include "common/core/ServiceUtilities.h"
#include "common/services/VCIService.h"
#include "platform/Platform.h"
#include "tests/support/DeviceRoot.h"
#include "tests/support/FileLimits.h"
#include "tests/support/UntrustedFiles.h"

#include <boost/filesystem/operations.hpp>
#include <gmock/gmock.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

using testing::HasSubstr;

namespace
{
class LinuxVars : public testing::Test
{
protected:
    void SetUp() override
    {
        InstallTool("/usr/local/bin/linuxvars_read", "printf 'AB1=1\\nAB2=2\\nC=3\\n'");
        InstallTool("/usr/local/bin/linuxvars_write");
        InstallTool("/usr/local/bin/linuxvars_erase");
    }

    void TearDown() override
    {
        CServiceUtilities::m_bHULP = false;
        CVCIService::m_uiStartType = 0;
    }

    /// The tool records its arguments, each in brackets, and then runs `body`.
    static void InstallTool(const std::string& path, const std::string& body = {})
    {
        WriteDeviceScript(path, "{ printf " + path.substr(path.rfind('_') + 1) + "; printf '[%s]' \"$@\"; echo; } >> " +
                                    platform::DevicePath("/tmp/runs") + '\n' + body);
    }

    static std::string ToolRuns() { return ReadDeviceFile("/tmp/runs"); }

    /// Leaves the cache empty, so that the next read asks the device again.
    void ForgetVariables() { m_utilities.ClearLinuxVars("", true); }

    /// The value, or the result in parentheses.
    std::string Read(const std::string& name)
    {
        std::string value = "stale";
        const int result = m_utilities.ReadLinuxVars(name, value);
        return result == 0 ? value : value + '(' + std::to_string(result) + ')';
    }

    const std::string NotFound = '(' + std::to_string(0x1234) + ')';
    CServiceUtilities& m_utilities = *CServiceUtilities::GetServiceUtilities();
};
} // namespace

TEST_F(LinuxVars, ExistingFileIsReadUpToAnEmptyLine)
{
    WriteDeviceFile("/tmp/linuxvars.txt", "A=1\nB=x=y\nC\n\nD=4\n");
    EXPECT_EQ(Read("A"), "1");
    EXPECT_EQ(Read("B"), "x=y");
    EXPECT_EQ(Read("C"), "C");
    EXPECT_EQ(Read("D"), NotFound);
    EXPECT_EQ(ToolRuns(), "");
}

TEST_F(LinuxVars, DeviceWithoutVariablesIsAFailure)
{
    InstallTool("/usr/local/bin/linuxvars_read");
    EXPECT_EQ(Read("A"), "(-1)");
}

TEST_F(LinuxVars, ReadToolIsAskedUntilItSucceeds)
{
    InstallTool("/usr/local/bin/linuxvars_read", "echo A=partial; exit 1");
    EXPECT_EQ(Read("A"), '(' + std::to_string(0x7011) + ')');

    InstallTool("/usr/local/bin/linuxvars_read", "printf A=12");
    EXPECT_EQ(Read("A"), "12");
    EXPECT_EQ(Read("B"), NotFound);
    EXPECT_EQ(ToolRuns(), "read[-q]\nread[-q]\n");
}

TEST_F(LinuxVars, ReplacementToolNeedsAStartType)
{
    InstallTool("/tmp/linuxvars_write", "exit 1");
    EXPECT_EQ(m_utilities.WriteLinuxVars("C", "4"), 0);
    CVCIService::m_uiStartType = 1;
    EXPECT_EQ(m_utilities.WriteLinuxVars("C", "5"), -1);
}

TEST_F(LinuxVars, WriteBypassesTheShellAndKeepsTheOtherVariables)
{
    EXPECT_EQ(m_utilities.WriteLinuxVars("C", "a b; $(exit 1)"), 0);
    EXPECT_EQ(ToolRuns(), "read[-q]\nwrite[-q][C][a b; $(exit 1)]\n");
    EXPECT_EQ(Read("C"), "a b; $(exit 1)");
    EXPECT_EQ(Read("AB1"), "1");
}

TEST_F(LinuxVars, FailedWriteLeavesTheCacheAlone)
{
    EXPECT_EQ(m_utilities.WriteLinuxVars("C", ""), -1);
    InstallTool("/usr/local/bin/linuxvars_write", "exit 1");
    EXPECT_EQ(m_utilities.WriteLinuxVars("C", "4"), -1);
    EXPECT_EQ(Read("C"), "3");
}

TEST_F(LinuxVars, WriteWhileTheDeviceCannotBeReadLosesNoVariable)
{
    InstallTool("/usr/local/bin/linuxvars_read", "exit 1");
    WriteDeviceFile("/usr/local/bin/linuxvars.hulp", "A=1\n");
    CServiceUtilities::m_bHULP = true;
    EXPECT_EQ(m_utilities.WriteLinuxVars("C", "4"), 0x7011);
    EXPECT_EQ(ReadDeviceFile("/usr/local/bin/linuxvars.hulp"), "A=1\n");

    CServiceUtilities::m_bHULP = false;
    EXPECT_EQ(m_utilities.WriteLinuxVars("C", "4"), 0);
    EXPECT_EQ(Read("C"), "4");
    InstallTool("/usr/local/bin/linuxvars_read", "printf 'A=1\\nC=3\\n'");
    EXPECT_EQ(Read("A"), "1");
    EXPECT_EQ(Read("C"), "4");
}

TEST_F(LinuxVars, FileModeStoresAllVariables)
{
    CServiceUtilities::m_bHULP = true;
    EXPECT_EQ(m_utilities.WriteLinuxVars("B", "new"), 0);
    EXPECT_EQ(ReadDeviceFile("/usr/local/bin/linuxvars.hulp"), "AB1=1\nAB2=2\nB=new\nC=3\n");
    EXPECT_EQ(ToolRuns(), "read[-q]\n");

    // The copy fails without its directory.
    ASSERT_EQ(std::rename(platform::DevicePath("/usr/local/bin").c_str(), platform::DevicePath("/moved").c_str()), 0);
    EXPECT_EQ(m_utilities.WriteLinuxVars("B", "lost"), -1);
    EXPECT_EQ(Read("B"), "new");
    // Nor is it left in the file that later processes read.
    EXPECT_FALSE(DeviceFileExists("/tmp/linuxvars.txt"));
}

TEST_F(LinuxVars, ACopyThatFailsPartWayLeavesTheLastingCopyWhole)
{
    CServiceUtilities::m_bHULP = true;
    ASSERT_EQ(m_utilities.WriteLinuxVars("B", "old"), 0);
    const std::string kept = "AB1=1\nAB2=2\nB=old\nC=3\n";
    ASSERT_EQ(ReadDeviceFile("/usr/local/bin/linuxvars.hulp"), kept);

    // A copy stops part way, as on a full file system.
    const std::string tools = platform::DevicePath("/tmp/full-tools");
    WriteDeviceScript("/tmp/full-tools/cp", R"(head -c 9 "$1" > "$2"; exit 1)");
    const std::string path = std::getenv("PATH");
    ASSERT_EQ(setenv("PATH", (tools + ':' + path).c_str(), 1), 0);
    const int result = m_utilities.WriteLinuxVars("B", "new");
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(ReadDeviceFile("/usr/local/bin/linuxvars.hulp"), kept);
    EXPECT_EQ(ListDeviceDirectory("/usr/local/bin"),
              (std::vector<std::string>{"linuxvars.hulp", "linuxvars_erase", "linuxvars_read", "linuxvars_write"}));

    // A later process reads what the lasting copy has.
    InstallTool("/usr/local/bin/linuxvars_read", "cat " + platform::DevicePath("/usr/local/bin/linuxvars.hulp"));
    ForgetVariables();
    EXPECT_EQ(Read("B"), "old");
    EXPECT_EQ(Read("C"), "3");
}

TEST_F(LinuxVars, FileModeRefusesWhatWouldReadBackAsOtherVariables)
{
    using namespace std::string_literals;
    CServiceUtilities::m_bHULP = true;
    ASSERT_EQ(m_utilities.WriteLinuxVars("B", "old"), 0);
    const std::string kept = "AB1=1\nAB2=2\nB=old\nC=3\n";
    ASSERT_EQ(ReadDeviceFile("/usr/local/bin/linuxvars.hulp"), kept);

    const struct
    {
        std::string name;
        std::string value;
    } cases[] = {
        {"B", "new\nC=planted"}, {"B=C", "planted"}, {"B\nC", "planted"}, {"C\0B"s, "planted"}, {"B", "new\0C"s},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name + '=' + row.value);
        EXPECT_EQ(m_utilities.WriteLinuxVars(row.name, row.value), -1);
        EXPECT_EQ(Read(row.name), row.name == "B" ? "old" : NotFound);
    }
    EXPECT_EQ(ReadDeviceFile("/usr/local/bin/linuxvars.hulp"), kept);
    EXPECT_EQ(Read("C"), "3");

    // The write tool takes every text as it is.
    CServiceUtilities::m_bHULP = false;
    EXPECT_EQ(m_utilities.WriteLinuxVars("B=C", "a\nb"), 0);
    EXPECT_THAT(ToolRuns(), testing::EndsWith("write[-q][B=C][a\nb]\n"));

    // Once the variables are kept in the file again, what the tool took cannot go into it.
    CServiceUtilities::m_bHULP = true;
    EXPECT_EQ(m_utilities.WriteLinuxVars("D", "4"), -1);
    EXPECT_EQ(ReadDeviceFile("/tmp/linuxvars.txt"), kept);
    EXPECT_EQ(ReadDeviceFile("/usr/local/bin/linuxvars.hulp"), kept);
}

TEST_F(LinuxVars, ClearByPrefixErasesEachMatchOnceTheCacheIsFilled)
{
    EXPECT_EQ(m_utilities.ClearLinuxVars("AB", true), 0);
    EXPECT_EQ(Read("AB1"), "1");

    EXPECT_EQ(m_utilities.ClearLinuxVars("AB", true), 0);
    EXPECT_EQ(ToolRuns(), "read[-q]\nerase[-q][AB1]\nerase[-q][AB2]\nerase[-q][AB]\n");
    EXPECT_EQ(Read("AB2"), NotFound);
    EXPECT_EQ(Read("C"), "3");
}

TEST_F(LinuxVars, FailedEraseLeavesTheCacheAsTheDeviceHasIt)
{
    // The tool's name is its second argument; without a body, there is no tool.
    const struct
    {
        const char* body;
        std::string names;
        bool isPrefix;
        std::string left;
    } cases[] = {
        {"exit 1", "AB", true, "AB1=1 AB2=2 C=3 "},
        {R"([ "$2" != AB2 ])", "AB", true, "AB2=2 C=3 "}, // AB1 is erased all the same
        {R"([ "$2" != AB ])", "AB", true, "C=3 "},        // only the last run, with the prefix, fails
        {"exit 1", "AB1 C", false, "AB1=1 AB2=2 C=3 "},
        {nullptr, "AB", true, "AB1=1 AB2=2 C=3 "},
        {nullptr, "AB1 C", false, "AB1=1 AB2=2 C=3 "},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.names + ": " + (row.body ? row.body : "no tool"));
        InstallTool("/usr/local/bin/linuxvars_erase");
        ForgetVariables();
        ASSERT_EQ(Read("C"), "3");
        if (row.body)
            InstallTool("/usr/local/bin/linuxvars_erase", row.body);
        else
            RemoveDeviceEntry("/usr/local/bin/linuxvars_erase");

        EXPECT_EQ(m_utilities.ClearLinuxVars(row.names, row.isPrefix), -1);
        std::string left;
        for (const std::string name : {"AB1", "AB2", "C"})
            if (const std::string value = Read(name); value != NotFound)
                left += name + '=' + value + ' ';
        EXPECT_EQ(left, row.left);
    }
}

TEST_F(LinuxVars, AToolThatCannotStartIsLoggedWithTheReason)
{
    StartFileLog();
    CVCIService::m_uiStartType = 1;
    const std::string tool = WriteDeviceFile("/tmp/linuxvars_read", "not a program");
    ASSERT_EQ(chmod(tool.c_str(), 0644), 0);

    EXPECT_EQ(Read("A"), '(' + std::to_string(0x7011) + ')');
    const std::string log = ReadFileLog();
    const std::string reason = std::strerror(EACCES);
    EXPECT_THAT(log, HasSubstr("WARN Utl___::" + tool + " could not be run: " + reason + '\n'));
    EXPECT_EQ(log.find(reason), log.rfind(reason));
    EXPECT_THAT(log, HasSubstr("WARN Utl___::system call failed iRet = -1\n"));
}

TEST_F(LinuxVars, ReplacementToolRunsAsItWasFoundWhateverTakesItsPlaceMeanwhile)
{
    // The first run puts a file in its place that would pass the same checks.
    const std::string tool = platform::DevicePath("/tmp/linuxvars_erase");
    InstallTool("/tmp/linuxvars_erase", "rm " + tool + "; printf '#!/bin/sh\\necho planted >> " +
                                            platform::DevicePath("/tmp/runs") + "' > " + tool + "; chmod 755 " + tool);
    CVCIService::m_uiStartType = 1;
    ASSERT_EQ(Read("AB1"), "1");

    EXPECT_EQ(m_utilities.ClearLinuxVars("AB", true), 0);
    EXPECT_EQ(ToolRuns(), "read[-q]\nerase[-q][AB1]\nerase[-q][AB2]\nerase[-q][AB]\n");
}

TEST_F(LinuxVars, ClearByListErasesWholeNamesInOneRun)
{
    ASSERT_EQ(Read("C"), "3");
    EXPECT_EQ(m_utilities.ClearLinuxVars("AB  C", false), 0);
    EXPECT_EQ(ToolRuns(), "read[-q]\nerase[-q][AB][C]\n");
    EXPECT_EQ(Read("AB1"), "1");
    EXPECT_EQ(Read("C"), NotFound);
}

TEST_F(LinuxVars, FilesThatOthersCouldChangeAreTakenAsAbsent)
{
    StartFileLog();
    CVCIService::m_uiStartType = 1;
    for (const CUntrustedForm& form : UntrustedForms())
    {
        SCOPED_TRACE(form.name);
        const std::size_t logged = ReadFileLog().size();
        form.plant("/tmp/linuxvars.txt", "AB1=planted\n");
        form.plant("/tmp/linuxvars_write", "#!/bin/sh\necho planted >> " + platform::DevicePath("/tmp/runs"));

        EXPECT_EQ(Read("AB1"), form.staysInPlace ? "(" + std::to_string(0x7011) + ")" : "1");
        EXPECT_EQ(m_utilities.WriteLinuxVars("C", "4"), 0);
        EXPECT_THAT(ToolRuns(), testing::EndsWith("write[-q][C][4]\n"));
        EXPECT_THAT(ToolRuns(), testing::Not(HasSubstr("planted")));
        for (const char* path : {"/tmp/linuxvars.txt is taken as absent", "/tmp/linuxvars_write is taken as absent"})
            EXPECT_THAT(ReadFileLog().substr(logged), HasSubstr(path));

        ForgetVariables();
        RemoveDeviceEntry("/tmp/linuxvars.txt");
        RemoveDeviceEntry("/tmp/linuxvars_write");
    }
    EXPECT_THAT(ReadDeviceFile(LinkTarget), HasSubstr("planted"));
}

TEST_F(LinuxVars, FileModeWritesTheFileAnew)
{
    ASSERT_EQ(Read("AB1"), "1");
    RemoveDeviceEntry("/tmp/linuxvars.txt");
    boost::filesystem::create_symlink(WriteDeviceFile(LinkTarget, "intact"),
                                      platform::DevicePath("/tmp/linuxvars.txt"));
    CServiceUtilities::m_bHULP = true;
    EXPECT_EQ(m_utilities.WriteLinuxVars("B", "new"), 0);
    EXPECT_EQ(ReadDeviceFile("/tmp/linuxvars.txt"), "AB1=1\nAB2=2\nB=new\nC=3\n");
    EXPECT_EQ(ReadDeviceFile(LinkTarget), "intact");
}
