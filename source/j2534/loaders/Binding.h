// What the loaders share: opening a library, binding its functions and naming its codes.
#pragma once

#include <map>
#include <string>

#include <dlfcn.h>

/// An entry of a name map: a constant with its own name.
#define QORN_NAMED(constant)                                                                                           \
    {                                                                                                                  \
        constant, #constant                                                                                            \
    }

constexpr const char* UnknownError = "-Unknown-Error";

/// Null, after a line on standard output, when the library cannot be opened.
void* OpenLibraryOrReport(const char* path);

/// Closes the library if it is open and clears `handle`. Returns the result of dlclose, or 0.
int CloseLibrary(void*& handle);

/// Stores the function's address, null if the library lacks it, and returns whether it was found.
template <class Function>
bool Bind(void* handle, const char* name, Function*& pFunction)
{
    pFunction = reinterpret_cast<Function*>(dlsym(handle, name));
    return pFunction != nullptr;
}

template <class Code>
std::string NameOf(const std::map<Code, std::string>& names, Code code, const char* fallback = "")
{
    const auto found = names.find(code);
    return found != names.end() ? found->second : fallback;
}
