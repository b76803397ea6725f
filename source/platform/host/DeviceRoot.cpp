#include "platform/Platform.h"

#include <boost/filesystem/operations.hpp>

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace
{

/// The root of a process that names none. Plain data, because other objects form paths while they are destroyed.
char g_privateRoot[PATH_MAX];
pid_t g_privateRootOwner;

const char* CreatePrivateRoot()
{
    std::snprintf(g_privateRoot, sizeof g_privateRoot, "%s/qorn-vci.XXXXXX", P_tmpdir);
    if (!mkdtemp(g_privateRoot))
        return "/dev/null"; // nothing can be opened or created below it
    g_privateRootOwner = getpid();
    return g_privateRoot;
}

/// The priority puts this behind the destructors of all static objects.
__attribute__((destructor(101))) void RemovePrivateRoot()
{
    boost::system::error_code ignored;
    if (g_privateRootOwner == getpid())
        boost::filesystem::remove_all(g_privateRoot, ignored);
}

const char* GetRoot()
{
    const char* named = std::getenv("QORN_VCI_ROOT");
    if (named && *named)
        return named;
    static const char* const privateRoot = CreatePrivateRoot();
    return privateRoot;
}

} // namespace

std::string platform::DevicePath(std::string_view path)
{
    return std::string(GetRoot()).append(path);
}
