#pragma once

#include <atomic>
#include <mutex>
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

/// The process-wide objects of the library that have been built, in the order of their building.
class CProcessObjects
{
public:
    /// Destroys every object that has been built, the newest first; each is built anew on its next use. A test program
    /// calls it between two tests, so that each test finds the library as it is before its first call. Does nothing
    /// and returns false while a pin is held: a thread may still use the objects.
    static bool Forget()
    {
        if (CProcessPin::IsAnyHeld())
            return false;
        // A destructor may use an older object, or even build one anew, so none is destroyed under the list's lock.
        while (CProcessObjects* const object = TakeNewest())
            object->m_pfnDestroy(*object);
        return true;
    }

protected:
    /// `destroy` destroys the object and leaves it to be built anew. No virtual function: a process-wide object may
    /// still be reached while the program exits, after its holder's destructor has run.
    explicit CProcessObjects(void (*destroy)(CProcessObjects&)) : m_pfnDestroy(destroy) {}
    ~CProcessObjects() = default;

    /// Call once the object is built.
    void Enter()
    {
        const std::lock_guard<std::mutex> lock(m_mutexList);
        m_pOlder = m_pNewest;
        m_pNewest = this;
    }

private:
    static CProcessObjects* TakeNewest()
    {
        const std::lock_guard<std::mutex> lock(m_mutexList);
        CProcessObjects* const object = m_pNewest;
        if (object)
        {
            m_pNewest = object->m_pOlder;
            object->m_pOlder = nullptr;
        }
        return object;
    }

    static inline std::mutex m_mutexList;
    static inline CProcessObjects* m_pNewest = nullptr;
    void (*const m_pfnDestroy)(CProcessObjects&);
    CProcessObjects* m_pOlder = nullptr;
};

/// Holds one of the library's process-wide objects, built on first use:
///
///     static CProcessObject<CIdentClient> client;
///     return client.Get();
///
/// A class with a private constructor makes `CProcessObject<itself>` its friend.
template <typename T>
class CProcessObject : private CProcessObjects
{
public:
    CProcessObject() : CProcessObjects(&CProcessObject::Destroy) { Build(); }

    ~CProcessObject()
    {
        if (!CProcessPin::IsAnyHeld())
            if (T* const object = m_pObject.load(std::memory_order_acquire))
                object->~T();
    }

    CProcessObject(const CProcessObject&) = delete;
    CProcessObject& operator=(const CProcessObject&) = delete;

    T* Get()
    {
        T* const object = m_pObject.load(std::memory_order_acquire);
        return object ? object : Build();
    }
    T* operator->() { return Get(); }
    T& operator*() { return *Get(); }

private:
    T* Build()
    {
        // The object's constructor may build other process-wide objects, so only this object's lock is held.
        const std::lock_guard<std::mutex> lock(m_mutexBuild);
        if (T* const object = m_pObject.load(std::memory_order_acquire))
            return object;
        T* const object = new (m_storage) T();
        m_pObject.store(object, std::memory_order_release);
        Enter();
        return object;
    }

    static void Destroy(CProcessObjects& holder)
    {
        auto& self = static_cast<CProcessObject&>(holder);
        if (T* const object = self.m_pObject.exchange(nullptr, std::memory_order_acq_rel))
            object->~T();
    }

    alignas(T) unsigned char m_storage[sizeof(T)];
    std::atomic<T*> m_pObject{nullptr};
    std::mutex m_mutexBuild;
};
