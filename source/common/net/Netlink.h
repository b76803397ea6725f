#pragma once

#include "platform/FileDescriptor.h"
#include "qorn/Types.h"

#include <atomic>

#include <linux/netlink.h>
#include <sys/socket.h>

// The kernel's notices of link and address changes. Failures are printed on standard output.

struct rtnl_handle
{
    CFileDescriptor socket;
    sockaddr_nl local{};
    UNUM32 sequence = 0;
    std::atomic<bool> stop{false};
};

/// A negative result ends `rtnl_listen`.
using rtnl_filter_t = int (*)(const sockaddr_nl* who, const nlmsghdr* message, void* arg);

/// 0, or -1 with the handle closed.
int rtnl_open(rtnl_handle& handle, unsigned int groups);
int rtnl_open_byproto(rtnl_handle& handle, unsigned int groups, int protocol);
int rtnl_send(rtnl_handle& handle, const void* buffer, int length);

/// Hands each message to `handler` until the handle is stopped (0) or fails (negative). Where messages were lost, the
/// handler gets one of type `NLMSG_OVERRUN`.
int rtnl_listen(rtnl_handle& handle, rtnl_filter_t handler, void* arg);

/// Only after the listener's thread has been joined.
void rtnl_close(rtnl_handle& handle);

/// Calls `SignalEvent` for a link or address message and for lost messages.
int accept_msg(const sockaddr_nl* who, const nlmsghdr* message, void* arg);

/// Opens the handle for `do_ipmonitor`, before its thread starts.
int open_ipmonitor(rtnl_handle& handle);

/// Listens with `accept_msg`: 0 when stopped, -1 when the handle is not open, -2 when listening fails.
int do_ipmonitor(rtnl_handle& handle);

/// Makes `do_ipmonitor` return; called from another thread.
int stop_ipmonitor(rtnl_handle& handle);
