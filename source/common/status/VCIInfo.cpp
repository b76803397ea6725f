#include "common/status/VCIInfo.h"

#include "common/core/Locks.h"
#include "pdu-data/PDUModuleItem.h"
#include "qorn/PDUCodes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

CVCIInfo::CVCIInfo(bool apiDetected, unsigned int moduleType, unsigned int serialNumber, VCI_MODULE_STATE state,
                   const CIFInfo& ethernet, const CIFInfo& wireless, const CIFInfo& usb, const CIFInfo& local,
                   const CIFInfo& bluetooth, unsigned int diagActive, bool inUse)
    : m_uiModuleType(moduleType), m_uiSerialNumber(serialNumber), m_bApiDetected(apiDetected),
      m_eState(state), m_slots{{{VCI_IF_ETHERNET, IFTYPE_ETHERNET, ethernet},
                                {VCI_IF_WIRELESS, IFTYPE_WIRELESS, wireless},
                                {VCI_IF_USB, IFTYPE_USB, usb},
                                {VCI_IF_LOCAL, IFTYPE_LOCAL, local},
                                {VCI_IF_BLUETOOTH, IFTYPE_BLUETOOTH, bluetooth}}},
      m_uiDiagActive(diagActive), m_bInUse(inUse)
{
}

bool CVCIInfo::IsVCIAPIDetectVCI() const
{
    const CRecursiveLock lock(m_mutex);
    return m_bApiDetected;
}

unsigned int CVCIInfo::GetHandle(VCI_IF_TYPE type) const
{
    const CRecursiveLock lock(m_mutex);
    for (const CSlot& slot : m_slots)
        if (slot.eType == type && type != VCI_IF_BLUETOOTH)
            return slot.info.m_uiHandle;
    return VCI_HANDLE_UNDEF;
}

unsigned int CVCIInfo::GetHandle(const char* address) const
{
    const CRecursiveLock lock(m_mutex);
    for (const CSlot& slot : m_slots)
        if (address && slot.info.m_strAddress == address && slot.eType != VCI_IF_BLUETOOTH)
            return slot.info.m_uiHandle;
    return VCI_HANDLE_UNDEF;
}

bool CVCIInfo::IsValidHandle(unsigned int handle) const
{
    const CRecursiveLock lock(m_mutex);
    return handle != VCI_HANDLE_UNDEF && std::any_of(m_slots.begin(), m_slots.end(), [handle](const CSlot& slot) {
               return slot.info.m_uiHandle == handle;
           });
}

VCI_IF_TYPE CVCIInfo::GetConnectionType(unsigned int handle) const
{
    const CRecursiveLock lock(m_mutex);
    for (const CSlot& slot : m_slots)
        if (slot.info.m_uiHandle == handle)
            return slot.eType;
    std::fprintf(stderr, "CVCIInfo::GetConnectionType: handle %u is not one of VCI %u\n", handle, m_uiSerialNumber);
    std::abort();
}

void CVCIInfo::RetrieveHandlesIfExist(unsigned int& ethernet, unsigned int& wireless, unsigned int& usb,
                                      unsigned int& local, unsigned int& bluetooth) const
{
    const CRecursiveLock lock(m_mutex);
    const std::array handles{&ethernet, &wireless, &usb, &local, &bluetooth};
    for (std::size_t index = 0; index < m_slots.size(); ++index)
        if (!m_slots[index].info.IsEmpty())
            *handles[index] = m_slots[index].info.m_uiHandle;
}

void CVCIInfo::PDUGetStatus(unsigned int& status, unsigned int& extra) const
{
    const CRecursiveLock lock(m_mutex);
    GetPDUModuleStatus(m_eState, m_uiDiagActive, m_bInUse, status, extra);
}

void CVCIInfo::GetPDUModuleStatus(VCI_MODULE_STATE state, unsigned int diagActive, bool inUse, unsigned int& status,
                                  unsigned int& extra)
{
    status = PDU_MODST_NOT_READY;
    switch (state)
    {
    case VCI_MODULE_STATE_READY:
        status = diagActive != 0 || inUse ? PDU_MODST_NOT_AVAIL : PDU_MODST_AVAIL;
        extra = PDU_STATUS_NOERROR;
        break;
    case VCI_MODULE_STATE_FW_OUT_OF_DATE:
        extra = PDU_ERR_MODULE_FW_OUT_OF_DATE;
        break;
    case VCI_MODULE_STATE_DLL_OUT_OF_DATE:
        extra = PDU_ERR_API_SW_OUT_OF_DATE;
        break;
    default:
        extra = PDU_ERR_FCT_FAILED;
        break;
    }
}

void CVCIInfo::AddModuleData(CPDUModuleItem* item) const
{
    const CRecursiveLock lock(m_mutex);
    unsigned int status = 0;
    unsigned int extra = 0;
    PDUGetStatus(status, extra);
    const std::string name = std::to_string(static_cast<SNUM32>(m_uiSerialNumber));

    CPDUModuleData data;
    for (const auto& [type, label, info] : m_slots)
    {
        if (info.IsEmpty())
            continue;
        std::string text = std::string(label) + " IPAddress='" + info.m_strAddress + "'";
        if (type == VCI_IF_WIRELESS && info.m_uiQuality != NO_QUALITY_AVAILABLE)
            text += " WifiSigQuality='" + std::to_string(static_cast<SNUM32>(info.m_uiQuality)) + "'";
        if (!data.SetModuleData(info.m_uiHandle, m_uiModuleType, name.c_str(), text.c_str(),
                                static_cast<T_PDU_STATUS>(status)) ||
            !item->AddModuleData(data))
            return;
    }
}

void CVCIInfo::UpdateVCIAPIDetectVCIInfo(VCI_IF_TYPE type, const CIFInfo& info)
{
    const CRecursiveLock lock(m_mutex);
    for (CSlot& slot : m_slots)
        if (slot.eType == type && type != VCI_IF_BLUETOOTH && slot.info.IsEmpty())
            slot.info = info;
}

void CVCIInfo::UpdateUserDetectVCIInfo(VCI_IF_TYPE type, const CIFInfo& info)
{
    const CRecursiveLock lock(m_mutex);
    m_bApiDetected = false;
    UpdateVCIAPIDetectVCIInfo(type, info);
}

void CVCIInfo::UpdateVCIAPIDetectVCIInfo(const CIFInfo& ethernet, const CIFInfo& wireless, const CIFInfo& usb,
                                         const CIFInfo& local, const CIFInfo& bluetooth, VCI_MODULE_STATE state,
                                         unsigned int diagActive, bool inUse)
{
    const CRecursiveLock lock(m_mutex);
    const std::array updates{&ethernet, &wireless, &usb, &local, &bluetooth};
    for (std::size_t index = 0; index < m_slots.size(); ++index)
        if (m_slots[index].info.IsEmpty())
            m_slots[index].info = *updates[index];
    m_eState = state;
    m_uiDiagActive = diagActive;
    m_bInUse = inUse;
}

void CVCIInfo::ClearIFInfo(VCI_IF_TYPE type)
{
    const CRecursiveLock lock(m_mutex);
    for (CSlot& slot : m_slots)
    {
        if (slot.eType == type)
        {
            slot.info.m_uiHandle = VCI_HANDLE_UNDEF;
            slot.info.m_strAddress.clear();
        }
    }
}
