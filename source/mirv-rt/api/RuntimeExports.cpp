// The exports that start the runtime, register callbacks, and find and connect VCIs.
#include "qorn/RuntimeApi.h"

#include "common/core/Log.h"
#include "common/core/VCITime.h"
#include "mirv-rt/api/Export.h"

#include <cstdarg>

namespace
{

void LogVCIs(const QUV_RT_VCI_ITEM_LIST& list)
{
    for (UNUM32 index = 0; index < list.uiCount; ++index)
    {
        const QUV_RT_VCI_ITEM& item = list.pItems[index];
        LogInfo("QuvRtGetModuleIds VCI = %d, IF = 0x%04X, State = %d, Type = %d", item.uiSerialNumber,
                item.uiInterfaces, item.uiState, item.uiModuleType);
    }
}

} // namespace

UNUM32 QuvRtConstruct(const char* pszOptions)
{
    return CExport(__func__).WithBareEntry().WithDecimalResult().Forward(&CVCIManager::Construct, pszOptions);
}

UNUM32 QuvRtDestruct()
{
    return CExport(__func__).WithDecimalResult().Forward(&CVCIManager::Destruct);
}

UNUM32 QuvRtGetErrorInfo(QUV_RT_ERROR_INFO* pInfo)
{
    return CExport(__func__).WithoutTrace().Forward(&CVCIManager::GetErrorInfo, pInfo);
}

void QuvRtLog(UNUM32 level, SNUM32 number1, const char* pszText, SNUM32 number2, UNUM32 number3, UNUM32 category,
              const char* pszFormat, ...)
{
    va_list arguments;
    va_start(arguments, pszFormat);
    CExport(__func__).WithoutTrace().Forward([&](CVCIManager& manager) {
        manager.Log(level, number1, pszText, number2, number3, category, pszFormat, arguments);
        return 0;
    });
    va_end(arguments);
}

UNUM32 QuvRtGetTimestamp(UNUM32 hVCI, UNUM32* pTimestampUs)
{
    // The one export that does without the manager.
    return GuardExport(__func__, QUV_RT_ERR_INTERAL, [&] {
        LogInfo("QuvRtGetTimestamp Entering hVCI = 0x%08X", hVCI);
        if (!pTimestampUs)
            return QUV_RT_ERR_INVALID_ARGUMENT;
        *pTimestampUs = IVCITime::GetVCITime()->GetTime();
        LogInfo("QuvRtGetTimestamp Leaving uiTimestampUs = 0x%08X", *pTimestampUs);
        return QUV_RT_NO_ERROR;
    });
}

UNUM32 QuvRtSetEventCallback(UNUM32 hVCI, UNUM32 eventMask, QUV_RT_EVENT_CALLBACK callback, void* pTag)
{
    return CExport(__func__, hVCI)
        .Shows("Event Mask = 0x%08X", eventMask)
        .Forward(&CVCIManager::SetEventCallback, hVCI, eventMask, callback, pTag);
}

UNUM32 QuvRtGetEventCallback(UNUM32 hVCI, UNUM32* pEventMask, QUV_RT_EVENT_CALLBACK* pCallback, void** ppTag)
{
    CExport call(__func__, hVCI);
    return call.Needs(pEventMask, pCallback, ppTag).Forward([&](CVCIManager& manager) {
        const UNUM32 result = manager.GetEventCallback(hVCI, *pEventMask, *pCallback, *ppTag);
        if (result == 0)
            call.Reports("puiEventMask = 0x%08X", *pEventMask);
        return result;
    });
}

UNUM32 QuvRtGetModuleIds(UNUM32* pSize, QUV_RT_VCI_ITEM_LIST* pList)
{
    return CExport(__func__).Needs(pSize).Forward([&](CVCIManager& manager) {
        const UNUM32 result = manager.GetModuleIds(*pSize, pList);
        if (result == 0)
            LogVCIs(*pList);
        return result;
    });
}

UNUM32 QuvRtGetModuleInfo(UNUM32 serialNumber, UNUM32* pSize, QUV_RT_VCI_INFO* pInfo)
{
    return CExport(__func__).Shows("uiSN = %d", serialNumber).Needs(pSize).Forward([&](CVCIManager& manager) {
        return manager.GetModuleInfo(serialNumber, *pSize, pInfo);
    });
}

UNUM32 QuvRtConnect(UNUM32 serialNumber, UNUM32 ifType, UNUM32* phVCI)
{
    return CExport(__func__).Shows("uiSN = %d", serialNumber).Needs(phVCI).Forward([&](CVCIManager& manager) {
        const UNUM32 result = manager.Connect(serialNumber, ifType, *phVCI);
        if (result == 0)
            LogInfo("QuvRtConnect hVCI = 0x%08X", *phVCI);
        return result;
    });
}

UNUM32 QuvRtDisconnect(UNUM32 hVCI)
{
    return CExport(__func__, hVCI).Forward(&CVCIManager::Disconnect, hVCI);
}

UNUM32 QuvRtGetConStatus(UNUM32 hVCI, UNUM32* pStatus)
{
    CExport call(__func__, hVCI);
    return call.Needs(pStatus).Forward([&](CVCIManager& manager) {
        const UNUM32 result = manager.GetConStatus(hVCI, *pStatus);
        if (result == 0)
            call.Reports("ConStatus = 0x%08X", *pStatus);
        return result;
    });
}

UNUM32 QuvRtConfigureWifiInterface()
{
    return CExport(__func__).WithDecimalResult().Forward(&CVCIManager::ConfigureWifiInterface);
}

UNUM32 QuvRtConfigureUsbInterface()
{
    return CExport(__func__).WithDecimalResult().Forward(&CVCIManager::ConfigureUsbInterface);
}

UNUM32 QuvRtGetVersionInformation(UNUM32 hVCI, UNUM32 serialNumber, UNUM32* pSize, QUV_RT_VERSION_INFO* pInfo)
{
    return CExport(__func__, hVCI).Needs(pSize).Forward([&](CVCIManager& manager) {
        return manager.GetVersionInformation(hVCI, serialNumber, *pSize, pInfo);
    });
}
