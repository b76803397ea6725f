#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <netinet/in.h>

// What the kernel says of this machine's interfaces. Failures are printed on standard output.

/// One interface that is up. Addresses are in network byte order, and absent where the interface has none.
struct ifi_info
{
    std::string name;
    std::array<unsigned char, 6> hardwareAddress{};
    unsigned short flags = 0;
    bool alias = false;
    in_addr_t address = 0;
    std::optional<in_addr_t> broadcast;
    std::optional<in_addr_t> destination;
    std::optional<in_addr_t> netmask; ///< Not read for a loopback interface.
};

/// The interfaces of `family` in the kernel's order, with their aliases unless `aliasSwitch` is 0; none on failure.
/// The kernel lists only `AF_INET` in this way.
std::vector<ifi_info> get_ifi_info2(int family, int aliasSwitch);

/// The same, but complains when there are none.
std::vector<ifi_info> Get_ifi_info2(int family, int aliasSwitch);

/// 0 when the link of "eth0" is down; 1 when it is up or cannot be asked.
int GetLinkStatus();
