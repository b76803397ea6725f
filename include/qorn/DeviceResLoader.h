/* Binds a device-selection library at run time. Exported by libqorn4j32. C++ only. */
#ifndef QORN_DEVICE_RES_LOADER_H
#define QORN_DEVICE_RES_LOADER_H

#include "qorn/Types.h"

/* Loading, unloading and calls through the functions have no lock. */
class QORN_EXPORT CDeviceResLoader
{
public:
    virtual ~CDeviceResLoader();

    static CDeviceResLoader* GetDeviceResLoader();

    /* There is no default library: this does nothing and returns false. */
    bool LoadAPI();
    /* Opens the library and binds it. A library that lacks a function stays open. */
    bool LoadAPI(char* path);
    /* Binds a library that is open already. True when all functions were found. */
    bool LoadAPI(void* handle);
    /* Closes what LoadAPI(path) opened and returns the result of dlclose, or 0 when nothing is open. The functions keep
     * their values, but must no longer be called. */
    int UnloadAPI();
    /* Does nothing: whoever opened `handle` closes it. */
    void UnloadAPI(void* handle);

    void* m_hDeviceRes = nullptr;

    /* Null for a function that is missing. The caller casts each to its type. */
    void* m_fnConnect = nullptr;
    void* m_fnConnectUsingUsb = nullptr;
    void* m_fnConnectUsingDefaultDevice = nullptr;
    void* m_fnConnectUsingDeviceExplorer = nullptr;
    void* m_fnConnectUsingPreferredDevices = nullptr;
    void* m_fnConnectUsingPNameArgument = nullptr;
    void* m_fnSetLastUsedDevice = nullptr;
    void* m_fnGetLastUsedDevice = nullptr;
    void* m_fnClearLastUsedDevice = nullptr;
    void* m_fnTogglePopUpDisplay = nullptr;
    void* m_fnLoadDeviceBmps = nullptr;
};

#endif
