// What the identification client does with the records that the identification service pushes.

#include "common/services/IdentClient.h"

#include "common/core/Log.h"
#include "common/net/IFMonitor.h"
#include "common/records/IdentRecords.h"
#include "common/records/SessionRecords.h"
#include "common/services/FirmwareMgr.h"
#include "common/status/IdentStatusRecords.h"
#include "common/status/VCIStatusDiff.h"

#include <algorithm>

namespace
{

/// Where a VCI is reached that offers a wireless network of its own.
constexpr char PointToPointAddress[] = "192.168.174.2";

constexpr struct
{
    UNUM32 bit;
    const char* name;
} DeviceChanges[] = {
    {CVCIStatusDiff::NUM_DEVICES_CHANGED, "NUM_DEVICES_CHANGED"},
    {CVCIStatusDiff::PRODUCT_VERSION_CHANGED, "PRODUCT_VERSION_CHANGED"},
    {CVCIStatusDiff::ADDRESS_MAP_CHANGED, "ADDRESS_MAP_CHANGED"},
    {CVCIStatusDiff::SESSION_LIST_CHANGED, "SESSION_LIST_CHANGED"},
    {CVCIStatusDiff::APP_LIST_CHANGED, "APP_LIST_CHANGED"},
    {CVCIStatusDiff::APP_COMP_LIST_CHANGED, "APP_COMP_LIST_CHANGED"},
    {CVCIStatusDiff::SYS_COMP_LIST_CHANGED, "SYS_COMP_LIST_CHANGED"},
    {CVCIStatusDiff::MODULE_STATE_CHANGED, "MODULE_STATE_CHANGED"},
    {CVCIStatusDiff::DIAG_ACTIVE_CHANGED, "DIAG_ACTIVE_CHANGED"},
    {CVCIStatusDiff::LEGACY_CHANGED, "LEGACY_CHANGED"},
};

constexpr UNUM32 WifiChanges =
    CVCIStatusDiff::WIFI_ENABLE_CHANGED | CVCIStatusDiff::WIFI_AP_STATE_CHANGED |
    CVCIStatusDiff::WIFI_LINK_QUALITY_CHANGED | CVCIStatusDiff::WIFI_LINK_QUALITY_RAW_CHANGED |
    CVCIStatusDiff::WIFI_LINK_SIGNAL_LEVEL_CHANGED | CVCIStatusDiff::WIFI_LINK_NOISE_LEVEL_CHANGED;

void LogChanges(UNUM32 changedItems)
{
    LogInfo("CIdentService::OnDataReceived uiChangedItems = 0x%08X", changedItems);
    for (const auto& change : DeviceChanges)
    {
        if (changedItems & change.bit)
            LogInfo("CIdentService::OnDataReceived %s", change.name);
    }
}

bool OnlyWifiChanged(UNUM32 changedItems)
{
    return changedItems != 0 && (changedItems & ~WifiChanges) == 0;
}

void AnswerKeepAlive(CArchiveBuffer& in, CArchiveBuffer& out)
{
    if (CSessionKeepAlive_Send().Serialize(in))
        CSessionKeepAlive_Recv().Serialize(out);
}

} // namespace

int CIdentClient::OnDataReceived(CArchiveBuffer& in, CArchiveBuffer& out, const char* /*remote*/, const char* /*local*/)
{
    unsigned int size = 0;
    in.GetData(size);
    if (size < CArchiveBuffer::ID_SIZE)
        return -1;

    in.Reset(false);
    switch (in.GetObjectId())
    {
    case CSerialize::SID_IDENT_EVENT_SEND:
        HandleEvent(in, out);
        break;
    case CSerialize::SID_IDENT_ERROR_SEND:
        HandleError(in, out);
        break;
    case CSerialize::SID_SESSION_KEEP_ALIVE_SEND:
        AnswerKeepAlive(in, out);
        break;
    }
    return 0;
}

void CIdentClient::HandleEvent(CArchiveBuffer& in, CArchiveBuffer& out)
{
    CIdentEvent_Send pushed;
    if (!pushed.Serialize(in))
        return;
    UNUM32 event = pushed.m_uiEvent;
    UNUM32 subEvent = pushed.m_uiSubEvent;
    LogInfo("CIdentService::OnDataReceived uiEvent = 0x%08X uiSubEvent = 0x%08X", event, subEvent);

    CIdentEvent_Recv reply;
    if (event == QUV_RT_SYS_EVT && subEvent == QUV_RT_SYS_EVT_DEVICE_STATE)
    {
        unsigned int changedItems = 0;
        reply.m_iRet = static_cast<SNUM32>(TakeStatusMap(pushed.m_statusMap, changedItems));
        if (OnlyWifiChanged(changedItems))
        {
            event = QUV_RT_AP_EVT;
            subEvent = QUV_RT_AP_EVT_WIFI_CHANGE_STATE;
        }
    }
    else if (event == QUV_RT_CFG_EVT && subEvent == QUV_RT_CFG_EVT_INTERFACE_CHANGE)
    {
        const CRecursiveLock lock(m_mutexIdent);
        m_bindMap = pushed.m_bindMap;
    }

    if (reply.Serialize(out) && reply.m_iRet == 0)
    {
        LogInfo("CIdentService::OnDataReceived Notify Upper uiEvent = 0x%08X uiSubEvent = 0x%08X", event, subEvent);
        OnEvent(event, subEvent);
    }
}

void CIdentClient::HandleError(CArchiveBuffer& in, CArchiveBuffer& out)
{
    CIdentError_Send pushed;
    if (!pushed.Serialize(in))
        return;
    m_uiUsbError = pushed.m_uiError;
    LogInfo("CIdentService::OnDataReceived SID_IDENT_ERROR_SEND uiError = 0x%08X", pushed.m_uiError);

    if (IsInterfaceError(pushed.m_uiError))
    {
        const CRecursiveLock lock(m_mutexIdent);
        m_statusMap.Clear();
    }

    if (CIdentError_Recv().Serialize(out))
    {
        LogInfo("CIdentService::OnDataReceived Notify Upper uiError = 0x%08X", pushed.m_uiError);
        OnError(pushed.m_uiError);
    }
}

UNUM32 CIdentClient::TakeStatusMap(CVCIStatusMap& statuses, unsigned int& changedItems)
{
    if (const UNUM32 result = ProcessVCIStatusMap(statuses))
        return result;

    const CRecursiveLock lock(m_mutexIdent);
    CompareDeviceList(statuses, m_statusMap, changedItems);
    m_statusMap = statuses;
    m_uiUsbError = 0;
    LogChanges(changedItems);
    return 0;
}

UNUM32 CIdentClient::CompareDeviceList(CVCIStatusMap& current, CVCIStatusMap& previous, unsigned int& changedItems)
{
    const UNUM32 count = current.GetNumberOfVCIs();
    const auto isNew = [&previous](const auto& entry) { return previous.m_statuses.count(entry.first) == 0; };

    changedItems = CVCIStatusDiff::NUM_DEVICES_CHANGED;
    if (count != previous.GetNumberOfVCIs())
    {
        LogInfo("CIdentClient::CompareDeviceList Leaving NUM_DEVICES_CHANGED");
        return 0;
    }
    if (std::any_of(current.m_statuses.begin(), current.m_statuses.end(), isNew))
    {
        LogInfo("CIdentClient::CompareDeviceList NUM_DEVICES_CHANGED uiNumVCIs_1 = %d, uiNumVCIs_2 = %d", count, count);
        return 0;
    }

    changedItems = 0;
    for (const auto& [serialNumber, status] : current.m_statuses)
    {
        CVCIStatusDiff diff(previous.GetVCIStatus(serialNumber));
        if (status != diff)
            changedItems |= diff.GetChangedItems();
    }
    LogInfo("CIdentClient::CompareDeviceList Leaving uiChangedItems=0x%08X", changedItems);
    return 0;
}

UNUM32 CIdentClient::ProcessVCIStatusMap(CVCIStatusMap& statuses)
{
    CFirmwareMgr* firmware = CFirmwareMgr::GetFirmwareMgr();
    CAppList applications;
    const UNUM32 result = firmware->GetAppList(applications);

    for (auto& entry : statuses.m_statuses)
    {
        CVCIStatus& status = entry.second;
        if (result != 0 || status.m_uiSerialNumber == 0)
            continue;

        LogInfo("CIdentClient::ProcessVCIStatusMap SN = %d Legacy = %d", status.m_uiSerialNumber, status.m_bLegacy);
        if (status.m_eModuleState != VCI_MODULE_STATE_READY)
            continue;
        if (status.m_bWifiValid)
            CompleteWirelessAddress(status);
        Classify(status, firmware->GetProductVersion());
    }
    LogInfo("CIdentClient::ProcessVCIStatusMap Leaving iRet = %d", result);
    return result;
}

void CIdentClient::CompleteWirelessAddress(CVCIStatus& status)
{
    const std::string address = status.GetAddr(VCI_IF_WIRELESS);
    const char* bindAddress = nullptr;
    if (address.empty())
    {
        status.m_uiDetectedIFs |= VCI_IF_WIRELESS;
        status.AddAddr(VCI_IF_WIRELESS, PointToPointAddress);
        LogInfo("CIdentClient::ProcessVCIStatusMap Adding P2P Addr m_uiDetectedIFs = 0x%08X", status.m_uiDetectedIFs);
    }
    else if (CheckBindAddr(address.c_str(), bindAddress) == 0)
        status.m_uiDetectedIFs |= VCI_IF_WIRELESS;
    else
        LogError("CIdentClient::ProcessVCIStatusMap VCI Addressing not valid");
}

void CIdentClient::Classify(CVCIStatus& status, UNUM32 supportedVersion) const
{
    if (status.m_uiModuleType != m_uiModuleType)
    {
        status.m_eModuleState = VCI_MODULE_STATE_UNDETERMINED;
        LogError("CIdentClient::ProcessVCIStatusMap Module Type Mismatch VCI_MODULE_STATE_UNDETERMINED");
    }
    else if (status.GetProductVersion() > supportedVersion)
    {
        status.m_eModuleState = VCI_MODULE_STATE_DLL_OUT_OF_DATE;
        LogError("CIdentClient::ProcessVCIStatusMap Version Mismatch VCI_MODULE_STATE_DLL_OUT_OF_DATE");
    }
    else if (status.GetProductVersion() < supportedVersion)
    {
        status.m_eModuleState = VCI_MODULE_STATE_FW_OUT_OF_DATE;
        LogError("CIdentClient::ProcessVCIStatusMap Version Mismatch VCI_MODULE_STATE_FW_OUT_OF_DATE");
    }
}
