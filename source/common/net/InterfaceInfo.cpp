#include "common/net/InterfaceInfo.h"

#include "platform/FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <linux/ethtool.h>
#include <linux/sockios.h>

namespace
{
constexpr std::size_t FirstRequestCount = 100;
constexpr std::size_t RequestCountStep = 10;

CFileDescriptor OpenControlSocket()
{
    return CFileDescriptor(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
}

/// The kernel cuts the list short without a word, so it is whole only when a larger buffer brings no more.
std::vector<ifreq> ReadConfiguration(int socket)
{
    std::vector<ifreq> requests;
    int lastLength = -1;
    for (std::size_t count = FirstRequestCount;; count += RequestCountStep)
    {
        requests.resize(count);
        ifconf configuration{};
        configuration.ifc_len = static_cast<int>(count * sizeof(ifreq));
        configuration.ifc_req = requests.data();

        if (ioctl(socket, SIOCGIFCONF, &configuration) != 0)
        {
            if (errno == EINVAL && count == FirstRequestCount)
                continue;
            std::printf("ioctl error]n");
            return {};
        }
        if (configuration.ifc_len == lastLength)
        {
            requests.resize(static_cast<std::size_t>(lastLength) / sizeof(ifreq));
            return requests;
        }
        lastLength = configuration.ifc_len;
    }
}

in_addr_t AddressOf(const ifreq& request)
{
    sockaddr_in address{};
    std::memcpy(&address, &request.ifr_addr, sizeof address);
    return address.sin_addr.s_addr;
}

std::optional<in_addr_t> ReadAddress(int socket, unsigned long query, ifreq request)
{
    if (ioctl(socket, query, &request) != 0)
        return std::nullopt;
    return AddressOf(request);
}

void ReadDetails(int socket, const ifreq& request, ifi_info& entry)
{
    entry.address = AddressOf(request);
    if (entry.flags & IFF_BROADCAST)
        entry.broadcast = ReadAddress(socket, SIOCGIFBRDADDR, request);
    if (entry.flags & IFF_POINTOPOINT)
        entry.destination = ReadAddress(socket, SIOCGIFDSTADDR, request);
    if (entry.flags & IFF_LOOPBACK)
        return;

    entry.netmask = ReadAddress(socket, SIOCGIFNETMASK, request);
    if (ifreq hardware = request; ioctl(socket, SIOCGIFHWADDR, &hardware) == 0)
        std::memcpy(entry.hardwareAddress.data(), hardware.ifr_hwaddr.sa_data, entry.hardwareAddress.size());
}
} // namespace

std::vector<ifi_info> get_ifi_info2(int family, int aliasSwitch)
{
    const CFileDescriptor socket = OpenControlSocket();
    std::vector<ifi_info> entries;
    std::string lastName;

    for (const ifreq& request : ReadConfiguration(socket.Get()))
    {
        if (request.ifr_addr.sa_family != family)
            continue;

        ifi_info entry;
        entry.name.assign(request.ifr_name, strnlen(request.ifr_name, IFNAMSIZ));
        entry.name.erase(std::min(entry.name.find(':'), entry.name.size()));
        entry.alias = entry.name == lastName;
        lastName = entry.name;
        if (entry.alias && aliasSwitch == 0)
            continue;

        ifreq flags = request;
        if (ioctl(socket.Get(), SIOCGIFFLAGS, &flags) != 0 || !(flags.ifr_flags & IFF_UP))
            continue;
        entry.flags = static_cast<unsigned short>(flags.ifr_flags);
        ReadDetails(socket.Get(), request, entry);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<ifi_info> Get_ifi_info2(int family, int aliasSwitch)
{
    std::vector<ifi_info> entries = get_ifi_info2(family, aliasSwitch);
    if (entries.empty())
        std::puts("get_ifi_info error");
    return entries;
}

int GetLinkStatus()
{
    const CFileDescriptor socket = OpenControlSocket();
    if (!socket.IsOpen())
    {
        std::puts("Cannot get control socket");
        return 1;
    }

    ethtool_value link{ETHTOOL_GLINK, 0};
    ifreq request{};
    std::strcpy(request.ifr_name, "eth0");
    request.ifr_data = reinterpret_cast<char*>(&link);
    return ioctl(socket.Get(), SIOCETHTOOL, &request) != 0 || link.data != 0 ? 1 : 0;
}
