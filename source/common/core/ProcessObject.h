#pragma once

#include <atomic>
#include <new>

/// While one of these exists, the library's process-wide objects are not destroyed.
///
/// A program may exit with an API still constructed and its threads still running. Tearing the singletons down under
/// those threads would crash or hang the exit, so every `IThread` holds a pin while it runs, and so does whatever
/// else keeps a thread going. A library that was shut down holds none, and frees everything when it is unloaded.
class CProcessPin
{
public:
    CProcessPin() { ++m_uiCount; }
    CProcessPin(const CProcessPin&) : CProcessPin() {}
    CProcessPin& operator=(const CProcessPin&) = default;
    ~CProcessPin() { --m_uiCount; }

    static bool IsAnyHeld() { return m_uiCount != 0; }

private:
    static inline std::atomic<unsigned int> m_uiCount{0};
};

/// Holds one of the library's process-wide objects, built on first use:
///
///     static CProcessObject<CIdentClient> client;
///     return client.Get();
///
/// A class with a private constructor makes `CProcessObject<itself>` its friend.
template <typename T>
class CProcessObject
{
public:
    CProcessObject() : m_pObject(new (m_storage) T()) {}

    ~CProcessObject()
    {
        if (!CProcessPin::IsAnyHeld())
            m_pObject->~T();
    }

    CProcessObject(const CProcessObject&) = delete;
    CProcessObject& operator=(const CProcessObject&) = delete;

    T* Get() const { return m_pObject; }
    T* operator->() const { return m_pObject; }
    T& operator*() const { return *m_pObject; }

private:
    alignas(T) unsigned char m_storage[sizeof(T)];
    T* const m_pObject;
};
