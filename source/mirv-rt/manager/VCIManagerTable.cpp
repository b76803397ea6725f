// The VCI table, which gives each interface of each known VCI its handle, and the look-ups in both tables.
#include "mirv-rt/manager/VCIManager.h"

#include "common/services/IdentClient.h"
#include "common/status/VCIInfo.h"
#include "mirv-rt/module/VCIModule.h"

#include <array>
#include <iterator>

namespace
{

/// The order of a VCI info's slots, and that in which new handles are given out.
constexpr VCI_IF_TYPE SlotTypes[] = {VCI_IF_ETHERNET, VCI_IF_WIRELESS, VCI_IF_USB, VCI_IF_LOCAL, VCI_IF_BLUETOOTH};

using Slots = std::array<CVCIInfo::CIFInfo, std::size(SlotTypes)>;

std::unique_ptr<CVCIInfo> MakeInfo(UNUM32 moduleType, UNUM32 serialNumber, VCI_MODULE_STATE state, const Slots& slots,
                                   UNUM32 diagActive, bool inUse)
{
    return std::make_unique<CVCIInfo>(true, moduleType, serialNumber, state, slots[0], slots[1], slots[2], slots[3],
                                      slots[4], diagActive, inUse);
}

} // namespace

UNUM32 CVCIManager::UpdateVCIInfos()
{
    const CRecursiveLock lock(m_mutexTables);
    CVCIStatusMap statuses;
    if (const UNUM32 result = CIdentClient::GetIdentClient()->GetModuleIds(statuses, VCI_HANDLE_UNDEF, true))
        return result;

    decltype(m_mapVCIInfos) table;
    for (const auto& entry : statuses.m_statuses)
    {
        const CVCIStatus& status = entry.second;
        if (status.m_uiSerialNumber != 0)
            table[status.m_uiSerialNumber] = MakeVCIInfo(status);
    }
    m_mapVCIInfos = std::move(table);

    for (const auto& entry : m_mapModules)
    {
        CVCIModule& module = *entry.second;
        if (module.GetConnectionStatus() == CVCIModule::VCI_CONNECTION_STATUS::Broken)
            continue;
        const CVCIStatus& status = statuses.GetVCIStatus(module.GetSerialNumber());
        if (status.m_uiSerialNumber != 0)
            module.SetModuleState(status.m_eModuleState);
        if (module.GetIFType() != VCI_IF_LOCAL)
            KeepHandleOf(module);
    }
    return 0;
}

/// The new entry of a reported VCI. An interface takes the handle of its open module, else the one it has in the old
/// table, else a new one.
std::unique_ptr<CVCIInfo> CVCIManager::MakeVCIInfo(const CVCIStatus& status)
{
    Slots slots;
    const auto old = m_mapVCIInfos.find(status.m_uiSerialNumber);
    if (old != m_mapVCIInfos.end())
        old->second->RetrieveHandlesIfExist(slots[0].m_uiHandle, slots[1].m_uiHandle, slots[2].m_uiHandle,
                                            slots[3].m_uiHandle, slots[4].m_uiHandle);

    for (std::size_t index = 0; index < slots.size(); ++index)
    {
        const VCI_IF_TYPE type = SlotTypes[index];
        CVCIInfo::CIFInfo& slot = slots[index];
        slot.m_strAddress = status.GetAddr(type);
        if (type == VCI_IF_WIRELESS)
            slot.m_uiQuality = status.GetLinkQuality();

        if ((status.m_uiDetectedIFs & type) == 0)
            slot.m_uiHandle = VCI_HANDLE_UNDEF;
        else if (const CVCIModule* module = FindModule(status.m_uiSerialNumber, type))
            slot.m_uiHandle = module->GetHandle();
        else if (slot.IsEmpty())
            slot.m_uiHandle = CVCIModule::GetNewVCIHandle();
    }
    return MakeInfo(m_uiModuleType, status.m_uiSerialNumber, status.m_eModuleState, slots, status.m_uiDiagActive,
                    false);
}

/// Keeps an open module in the VCI table although its interface, or its whole VCI, may no longer be reported.
void CVCIManager::KeepHandleOf(const CVCIModule& module)
{
    const CVCIInfo::CIFInfo slot{module.GetHandle(), module.GetAddress()};
    const auto known = m_mapVCIInfos.find(module.GetSerialNumber());
    if (known != m_mapVCIInfos.end())
    {
        known->second->UpdateVCIAPIDetectVCIInfo(module.GetIFType(), slot);
        return;
    }

    Slots slots;
    for (std::size_t index = 0; index < slots.size(); ++index)
        if (SlotTypes[index] == module.GetIFType())
            slots[index] = slot;
    const auto state = static_cast<VCI_MODULE_STATE>(module.GetModuleState());
    m_mapVCIInfos[module.GetSerialNumber()] = MakeInfo(0, module.GetSerialNumber(), state, slots, 0, true);
}

/// The caller holds the table lock.
CVCIModule* CVCIManager::FindModule(UNUM32 serialNumber, UNUM32 ifType)
{
    for (const auto& entry : m_mapModules)
        if (entry.second->GetSerialNumber() == serialNumber && entry.second->GetIFType() == ifType)
            return entry.second.get();
    return nullptr;
}

CVCIModule* CVCIManager::GetVCI(UNUM32 hVCI)
{
    const CRecursiveLock lock(m_mutexTables);
    const auto found = m_mapModules.find(hVCI);
    return found != m_mapModules.end() ? found->second.get() : nullptr;
}

CVCIInfo* CVCIManager::GetVCIInfo(UNUM32 hVCI)
{
    if (hVCI == VCI_HANDLE_UNDEF)
        return nullptr;
    const CRecursiveLock lock(m_mutexTables);
    for (const auto& entry : m_mapVCIInfos)
        if (entry.second->IsValidHandle(hVCI))
            return entry.second.get();
    return nullptr;
}

UNUM32 CVCIManager::GetHandleIfExists(const char* address)
{
    if (!address)
        return VCI_HANDLE_UNDEF;
    const CRecursiveLock lock(m_mutexTables);
    for (const auto& entry : m_mapVCIInfos)
    {
        const UNUM32 handle = entry.second->GetHandle(address);
        if (handle != VCI_HANDLE_UNDEF)
            return handle;
    }
    return VCI_HANDLE_UNDEF;
}
