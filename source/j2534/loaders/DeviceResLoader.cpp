#include "qorn/DeviceResLoader.h"

#include "common/core/ProcessObject.h"
#include "j2534/loaders/Binding.h"

CDeviceResLoader::~CDeviceResLoader() = default;

CDeviceResLoader* CDeviceResLoader::GetDeviceResLoader()
{
    static CProcessObject<CDeviceResLoader> loader;
    return loader.Get();
}

bool CDeviceResLoader::LoadAPI()
{
    return false;
}

bool CDeviceResLoader::LoadAPI(char* path)
{
    m_hDeviceRes = dlopen(path, RTLD_LAZY);
    return LoadAPI(m_hDeviceRes);
}

bool CDeviceResLoader::LoadAPI(void* handle)
{
    if (handle == nullptr)
        return false;

    bool complete = true;
    complete &= Bind(handle, "Connect", m_fnConnect);
    complete &= Bind(handle, "ConnectUsingUsb", m_fnConnectUsingUsb);
    complete &= Bind(handle, "ConnectUsingDefaultDevice", m_fnConnectUsingDefaultDevice);
    complete &= Bind(handle, "ConnectUsingDeviceExplorer", m_fnConnectUsingDeviceExplorer);
    complete &= Bind(handle, "ConnectUsingPreferredDevices", m_fnConnectUsingPreferredDevices);
    complete &= Bind(handle, "ConnectUsingPNameArgument", m_fnConnectUsingPNameArgument);
    complete &= Bind(handle, "SetLastUsedDevice", m_fnSetLastUsedDevice);
    complete &= Bind(handle, "GetLastUsedDevice", m_fnGetLastUsedDevice);
    complete &= Bind(handle, "ClearLastUsedDevice", m_fnClearLastUsedDevice);
    complete &= Bind(handle, "TogglePopUpDisplay", m_fnTogglePopUpDisplay);
    complete &= Bind(handle, "LoadDeviceBmps", m_fnLoadDeviceBmps);
    return complete;
}

int CDeviceResLoader::UnloadAPI()
{
    return CloseLibrary(m_hDeviceRes);
}

void CDeviceResLoader::UnloadAPI(void*) {}
