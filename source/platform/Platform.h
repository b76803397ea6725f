#pragma once

#include "platform/FileDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

/// The one seam to the device's hardware, paths, tools and scheduling. Any thread may call any of it.
///
/// The device back end makes the real calls and nothing else. The host back end keeps the device's files under the
/// directory named by QORN_VCI_ROOT (unset: a private temporary directory), and where a call would harm a PC it
/// appends a line to "platform.log" in that directory instead. The lines are quoted below.
namespace platform
{

/// Where the device's absolute `path` lies on this machine. Apply it once, where a literal path enters the code, also
/// inside command texts; a path that is passed on, or that an application supplies, is already real.
std::string DevicePath(std::string_view path);

/// Runs `command` through the shell and waits for it. Returns the wait status, as `system` does.
int RunShell(const std::string& command);

/// Runs the program `arguments[0]` (searched in PATH when it has no slash), with no shell in between, and waits for
/// it. Standard output goes to `outputFile`, created anew as `CreateFileAnew` does, when one is named. Returns the wait
/// status, or -1 with errno set when the program cannot start or the file cannot be created.
int RunTool(const std::vector<std::string>& arguments, const std::string& outputFile = {});
/// Runs the program that `program` holds open, as `RunTool` runs `arguments[0]`, which here is only the name that the
/// program is given. What runs is the file that was opened, whatever lies at its path by then. The program inherits
/// the descriptor, through which the interpreter of a script reads it; here it stays open. Where the program cannot
/// start, errno is the child's own error number.
int RunOpenTool(const CFileDescriptor& program, const std::vector<std::string>& arguments,
                const std::string& outputFile = {});

/// Opens for reading a file that is run or trusted although it lies where others can write, such as "/tmp". It is
/// taken only when it is a regular file with no other name, owned by root or by this process's user, and writable by
/// its owner alone. A symbolic link is not followed, and a fifo does not block the call. Otherwise the descriptor is
/// closed and `refusal` says why the file was refused; it is empty when there is no file at all.
CFileDescriptor OpenTrustedFile(const std::string& path, std::string& refusal);
/// The refusal of `OpenTrustedFile` for a file of this status, opened by a process whose effective user is `user`.
std::string FindDistrust(const struct stat& status, uid_t user);

/// Whether the marker at `path`, which tells by its presence alone, counts although it lies where others can write,
/// such as "/tmp". It counts when it is a directory, or a regular file with no other name, owned by root or by this
/// process's user, whatever its mode: it is not opened, so one that this process may not read counts too, and a
/// symbolic link is not followed. Otherwise `refusal` says why it counts as absent; it is empty when there is nothing.
bool HasTrustedMarker(const std::string& path, std::string& refusal);
/// The refusal of `HasTrustedMarker` for an entry of this status, `lstat`'s, seen by a process whose effective user is
/// `user`.
std::string FindMarkerDistrust(const struct stat& status, uid_t user);

/// Removes whatever is at `path`, a link or a fifo too, and creates an empty file in its place, without following a
/// link, that only its owner can write. For the system's own files at its own names: a name that a caller gives goes
/// to `OpenOutputFile`. A directory at `path` stays; the descriptor is then closed.
CFileDescriptor CreateFileAnew(const std::string& path);

// Fixed names in folders that others may reach. A folder is checked once, when it is opened, and each name is then
// taken inside that folder's descriptor, so that no link put in its place later can lead elsewhere. A `name` is one
// component, and a path ends in no slash: a trailing slash would follow a link.

/// Opens the directory `path` for the calls below. It is taken only when it is a directory itself, not a link to one,
/// owned by root or by this process's user, and writable by its owner alone. With `create`, a missing directory is
/// made after its missing parents, each with mode 0755 whatever the umask. Otherwise the descriptor is closed and
/// `refusal` says why; it is empty when there is nothing at `path`, also when none could be made.
CFileDescriptor OpenTrustedDirectory(const std::string& path, bool create, std::string& refusal);
/// The same for the directory `name` in `folder`.
CFileDescriptor OpenTrustedDirectory(const CFileDescriptor& folder, const std::string& name, bool create,
                                     std::string& refusal);
/// `OpenTrustedDirectory` without `create`, which also follows a symbolic link at `path` where only root or this user
/// could have made it: in a parent directory that passes the rule itself. The directory that the link reaches must
/// then pass the rule.
CFileDescriptor OpenTrustedDirectoryOrLink(const std::string& path, std::string& refusal);
/// The refusal of `OpenTrustedDirectory` for an entry of this status, `lstat`'s, seen by a process whose effective user
/// is `user`.
std::string FindDirectoryDistrust(const struct stat& status, uid_t user);

/// `OpenTrustedFile` for the file `name` in `folder`.
CFileDescriptor OpenTrustedFile(const CFileDescriptor& folder, const std::string& name, std::string& refusal);

/// Opens for reading a file at a path that a caller names, such as a cache or the source of a transfer. A link is
/// followed and the file may have any mode, its owner's choice, but what was opened is taken only when it is a regular
/// file owned by root or by this process's user; a fifo does not block the call. Otherwise the descriptor is closed
/// and errno tells why (EACCES for what was refused).
CFileDescriptor OpenCallerFile(const std::string& path);

/// The refusal of `OpenOutputFile` with `ExistingFile::Append` for the file of this status that it opened, seen by a
/// process whose effective user is `user`: a character device with no other name, such as a terminal, the console or
/// "/dev/null", or a regular file with no other name that belongs to root or `user`, whatever its mode.
std::string FindOutputDistrust(const struct stat& status, uid_t user);
/// The refusal of `OpenOutputFile` with `ExistingFile::Empty` for an entry of this status, `lstat`'s, seen by a process
/// whose effective user is `user`: only a regular file of root or `user` is replaced.
std::string FindReplaceDistrust(const struct stat& status, uid_t user);

/// What `OpenOutputFile` does with a file that is there already. A character device at the name, such as a terminal,
/// is written to in either of the first two, and never removed or emptied.
enum class ExistingFile
{
    Append, ///< only to a file that `FindOutputDistrust` takes; a fifo or a device does not block the call
    Empty,  ///< a regular file of root or this user is replaced by a new one with its permissions, owner and group,
            ///< as far as this process may give them (where the group stays another, its bits are dropped); it stays
            ///< as it was under any other name, and also where no new one can be made; in a folder that others
            ///< than its owner may write, not one that has another name. Anything else but a character device is
            ///< refused
    Refuse, ///< the open fails: only a new file is taken
};

/// Opens a file for writing without following a link at its name or becoming its controlling terminal, and creates a
/// missing one that only its owner can write. A file that is refused leaves the descriptor closed, and errno tells why
/// (EEXIST where what is at the name is refused).
CFileDescriptor OpenOutputFile(const std::string& path, ExistingFile existing);
/// The same for the file `name` in `folder`.
CFileDescriptor OpenOutputFile(const CFileDescriptor& folder, const std::string& name, ExistingFile existing);

/// A whole file that is to take the place of the file or link at `path`. It is written under a new name beside `path`,
/// made with `O_EXCL` from the target's name (cut where it would not fit, where a character begins) and a random
/// suffix, and `Commit` renames it over `path` once it is complete: a link at `path` is replaced, not followed, and
/// until then `path` keeps what it had. What is at `path` decides, when the object opens and again when it commits: a
/// regular file passes on its permissions, past the umask, and its owner and group as far as this process may give
/// them (where the group stays another, its bits are dropped), unless it lies in a folder that others than its owner
/// may write and belongs to another user than root, this one and the folder's owner, or has another name, which is
/// refused; a link to a regular file passes on no more than that
/// file's permissions, and a link to nothing or nothing at all no more than what the umask leaves of mode 0644. The new
/// name is never more open meanwhile. What is refused, and anything else, such as a device, a fifo or a link to
/// either, is left as it is: when it is there from the start, the object is not open. The new name is removed when the
/// object ends uncommitted. One thread at a time.
class CWholeFile
{
public:
    explicit CWholeFile(std::string path);
    ~CWholeFile();
    CWholeFile(const CWholeFile&) = delete;
    CWholeFile& operator=(const CWholeFile&) = delete;

    /// False when the new name could not be made, after a failed write, and after `Commit`.
    bool IsOpen() const { return m_file.IsOpen(); }
    /// The new name, for a tool that writes the file itself; `Commit` then stores what it wrote. Empty when the
    /// object is not open.
    const std::string& GetNewPath() const { return m_strNewPath; }
    /// Appends all `count` bytes; false, and the new name removed, when that fails.
    bool Write(const void* bytes, std::size_t count);
    /// Stores the file, closes it and renames it over the target; false, and the new name removed, when any of that
    /// fails.
    bool Commit();

private:
    void GiveUp();

    const std::string m_strPath;
    std::string m_strNewPath; ///< empty once nothing is to be removed
    CFileDescriptor m_file;
};

/// Runs `ifconfig` with these arguments; the result is that of `RunTool`. Host: "ifconfig <arguments>".
int ConfigureInterface(const std::vector<std::string>& arguments);

/// Opens a device node such as "/dev/mux" (`DevicePath` is applied here). On the host a plain file stands for it.
CFileDescriptor OpenDeviceNode(const char* node, int flags);

/// An `ioctl` with a plain number. Host: "ioctl <node> 0x<request> <value>".
int DeviceRequest(const CFileDescriptor& node, unsigned long request, unsigned long value);

/// An `ioctl` with a pointer to `size` bytes, which the driver may read and write.
/// Host: "ioctl <node> 0x<request> [<bytes in hexadecimal>]"; the bytes of the file "<node>.<request>", where there is
/// one, are then the driver's answer. In both forms the request has eight digits, and its result is 0 or the number in
/// the file "<node>.<request>.result".
int DeviceRequest(const CFileDescriptor& node, unsigned long request, void* data, std::size_t size);

/// Opens physical memory, for `mmap` at a physical address. On the host it is the sparse file "dev/mem".
CFileDescriptor OpenPhysicalMemory();

/// Reads and sets the free-running microsecond counter in mapped physical memory. Plain memory does not count, so on
/// the host the word holds the counter's distance from the monotonic clock.
std::uint32_t ReadTimeCounter(const volatile std::uint32_t* counter);
void WriteTimeCounter(volatile std::uint32_t* counter, std::uint32_t value);

/// Sets the calling thread's scheduling; 0 or an error number. Host: "schedule <policy> <priority>".
int SetThreadScheduling(int policy, int priority);

/// Sends a signal to the parent process; 0 or -1. Host: "signal-parent <signal>".
int SignalParent(int signal);

/// The system log. Host: "openlog <identity> <options> <facility>", "syslog <priority> <text>" and "closelog".
/// The C library keeps the `identity` pointer, so it must stay valid until the log is closed.
void OpenSystemLog(const char* identity, int options, int facility);
void WriteSystemLog(int priority, const std::string& text);
void CloseSystemLog();

} // namespace platform
