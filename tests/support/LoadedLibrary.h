#pragma once

#include <string>

/// One of the built libraries, loaded with immediate binding for as long as this object lives. The D-PDU and the
/// runtime library ask the device for its version as they load, so start the stand-in first.
class CLoadedLibrary
{
public:
    /// `name` is a file name such as "libqorn4j32.so". Throws when it cannot be loaded.
    explicit CLoadedLibrary(const std::string& name);
    ~CLoadedLibrary();

    CLoadedLibrary(const CLoadedLibrary&) = delete;
    CLoadedLibrary& operator=(const CLoadedLibrary&) = delete;

    /// Whether the process has that library in memory.
    static bool IsLoaded(const std::string& name);

    bool Exports(const char* symbol) const;

    /// Throws when the library does not export `symbol`.
    template <typename T>
    T* Find(const char* symbol) const
    {
        return reinterpret_cast<T*>(FindAddress(symbol));
    }

private:
    void* FindAddress(const char* symbol) const;

    void* m_pHandle;
};

/// A function of `library`, with the type that its header declares: `LIBRARY_FUNCTION(library, QuvRtDestruct)()`.
#define LIBRARY_FUNCTION(library, name) ((library).Find<decltype(name)>(#name))
