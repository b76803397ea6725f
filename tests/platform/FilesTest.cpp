#include "platform/Platform.h"
#include "tests/support/DeviceRoot.h"
#include "tests/support/UntrustedFiles.h"

#include <gmock/gmock.h>

#include <sys/stat.h>

using platform::DevicePath;

namespace
{
constexpr char Place[] = "/tmp/fixed-name";

/// The file's contents when it is trusted; its refusal in brackets otherwise, empty brackets when there is none.
std::string ReadTrusted(const std::string& path)
{
    std::string refusal;
    const CFileDescriptor file = platform::OpenTrustedFile(DevicePath(path), refusal);
    if (!file.IsOpen())
        return '[' + refusal + ']';
    char contents[64];
    const ssize_t length = read(file.Get(), contents, sizeof contents);
    return length < 0 ? "unreadable" : std::string(contents, length);
}

mode_t ModeOf(const std::string& path)
{
    struct stat status
    {
    };
    EXPECT_EQ(lstat(DevicePath(path).c_str(), &status), 0) << path;
    return status.st_mode;
}
} // namespace

TEST(PlatformFiles, OnlyAFileThatNoOtherUserCanChangeIsTrusted)
{
    RemoveDeviceEntry(Place);
    EXPECT_EQ(ReadTrusted(Place), "[]");
    for (const mode_t mode : {0644, 0600, 0500})
    {
        chmod(WriteDeviceFile(Place, "good").c_str(), mode);
        EXPECT_EQ(ReadTrusted(Place), "good") << std::oct << mode;
    }

    for (const CUntrustedForm& form : UntrustedForms())
    {
        SCOPED_TRACE(form.name);
        RemoveDeviceEntry(Place);
        form.plant(Place, "planted");
        EXPECT_THAT(ReadTrusted(Place), testing::MatchesRegex("\\[.+\\]"));
    }
    RemoveDeviceEntry(Place);
}

TEST(PlatformFiles, AFileOfAnotherUserIsNotTrusted)
{
    RemoveDeviceEntry(Place);
    WriteDeviceFile(Place, "planted");
    if (!GiveToOtherUser(Place))
        GTEST_SKIP() << "this machine knows no user besides root";
    EXPECT_EQ(ReadTrusted(Place), "[owned by user " + std::to_string(OtherUser) + "]");
}

// The owner is set in the status alone: a user namespace that maps only root cannot give a file to another user.
TEST(PlatformFiles, OnlyRootOrTheProcessOwnUserMayOwnATrustedFile)
{
    constexpr uid_t Self = 1000;
    const struct
    {
        uid_t owner;
        uid_t user;
        std::string refusal;
    } cases[] = {
        {0, 0, ""},
        {0, Self, ""},
        {Self, Self, ""},
        {OtherUser, 0, "owned by user 4242"},
        {OtherUser, Self, "owned by user 4242"},
    };
    for (const auto& row : cases)
    {
        struct stat status
        {
        };
        status.st_mode = S_IFREG | 0644;
        status.st_uid = row.owner;
        EXPECT_EQ(platform::FindDistrust(status, row.user), row.refusal) << row.owner << " for " << row.user;
    }
}

TEST(PlatformFiles, OutputIsWrittenAnewInPlaceOfWhatWasThere)
{
    std::vector<CUntrustedForm> forms = UntrustedForms();
    forms.insert(forms.begin(), {"nothing", false, [](const std::string&, const std::string&) {}});
    for (const CUntrustedForm& form : forms)
    {
        SCOPED_TRACE(form.name);
        RemoveDeviceEntry(Place);
        form.plant(Place, "planted");
        const int status = platform::RunTool({"echo", "new"}, DevicePath(Place));

        if (form.staysInPlace)
        {
            EXPECT_EQ(status, -1);
            EXPECT_TRUE(S_ISDIR(ModeOf(Place)));
        }
        else
        {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(ReadTrusted(Place), "new\n");
        }
        RemoveDeviceEntry(Place);
    }
    EXPECT_EQ(ReadDeviceFile(LinkTarget), "planted");

    // Even for a process that lets everyone write what it creates.
    const mode_t mask = umask(0);
    const bool created = platform::CreateFileAnew(DevicePath(Place)).IsOpen();
    umask(mask);
    ASSERT_TRUE(created);
    EXPECT_EQ(ModeOf(Place), S_IFREG | 0644);
    RemoveDeviceEntry(Place);
}
