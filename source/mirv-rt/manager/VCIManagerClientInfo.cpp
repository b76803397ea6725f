// Client information: the named blocks that an application keeps on the VCI.
#include "mirv-rt/manager/VCIManager.h"

#include "mirv-rt/manager/Request.h"

namespace
{

constexpr bool IsLocation(UNUM32 location)
{
    return location == QUV_RT_LOCATION_PRIMARY || location == QUV_RT_LOCATION_SECONDARY;
}

constexpr bool IsStoreOption(UNUM32 option)
{
    return option == QUV_RT_STORE_REPLACE || option == QUV_RT_STORE_APPEND;
}

} // namespace

UNUM32 CVCIManager::StoreClientInfo(UNUM32 hVCI, const char* name, UNUM32 location, UNUM32 size, UNUM8* data,
                                    UNUM32 option, QUV_RT_CLIENT_ACCESS_ITEM& access)
{
    return CRequest(*this, "StoreClientInfo")
        .Require(name != nullptr)
        .Require(IsLocation(location), 2)
        .Require(IsStoreOption(option), 3)
        .Require(size != 0 && data, 4)
        .Find(hVCI)
        .Forward(&CVCIModule::StoreClientInfo, name, location, size, data, option, access);
}

UNUM32 CVCIManager::StoreClientInfoFile(UNUM32 hVCI, const char* name, UNUM32 location, const char* directory,
                                        UNUM32 option, QUV_RT_CLIENT_ACCESS_ITEM& access)
{
    return CRequest(*this, "StoreClientInfoFile")
        .Require(directory && name)
        .Require(IsLocation(location), 2)
        .Require(IsStoreOption(option), 3)
        .Find(hVCI)
        .Forward(&CVCIModule::StoreClientInfoFile, name, location, directory, option, access);
}

UNUM32 CVCIManager::GetClientInfo(UNUM32 hVCI, const char* name, UNUM32 location, UNUM32& size, UNUM8* buffer,
                                  QUV_RT_CLIENT_ACCESS_ITEM& access)
{
    // A null buffer may be a question for the size, so the device manager judges it.
    return CRequest(*this, "GetClientInfo")
        .Require(name != nullptr)
        .Require(IsLocation(location), 2)
        .Find(hVCI)
        .Forward([&](CVCIModule& module) { return module.GetClientInfo(name, location, size, buffer, access); });
}

UNUM32 CVCIManager::GetClientInfo(UNUM32 hVCI, const char* name, UNUM32 location, const char* directory,
                                  QUV_RT_CLIENT_ACCESS_ITEM& access)
{
    return CRequest(*this, "GetClientInfo")
        .Require(directory && name)
        .Require(IsLocation(location), 2)
        .Find(hVCI)
        .Forward([&](CVCIModule& module) { return module.GetClientInfo(name, location, directory, access); });
}

UNUM32 CVCIManager::GetClientInfo(UNUM32 hVCI, const char* name, UNUM32& size, UNUM8* buffer)
{
    return CRequest(*this, "GetClientInfo").Require(name != nullptr).Find(hVCI).Forward([&](CVCIModule& module) {
        return module.GetClientInfo(name, size, buffer);
    });
}

UNUM32 CVCIManager::GetClientInfo(UNUM32 hVCI, const char* name, const char* path)
{
    return CRequest(*this, "GetClientInfo").Require(name && path).Find(hVCI).Forward([&](CVCIModule& module) {
        return module.GetClientInfo(name, path);
    });
}

UNUM32 CVCIManager::GetClientInfoList(UNUM32 hVCI, UNUM32& size, QUV_RT_CLIENT_INFO_LIST* list)
{
    return CRequest(*this, "GetClientInfoList").Find(hVCI).Forward(&CVCIModule::GetClientInfoList, size, list);
}

UNUM32 CVCIManager::DeleteClientInfo(UNUM32 hVCI, const char* name, UNUM32 location)
{
    return CRequest(*this, "DeleteClientInfo")
        .Require(name != nullptr)
        .Require(IsLocation(location), 2)
        .Find(hVCI)
        .Forward(&CVCIModule::DeleteClientInfo, name, location);
}

UNUM32 CVCIManager::GetClientAccessStatus(UNUM32 hVCI, UNUM32 hTransfer, QUV_RT_CLIENT_ACCESS_ITEM& access)
{
    return CRequest(*this, "GetClientAccessStatus")
        .Find(hVCI)
        .Forward(&CVCIModule::GetClientAccessStatus, hTransfer, access);
}

UNUM32 CVCIManager::CancelClientInfoItem(UNUM32 hVCI, UNUM32 hTransfer)
{
    return CRequest(*this, "CancelClientInfoItem").Find(hVCI).Forward(&CVCIModule::CancelClientInfoItem, hTransfer);
}

UNUM32 CVCIManager::GetAvailableClientSpace(UNUM32 hVCI, QUV_RT_CLIENT_SPACE& space)
{
    return CRequest(*this, "GetAvailableClientSpace").Find(hVCI).Forward(&CVCIModule::GetAvailableClientSpace, space);
}
