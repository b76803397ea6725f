#include "j2534/loaders/Binding.h"

#include <cstdio>
#include <utility>

void* OpenLibraryOrReport(const char* path)
{
    void* handle = dlopen(path, RTLD_LAZY);
    const char* error = dlerror();
    if (handle != nullptr)
        return handle;

    std::printf("Cound not load library: %s ", path);
    if (error != nullptr)
        std::printf("[%s]\n", error);
    else
        std::printf("\n");
    return nullptr;
}

int CloseLibrary(void*& handle)
{
    return handle != nullptr ? dlclose(std::exchange(handle, nullptr)) : 0;
}
