#include "common/net/Netlink.h"

#include "common/net/IFMonitor.h"
#include "common/net/SocketSupport.h"

#include <cstdio>
#include <ctime>
#include <vector>

#include <linux/rtnetlink.h>

namespace
{
constexpr int BufferSize = 32768;

/// Every group but traffic control and the two of multicast-route reports, which only a privileged process may join.
constexpr unsigned int MonitorGroups = 0xFFFFFFF7 & ~0x60000000u;

int Refuse(const char* what)
{
    std::puts(what);
    return -1;
}

int Configure(rtnl_handle& handle, unsigned int groups)
{
    const int socket = handle.socket.Get();
    if (!SetSocketOption(socket, SOL_SOCKET, SO_SNDBUF, BufferSize))
        return Refuse("SO_SNDBUF");
    if (!SetSocketOption(socket, SOL_SOCKET, SO_RCVBUF, BufferSize))
        return Refuse("SO_RCVBUF");

    handle.local = {};
    handle.local.nl_family = AF_NETLINK;
    handle.local.nl_groups = groups;
    auto* local = reinterpret_cast<sockaddr*>(&handle.local);
    socklen_t size = sizeof handle.local;
    if (bind(socket, local, size) != 0)
        return Refuse("Cannot bind netlink socket");
    if (getsockname(socket, local, &size) != 0)
        return Refuse("Cannot getsockname");
    if (size != sizeof handle.local)
    {
        std::printf("Wrong address length %d\n", static_cast<int>(size));
        return -1;
    }
    if (handle.local.nl_family != AF_NETLINK)
    {
        std::printf("Wrong address family %d\n", handle.local.nl_family);
        return -1;
    }
    return 0;
}

int ReportLoss(const sockaddr_nl& sender, rtnl_filter_t handler, void* arg)
{
    nlmsghdr overrun{};
    overrun.nlmsg_len = sizeof overrun;
    overrun.nlmsg_type = NLMSG_OVERRUN;
    return handler(&sender, &overrun, arg);
}

int Dispatch(const sockaddr_nl& sender, const char* datagram, int size, bool truncated, rtnl_filter_t handler,
             void* arg)
{
    while (size >= static_cast<int>(sizeof(nlmsghdr)))
    {
        const auto* message = static_cast<const nlmsghdr*>(static_cast<const void*>(datagram));
        if (message->nlmsg_len < sizeof(nlmsghdr) || message->nlmsg_len > static_cast<unsigned int>(size))
        {
            if (truncated)
            {
                std::puts("Truncated message");
                return ReportLoss(sender, handler, arg);
            }
            std::printf("!!!malformed message: len=%d\n", static_cast<int>(message->nlmsg_len));
            return -1;
        }
        if (const int result = handler(&sender, message, arg); result < 0)
            return result;

        const int step = static_cast<int>(NLMSG_ALIGN(message->nlmsg_len));
        datagram += step;
        size -= step;
    }

    if (truncated)
    {
        std::puts("Message truncated");
        return ReportLoss(sender, handler, arg);
    }
    if (size > 0)
    {
        std::printf("!!!Remnant of size %d\n", size);
        return -1;
    }
    return 0;
}
} // namespace

int rtnl_open(rtnl_handle& handle, unsigned int groups)
{
    return rtnl_open_byproto(handle, groups, NETLINK_ROUTE);
}

int rtnl_open_byproto(rtnl_handle& handle, unsigned int groups, int protocol)
{
    handle.stop = false;
    handle.socket.Reset(socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, protocol));
    if (!handle.socket.IsOpen())
        return Refuse("Cannot open netlink socket");
    if (Configure(handle, groups) != 0)
    {
        handle.socket.Close();
        return -1;
    }
    handle.sequence = static_cast<UNUM32>(std::time(nullptr));
    return 0;
}

int rtnl_send(rtnl_handle& handle, const void* buffer, int length)
{
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    return static_cast<int>(RepeatInterrupted([&] {
        return sendto(handle.socket.Get(), buffer, static_cast<std::size_t>(length), 0,
                      reinterpret_cast<const sockaddr*>(&kernel), sizeof kernel);
    }));
}

int rtnl_listen(rtnl_handle& handle, rtnl_filter_t handler, void* arg)
{
    std::vector<char> buffer(BufferSize);
    for (;;)
    {
        sockaddr_nl sender{};
        iovec part{buffer.data(), buffer.size()};
        msghdr header{};
        header.msg_name = &sender;
        header.msg_namelen = sizeof sender;
        header.msg_iov = &part;
        header.msg_iovlen = 1;

        const ssize_t received = RepeatInterrupted([&] { return recvmsg(handle.socket.Get(), &header, 0); });
        if (handle.stop)
            return 0;
        if (received == 0)
            return Refuse("EOF on netlink");
        if (received < 0 && errno != ENOBUFS)
            return -1;
        if (received > 0 && header.msg_namelen != sizeof sender)
        {
            std::printf("Sender address length == %d\n", static_cast<int>(header.msg_namelen));
            return -1;
        }

        const bool truncated = (header.msg_flags & MSG_TRUNC) != 0;
        const int result = received < 0
                               ? ReportLoss(sender, handler, arg)
                               : Dispatch(sender, buffer.data(), static_cast<int>(received), truncated, handler, arg);
        if (result < 0)
            return result;
    }
}

void rtnl_close(rtnl_handle& handle)
{
    handle.socket.Close();
}

int accept_msg(const sockaddr_nl*, const nlmsghdr* message, void*)
{
    const unsigned int type = message->nlmsg_type;
    if (type == RTM_NEWLINK || type == RTM_DELLINK || type == RTM_NEWADDR || type == RTM_DELADDR ||
        type == NLMSG_OVERRUN)
        SignalEvent(type);
    return 0;
}

int open_ipmonitor(rtnl_handle& handle)
{
    return rtnl_open(handle, MonitorGroups);
}

int do_ipmonitor(rtnl_handle& handle)
{
    if (!handle.socket.IsOpen())
        return -1;
    return rtnl_listen(handle, accept_msg, nullptr) < 0 ? -2 : 0;
}

int stop_ipmonitor(rtnl_handle& handle)
{
    handle.stop = true;
    if (!handle.socket.IsOpen())
        return 0;

    // A netlink socket cannot be shut down. The kernel's acknowledgement of this request ends the listener's receive.
    struct
    {
        nlmsghdr header;
        unsigned char body[4];
    } request{};
    request.header.nlmsg_len = sizeof request;
    request.header.nlmsg_type = RTM_GETLINK;
    request.header.nlmsg_flags = NLM_F_ROOT | NLM_F_ACK | NLM_F_ECHO;
    request.header.nlmsg_seq = ++handle.sequence;
    request.body[0] = AF_NETLINK;
    rtnl_send(handle, &request, sizeof request);
    return 0;
}
