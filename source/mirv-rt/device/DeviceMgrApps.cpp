// Application management and updates, which this device does not offer.
#include "mirv-rt/device/DeviceMgr.h"

#include "common/core/Log.h"
#include "common/core/Utilities.h"
#include "common/records/AppList.h"
#include "common/transport/TextField.h"
#include "mirv-rt/device/ListBuffer.h"

#include <algorithm>

namespace
{

constexpr int NotAvailable = QUV_RT_ERR_API_NOT_AVAILABLE;

constexpr UNUM32 ListOwnApps = 0x2;
constexpr std::string_view OwnApps[] = {"vci-diags", "PDU", "J2534", "pendant"};
constexpr UNUM32 LastAppStatus = 2;

/// The components of a reprogramming list, in the order in which they are applied.
constexpr struct
{
    UNUM32 id;
    const char* name;
    bool manyItems;
} ReproComponents[] = {{2, "PreUpdateBinaries", false},
                       {0, "PreUpdateScripts", false},
                       {3, "ReproList", true},
                       {1, "PostUpdateScripts", false}};

bool HostDefinesReproWrapper()
{
    // Volatile, or the compiler takes the address of a member function for granted, even that of a weak one.
    const volatile auto count = &CReproWrapper::GetNumberOfReproItems;
    const volatile auto item = &CReproWrapper::GetReproItem;
    return count != nullptr && item != nullptr;
}

bool FillAppItem(const CAppList& apps, UNUM32 index, QUV_RT_APP_VCI_ITEM& item)
{
    const CAppVersion& version = apps.GetVersion(index);
    item = {};
    apps.GetAppHandle(index, item.uiHandle);
    SetTextField(item.szName, version.m_strName);
    CUtilities::EncodeVersionBCD(version.m_strVersion, item.uiVersion);
    CUtilities::EncodeDate(version.m_strDate, item.uiDate);

    UNUM32 status = 0;
    if (apps.GetStatus(version.m_strName.c_str(), status) != 0 || status > LastAppStatus)
        return false;
    item.uiStatus = status + 1;
    return true;
}

} // namespace

int CDeviceMgr::GetAppsPC(UNUM32&, QUV_RT_APP_PC_ITEM_LIST*)
{
    return NotAvailable;
}

int CDeviceMgr::GetAppsVCI(UNUM32, UNUM32, UNUM32&, QUV_RT_APP_VCI_ITEM_LIST*)
{
    return NotAvailable;
}

int CDeviceMgr::GetAppsVCI(UNUM32, UNUM32&, QUV_RT_APP_VCI_ITEM_LIST*)
{
    return NotAvailable;
}

int CDeviceMgr::GetCfgApp(UNUM32, UNUM32&)
{
    return NotAvailable;
}

int CDeviceMgr::SetCfgApp(UNUM32, UNUM32)
{
    return NotAvailable;
}

int CDeviceMgr::CtlApp(UNUM32, UNUM32)
{
    return NotAvailable;
}

int CDeviceMgr::InstallGetStatus(UNUM32, QUV_RT_APP_STATUS&)
{
    LogInfo("CDeviceMgr::InstallGetStatus Leaving");
    return NotAvailable;
}

int CDeviceMgr::InstallVCIApp(const char*, QUV_RT_APP_STATUS&, UNUM32&)
{
    LogInfo("DevMgr::InstallVCIApp Leaving");
    return NotAvailable;
}

int CDeviceMgr::UninstallVCIApp(const char*, QUV_RT_APP_STATUS&, UNUM32&)
{
    LogInfo("DevMgr::UninstallVCIApp Leaving");
    return NotAvailable;
}

int CDeviceMgr::UpdateSystemFirmware(QUV_RT_APP_STATUS&, UNUM32&)
{
    LogInfo("DevMgr::UpdateSystemFirmware Leaving");
    return NotAvailable;
}

int CDeviceMgr::RunAppUninstall(std::string&)
{
    LogInfo("DevMgr::RunAppUninstall Leaving iRet = %d", Failed);
    return Failed;
}

int CDeviceMgr::LoadAppUpdate(std::string&, ReproItems&, ReproItems&, UNUM32&, UNUM32&)
{
    LogInfo("DevMgr::RunAppUpdate Leaving");
    return Failed;
}

int CDeviceMgr::RunDeviceUpdate(ReproItems&, ReproItems&, ReproItems&, CRepro&, CRepro&, CRepro&, UNUM32, UNUM32&,
                                UNUM32)
{
    LogInfo("DevMgr::RunDeviceUpdate SN %d Leaving iRet = %d", 0, Failed);
    return Failed;
}

int CDeviceMgr::LoadSystemUpdate(ReproItems&, ReproItems&, ReproItems&, CRepro&, CRepro&, CRepro&, UNUM32&, UNUM32&)
{
    LogInfo("DevMgr::LoadSystemUpdate Entering");
    LogInfo("DevMgr::LoadSystemUpdate Leaving");
    return 0;
}

int CDeviceMgr::LoadExternalFile(std::string&, UNUM32, bool, CRepro&, UNUM32&, UNUM32&)
{
    return Traced("CDeviceMgr::LoadExternalFile", [] { return 0; });
}

int CDeviceMgr::ReproHelper(UNUM32, CRepro&, CReproMsg&, UNUM32&)
{
    return Failed;
}

int CDeviceMgr::ProcessAppList(CAppList& apps, UNUM32 flags, UNUM32& size, QUV_RT_APP_VCI_ITEM_LIST* list)
{
    const UNUM32 count = apps.GetNumberOfApps();
    if (const int result = CheckListBuffer(size, list, count))
        return result;
    size = static_cast<UNUM32>(ListSize<QUV_RT_APP_VCI_ITEM_LIST>(count));
    list->uiCount = 0;
    list->pItems = ItemsBehind(list);

    // The last application decides the result; one with an unknown status is listed with status 0.
    int result = 0;
    for (UNUM32 index = 0; index < count; ++index)
    {
        const bool own = std::count(std::begin(OwnApps), std::end(OwnApps), apps.GetVersion(index).m_strName) != 0;
        if (!own || (flags & ListOwnApps) != 0)
            result = FillAppItem(apps, index, list->pItems[list->uiCount++]) ? 0 : Failed;
    }
    return result;
}

int CDeviceMgr::ProgramReproList(UNUM32 install, UNUM32& progress, CReproWrapper& wrapper, UNUM32&, UNUM32)
{
    const UNUM32 serialNumber = m_Device.m_uiSerialNumber;
    if (serialNumber == 0 || !HostDefinesReproWrapper())
        return Failed;

    LogInfo("DevMgr::ProgramReproList SN %d Entering", serialNumber);
    int result = 0;
    for (const auto& [id, name, manyItems] : ReproComponents)
    {
        result = ProgramComponent(install, progress, wrapper, id, manyItems ? wrapper.GetNumberOfReproItems(id) : 1);
        LogInfo("DevMgr::ProgramReproList SN %d %s iRet = %d", serialNumber, name, result);
        if (result != 0)
            break;
    }
    LogInfo("DevMgr::ProgramReproList SN %d Leaving iRet = %d", serialNumber, result);
    return result;
}

int CDeviceMgr::ProgramComponent(UNUM32 install, UNUM32& progress, CReproWrapper& wrapper, UNUM32 component,
                                 UNUM32 count)
{
    int result = 0;
    for (UNUM32 index = 0; result == 0 && index < count; ++index)
    {
        CRepro* item = nullptr;
        CReproMsg* message = nullptr;
        result = wrapper.GetReproItem(component, index, item, message);
        if (result == 0 && item != nullptr && message != nullptr)
            result = ReproHelper(install, *item, *message, progress);
    }
    return result;
}
