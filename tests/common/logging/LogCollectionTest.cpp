#include "common/core/ServiceUtilities.h"
#include "common/records/LogFileRecords.h"
#include "platform/Platform.h"
#include "tests/support/DeviceRoot.h"
#include "tests/support/UntrustedFiles.h"

#include <boost/filesystem.hpp>
#include <gmock/gmock.h>

using platform::DevicePath;
using testing::ElementsAre;
using testing::Key;

namespace
{
CServiceUtilities& Utilities()
{
    return *CServiceUtilities::GetServiceUtilities();
}

void AddFile(CLogFiles_Recv& reply, const std::string& name, const std::string& contents)
{
    CLogFile_Recv file;
    file.m_strName = name;
    file.m_data.assign(contents.begin(), contents.end());
    ASSERT_EQ(reply.Store(file), 0);
}

std::vector<std::string> ListDirectory(const std::string& path)
{
    std::vector<std::string> names;
    for (const auto& entry : boost::filesystem::directory_iterator(DevicePath(path)))
        names.push_back(entry.path().filename().string());
    return names;
}
} // namespace

TEST(LogCollection, GathersTheReadableLogsThatWereNotDeclined)
{
    StartFileLog();
    for (const char* path :
         {"/tmp/host-info/pdu.log", "/tmp/host-info/other.log", "/var/log/messages", "/var/log/old-messages.1",
          "/var/log/messages.2", "/var/log/syslog", "/var/log/messages.d/x"})
        WriteDeviceFile(path, "text");
    // Not even root may read this one.
    boost::filesystem::create_symlink("/proc/sys/vm/drop_caches", DevicePath("/var/log/messages.unreadable"));

    CLogFile_Send request;
    request.Add("messages.2");
    request.Add("pdu.log");
    CLogFiles_Recv reply;
    ASSERT_EQ(Utilities().GetLogFiles(request, reply), 0);

    EXPECT_THAT(reply.m_files,
                ElementsAre(Key("QUV-PDU-Client-shared.log"), Key("messages"), Key("old-messages.1"), Key("pdu.log")));
    const auto& own = reply.m_files["QUV-PDU-Client-shared.log"].m_data;
    EXPECT_EQ(std::string(own.begin(), own.end()), ReadFileLog());
}

TEST(LogCollection, LogThatAnotherUserCouldHavePlantedOrLinkedIsNotCollected)
{
    MakeDeviceDirectory("/var/log");
    const auto collect = [] {
        CLogFile_Send request;
        CLogFiles_Recv reply;
        EXPECT_EQ(Utilities().GetLogFiles(request, reply), 0);
        return reply.m_files;
    };
    for (const CUntrustedForm& form : UntrustedForms())
    {
        SCOPED_TRACE(form.name);
        for (const char* path : {"/tmp/host-info/j2534.log", "/var/log/messages"})
        {
            form.plant(path, "secret");
            EXPECT_THAT(collect(), ElementsAre()) << path;
            RemoveDeviceEntry(path);
        }
    }

    // Nor what lies in a folder that another user could have put there.
    WriteDeviceFile("/tmp/elsewhere/j2534.log", "secret");
    RemoveDeviceEntry("/tmp/host-info");
    PlantLink("/tmp/host-info", "/tmp/elsewhere");
    EXPECT_THAT(collect(), ElementsAre());
    RemoveDeviceEntry("/tmp/host-info");
    WriteDeviceFile("/tmp/host-info/j2534.log", "text");
    chmod(DevicePath("/tmp/host-info").c_str(), 0777);
    EXPECT_THAT(collect(), ElementsAre());
    chmod(DevicePath("/tmp/host-info").c_str(), 0755);
    EXPECT_THAT(collect(), ElementsAre(Key("j2534.log")));
}

TEST(LogCollection, MissingSystemLogDirectoryFailsButKeepsTheRest)
{
    WriteDeviceFile("/tmp/host-info/j2534.log", "text");
    CLogFile_Send request;
    CLogFiles_Recv reply;
    EXPECT_EQ(Utilities().GetLogFiles(request, reply), -1);
    EXPECT_THAT(reply.m_files, ElementsAre(Key("j2534.log")));
}

TEST(LogCollection, FileThatCannotBeArchivedFailsButSparesTheOthers)
{
    MakeDeviceDirectory("/archive/logs/blocked");
    std::string directory = DevicePath("/archive/logs");
    for (const std::string name : {"../escaped", "blocked/inside", "..", ".", "", "blocked"})
    {
        CLogFiles_Recv reply;
        AddFile(reply, name, "bad");
        AddFile(reply, "last.log", "beside " + name);

        EXPECT_EQ(Utilities().ArchiveLogFile(directory, reply), -1) << name;
        EXPECT_EQ(ReadDeviceFile("/archive/logs/last.log"), "beside " + name);
    }
    EXPECT_THAT(ListDirectory("/archive"), ElementsAre("logs"));
    EXPECT_THAT(ListDirectory("/archive/logs/blocked"), ElementsAre());

    CLogFiles_Recv nothing;
    directory += "/last.log";
    EXPECT_EQ(Utilities().ArchiveLogFile(directory, nothing), -1);
}

TEST(LogCollection, DeviceArchiveIsOneTimeStampedDirectory)
{
    CLogFiles_Recv reply;
    AddFile(reply, "pdu.log", "text");
    AddFile(reply, "empty.log", "");
    ASSERT_EQ(Utilities().ArchiveLogFile(1234, reply), 0);

    const auto archives = ListDirectory("/usr/local/data");
    ASSERT_THAT(archives, ElementsAre(testing::MatchesRegex(
                              R"(devices\\1234\\[1-9][0-9]?-[1-9][0-9]?-[0-9]{4} [0-9]{2}_[0-9]{2}_[0-9]{2})")));
    EXPECT_THAT(ListDirectory("/usr/local/data/" + archives[0]), ElementsAre("pdu.log"));
}
