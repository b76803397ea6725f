#include "common/core/ServiceUtilities.h"

#include "platform/Platform.h"
#include "tests/support/DeviceRoot.h"
#include "tests/support/UntrustedFiles.h"

#include <gmock/gmock.h>

using platform::DevicePath;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

namespace
{
CServiceUtilities& Utilities()
{
    return *CServiceUtilities::GetServiceUtilities();
}
} // namespace

TEST(ServiceUtilities, DirectoriesLieUnderTheDeviceRoot)
{
    std::list<std::string> directories = {"stale"};
    EXPECT_EQ(Utilities().GetAppInstDirs(directories), 0);
    EXPECT_THAT(directories,
                ElementsAre(DevicePath("/usr/local/apps"), DevicePath("/mnt/sd/apps"), DevicePath("/usr/local/bin")));

    std::string directory;
    EXPECT_EQ(Utilities().GetAppCompConfigDir(directory), 0);
    EXPECT_EQ(directory, DevicePath("/etc/vci/config/app-components"));
}

TEST(ServiceUtilities, SystemCallReportsEveryKindOfFailure)
{
    StartFileLog();
    EXPECT_EQ(Utilities().SystemCall("true '%s'"), 0);
    EXPECT_THAT(ReadFileLog(), EndsWith("INFO Utl___::true '%s'\n"));

    for (const auto& [command, status] : {std::pair{"exit 3", "3"}, {"kill -9 $$", "9"}, {"", "-1"}})
    {
        EXPECT_EQ(Utilities().SystemCall(command), -1);
        EXPECT_THAT(ReadFileLog(), EndsWith(std::string("WARN Utl___::system call failed iRet = ") + status + "\n"));
    }
}

TEST(ServiceUtilities, CopyFileKeepsTheDestinationUnlessItCanReplaceIt)
{
    const std::string destination = WriteDeviceFile("/data/destination", "old");
    for (const char* source : {"/data/missing", "/data/./destination", "/data"})
    {
        EXPECT_EQ(Utilities().CopyFile(DevicePath(source), destination), -1) << source;
        EXPECT_EQ(ReadDeviceFile("/data/destination"), "old") << source;
    }

    const std::string source = WriteDeviceFile("/data/source", "new");
    EXPECT_EQ(Utilities().CopyFile(source, DevicePath("/missing/destination")), -1);
    EXPECT_EQ(Utilities().CopyFile(source, destination), 0);
    EXPECT_EQ(ReadDeviceFile("/data/destination"), "new");
}

TEST(ServiceUtilities, CopyFileCrossesFileSystems)
{
    // /dev/shm is a file system of its own.
    const std::string other = "/dev/shm/qorn-copy-" + std::to_string(getpid());
    EXPECT_EQ(Utilities().CopyFile(WriteDeviceFile("/data/source", "text"), other), 0);
    EXPECT_EQ(Utilities().CopyFile(other, DevicePath("/data/copy")), 0);
    std::remove(other.c_str());
    EXPECT_EQ(ReadDeviceFile("/data/copy"), "text");
}

TEST(ServiceUtilities, SerialNumberIsTheLastEightDigits)
{
    for (const auto& [contents, expected] :
         {std::pair{"1234567890\n", "34567890"}, {"SN-42\n", "42"}, {"42", "42"}, {"none\n", ""}, {"", ""}})
    {
        WriteDeviceFile("/tmp/serialnum", contents);
        std::string serialNumber = "untouched";
        EXPECT_EQ(Utilities().GetSerialNumber(serialNumber), *expected ? 0 : -1) << contents;
        EXPECT_EQ(serialNumber, *expected ? expected : "untouched");
    }
}

TEST(ServiceUtilities, SerialNumberToolIsAskedUntilItSucceeds)
{
    std::string serialNumber;
    WriteDeviceScript("/usr/local/bin/serialnum", "echo 1");
    EXPECT_EQ(Utilities().GetSerialNumber(serialNumber), -1); // no flash partition

    WriteDeviceFile("/dev/mtd7");
    WriteDeviceScript("/usr/local/bin/serialnum", "echo error 2; exit 1");
    EXPECT_EQ(Utilities().GetSerialNumber(serialNumber), -1);

    for (const char* script : {"echo 3", "echo 4"})
    {
        WriteDeviceScript("/usr/local/bin/serialnum", script);
        EXPECT_EQ(Utilities().GetSerialNumber(serialNumber), 0);
        EXPECT_EQ(serialNumber, "3");
    }
}

TEST(ServiceUtilities, ASerialNumberFileThatOthersCouldChangeIsAskedForAnew)
{
    StartFileLog();
    WriteDeviceFile("/dev/mtd7");
    WriteDeviceScript("/usr/local/bin/serialnum", "echo 7");
    for (const CUntrustedForm& form : UntrustedForms())
    {
        SCOPED_TRACE(form.name);
        const std::size_t logged = ReadFileLog().size();
        form.plant("/tmp/serialnum", "99\n");

        std::string serialNumber = "untouched";
        EXPECT_EQ(Utilities().GetSerialNumber(serialNumber), form.staysInPlace ? -1 : 0);
        EXPECT_EQ(serialNumber, form.staysInPlace ? "untouched" : "7");
        EXPECT_THAT(ReadFileLog().substr(logged), HasSubstr(DevicePath("/tmp/serialnum") + " is taken as absent"));
        RemoveDeviceEntry("/tmp/serialnum");
    }
    EXPECT_EQ(ReadDeviceFile(LinkTarget), "99\n");
}

TEST(ServiceUtilities, TimeDifferenceIsTruncatedTowardZero)
{
    EXPECT_EQ(Utilities().ComputeDeltaMs({5, 0}, {4, 500'000'001}), -499);
    EXPECT_EQ(Utilities().ComputeDeltaMs({10, 999'999'999}, {11, 0}), 0);
    EXPECT_EQ(Utilities().ComputeDeltaMs({10, 999'999'999}, {5'000'011, 0}), 5'000'000'000);
}
