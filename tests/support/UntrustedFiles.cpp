/*
 * Creates at device paths the kinds of file that the libraries must not trust, so that one test
 * can loop over them all. Each form pairs flags for the expected treatment with a closure, and
 * nothing lies at the tested path until a test calls that closure. Whether a foreign owner or a
 * device can be had is found by trying it on a probe file, so the list may be shorter on some
 * machines. The closures throw or fail where an entry already exists under a link's, fifo's or
 * device's name, so a test removes the old entry before it plants the next.
 */
#include "tests/support/UntrustedFiles.h"

#include "platform/Platform.h"
#include "tests/support/DeviceRoot.h"
#include "tests/support/Waiting.h"

#include <boost/filesystem/operations.hpp>

#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace
{
// Sets the mode after writing because the umask would strip bits at creation: under 022, a wanted
// 0775 would end as 0755, which is a good file's mode.
void PlantFile(const std::string& path, const std::string& contents, mode_t mode)
{
    chmod(WriteDeviceFile(path, contents).c_str(), mode);
}

/// A good file at `LinkTarget`, and a link to it at `path`.
void PlantLink(const std::string& path, const std::string& contents, bool isHard)
{
    PlantFile(LinkTarget, contents, 0755);
    // The parent is the text before the last slash, "/tmp/a" for "/tmp/a/b", so `path` must
    // contain one.
    MakeDeviceDirectory(path.substr(0, path.rfind('/')));
    const std::string target = platform::DevicePath(LinkTarget);
    if (isHard)
        boost::filesystem::create_hard_link(target, platform::DevicePath(path));
    else
        boost::filesystem::create_symlink(target, platform::DevicePath(path));
}
} // namespace

void RemoveDeviceEntry(const std::string& path)
{
    boost::filesystem::remove_all(platform::DevicePath(path));
}

bool GiveToOtherUser(const std::string& path)
{
    // A group of -1 leaves the file's group as it is.
    return chown(platform::DevicePath(path).c_str(), OtherUser, static_cast<gid_t>(-1)) == 0;
}

std::vector<CUntrustedForm> UntrustedForms()
{
    // The flags after each closure are `marks`, `isOwnFile`, `takesOutput` and `isReadByCaller`,
    // in that order; those left out are false. The two writable modes differ from 0755 in one bit
    // each, 020 and 002.
    std::vector<CUntrustedForm> forms = {
        {"a link", false,
         [](const std::string& path, const std::string& contents) { PlantLink(path, contents, false); }, false, false,
         false, true},
        {"a hard link", false,
         [](const std::string& path, const std::string& contents) { PlantLink(path, contents, true); }, false, true,
         false, true},
        {"group-writable", false,
         [](const std::string& path, const std::string& contents) { PlantFile(path, contents, 0775); }, true, true,
         true, true},
        {"world-writable", false,
         [](const std::string& path, const std::string& contents) { PlantFile(path, contents, 0757); }, true, true,
         true, true},
        {"a directory", true, [](const std::string& path, const std::string&) { MakeDeviceDirectory(path); }, true},
        {"a fifo", false,
         [](const std::string& path, const std::string&) {
             MakeDeviceDirectory(path.substr(0, path.rfind('/')));
             mkfifo(platform::DevicePath(path).c_str(), 0600);
         }},
    };

    const std::string probe = "/tmp/owner-probe";
    WriteDeviceFile(probe);
    if (GiveToOtherUser(probe))
        forms.push_back({"another user's", false, [](const std::string& path, const std::string& contents) {
                             // With a good file's mode, the owner alone sets this form apart.
                             PlantFile(path, contents, 0755);
                             GiveToOtherUser(path);
                         }});
    RemoveDeviceEntry(probe);
    return forms;
}

std::optional<CUntrustedForm> DeviceForm()
{
    // In a user namespace only the device that stands for a removed file may be made, which no driver serves.
    constexpr unsigned NullMajor = 1;
    constexpr unsigned NullMinor = 3;
    const std::string probe = platform::DevicePath("/tmp/device-probe");
    // Removes what it made at once, so that a second try finds the name free.
    const auto canMake = [&probe](dev_t device) {
        return mknod(probe.c_str(), S_IFCHR | 0666, device) == 0 && unlink(probe.c_str()) == 0;
    };
    dev_t device = makedev(NullMajor, NullMinor);
    // The second try also assigns `device`, which from then on holds the number that worked. If
    // 1:3 is refused and 0:0 is made, the closure plants 0:0 and `takesOutput` becomes false.
    if (!canMake(device) && !canMake(device = makedev(0, 0)))
        return std::nullopt;
    return CUntrustedForm{"a device",
                          false,
                          [device](const std::string& path, const std::string&) {
                              MakeDeviceDirectory(path.substr(0, path.rfind('/')));
                              mknod(platform::DevicePath(path).c_str(), S_IFCHR | 0666, device);
                          },
                          false,
                          false,
                          device == makedev(NullMajor, NullMinor)};
}

std::vector<CUntrustedForm> UntrustedFormsAndDevice()
{
    std::vector<CUntrustedForm> forms = UntrustedForms();
    if (std::optional<CUntrustedForm> device = DeviceForm())
        forms.push_back(*device);
    return forms;
}

void PlantLink(const std::string& path, const std::string& target)
{
    MakeDeviceDirectory(path.substr(0, path.rfind('/')));
    boost::filesystem::create_symlink(platform::DevicePath(target), platform::DevicePath(path));
}

bool ReturnsInTime(const std::string& fifo, const std::function<void()>& call)
{
    // The async policy forces a thread; a deferred call would not start until it was waited for. A
    // call that throws counts as returned.
    std::future<void> returned = std::async(std::launch::async, call);
    if (returned.wait_for(TestDeadline) == std::future_status::ready)
        return true;
    {
        // A reader that waits in its open goes on once a writer has come, and reads the end of the data when it has
        // gone.
        const CFileDescriptor writer(open(platform::DevicePath(fifo).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    }
    // The call may use the caller's locals, so it must end before this returns.
    returned.wait();
    return false;
}
