// The table of known VCIs, and the module list that is made from it. Each interface of a VCI is a module, whose handle
// lasts as long as the interface is reported or has a session.

#include "api-layer/PDUManager.h"

#include "common/services/IdentClient.h"
#include "pdu-data/PDUModuleItem.h"

#include <array>

namespace
{

/// In the order of `CVCIInfo`'s slots.
constexpr std::array SlotTypes{VCI_IF_ETHERNET, VCI_IF_WIRELESS, VCI_IF_USB, VCI_IF_LOCAL, VCI_IF_BLUETOOTH};

struct CSlots
{
    /// Null for a type that has no slot.
    CVCIInfo::CIFInfo* Find(VCI_IF_TYPE type)
    {
        const std::array slots{&ethernet, &wireless, &usb, &local, &bluetooth};
        for (std::size_t index = 0; index < slots.size(); ++index)
        {
            if (SlotTypes[index] == type)
                return slots[index];
        }
        return nullptr;
    }

    CVCIInfo::CIFInfo ethernet, wireless, usb, local, bluetooth;
};

} // namespace

UNUM32 CPDUManager::UpdateVCIInfos()
{
    const CRecursiveLock lock(m_mutexVCIInfo);
    CVCIStatusMap statuses;
    if (const UNUM32 result = CIdentClient::GetIdentClient()->GetModuleIds(statuses, VCI_HANDLE_UNDEF, false))
        return result;

    // Only the records of VCIs that were connected by address outlast a refresh.
    decltype(m_mapVCIInfos) previous;
    for (auto entry = m_mapVCIInfos.begin(); entry != m_mapVCIInfos.end();)
    {
        const auto current = entry++;
        if (current->second->IsVCIAPIDetectVCI())
            previous.insert(m_mapVCIInfos.extract(current));
    }

    for (const auto& [key, status] : statuses.m_statuses)
    {
        if (status.m_uiSerialNumber != 0)
            EnterReportedVCI(status, previous[status.m_uiSerialNumber].get());
    }
    for (const auto& [handle, session] : m_mapVCIs)
    {
        if (session->GetConnectionStatus() != CVCI::VCI_CONNECTION_STATUS::Lost && session->GetIfType() != VCI_IF_LOCAL)
            EnterSession(*session, true);
    }
    return 0;
}

void CPDUManager::EnterReportedVCI(const CVCIStatus& status, const CVCIInfo* previous)
{
    CSlots slots;
    auto& [ethernet, wireless, usb, local, bluetooth] = slots;
    if (previous)
        previous->RetrieveHandlesIfExist(ethernet.m_uiHandle, wireless.m_uiHandle, usb.m_uiHandle, local.m_uiHandle,
                                         bluetooth.m_uiHandle);
    for (const auto& [handle, session] : m_mapVCIs)
    {
        CVCIInfo::CIFInfo* slot = slots.Find(session->GetIfType());
        if (slot && session->GetModuleId() == status.m_uiSerialNumber)
            slot->m_uiHandle = handle;
    }

    for (const VCI_IF_TYPE type : SlotTypes)
    {
        CVCIInfo::CIFInfo& slot = *slots.Find(type);
        if ((status.m_uiDetectedIFs & type) == 0)
            slot.m_uiHandle = VCI_HANDLE_UNDEF;
        else if (slot.IsEmpty())
            slot.m_uiHandle = CVCI::GetNewVCIHandle();
        slot.m_strAddress = status.GetAddr(type);
    }
    wireless.m_uiQuality = status.GetLinkQuality();

    if (const auto found = m_mapVCIInfos.find(status.m_uiSerialNumber); found != m_mapVCIInfos.end())
        found->second->UpdateVCIAPIDetectVCIInfo(ethernet, wireless, usb, local, bluetooth, status.m_eModuleState,
                                                 status.m_uiDiagActive, false);
    else
        m_mapVCIInfos[status.m_uiSerialNumber] =
            std::make_unique<CVCIInfo>(true, m_uiModuleType, status.m_uiSerialNumber, status.m_eModuleState, ethernet,
                                       wireless, usb, local, bluetooth, status.m_uiDiagActive, false);
}

void CPDUManager::EnterSession(const CVCI& session, bool apiDetected)
{
    const CVCIInfo::CIFInfo own{session.GetVCIHandle(), session.GetAddress()};
    const CRecursiveLock lock(m_mutexVCIInfo);
    if (const auto found = m_mapVCIInfos.find(session.GetModuleId()); found != m_mapVCIInfos.end())
    {
        if (apiDetected)
            found->second->UpdateVCIAPIDetectVCIInfo(session.GetIfType(), own);
        else
            found->second->UpdateUserDetectVCIInfo(session.GetIfType(), own);
        return;
    }

    CSlots slots;
    if (CVCIInfo::CIFInfo* slot = slots.Find(session.GetIfType()))
        *slot = own;
    m_mapVCIInfos[session.GetModuleId()] = std::make_unique<CVCIInfo>(
        apiDetected, session.GetModuleType(), session.GetModuleId(), session.GetModuleState(), slots.ethernet,
        slots.wireless, slots.usb, slots.local, slots.bluetooth, 0, true);
}

UNUM32 CPDUManager::ForgetLostInterface(UNUM32 hVCI)
{
    // One hold of the lock: a VCI that is still reported takes its handle back from the lost session, which the
    // application may remove at any moment.
    const CRecursiveLock lock(m_mutexVCIInfo);
    CVCIInfo* info = GetVCIInfo(hVCI);
    const CVCI* session = GetVCI(hVCI);
    if (info && session)
        info->ClearIFInfo(session->GetIfType());
    return UpdateVCIInfos();
}

CVCIInfo* CPDUManager::GetVCIInfo(UNUM32 handle)
{
    for (const auto& [serialNumber, info] : m_mapVCIInfos)
    {
        if (info->IsValidHandle(handle))
            return info.get();
    }
    return nullptr;
}

UNUM32 CPDUManager::GetHandleIfExists(const char* address)
{
    const CRecursiveLock lock(m_mutexVCIInfo);
    for (const auto& [serialNumber, info] : m_mapVCIInfos)
    {
        if (const UNUM32 handle = info->GetHandle(address); handle != VCI_HANDLE_UNDEF)
            return handle;
    }
    return VCI_HANDLE_UNDEF;
}

T_PDU_ERROR CPDUManager::PDUGetModuleIds(PDU_MODULE_ITEM** moduleList)
{
    return PDUCall([&] {
        if (!moduleList)
            return PDU_ERR_INVALID_PARAMETERS;

        auto item = std::make_unique<CPDUModuleItem>();
        {
            const CRecursiveLock lock(m_mutexVCIInfo);
            for (const auto& [serialNumber, info] : m_mapVCIInfos)
                info->AddModuleData(item.get());
        }

        // A session knows better than the record.
        PDU_MODULE_ITEM& list = item->GetPDUData();
        for (UNUM32 index = 0; index < list.NumEntries; ++index)
        {
            PDU_MODULE_DATA& entry = list.pModuleData[index];
            UNUM32 timestamp = 0;
            UNUM32 extra = 0;
            if (CVCI* session = GetVCI(entry.hMod))
                session->PDUGetStatus(PDU_HANDLE_UNDEF, PDU_HANDLE_UNDEF, entry.ModuleStatus, timestamp, extra);
        }

        *moduleList = m_RetrievedItems.AddItem(std::move(item));
        return PDU_STATUS_NOERROR;
    });
}
