#include "platform/Platform.h"
#include "tests/support/DeviceRoot.h"
#include "tests/support/FileLimits.h"
#include "tests/support/UntrustedFiles.h"

#include <gmock/gmock.h>

#include <climits>
#include <functional>
#include <optional>
#include <set>

#include <fcntl.h>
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

struct stat StatusOf(const std::string& path)
{
    struct stat status
    {
    };
    EXPECT_EQ(lstat(DevicePath(path).c_str(), &status), 0) << path;
    return status;
}

mode_t ModeOf(const std::string& path)
{
    return StatusOf(path).st_mode;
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
TEST(PlatformFiles, OnlyRootOrTheProcessOwnUserMayOwnATrustedFileOrFolder)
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
    const struct
    {
        mode_t mode;
        std::string (*findDistrust)(const struct stat&, uid_t);
    } kinds[] = {{S_IFREG | 0644, platform::FindDistrust},
                 {S_IFDIR | 0755, platform::FindDirectoryDistrust},
                 {S_IFREG | 0644, platform::FindMarkerDistrust},
                 {S_IFREG | 0664, platform::FindReplaceDistrust},
                 {S_IFREG | 0664, platform::FindOutputDistrust}};
    for (const auto& kind : kinds)
        for (const auto& row : cases)
        {
            struct stat status
            {
            };
            status.st_mode = kind.mode;
            status.st_uid = row.owner;
            EXPECT_EQ(kind.findDistrust(status, row.user), row.refusal)
                << std::oct << kind.mode << std::dec << ": " << row.owner << " for " << row.user;
        }
}

// The status alone: a device with a second name cannot be made in a user namespace.
TEST(PlatformFiles, OutputGoesIntoADeviceOrAFileOfOneNameWhateverItsMode)
{
    const struct
    {
        mode_t mode;
        nlink_t names;
        uid_t owner;
        std::string refusal;
    } cases[] = {
        {S_IFCHR | 0620, 1, OtherUser, ""},
        {S_IFCHR | 0666, 2, 0, "linked under more than one name"},
        {S_IFREG | 0666, 1, 0, ""},
        {S_IFREG | 0600, 2, 0, "linked under more than one name"},
        {S_IFREG | 0644, 1, OtherUser, "owned by user 4242"},
        {S_IFIFO | 0666, 1, 0, "neither a regular file nor a character device"},
        {S_IFBLK | 0660, 1, 0, "neither a regular file nor a character device"},
    };
    for (const auto& row : cases)
    {
        struct stat status
        {
        };
        status.st_mode = row.mode;
        status.st_nlink = row.names;
        status.st_uid = row.owner;
        EXPECT_EQ(platform::FindOutputDistrust(status, 0), row.refusal) << std::oct << row.mode << " " << row.names;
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

namespace
{
constexpr char Folder[] = "/tmp/fixed-folder";

/// Empty when the folder is trusted; its refusal in brackets otherwise, empty brackets when there is none.
std::string CheckFolder(const std::string& path, bool create = false)
{
    std::string refusal;
    const CFileDescriptor folder = platform::OpenTrustedDirectory(DevicePath(path), create, refusal);
    return folder.IsOpen() ? std::string() : '[' + refusal + ']';
}

/// The same for `OpenTrustedDirectoryOrLink`.
std::string CheckFolderOrLink(const std::string& path)
{
    std::string refusal;
    const CFileDescriptor folder = platform::OpenTrustedDirectoryOrLink(DevicePath(path), refusal);
    return folder.IsOpen() ? std::string() : '[' + refusal + ']';
}

void ChangeFolderMode(mode_t mode)
{
    chmod(DevicePath(Folder).c_str(), mode);
}
} // namespace

TEST(PlatformFiles, OnlyAFolderThatNoOtherUserCanChangeIsTrusted)
{
    MakeDeviceDirectory("/tmp/good-folder");
    MakeDeviceDirectory("/tmp/open-folder");
    chmod(DevicePath("/tmp/open-folder").c_str(), 0775);
    const auto plantLink = [](const char* target) {
        RemoveDeviceEntry(Folder);
        PlantLink(Folder, target);
    };
    const struct
    {
        const char* name;
        std::function<void()> plant;
        std::string refusal;
        std::string linkRefusal; ///< of `OpenTrustedDirectoryOrLink`
    } cases[] = {
        {"nothing", [] { RemoveDeviceEntry(Folder); }, "[]", "[]"},
        {"0755", [] { ChangeFolderMode(0755); }, "", ""},
        {"0700", [] { ChangeFolderMode(0700); }, "", ""},
        {"group-writable", [] { ChangeFolderMode(0775); }, "[writable by others than its owner]",
         "[writable by others than its owner]"},
        {"world-writable and sticky", [] { ChangeFolderMode(01777); }, "[writable by others than its owner]",
         "[writable by others than its owner]"},
        {"a link to a good folder", [&] { plantLink("/tmp/good-folder"); }, "[a symbolic link]", ""},
        {"a link to a group-writable folder", [&] { plantLink("/tmp/open-folder"); }, "[a symbolic link]",
         "[writable by others than its owner]"},
        {"a link to nothing", [&] { plantLink("/tmp/absent"); }, "[a symbolic link]", "[No such file or directory]"},
        {"a link in a folder that others can write",
         [&] {
             plantLink("/tmp/good-folder");
             chmod(DevicePath("/tmp").c_str(), 01777);
         },
         "[a symbolic link]", "[a symbolic link, in " + DevicePath("/tmp") + ": writable by others than its owner]"},
        {"a file",
         [] {
             RemoveDeviceEntry(Folder);
             WriteDeviceFile(Folder);
         },
         "[not a directory]", "[not a directory]"},
    };
    for (const auto& row : cases)
    {
        chmod(DevicePath("/tmp").c_str(), 0755);
        RemoveDeviceEntry(Folder);
        MakeDeviceDirectory(Folder);
        row.plant();
        EXPECT_EQ(CheckFolder(Folder), row.refusal) << row.name;
        EXPECT_EQ(CheckFolderOrLink(Folder), row.linkRefusal) << row.name;
    }
    chmod(DevicePath("/tmp").c_str(), 0755);

    RemoveDeviceEntry(Folder);
    MakeDeviceDirectory(Folder);
    if (GiveToOtherUser(Folder))
    {
        EXPECT_EQ(CheckFolder(Folder), "[owned by user " + std::to_string(OtherUser) + "]");
    }
    RemoveDeviceEntry(Folder);
}

TEST(PlatformFiles, MissingFolderIsMadeForItsOwnerAlone)
{
    // Whatever the process lets everyone do with what it creates, or keeps from them.
    for (const mode_t processMask : {0, 077})
    {
        SCOPED_TRACE(testing::Message() << "umask " << std::oct << processMask);
        const mode_t mask = umask(processMask);
        std::string refusal;
        const CFileDescriptor folder = platform::OpenTrustedDirectory(DevicePath("/tmp/parent/folder"), true, refusal);
        const bool inner = platform::OpenTrustedDirectory(folder, "inner", true, refusal).IsOpen();
        umask(mask);

        EXPECT_TRUE(folder.IsOpen());
        EXPECT_TRUE(inner) << refusal;
        for (const char* made : {"/tmp/parent", "/tmp/parent/folder", "/tmp/parent/folder/inner"})
            EXPECT_EQ(ModeOf(made), S_IFDIR | 0755) << made;
        RemoveDeviceEntry("/tmp/parent");
    }
}

TEST(PlatformFiles, OutputFileFollowsNoLinkAtItsName)
{
    using platform::ExistingFile;
    const auto write = [](ExistingFile existing) {
        CFileDescriptor file = platform::OpenOutputFile(DevicePath(Place), existing);
        return file.IsOpen() && ::write(file.Get(), "new", 3) == 3;
    };
    for (const ExistingFile existing : {ExistingFile::Append, ExistingFile::Empty, ExistingFile::Refuse})
    {
        SCOPED_TRACE(static_cast<int>(existing));
        RemoveDeviceEntry(Place);
        WriteDeviceFile(LinkTarget, "kept");
        PlantLink(Place, LinkTarget);
        EXPECT_FALSE(write(existing));
        EXPECT_EQ(ReadDeviceFile(LinkTarget), "kept");
        EXPECT_TRUE(S_ISLNK(ModeOf(Place)));

        RemoveDeviceEntry(Place);
        PlantLink(Place, "/tmp/absent");
        EXPECT_FALSE(write(existing));
        EXPECT_FALSE(DeviceFileExists("/tmp/absent"));
    }

    RemoveDeviceEntry(Place);
    const struct
    {
        ExistingFile existing;
        bool written;
        std::string contents;
    } cases[] = {
        {ExistingFile::Refuse, true, "new"},
        {ExistingFile::Append, true, "newnew"},
        {ExistingFile::Refuse, false, "newnew"},
        {ExistingFile::Empty, true, "new"},
    };
    for (const auto& row : cases)
    {
        EXPECT_EQ(write(row.existing), row.written) << static_cast<int>(row.existing);
        EXPECT_EQ(ReadDeviceFile(Place), row.contents);
    }
    EXPECT_EQ(ModeOf(Place), S_IFREG | 0644);
    RemoveDeviceEntry(Place);
}

TEST(PlatformFiles, EmptyingTakesTheNameOnlyFromARegularFileOfThisUserOrRoot)
{
    std::vector<CUntrustedForm> forms = UntrustedFormsAndDevice();
    for (const CUntrustedForm& form : forms)
    {
        SCOPED_TRACE(form.name);
        RemoveDeviceEntry(Place);
        form.plant(Place, "planted");
        const struct stat planted = StatusOf(Place);
        const bool replaced = form.isOwnFile;

        // A device is written to as it is.
        const std::vector<std::string> names = ListDeviceDirectory("/tmp");
        EXPECT_EQ(platform::OpenOutputFile(DevicePath(Place), platform::ExistingFile::Empty).IsOpen(),
                  replaced || form.takesOutput);
        EXPECT_EQ(ListDeviceDirectory("/tmp"), names);
        const struct stat left = StatusOf(Place);
        EXPECT_EQ(left.st_mode, planted.st_mode);
        if (replaced)
        {
            EXPECT_EQ(left.st_size, 0);
            EXPECT_EQ(left.st_nlink, 1U);
        }
        else
        {
            EXPECT_EQ(left.st_ino, planted.st_ino);
            EXPECT_EQ(left.st_rdev, planted.st_rdev);
        }
    }
    // What the hard link named keeps its data under its other name.
    EXPECT_EQ(ReadDeviceFile(LinkTarget), "planted");

    // A private file stays private, and stays whole where no new file can be made.
    RemoveDeviceEntry(Place);
    ASSERT_EQ(chmod(WriteDeviceFile(Place, "kept").c_str(), 0600), 0);
    {
        const CDescriptorsTaken all(0);
        ASSERT_TRUE(all.IsSet());
        EXPECT_FALSE(platform::OpenOutputFile(DevicePath(Place), platform::ExistingFile::Empty).IsOpen());
    }
    EXPECT_EQ(ReadDeviceFile(Place), "kept");
    EXPECT_TRUE(platform::OpenOutputFile(DevicePath(Place), platform::ExistingFile::Empty).IsOpen());
    EXPECT_EQ(ReadDeviceFile(Place), "");
    EXPECT_EQ(ModeOf(Place), S_IFREG | 0600);
    RemoveDeviceEntry(Place);
}

TEST(PlatformFiles, WholeFileTakesThePlaceOfAFileOrLinkOnlyOnceCommitted)
{
    constexpr char Target[] = "/tmp/whole/file";
    std::vector<CUntrustedForm> forms = UntrustedFormsAndDevice();
    forms.insert(forms.begin(), {"nothing", false, [](const std::string&, const std::string&) {}});
    // A link to what is neither a regular file nor nothing, as "/dev/stdout" may be, stands for that at the name.
    const auto linkTo = [](const char* name, std::function<void(const std::string&)> plantEnd) {
        return CUntrustedForm{name, false, [plantEnd](const std::string& path, const std::string&) {
                                  MakeDeviceDirectory("/tmp/ends");
                                  plantEnd("/tmp/ends/end");
                                  PlantLink(path, "/tmp/ends/end");
                              }};
    };
    forms.push_back(linkTo("a link to nothing", [](const std::string&) {}));
    forms.push_back(linkTo("a link to a directory", [](const std::string& end) { MakeDeviceDirectory(end); }));
    forms.push_back(linkTo("a link to a fifo",
                           [](const std::string& end) { ASSERT_EQ(mkfifo(DevicePath(end).c_str(), 0600), 0); }));
    if (std::optional<CUntrustedForm> device = DeviceForm())
        forms.push_back(
            linkTo("a link to a device", [plant = device->plant](const std::string& end) { plant(end, ""); }));
    for (const CUntrustedForm& form : forms)
    {
        SCOPED_TRACE(form.name);
        RemoveDeviceEntry("/tmp/whole");
        RemoveDeviceEntry("/tmp/ends");
        MakeDeviceDirectory("/tmp/whole");
        form.plant(Target, "planted");
        struct stat planted
        {
        };
        lstat(DevicePath(Target).c_str(), &planted);
        // A device, a fifo or a directory is not the caller's to lose, nor is one that a link leads to.
        const std::set<std::string> kept = {"a directory",           "a fifo",           "a device",
                                            "a link to a directory", "a link to a fifo", "a link to a device"};
        const bool replaced = kept.count(form.name) == 0;
        const std::vector<std::string> names = ListDeviceDirectory("/tmp/whole");
        {
            platform::CWholeFile uncommitted(DevicePath(Target));
            EXPECT_EQ(uncommitted.IsOpen(), replaced);
            EXPECT_EQ(uncommitted.Write("lost", 4), replaced);
        }
        EXPECT_EQ(ListDeviceDirectory("/tmp/whole"), names);

        // Even for a process that lets everyone write what it creates.
        const mode_t mask = umask(0);
        platform::CWholeFile file(DevicePath(Target));
        umask(mask);
        EXPECT_EQ(file.Write("new", 3), replaced);
        EXPECT_EQ(file.Commit(), replaced);
        EXPECT_FALSE(file.Write("late", 4));

        EXPECT_EQ(ListDeviceDirectory("/tmp/whole"), std::vector<std::string>{"file"});
        const struct stat left = StatusOf(Target);
        if (!replaced)
        {
            EXPECT_EQ(left.st_ino, planted.st_ino);
            EXPECT_EQ(left.st_mode, planted.st_mode);
            continue;
        }
        EXPECT_EQ(ReadDeviceFile(Target), "new");
        EXPECT_EQ(left.st_nlink, 1U);
        EXPECT_EQ(left.st_mode, S_ISREG(planted.st_mode) ? planted.st_mode : S_IFREG | 0644);
    }
    EXPECT_EQ(ReadDeviceFile(LinkTarget), "planted");
    RemoveDeviceEntry("/tmp/whole");
    RemoveDeviceEntry("/tmp/ends");
}

TEST(PlatformFiles, WholeFileTakesOnWhatIsAtItsTargetWhenItCommits)
{
    constexpr char Target[] = "/tmp/whole/file";
    const auto file = [&](mode_t mode) {
        return [&, mode] { ASSERT_EQ(chmod(WriteDeviceFile(Target, "old").c_str(), mode), 0); };
    };
    const auto nothing = [] {};
    const auto fifo = [&] {
        RemoveDeviceEntry(Target);
        ASSERT_EQ(mkfifo(DevicePath(Target).c_str(), 0600), 0);
    };
    const auto linkToPrivateFile = [&] {
        ASSERT_EQ(chmod(WriteDeviceFile(LinkTarget, "private").c_str(), 0600), 0);
        PlantLink(Target, LinkTarget);
    };
    const auto removal = [&] { RemoveDeviceEntry(Target); };
    const auto linkToFifo = [&] {
        RemoveDeviceEntry(Target);
        MakeDeviceDirectory("/tmp/ends");
        ASSERT_EQ(mkfifo(DevicePath("/tmp/ends/fifo").c_str(), 0600), 0);
        PlantLink(Target, "/tmp/ends/fifo");
    };
    const struct
    {
        const char* name;
        std::function<void()> before;
        std::function<void()> meanwhile;
        mode_t processMask;
        mode_t whileWritten; ///< the new name's: the replaced file's group is not yet its group
        mode_t mode;         ///< 0: the commit fails, and the target stays
    } cases[] = {
        {"a new file", nothing, nothing, 022, 0644, 0644},
        {"a new file under a narrow umask", nothing, nothing, 077, 0600, 0600},
        {"a file", file(0640), nothing, 022, 0600, 0640},
        {"a file under a narrow umask", file(0604), nothing, 077, 0600, 0604},
        {"a file made private meanwhile", file(0644), file(0600), 022, 0604, 0600},
        {"a private file put there meanwhile", nothing, file(0600), 022, 0644, 0600},
        {"a file removed meanwhile", file(0755), removal, 022, 0705, 0604}, // the umask is not read again
        {"a link to a private file", linkToPrivateFile, nothing, 022, 0600, 0600},
        {"a link to a private file under a narrow umask", linkToPrivateFile, nothing, 077, 0600, 0600},
        {"a fifo put there meanwhile", file(0644), fifo, 022, 0604, 0},
        {"a link to a fifo put there meanwhile", file(0644), linkToFifo, 022, 0604, 0},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        RemoveDeviceEntry("/tmp/whole");
        MakeDeviceDirectory("/tmp/whole");
        row.before();

        const mode_t mask = umask(row.processMask);
        platform::CWholeFile whole(DevicePath(Target));
        umask(mask);
        EXPECT_TRUE(whole.Write("new", 3));
        struct stat written
        {
        };
        EXPECT_EQ(lstat(whole.GetNewPath().c_str(), &written), 0);
        EXPECT_EQ(written.st_mode, S_IFREG | row.whileWritten);
        row.meanwhile();
        EXPECT_EQ(whole.Commit(), row.mode != 0);
        EXPECT_EQ(ListDeviceDirectory("/tmp/whole"), std::vector<std::string>{"file"});
        if (row.mode != 0)
        {
            EXPECT_EQ(ModeOf(Target), S_IFREG | row.mode);
            EXPECT_EQ(ReadDeviceFile(Target), "new");
        }
        else
            EXPECT_FALSE(S_ISREG(ModeOf(Target)));
    }
    EXPECT_EQ(ReadDeviceFile(LinkTarget), "private");
    RemoveDeviceEntry("/tmp/whole");
    RemoveDeviceEntry("/tmp/ends");
}

// Only where the machine has a second user and group: a user namespace that maps only root has none.
TEST(PlatformFiles, AFileThatTakesTheTargetsPlaceKeepsItsOwnerAndGroup)
{
    constexpr char Target[] = "/tmp/whole/file";
    RemoveDeviceEntry("/tmp/whole");
    const std::string path = WriteDeviceFile(Target, "old");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    if (chown(path.c_str(), OtherUser, OtherUser) != 0)
        GTEST_SKIP() << "this machine knows no user besides root";

    platform::CWholeFile whole(path);
    EXPECT_TRUE(whole.Write("new", 3));
    EXPECT_TRUE(whole.Commit());
    EXPECT_EQ(StatusOf(Target).st_uid, OtherUser);
    EXPECT_EQ(StatusOf(Target).st_gid, OtherUser);
    EXPECT_EQ(ModeOf(Target), S_IFREG | 0640);

    // A trace that is replaced, which only a file of root or this user may be.
    ASSERT_EQ(chown(path.c_str(), 0, OtherUser), 0);
    EXPECT_TRUE(platform::OpenOutputFile(path, platform::ExistingFile::Empty).IsOpen());
    EXPECT_EQ(StatusOf(Target).st_gid, OtherUser);
    EXPECT_EQ(ModeOf(Target), S_IFREG | 0640);
    RemoveDeviceEntry("/tmp/whole");
}

// In a folder that others may write, another user could have put a file at the name to be handed what is written.
TEST(PlatformFiles, AWholeFileTakesNothingFromAFileThatAnotherUserCouldHavePlanted)
{
    constexpr char Folder[] = "/tmp/shared";
    constexpr char Target[] = "/tmp/shared/file";
    RemoveDeviceEntry(Folder);
    MakeDeviceDirectory(Folder);
    if (!GiveToOtherUser(Folder))
        GTEST_SKIP() << "this machine knows no user besides root";
    const struct
    {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t fileOwner;
        bool isPlantedMeanwhile;
        bool isTaken;
        bool isSecondName = false; ///< the file has its first name outside the folder
    } cases[] = {
        {"a folder that everyone may write", 01777, 0, OtherUser, false, false},
        {"a folder that its group may write", 0775, 0, OtherUser, false, false},
        {"a file put there while it is written", 01777, 0, OtherUser, true, false},
        {"a folder of the file's owner", 01777, OtherUser, OtherUser, false, true},
        {"a folder that only its owner may write", 0755, 0, OtherUser, false, true},
        {"a file of this user's", 01777, OtherUser, 0, false, true},
        {"a second name of a file of this user's", 01777, 0, 0, false, false, true},
        {"a second name in a folder that only its owner may write", 0755, 0, 0, false, true, true},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        RemoveDeviceEntry(Folder);
        MakeDeviceDirectory(Folder);
        ASSERT_EQ(chown(DevicePath(Folder).c_str(), row.folderOwner, static_cast<gid_t>(-1)), 0);
        ASSERT_EQ(chmod(DevicePath(Folder).c_str(), row.folderMode), 0);
        const auto plant = [&] {
            const std::string path = WriteDeviceFile(row.isSecondName ? "/tmp/first-name" : Target, "planted");
            ASSERT_EQ(chmod(path.c_str(), 0666), 0);
            ASSERT_EQ(chown(path.c_str(), row.fileOwner, row.fileOwner), 0);
            if (row.isSecondName)
            {
                ASSERT_EQ(link(path.c_str(), DevicePath(Target).c_str()), 0);
            }
        };
        if (!row.isPlantedMeanwhile)
            plant();

        // A trace that is replaced takes no more than a whole file does.
        if (!row.isTaken && !row.isPlantedMeanwhile)
        {
            EXPECT_FALSE(platform::OpenOutputFile(DevicePath(Target), platform::ExistingFile::Empty).IsOpen());
        }
        platform::CWholeFile whole(DevicePath(Target));
        EXPECT_EQ(whole.IsOpen(), row.isTaken || row.isPlantedMeanwhile);
        if (row.isPlantedMeanwhile)
            plant();
        EXPECT_EQ(whole.Write("new", 3) && whole.Commit(), row.isTaken);

        EXPECT_EQ(ListDeviceDirectory(Folder), std::vector<std::string>{"file"});
        EXPECT_EQ(ReadDeviceFile(Target), row.isTaken ? "new" : "planted");
        const struct stat left = StatusOf(Target);
        EXPECT_EQ(left.st_uid, row.fileOwner);
        EXPECT_EQ(left.st_gid, row.fileOwner);
        EXPECT_EQ(left.st_mode, S_IFREG | 0666);
        if (row.isSecondName)
        {
            EXPECT_EQ(ReadDeviceFile("/tmp/first-name"), "planted");
        }
        RemoveDeviceEntry("/tmp/first-name");
    }
    RemoveDeviceEntry(Folder);
}

// A pseudo-terminal of the test's own stands for a console or a serial line, which is written to as it is.
TEST(PlatformFiles, OutputToATerminalWaitsAsAnyWriteDoesOnceOpen)
{
    const CFileDescriptor terminal(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    ASSERT_TRUE(terminal.IsOpen());
    ASSERT_EQ(grantpt(terminal.Get()), 0);
    ASSERT_EQ(unlockpt(terminal.Get()), 0);
    for (const platform::ExistingFile existing : {platform::ExistingFile::Append, platform::ExistingFile::Empty})
    {
        const CFileDescriptor output = platform::OpenOutputFile(ptsname(terminal.Get()), existing);
        ASSERT_TRUE(output.IsOpen()) << static_cast<int>(existing);
        EXPECT_EQ(fcntl(output.Get(), F_GETFL) & O_NONBLOCK, 0) << static_cast<int>(existing);
    }
    EXPECT_FALSE(platform::OpenOutputFile(ptsname(terminal.Get()), platform::ExistingFile::Refuse).IsOpen());
}

TEST(PlatformFiles, WholeFileTakesANameAsLongAsAnyThatTheFolderHolds)
{
    const std::string name(NAME_MAX, 'n');
    const std::string target = "/tmp/whole/" + name;
    RemoveDeviceEntry("/tmp/whole");
    WriteDeviceFile(target, "old");
    {
        platform::CWholeFile uncommitted(DevicePath(target));
        EXPECT_TRUE(uncommitted.Write("lost", 4));
    }
    EXPECT_EQ(ReadDeviceFile(target), "old");

    platform::CWholeFile file(DevicePath(target));
    EXPECT_TRUE(file.Write("new", 3));
    EXPECT_TRUE(file.Commit());
    EXPECT_EQ(ReadDeviceFile(target), "new");
    EXPECT_EQ(ListDeviceDirectory("/tmp/whole"), std::vector<std::string>{name});
    RemoveDeviceEntry("/tmp/whole");

    // A name of two-byte characters is cut where one begins, so that the new name is as valid as the target's.
    const std::string accented = 'a' + [] {
        std::string characters;
        for (std::size_t count = 0; count < (NAME_MAX - 1) / 2; ++count)
            characters += "\xC3\xA9";
        return characters;
    }();
    ASSERT_EQ(accented.size(), std::size_t{NAME_MAX});
    WriteDeviceFile("/tmp/whole/" + accented, "old");
    {
        const platform::CWholeFile uncommitted(DevicePath("/tmp/whole/" + accented));
        ASSERT_TRUE(uncommitted.IsOpen());
        const std::string newName = uncommitted.GetNewPath().substr(uncommitted.GetNewPath().rfind('/') + 1);
        const std::size_t kept = newName.rfind('.');
        EXPECT_EQ(newName.size() - kept, 7U);
        EXPECT_EQ(newName.substr(0, kept), accented.substr(0, kept));
        EXPECT_EQ(static_cast<unsigned char>(accented[kept]) & 0xC0, 0xC0) << kept;
    }
    RemoveDeviceEntry("/tmp/whole");
}

TEST(PlatformFiles, ACallerFileIsReadOnlyWhereItLeadsToARegularFileOfThisUserOrRoot)
{
    // What the file opened at `Place` gives to a read, or the errno of its refusal in brackets.
    const auto readCallerFile = [] {
        std::string result;
        EXPECT_TRUE(ReturnsInTime(Place, [&result] {
            errno = 0;
            const CFileDescriptor file = platform::OpenCallerFile(DevicePath(Place));
            const int error = errno;
            char contents[64];
            const ssize_t length = file.IsOpen() ? read(file.Get(), contents, sizeof contents) : -1;
            if (!file.IsOpen())
                result = '[' + std::to_string(error) + ']';
            else if (length < 0 || (fcntl(file.Get(), F_GETFL) & O_NONBLOCK) != 0)
                result = "unreadable or left non-blocking";
            else
                result = std::string(contents, length);
        }));
        return result;
    };

    RemoveDeviceEntry(Place);
    EXPECT_EQ(readCallerFile(), '[' + std::to_string(ENOENT) + ']');
    for (const mode_t mode : {0600, 0666, 0400})
    {
        chmod(WriteDeviceFile(Place, "own").c_str(), mode);
        EXPECT_EQ(readCallerFile(), "own") << std::oct << mode;
    }

    const std::vector<CUntrustedForm> forms = UntrustedFormsAndDevice();
    for (const CUntrustedForm& form : forms)
    {
        SCOPED_TRACE(form.name);
        RemoveDeviceEntry(Place);
        form.plant(Place, "planted");
        const std::string read = readCallerFile();
        // A device is refused before it is opened, so that its driver never hears of it.
        if (form.isReadByCaller)
            EXPECT_EQ(read, "planted");
        else
            EXPECT_EQ(read, '[' + std::to_string(EACCES) + ']');
    }
    RemoveDeviceEntry(Place);
}
