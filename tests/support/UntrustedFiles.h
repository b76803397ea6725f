#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Everything here names files by their paths on the device.

/// One form of a file, at a fixed name where others can write, that the libraries must take as absent.
struct CUntrustedForm
{
    const char* name;
    /// A directory: it cannot be removed to write the file anew.
    bool staysInPlace;
    /// Puts the form at `path`; a file holds `contents` and may be run.
    std::function<void(const std::string& path, const std::string& contents)> plant;
    /// Counts as a marker, which tells by its presence alone: no user but root and this one could have made it.
    bool marks = false;
    /// A regular file of root or this user, which a file written anew at a caller's path may take the place of.
    bool isOwnFile = false;
    /// Output is written into it as it stands: a regular file of root or this user with no other name, whatever its
    /// mode, or a device that a driver serves.
    bool takesOutput = false;
    /// Leads to a regular file of root or this user, a link included: what a file that a caller names is read from.
    bool isReadByCaller = false;
};

/// A symbolic and a hard link to a good file, a file that its group or everyone may write, one of another user where
/// the machine has one, a directory and a fifo. A link leads to the file that `LinkTarget` names.
std::vector<CUntrustedForm> UntrustedForms();

/// The device path of the good file behind every planted link.
constexpr char LinkTarget[] = "/etc/link-target";

/// Removes whatever is at `path`, a directory with its contents.
void RemoveDeviceEntry(const std::string& path);

/// A user id that is neither root nor this process's.
constexpr unsigned OtherUser = 4242;
/// Gives the file at `path` to `OtherUser`; false where the machine knows no other user, as in a user namespace that
/// maps only root.
bool GiveToOtherUser(const std::string& path);

/// A character device, for a call that must leave a device at a caller's path as it is: what "/dev/null" is, or in a
/// user namespace a device that no driver serves; none where the machine lets no device be made.
std::optional<CUntrustedForm> DeviceForm();

/// `UntrustedForms()` and, where the machine lets one be made, `DeviceForm()`.
std::vector<CUntrustedForm> UntrustedFormsAndDevice();

/// Puts at `path` a symbolic link to the device path `target`, which need not exist, and makes the link's directory.
void PlantLink(const std::string& path, const std::string& target);

/// Runs `call` on a thread of its own; false when it has not returned within the test deadline. A call that still runs
/// then is let go by a writer that opens and closes the fifo at the device path `fifo`, and is waited for: a call that
/// must not wait for a fifo's other end fails its test instead of holding it.
bool ReturnsInTime(const std::string& fifo, const std::function<void()>& call);
