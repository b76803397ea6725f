#include "common/services/Repro.h"
#include "platform/Platform.h"
#include "tests/support/DeviceRoot.h"
#include "tests/support/UntrustedFiles.h"
#include "tests/support/WireCase.h"

#include <boost/filesystem/operations.hpp>
#include <gmock/gmock.h>

#include <set>

namespace fs = boost::filesystem;
using namespace std::string_literals;
using platform::DevicePath;
using testing::HasSubstr;

namespace
{

const unsigned char* BytesOf(const std::string& text)
{
    return reinterpret_cast<const unsigned char*>(text.data());
}

void AddBinary(CRepro& job, const std::string& name, const std::string& data = "data")
{
    job.AddBinaryFile(BytesOf(data), static_cast<unsigned>(data.size()), name.c_str());
}

void AddScript(CRepro& job, const std::string& name, const std::string& body)
{
    const std::string data = "#!/bin/sh\n" + body + "\n";
    job.AddScriptFile(BytesOf(data), static_cast<unsigned>(data.size()), name.c_str(), "sh");
}

std::string ArchiveWith(const std::string& name)
{
    WriteDeviceFile("/pack/" + name, "packed");
    EXPECT_EQ(platform::RunTool({"tar", "czf", DevicePath("/pack.tgz"), "-C", DevicePath("/pack"), name}), 0);
    return ReadDeviceFile("/pack.tgz");
}

REPRO_STATUS RunToEnd(CRepro& job)
{
    EXPECT_EQ(job.ThreadStartup(), 0);
    job.ThreadShutdown();
    return job.m_status;
}

/// Every file and directory under the device's root.
std::set<std::string> DeviceTree()
{
    const std::string root = fs::path(DevicePath("/tmp")).parent_path().string();
    std::set<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        paths.insert(entry.path().string().substr(root.size()));
    return paths;
}

class ReproJob : public testing::Test
{
protected:
    /// The job syncs after every file, which would flush the disks of the machine that runs the tests.
    ReproJob()
    {
        WriteDeviceScript("/tools/sync", "exit 0");
        setenv("PATH", (DevicePath("/tools:") + m_strSearchPath).c_str(), 1);
    }
    ~ReproJob() override { setenv("PATH", m_strSearchPath.c_str(), 1); }

private:
    const std::string m_strSearchPath = getenv("PATH");
};

} // namespace

TEST(ReproRecord, HasItsWireForm)
{
    ExpectWireCases({WireCase<CRepro>(
        [](CRepro& job) {
            job = CRepro("pkg", "system", "unsent", 5, 6);
            job.m_iRet = -3;
            job.m_uiItem = 7;
            job.m_uiSecondWord = 8;
            AddBinary(job, "a", "xy");
            job.AddScriptFile(BytesOf("z"), 1, "s", "sh");
        },
        "#2131 #-3 #2 #7 [1] #2132 #1 [2] 'a' 00 [2] 'xy' [0] [1] #2132 #1 [2] 's' 00 [1] 'z' [3] 'sh' 00 "
        "#8 [3] 'pkg' [6] 'system' #5 #6")});

    CRepro job;
    AddBinary(job, "earlier");
    EXPECT_TRUE(Reads(job, WireBytes("#2131 #0 #1 #7 [0] [0] #8 [1] 'p' [1] 't'")));
    EXPECT_EQ(job.m_strType, "t");
    EXPECT_EQ(job.GetNumberOfBinaryFiles(), 0u);
    EXPECT_TRUE(Reads(job, WireBytes("#2131 #0 #0")));
}

TEST(ReproRecord, AFileWithoutNameDataOrTerminatorIsRefused)
{
    for (const char* fields :
         {"[0] [1] 'x' [0]", "[2] 'a' 00 [0] [0]", "[2] 'ab' [1] 'x' [0]", "[2] 'a' 00 [1] 'x' [2] 'sh'"})
    {
        CRepro::CFile file;
        EXPECT_FALSE(Reads(file, WireBytes("#2132 #1 "s + fields))) << fields;
    }

    CRepro job;
    AddBinary(job, "empty", "");
    EXPECT_THAT(Written(job), testing::IsEmpty());
}

TEST(ReproRecord, CopiesAreDeepAndSurviveSelfAssignment)
{
    CRepro job("pkg", "application", "third", 1, 2);
    AddBinary(job, "large", std::string(1000000, 'x'));
    AddBinary(job, "small", std::string(10000, 'x'));
    AddScript(job, "script", "true");
    const std::vector<UNUM8> bytes = Written(job);

    CRepro copy(job);
    EXPECT_FALSE(copy.GetBinaryFile(0) == job.GetBinaryFile(0));
    job.Uninitialize();
    copy = *&copy;
    copy.GetScriptFile(0) = copy.GetScriptFile(0);

    EXPECT_TRUE(Written(copy) == bytes);
    EXPECT_EQ(copy.GetBinaryFileXferTimeout(0), 2000u);
    EXPECT_EQ(copy.GetBinaryFileXferTimeout(1), 100u);
    EXPECT_EQ(copy.GetBinaryFileXferTimeout(2), 0u);
    EXPECT_TRUE(job.GetBinaryFile(0) == CRepro::CFile("null-file"));
    EXPECT_FALSE(copy.GetScriptFile(0) == CRepro::GetNullFile());
    EXPECT_FALSE(CRepro::CFile() == CRepro::GetNullFile());
}

TEST_F(ReproJob, EachKindOfFileGoesToItsPlace)
{
    WriteDeviceFile("/mnt/sd/apps/pkg/old");
    WriteDeviceFile("/etc/vci/config/apps/pkg/old");
    CRepro job("pkg", "application", "", 0, 0);
    AddBinary(job, "app.bin", "program");
    AddBinary(job, "RtVersion.bin", "version");
    AddBinary(job, "pkg.tgz", ArchiveWith("inner"));
    AddBinary(job, "pkg.md5");
    AddScript(job, "post.sh", R"(cp "$1/pkg/inner" "$1/seen"; echo "$2" >> "$1/seen")");

    ASSERT_EQ(RunToEnd(job), REPRO_STATUS_COMPLETE);
    EXPECT_EQ(ReadDeviceFile("/mnt/sd/apps/pkg/app.bin"), "program");
    EXPECT_EQ(ReadDeviceFile("/etc/vci/config/apps/pkg/RtVersion.bin"), "version");
    EXPECT_EQ(ReadDeviceFile("/mnt/sd/apps/seen"), "packed" + DevicePath("/mnt/sd/app-components\n"));
    EXPECT_TRUE(DeviceFileExists("/tmp/pkg.md5"));
    for (const char* gone : {"/mnt/sd/apps/pkg/old", "/etc/vci/config/apps/pkg/old", "/tmp/pkg.tgz", "/tmp/post.sh"})
        EXPECT_FALSE(DeviceFileExists(gone)) << gone;
    EXPECT_EQ(fs::status(DevicePath("/etc/vci/config/apps/pkg/RtVersion.bin")).permissions(), fs::perms(0755));

    EXPECT_EQ(RunToEnd(job), REPRO_STATUS_ERROR) << "the data is gone after the first run";
    EXPECT_TRUE(DeviceFileExists("/mnt/sd/apps/pkg/app.bin"));
}

TEST_F(ReproJob, TheDirectoryIsKeptWhenReusedForTheSystemOrWithoutFiles)
{
    const struct
    {
        const char* type;
        unsigned reuse;
        bool withFile;
        std::string directory;
    } cases[] = {
        {"app-component", 1, true, "/mnt/sd/app-components/pkg"},
        {"system", 0, true, "/mnt/sd/system/pkg"},
        {"application", 0, false, "/mnt/sd/apps/pkg"},
    };
    for (const auto& row : cases)
    {
        WriteDeviceFile(row.directory + "/old");
        CRepro job("pkg", row.type, "", row.reuse, 0);
        if (row.withFile)
            AddBinary(job, "new");
        EXPECT_EQ(RunToEnd(job), REPRO_STATUS_COMPLETE) << row.type;
        EXPECT_TRUE(DeviceFileExists(row.directory + "/old")) << row.type;
        EXPECT_EQ(DeviceFileExists(row.directory + "/new"), row.withFile) << row.type;
    }
}

TEST_F(ReproJob, ASystemJobWithScriptsRunsOnlyThose)
{
    CRepro job("pkg", "system", "", 0, 0);
    AddBinary(job, "image");
    AddScript(job, "flash.sh", R"(touch "$0.ran")");
    EXPECT_EQ(RunToEnd(job), REPRO_STATUS_COMPLETE);
    EXPECT_TRUE(DeviceFileExists("/tmp/flash.sh.ran"));
    EXPECT_TRUE(DeviceFileExists("/tmp/image"));
    EXPECT_FALSE(DeviceFileExists("/mnt"));
}

TEST_F(ReproJob, AFailingStepEndsTheJobBeforeItsScripts)
{
    StartFileLog();
    WriteDeviceFile("/mnt/sd/app-components", "a file where a directory must be");
    MakeDeviceDirectory("/mnt/sd/apps");
    const struct
    {
        const char* type;
        unsigned reuse;
        const char* file;
        const char* logged;
    } cases[] = {
        {"firmware", 0, "a", "Unsupported Type = firmware"},
        {"app-component", 0, "b", "Error Removing/Creating Directory"},
        {"application", 1, "no-directory", "Binary File Name = no-directory"},
        {"application", 0, "broken.tgz", "Untarring file"},
    };
    for (const auto& row : cases)
    {
        CRepro job("pkg", row.type, "", row.reuse, 0);
        AddBinary(job, row.file);
        AddScript(job, "post.sh", R"(touch "$0.ran")");
        EXPECT_EQ(RunToEnd(job), REPRO_STATUS_ERROR) << row.file;
        EXPECT_TRUE(DeviceFileExists("/tmp/"s + row.file)) << row.file;
        EXPECT_THAT(ReadFileLog(), HasSubstr(row.logged));
    }
    EXPECT_FALSE(DeviceFileExists("/tmp/post.sh.ran"));
}

TEST_F(ReproJob, AScriptReportsThroughItsExitStatusOrTheErrorFile)
{
    const std::string report = " > '" + DevicePath("/tmp/error.txt") + "'";
    const struct
    {
        std::string body;
        int result;
        const char* text;
    } cases[] = {
        {"true", 0, "EARLIER_9"},
        {"true" + report, 0, "EARLIER_9"},
        {"exit 3", -1, "EARLIER_9"},
        {"echo NOT_DONE_12 more_13" + report, 12, "12"},
        {"echo FAILED" + report, -1, ""},
        {"echo FLASH_FAILED" + report, -1, "FAILED"},
        {"echo E_4294967296" + report, -1, "4294967296"},
        {"echo FAILED_0" + report, -1, "0"},
        {"echo FLASH_ERROR_0x1F" + report, -1, "0x1F"},
        {"echo ERROR_0.5" + report, -1, "0.5"},
        {"echo ERROR_12b" + report, -1, "12b"},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.body);
        WriteDeviceFile("/tmp/error.txt", "EARLIER_9");
        CRepro job;
        AddScript(job, "script", row.body);
        CRepro::CFile& script = job.GetScriptFile(0);
        // A script that reports nothing leaves the text as it was.
        std::string text = "EARLIER_9";

        EXPECT_EQ(script.Execute(text), -1) << "not saved yet";
        ASSERT_EQ(script.Save(DevicePath("/tmp/")), 0);
        EXPECT_EQ(script.Execute(text), row.result);
        EXPECT_EQ(text, row.text);
        EXPECT_FALSE(DeviceFileExists("/tmp/script"));
        EXPECT_FALSE(DeviceFileExists("/tmp/error.txt"));
    }

    CRepro job("pkg", "application", "", 0, 0);
    AddScript(job, "first", "echo ERROR_7" + report);
    AddScript(job, "second", R"(touch "$0.ran")");
    EXPECT_EQ(RunToEnd(job), REPRO_STATUS_ERROR);
    EXPECT_EQ(job.m_strError, "7");
    EXPECT_FALSE(DeviceFileExists("/tmp/second.ran"));
}

TEST_F(ReproJob, AnErrorFileThatOthersCouldChangeIsNotBelieved)
{
    StartFileLog();
    const auto runScript = [](const std::string& body) {
        const std::string data = "#!/bin/sh\n" + body + "\n";
        CRepro::CFile script("script", "sh", BytesOf(data), static_cast<unsigned>(data.size()));
        EXPECT_EQ(script.Save(DevicePath("/tmp/")), 0);
        std::string text;
        return script.Execute(text);
    };

    // What was there before the script is never its report.
    for (const CUntrustedForm& form : UntrustedForms())
    {
        SCOPED_TRACE(form.name);
        form.plant("/tmp/error.txt", "ERROR_7");
        EXPECT_EQ(runScript(R"(touch "$0.ran")"), form.staysInPlace ? -1 : 0);
        EXPECT_NE(DeviceFileExists("/tmp/script.ran"), form.staysInPlace);
        RemoveDeviceEntry("/tmp/error.txt");
        RemoveDeviceEntry("/tmp/script.ran");
    }
    EXPECT_EQ(ReadDeviceFile(LinkTarget), "ERROR_7");

    // What the script leaves there counts only as a file that no one else can have changed; any other file there may
    // hold a report, so the script fails. No file at all is no report.
    const std::string report = "'" + DevicePath("/tmp/error.txt") + "'";
    const struct
    {
        std::string body;
        int result;
        bool isRefused;
    } cases[] = {
        {"echo ERROR_7 > " + report + "; chmod 600 " + report, 7, false},
        {"rm " + report, 0, false},
        {"echo ERROR_7 > " + report + "; chmod 666 " + report, -1, true},
        {"echo ERROR_7 > " + report + ".real; rm " + report + "; ln -s " + report + ".real " + report, -1, true},
        {"echo ERROR_7 > " + report + ".real; rm " + report + "; ln " + report + ".real " + report, -1, true},
        {"rm " + report + "; mkfifo " + report, -1, true},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.body);
        const std::size_t logged = ReadFileLog().size();
        EXPECT_EQ(runScript(row.body), row.result);
        EXPECT_EQ(ReadFileLog().find("/tmp/error.txt refused: ", logged) != std::string::npos, row.isRefused);
        RemoveDeviceEntry("/tmp/error.txt");
        RemoveDeviceEntry("/tmp/error.txt.real");
    }

    CRepro job("pkg", "application", "", 0, 0);
    AddScript(job, "script", "echo ERROR_7 > " + report + "; chmod 666 " + report);
    EXPECT_EQ(RunToEnd(job), REPRO_STATUS_ERROR);
    RemoveDeviceEntry("/tmp/error.txt");
}

TEST_F(ReproJob, WhatIsInstalledCanBeChangedByItsOwnerAlone)
{
    const struct
    {
        const char* path;
        mode_t before;
        mode_t after;
    } cases[] = {
        {"/mnt/sd/apps/other/open", 0666, 0644},
        {"/mnt/sd/apps/other/tool", 0777, 0755},
        {"/mnt/sd/apps/other/private", 0600, 0644},
        {"/mnt/sd/apps/other", 0777, 0755},
        {"/mnt/sd/apps", 0777, 0755},
    };
    for (const auto& row : cases)
    {
        if (!DeviceFileExists(row.path))
            WriteDeviceFile(row.path);
        chmod(DevicePath(row.path).c_str(), row.before);
    }
    CRepro job("pkg", "application", "", 0, 0);
    AddBinary(job, "app.bin");

    ASSERT_EQ(RunToEnd(job), REPRO_STATUS_COMPLETE);
    for (const auto& row : cases)
        EXPECT_EQ(fs::status(DevicePath(row.path)).permissions(), fs::perms(row.after)) << row.path;
    EXPECT_EQ(fs::status(DevicePath("/mnt/sd/apps/pkg/app.bin")).permissions(), fs::perms(0755));
}

TEST_F(ReproJob, ANameThatLeavesItsDirectoryEndsTheJobBeforeAnythingIsWritten)
{
    WriteDeviceFile("/mnt/sd/apps/other/keep");
    CRepro escaped(R"(\056\056)", "application", "", 0, 0);
    AddBinary(escaped, "files.tgz", ArchiveWith("inner"));
    const std::set<std::string> before = DeviceTree();

    EXPECT_EQ(RunToEnd(escaped), REPRO_STATUS_ERROR) << "tar reads this name as two dots";

    for (const std::string name : {"", ".", "..", "../tools", "a/b"})
    {
        for (int place = 0; place < 3; ++place)
        {
            CRepro job(place == 0 ? name : "pkg", "application", "", 0, 0);
            AddBinary(job, "first");
            AddBinary(job, place == 1 ? name : "second");
            AddScript(job, place == 2 ? name : "script", "true");
            EXPECT_EQ(RunToEnd(job), REPRO_STATUS_ERROR) << name << place;
        }
    }

    CRepro job;
    ASSERT_TRUE(Reads(
        job, WireBytes("#2131 #0 #1 #0 [1] #2132 #1 [4] 'a' 00 'b' 00 [1] 'x' [0] [0] #0 [1] 'p' [11] 'application'")));
    EXPECT_EQ(RunToEnd(job), REPRO_STATUS_ERROR);
    EXPECT_EQ(DeviceTree(), before);
}

TEST_F(ReproJob, ShellCharactersInNamesAreOnlyCharacters)
{
    WriteDeviceScript("/tools/x", "touch '" + DevicePath("/injected") + "'");
    const std::string archive = ArchiveWith("inner");

    for (const std::string name : {"a;x", "$(x)", "`x`", "a';x;'", "a\nx", "-rf *"})
    {
        CRepro job(name, "application", "", 0, 0);
        AddBinary(job, name);
        AddBinary(job, name + " .tgz", archive);
        AddBinary(job, "RtVersion.bin");
        AddScript(job, name + " .sh", "true");
        EXPECT_EQ(RunToEnd(job), REPRO_STATUS_COMPLETE) << name;
        EXPECT_TRUE(DeviceFileExists("/mnt/sd/apps/" + name + "/" + name)) << name;
        EXPECT_TRUE(DeviceFileExists("/mnt/sd/apps/" + name + "/inner")) << name;
    }
    EXPECT_FALSE(DeviceFileExists("/injected"));
}

TEST_F(ReproJob, SavingDoesNotFollowAPlantedLink)
{
    fs::create_symlink(WriteDeviceFile("/etc/victim", "intact"), DevicePath("/tmp/file"));
    CRepro::CFile file("file", BytesOf("new"), 3);

    EXPECT_EQ(file.Save(DevicePath("/missing/")), -1);
    EXPECT_EQ(file.Save(DevicePath("/tmp/")), 0);
    EXPECT_EQ(ReadDeviceFile("/tmp/file"), "new");
    EXPECT_EQ(ReadDeviceFile("/etc/victim"), "intact");
}
