#pragma once

#include <cstdlib>
#include <string>

/// Whether the test runs in a network namespace of its own. Only then may it change an interface.
inline bool HasOwnNetwork()
{
    return std::getenv("QORN_OWN_NETWORK") != nullptr;
}

/// Runs `ip` with these arguments, in the test's own network only.
inline bool RunIp(const std::string& arguments)
{
    return HasOwnNetwork() && std::system(("ip " + arguments).c_str()) == 0;
}
