// The files that both back ends keep where other users can write.
#include "platform/Platform.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>

namespace
{

/// Readable by everyone, writable by the owner alone.
constexpr mode_t NewFileMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;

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
    if (status.st_uid != 0 && status.st_uid != user)
        return "owned by user " + std::to_string(status.st_uid);
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return "writable by others than its owner";
    return {};
}

CFileDescriptor OpenTrustedFile(const std::string& path, std::string& refusal)
{
    refusal.clear();
    CFileDescriptor file(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.IsOpen())
    {
        if (errno == ELOOP)
            refusal = "a symbolic link";
        else if (errno != ENOENT)
            refusal = std::strerror(errno);
        return file;
    }

    struct stat status
    {
    };
    refusal = fstat(file.Get(), &status) == 0 ? FindDistrust(status, geteuid()) : std::strerror(errno);
    if (refusal.empty())
    {
        // The flag only kept the open of a fifo from waiting for a writer.
        const int flags = fcntl(file.Get(), F_GETFL);
        if (flags < 0 || fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
            refusal = std::strerror(errno);
    }
    if (!refusal.empty())
        file.Close();
    return file;
}

CFileDescriptor CreateFileAnew(const std::string& path)
{
    unlink(path.c_str());
    return CFileDescriptor(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, NewFileMode));
}

} // namespace platform
