// The files that both back ends keep where other users can write.
#include "platform/Platform.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

/// Readable by everyone, writable by the owner alone.
constexpr mode_t NewFileMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;

/// What a file that replaces another takes over from it.
constexpr mode_t PermissionBits = S_IRWXU | S_IRWXG | S_IRWXO;

/// The dot and the random characters that a whole file's new name adds to the target's.
constexpr std::size_t WholeFileSuffixLength = 7;

/// The folder that holds the last component of `path`.
std::string FolderOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

/// The refusal of the regular file of status `file`, in a folder of status `folder` (none where it cannot be looked
/// at), as one whose owner, group and mode a file that takes its place takes over. In a folder that others than its
/// owner may write, a file of neither root, `user` nor the folder's owner may have been put there by its owner for
/// that, and a second name may have been given to any file there that its planter could reach.
std::string FindHandOverDistrust(const struct stat& file, const struct stat* folder, uid_t user)
{
    if (folder != nullptr && (folder->st_mode & (S_IWGRP | S_IWOTH)) == 0)
        return {};
    if (file.st_nlink > 1)
        return "linked under more than one name in a folder that others may write";
    if (file.st_uid != 0 && file.st_uid != user && (folder == nullptr || file.st_uid != folder->st_uid))
        return "owned by user " + std::to_string(file.st_uid) + " in a folder that others may write";
    return {};
}

/// The part of the rule that every entry shares: that no user but root and `user` made it.
std::string FindOwnerDistrust(const struct stat& status, uid_t user)
{
    if (status.st_uid != 0 && status.st_uid != user)
        return "owned by user " + std::to_string(status.st_uid);
    return {};
}

/// The part of the rule that files and folders share: that no user but root and `user` can change the entry.
std::string FindWriterDistrust(const struct stat& status, uid_t user)
{
    if (std::string refusal = FindOwnerDistrust(status, user); !refusal.empty())
        return refusal;
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return "writable by others than its owner";
    return {};
}

} // namespace

namespace platform
{

std::string FindDistrust(const struct stat& status, uid_t user)
{
    if (!S_ISREG(status.st_mode))
        return "not a regular file";
    // Any file can be linked in under a name where others can write, where the kernel does not protect hard links.
    if (status.st_nlink > 1)
        return "linked under more than one name";
    return FindWriterDistrust(status, user);
}

namespace
{

/// Clears `O_NONBLOCK` on `file`, which only kept the open of a fifo or a device from waiting; false when it cannot.
bool StopNotBlocking(const CFileDescriptor& file)
{
    const int flags = fcntl(file.Get(), F_GETFL);
    return flags >= 0 && fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) == 0;
}

/// The refusal of `file`, opened with `O_NONBLOCK`; empty when it is taken, and the flag then cleared.
std::string CheckOpenedFile(const CFileDescriptor& file)
{
    struct stat status
    {
    };
    std::string refusal = fstat(file.Get(), &status) == 0 ? FindDistrust(status, geteuid()) : std::strerror(errno);
    if (refusal.empty() && !StopNotBlocking(file))
        refusal = std::strerror(errno);
    return refusal;
}

/// `OpenTrustedFile` of `path` relative to `folder`, a descriptor or AT_FDCWD.
CFileDescriptor OpenTrustedFileAt(int folder, const std::string& path, std::string& refusal)
{
    refusal.clear();
    CFileDescriptor file(openat(folder, path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.IsOpen())
    {
        if (errno == ELOOP)
            refusal = "a symbolic link";
        else if (errno != ENOENT)
            refusal = std::strerror(errno);
        return file;
    }

    refusal = CheckOpenedFile(file);
    if (!refusal.empty())
        file.Close();
    return file;
}

} // namespace

CFileDescriptor OpenTrustedFile(const std::string& path, std::string& refusal)
{
    return OpenTrustedFileAt(AT_FDCWD, path, refusal);
}

std::string FindMarkerDistrust(const struct stat& status, uid_t user)
{
    // Nothing is read from a marker, so its mode does not matter, and a directory does as well as a file.
    if (!S_ISDIR(status.st_mode))
    {
        if (S_ISLNK(status.st_mode))
            return "a symbolic link";
        if (!S_ISREG(status.st_mode))
            return "neither a regular file nor a directory";
        // A second name may be another user's, given to a file that only root could make.
        if (status.st_nlink > 1)
            return "linked under more than one name";
    }
    return FindOwnerDistrust(status, user);
}

bool HasTrustedMarker(const std::string& path, std::string& refusal)
{
    refusal.clear();
    struct stat status
    {
    };
    if (fstatat(AT_FDCWD, path.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
    {
        if (errno != ENOENT && errno != ENOTDIR)
            refusal = std::strerror(errno);
        return false;
    }
    refusal = FindMarkerDistrust(status, geteuid());
    return refusal.empty();
}

CFileDescriptor CreateFileAnew(const std::string& path)
{
    // The system's own names: whatever stands there goes, but for a directory, which unlinkat leaves.
    unlinkat(AT_FDCWD, path.c_str(), 0);
    return OpenOutputFile(path, ExistingFile::Refuse);
}

// Folders that others may reach, and fixed names in them.

namespace
{

/// Readable and searchable by everyone, writable by the owner alone.
constexpr mode_t NewDirectoryMode = S_IRWXU | S_IRGRP | S_IXGRP | S_IROTH | S_IXOTH;

constexpr int DirectoryFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

/// Opens the directory `name` in `folder`, a descriptor or AT_FDCWD, and makes it first when it is missing, with
/// `NewDirectoryMode` whatever the umask. Without a descriptor, errno tells why.
CFileDescriptor OpenOrMakeDirectoryAt(int folder, const std::string& name)
{
    CFileDescriptor directory(openat(folder, name.c_str(), DirectoryFlags));
    if (directory.IsOpen() || errno != ENOENT)
        return directory;
    const bool made = mkdirat(folder, name.c_str(), NewDirectoryMode) == 0;
    if (!made && errno != EEXIST)
        return directory;
    directory.Reset(openat(folder, name.c_str(), DirectoryFlags));
    // The umask may have taken bits from the mode; a mode that stays narrower is no risk.
    if (made && directory.IsOpen())
        fchmod(directory.Get(), NewDirectoryMode);
    return directory;
}

/// Makes the missing folders above `path` as `OpenOrMakeDirectoryAt` makes one. A link on the way is followed, as the
/// path follows it.
void MakeParentDirectories(const std::string& path)
{
    for (std::string::size_type slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        OpenOrMakeDirectoryAt(AT_FDCWD, path.substr(0, slash));
}

/// `folder` is a descriptor or AT_FDCWD.
CFileDescriptor OpenTrustedDirectoryAt(int folder, const std::string& name, bool create, std::string& refusal)
{
    refusal.clear();
    CFileDescriptor directory =
        create ? OpenOrMakeDirectoryAt(folder, name) : CFileDescriptor(openat(folder, name.c_str(), DirectoryFlags));

    struct stat status
    {
    };
    if (directory.IsOpen())
    {
        refusal =
            fstat(directory.Get(), &status) == 0 ? FindDirectoryDistrust(status, geteuid()) : std::strerror(errno);
    }
    else if (errno != ENOENT)
    {
        // A link or a file gives no descriptor, so its status tells why.
        const int error = errno;
        if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0)
        {
            refusal = FindDirectoryDistrust(status, geteuid());
            if (refusal.empty())
                refusal = std::strerror(error);
        }
    }
    if (!refusal.empty())
        directory.Close();
    return directory;
}

/// `name` with its last component cut to at most `room` bytes, where a character begins: a file system that checks
/// names would refuse a part of one.
std::string CutLastComponent(const std::string& name, std::size_t room)
{
    const std::string::size_type start = name.rfind('/') + 1;
    std::string::size_type end = start + std::min(name.size() - start, room);
    constexpr unsigned char ContinuationMask = 0xC0;
    constexpr unsigned char Continuation = 0x80;
    while (end > start && end < name.size() &&
           (static_cast<unsigned char>(name[end]) & ContinuationMask) == Continuation)
        --end;
    return name.substr(0, end);
}

/// Creates a new file in `folder`, a descriptor or AT_FDCWD, named `prefix` and a random suffix of
/// `WholeFileSuffixLength` characters, with `mode` as `open` applies it; `created` names it. Without a descriptor,
/// errno tells why.
CFileDescriptor CreateUniqueFileAt(int folder, const std::string& prefix, mode_t mode, std::string& created)
{
    constexpr char Characters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    constexpr std::size_t Choices = sizeof Characters - 1;
    constexpr int Attempts = 100;
    constexpr int Flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    static std::atomic<std::uint64_t> s_counter{0};
    for (int attempt = 0; attempt < Attempts; ++attempt)
    {
        std::uint64_t seed = 0;
        if (getrandom(&seed, sizeof seed, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof seed))
            seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                   (static_cast<std::uint64_t>(getpid()) << 32U) ^ ++s_counter;
        std::string name = prefix + '.';
        for (std::size_t character = 0; character < WholeFileSuffixLength - 1; ++character, seed /= Choices)
            name += Characters[seed % Choices];
        CFileDescriptor file(openat(folder, name.c_str(), Flags, mode));
        if (file.IsOpen())
        {
            created = std::move(name);
            return file;
        }
        if (errno != EEXIST)
            return file;
    }
    return {};
}

/// The permissions `mode` for a file whose group is not the one that they were meant for: no group bits, and no bits
/// for others beyond what that group had, so that neither this group nor the members of that one gain access.
mode_t WithoutGroup(mode_t mode)
{
    return mode & ~static_cast<mode_t>(S_IRWXG | (S_IRWXO & ~((mode & S_IRWXG) >> 3)));
}

/// The permissions that a new file is made with to take the place of a file of status `replaced`, while it is still
/// in this process's group.
mode_t ModeBeforeTakeOver(const struct stat& replaced)
{
    return WithoutGroup(replaced.st_mode & PermissionBits);
}

/// Gives the new file `file` what the regular file of status `replaced` passes on to one that takes its place: its
/// permissions, past the umask, and its owner and group where this process may give them. Where the group stays
/// another, the permissions are `WithoutGroup`'s.
bool TakeOverFile(int file, const struct stat& replaced)
{
    const mode_t mode = replaced.st_mode & PermissionBits;
    // Narrowed before the group changes, so that no group ever sees more than it may.
    if (fchmod(file, WithoutGroup(mode)) != 0)
        return false;
    if (fchown(file, replaced.st_uid, replaced.st_gid) != 0 &&
        fchown(file, static_cast<uid_t>(-1), replaced.st_gid) != 0)
        return true;
    return fchmod(file, mode) == 0;
}

/// Opens the file `name` in `folder`, a descriptor or AT_FDCWD, with `flags`, without waiting for a device or a fifo to
/// be ready, and keeps it where `FindOutputDistrust` takes what was opened. Otherwise errno is EEXIST.
CFileDescriptor OpenOutputFileThereAt(int folder, const std::string& name, int flags)
{
    CFileDescriptor file(openat(folder, name.c_str(), flags | O_NONBLOCK, NewFileMode));
    struct stat status
    {
    };
    if (file.IsOpen() &&
        (fstat(file.Get(), &status) != 0 || !FindOutputDistrust(status, geteuid()).empty() || !StopNotBlocking(file)))
    {
        file.Close();
        errno = EEXIST;
    }
    return file;
}

/// Replaces the name `name` in `folder`, a descriptor or AT_FDCWD, by a new empty file, where `FindReplaceDistrust`
/// takes what has the name; the new one takes over what `TakeOverFile` gives, and the old one stays under its other
/// names. Where nothing has the name, the file is made as `Refuse` makes it. Anything else at the name, such as a link,
/// a fifo, a file of another user or one that `FindHandOverDistrust` refuses, stays as it is, and errno is EEXIST; a
/// character device is written to.
CFileDescriptor ReplaceOwnFileAt(int folder, const std::string& name, int flags)
{
    struct stat status
    {
    };
    if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return CFileDescriptor(errno == ENOENT ? openat(folder, name.c_str(), flags | O_EXCL, NewFileMode) : -1);
    // A terminal or "/dev/null" is written to as it is: a device is never removed, and has nothing to empty. What
    // took its place meanwhile is not written over.
    if (S_ISCHR(status.st_mode))
    {
        CFileDescriptor device = OpenOutputFileThereAt(folder, name, flags & ~O_CREAT);
        if (device.IsOpen() && (fstat(device.Get(), &status) != 0 || !S_ISCHR(status.st_mode)))
        {
            device.Close();
            errno = EEXIST;
        }
        return device;
    }
    struct stat folderStatus
    {
    };
    const bool hasFolder = fstatat(folder, FolderOf(name).c_str(), &folderStatus, 0) == 0;
    if (!FindReplaceDistrust(status, geteuid()).empty() ||
        !FindHandOverDistrust(status, hasFolder ? &folderStatus : nullptr, geteuid()).empty())
    {
        errno = EEXIST;
        return {};
    }

    // Made beside the old file and renamed over it, so that one that cannot be made, for want of a descriptor or of
    // room, leaves the old one as it was.
    std::string newName;
    CFileDescriptor file = CreateUniqueFileAt(folder, CutLastComponent(name, NAME_MAX - WholeFileSuffixLength),
                                              ModeBeforeTakeOver(status), newName);
    if (file.IsOpen() &&
        (!TakeOverFile(file.Get(), status) || renameat(folder, newName.c_str(), folder, name.c_str()) != 0))
    {
        const int error = errno;
        unlinkat(folder, newName.c_str(), 0);
        file.Close();
        errno = error;
    }
    return file;
}

CFileDescriptor OpenOutputFileAt(int folder, const std::string& name, ExistingFile existing)
{
    constexpr int Flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    if (existing == ExistingFile::Append)
        return OpenOutputFileThereAt(folder, name, Flags | O_APPEND);

    // Emptying a file in place would empty it under every name that it has.
    if (existing == ExistingFile::Empty)
        return ReplaceOwnFileAt(folder, name, Flags);
    return CFileDescriptor(openat(folder, name.c_str(), Flags | O_EXCL, NewFileMode));
}

} // namespace

std::string FindOutputDistrust(const struct stat& status, uid_t user)
{
    if (!S_ISREG(status.st_mode) && !S_ISCHR(status.st_mode))
        return "neither a regular file nor a character device";
    // Writing under one name would write under every other, which may be another user's; and a device that has a
    // second name may be any device, given that name where others can write.
    if (status.st_nlink > 1)
        return "linked under more than one name";
    // A terminal, the console or "/dev/null": written to, never removed or emptied.
    if (S_ISCHR(status.st_mode))
        return {};
    // Its mode is its owner's choice: no one else can change what the name is.
    return FindOwnerDistrust(status, user);
}

std::string FindReplaceDistrust(const struct stat& status, uid_t user)
{
    if (!S_ISREG(status.st_mode))
        return "not a regular file";
    return FindOwnerDistrust(status, user);
}

std::string FindDirectoryDistrust(const struct stat& status, uid_t user)
{
    if (S_ISLNK(status.st_mode))
        return "a symbolic link";
    if (!S_ISDIR(status.st_mode))
        return "not a directory";
    return FindWriterDistrust(status, user);
}

CFileDescriptor OpenTrustedDirectory(const std::string& path, bool create, std::string& refusal)
{
    if (create)
        MakeParentDirectories(path);
    return OpenTrustedDirectoryAt(AT_FDCWD, path, create, refusal);
}

CFileDescriptor OpenTrustedDirectoryOrLink(const std::string& path, std::string& refusal)
{
    CFileDescriptor directory = OpenTrustedDirectoryAt(AT_FDCWD, path, false, refusal);
    struct stat status
    {
    };
    if (directory.IsOpen() || lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return directory;

    // Only root or this user can have put the link into a parent that passes the rule.
    const std::string parentPath = FolderOf(path);
    const std::string name = path.substr(path.rfind('/') + 1);
    std::string parentRefusal;
    const CFileDescriptor parent = OpenTrustedDirectoryAt(AT_FDCWD, parentPath, false, parentRefusal);
    if (!parent.IsOpen())
    {
        if (!parentRefusal.empty())
            refusal += ", in " + parentPath + ": " + parentRefusal;
        return directory;
    }

    // The name is taken inside the parent's descriptor, which no link put in the parent's place later can change.
    directory.Reset(openat(parent.Get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    refusal = !directory.IsOpen()                    ? std::strerror(errno)
              : fstat(directory.Get(), &status) == 0 ? FindDirectoryDistrust(status, geteuid())
                                                     : std::strerror(errno);
    if (!refusal.empty())
        directory.Close();
    return directory;
}

CFileDescriptor OpenTrustedDirectory(const CFileDescriptor& folder, const std::string& name, bool create,
                                     std::string& refusal)
{
    return OpenTrustedDirectoryAt(folder.Get(), name, create, refusal);
}

CFileDescriptor OpenTrustedFile(const CFileDescriptor& folder, const std::string& name, std::string& refusal)
{
    return OpenTrustedFileAt(folder.Get(), name, refusal);
}

CFileDescriptor OpenCallerFile(const std::string& path)
{
    // Looked at before the open, so that no device that is refused has its driver's open run; and again after it, in
    // case something else took the file's place meanwhile.
    struct stat status
    {
    };
    if (stat(path.c_str(), &status) != 0)
        return {};
    if (!FindReplaceDistrust(status, geteuid()).empty())
    {
        errno = EACCES;
        return {};
    }
    CFileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.IsOpen())
        return file;
    if (fstat(file.Get(), &status) != 0 || !FindReplaceDistrust(status, geteuid()).empty())
    {
        file.Close();
        errno = EACCES;
    }
    else if (!StopNotBlocking(file))
        file.Close();
    return file;
}

CFileDescriptor OpenOutputFile(const std::string& path, ExistingFile existing)
{
    return OpenOutputFileAt(AT_FDCWD, path, existing);
}

CFileDescriptor OpenOutputFile(const CFileDescriptor& folder, const std::string& name, ExistingFile existing)
{
    return OpenOutputFileAt(folder.Get(), name, existing);
}

namespace
{

/// What stands at a whole file's target, as far as it decides what the new file is given. It is looked at when the
/// object opens and again when it commits.
struct CTarget
{
    enum class Kind
    {
        Nothing,
        File,
        Link,
    };
    Kind kind = Kind::Nothing;
    /// The regular file at the name, or the one that the link reaches.
    struct stat file
    {
    };
    /// A link that reaches a regular file, and not nothing.
    bool reachesFile = false;
    /// A link that cannot be followed for another reason than that it leads nowhere: the file is left to its owner.
    bool isUnreadable = false;
    /// The group that a new file in the target's folder is given.
    gid_t newGroup = 0;
};

/// Looks at what stands at `path`; false where a whole file may not take its place: anything but nothing, a regular
/// file or a link that reaches one or nothing, such as a device, a fifo or a link to either, which is not the caller's
/// to lose, and a file that `FindHandOverDistrust` refuses.
bool LookAtTarget(const std::string& path, CTarget& target)
{
    struct stat folder
    {
    };
    const bool hasFolder = stat(FolderOf(path).c_str(), &folder) == 0;
    target.newGroup = hasFolder && (folder.st_mode & S_ISGID) != 0 ? folder.st_gid : getegid();

    struct stat entry
    {
    };
    if (lstat(path.c_str(), &entry) != 0)
    {
        target.kind = CTarget::Kind::Nothing;
        return errno == ENOENT;
    }
    if (S_ISREG(entry.st_mode))
    {
        target.kind = CTarget::Kind::File;
        target.file = entry;
        return FindHandOverDistrust(entry, hasFolder ? &folder : nullptr, geteuid()).empty();
    }
    if (!S_ISLNK(entry.st_mode))
        return false;

    target.kind = CTarget::Kind::Link;
    if (stat(path.c_str(), &target.file) != 0)
    {
        target.isUnreadable = errno != ENOENT && errno != ENOTDIR && errno != ELOOP;
        return true;
    }
    target.reachesFile = true;
    return S_ISREG(target.file.st_mode);
}

/// The permissions of a new file that takes the place of the link `target`, in the group `group`: no more than those
/// of the file that it reaches, where it reaches one, so that a block that went into a private file through a link
/// stays private; `WithoutGroup`'s where that file's group is another.
mode_t NarrowToLinkedFile(mode_t mode, const CTarget& target, gid_t group)
{
    if (target.isUnreadable)
        return mode & S_IRWXU;
    if (!target.reachesFile)
        return mode;
    mode &= target.file.st_mode & PermissionBits;
    return target.file.st_gid == group ? mode : WithoutGroup(mode);
}

/// Narrows the new file `file` as `NarrowToLinkedFile` does, for the group that it has.
bool NarrowToLinkedFile(int file, const CTarget& target)
{
    struct stat own
    {
    };
    return fstat(file, &own) == 0 &&
           fchmod(file, NarrowToLinkedFile(own.st_mode & PermissionBits, target, own.st_gid)) == 0;
}

/// Readies the new file `file` to take the place of what is at `path` now; false where `LookAtTarget` refuses it, or
/// when what it passes on cannot be given. Where nothing is there, the file keeps no more than a new one would have.
bool TakeThePlaceOf(int file, const std::string& path)
{
    CTarget target;
    if (!LookAtTarget(path, target))
        return false;
    switch (target.kind)
    {
    case CTarget::Kind::File:
        return TakeOverFile(file, target.file);
    case CTarget::Kind::Link:
        return NarrowToLinkedFile(file, target);
    case CTarget::Kind::Nothing:
        break;
    }
    struct stat own
    {
    };
    return fstat(file, &own) == 0 && fchmod(file, own.st_mode & NewFileMode) == 0;
}

} // namespace

CWholeFile::CWholeFile(std::string path) : m_strPath(std::move(path))
{
    // What the target refuses fails the call before any work. What is there at the end decides the rest.
    CTarget target;
    if (!LookAtTarget(m_strPath, target))
        return;

    // Made with no more than the umask leaves of the mode that it is to have, and no group bits for a group that they
    // were not meant for, so that it is never wider meanwhile. The target's own name may be as long as a folder takes
    // one; then it is cut to leave room for the suffix.
    const mode_t mode = target.kind == CTarget::Kind::File   ? ModeBeforeTakeOver(target.file)
                        : target.kind == CTarget::Kind::Link ? NarrowToLinkedFile(NewFileMode, target, target.newGroup)
                                                             : NewFileMode;
    m_file =
        CreateUniqueFileAt(AT_FDCWD, CutLastComponent(m_strPath, NAME_MAX - WholeFileSuffixLength), mode, m_strNewPath);
    // A group other than the folder promised narrows it at once.
    if (IsOpen() && target.kind == CTarget::Kind::Link && !NarrowToLinkedFile(m_file.Get(), target))
        GiveUp();
}

CWholeFile::~CWholeFile()
{
    GiveUp();
}

bool CWholeFile::Write(const void* bytes, std::size_t count)
{
    const char* next = static_cast<const char*>(bytes);
    while (count > 0 && IsOpen())
    {
        const ssize_t written = write(m_file.Get(), next, count);
        if (written > 0)
        {
            next += written;
            count -= static_cast<std::size_t>(written);
        }
        else if (written == 0 || errno != EINTR)
            GiveUp();
    }
    return IsOpen();
}

bool CWholeFile::Commit()
{
    // The file is stored before the rename, so that a loss of power cannot leave an empty or partial file at the
    // target. Then what stands at the target decides, since a transfer, and storing it, may take a while.
    if (IsOpen() && fsync(m_file.Get()) == 0 && TakeThePlaceOf(m_file.Get(), m_strPath) && m_file.Close() == 0 &&
        std::rename(m_strNewPath.c_str(), m_strPath.c_str()) == 0)
    {
        m_strNewPath.clear();
        return true;
    }
    GiveUp();
    return false;
}

void CWholeFile::GiveUp()
{
    m_file.Close();
    if (!m_strNewPath.empty())
        unlink(m_strNewPath.c_str());
    m_strNewPath.clear();
}

} // namespace platform
