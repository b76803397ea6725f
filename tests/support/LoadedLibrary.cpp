/*
 * Loads a library of this build from its lib directory and keeps the loader's handle until
 * destruction, so an address found through the object must not be used after it.
 */
#include "tests/support/LoadedLibrary.h"

#include "tests/support/Project.h"

#include <stdexcept>

#include <dlfcn.h>

namespace
{

void* Open(const std::string& name, int flags)
{
    return dlopen(BuildPath("lib/" + name).c_str(), RTLD_NOW | RTLD_LOCAL | flags);
}

} // namespace

CLoadedLibrary::CLoadedLibrary(const std::string& name) : m_pHandle(Open(name, 0))
{
    if (!m_pHandle)
        throw std::runtime_error(dlerror());
}

CLoadedLibrary::~CLoadedLibrary()
{
    dlclose(m_pHandle);
}

bool CLoadedLibrary::IsLoaded(const std::string& name)
{
    // RTLD_NOLOAD loads nothing, but a handle that it returns still counts as a reference, which
    // must be given back.
    void* const handle = Open(name, RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

bool CLoadedLibrary::Exports(const char* symbol) const
{
    return dlsym(m_pHandle, symbol) != nullptr;
}

void* CLoadedLibrary::FindAddress(const char* symbol) const
{
    void* const address = dlsym(m_pHandle, symbol);
    if (!address)
        throw std::runtime_error(std::string("not exported: ") + symbol);
    return address;
}
