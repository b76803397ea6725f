// A session's D-PDU operations.

#include "api-layer/VCI.h"

#include "api-layer/VersionItems.h"
#include "common/core/Utilities.h"
#include "common/services/IdentClient.h"
#include "pdu-data/PDUVersionData.h"

#include <functional>

// Passes a session's link operations on to the CPDUModule that CheckModule supplies. ModuleCall
// locks and counts the call, asks for the module with Firmware::Supported and invokes the given
// member function, or a lambda, with that module first; a failed check is returned without
// invoking anything. Status and version queries do their own checks with Firmware::Any, so that
// they can still answer when the firmware is not the supported one. A status query without a link
// skips the module check too, because a missing module is one of the cases it reports.
template <typename Operation, typename... Args>
UNUM32 CVCI::ModuleCall(Operation operation, Args&&... args)
{
    const CScopedCallLock call(m_mutexAPI, m_CallCounter);
    CPDUModule* module = nullptr;
    if (const UNUM32 result = CheckModule(Firmware::Supported, module))
        return result;
    return std::invoke(operation, module, args...);
}

UNUM32 CVCI::PDUCreateComLogicalLink(const CPDUResourceData* resource, UNUM32 resourceId, void* cllTag, UNUM32* phCLL,
                                     const CPDUFlagData* flags)
{
    return ModuleCall(&CPDUModule::PDUCreateComLogicalLink, resource, resourceId, cllTag, phCLL, flags);
}

UNUM32 CVCI::PDUDestroyComLogicalLink(UNUM32 hCLL)
{
    return ModuleCall(&CPDUModule::PDUDestroyComLogicalLink, hCLL);
}

UNUM32 CVCI::PDUConnect(UNUM32 hCLL)
{
    return ModuleCall(&CPDUModule::PDUConnect, hCLL);
}

UNUM32 CVCI::PDUDisconnect(UNUM32 hCLL)
{
    return ModuleCall(&CPDUModule::PDUDisconnect, hCLL);
}

UNUM32 CVCI::PDULockResource(UNUM32 hCLL, UNUM32 mask)
{
    return ModuleCall(&CPDUModule::PDULockResource, hCLL, mask);
}

UNUM32 CVCI::PDUUnlockResource(UNUM32 hCLL, UNUM32 mask)
{
    return ModuleCall(&CPDUModule::PDUUnlockResource, hCLL, mask);
}

UNUM32 CVCI::PDUGetComParam(UNUM32 hCLL, UNUM32 id, std::unique_ptr<CPDUComParam>& comParam)
{
    return ModuleCall(&CPDUModule::PDUGetComParam, hCLL, id, comParam);
}

UNUM32 CVCI::PDUSetComParam(UNUM32 hCLL, const CPDUComParam& comParam)
{
    return ModuleCall(&CPDUModule::PDUSetComParam, hCLL, comParam);
}

UNUM32 CVCI::PDUGetUniqueRespIdTable(UNUM32 hCLL, std::unique_ptr<CPDUUniqueRespIdTable>& table)
{
    return ModuleCall(&CPDUModule::PDUGetUniqueRespIdTable, hCLL, table);
}

UNUM32 CVCI::PDUSetUniqueRespIdTable(UNUM32 hCLL, const CPDUUniqueRespIdTable& table)
{
    return ModuleCall(&CPDUModule::PDUSetUniqueRespIdTable, hCLL, table);
}

UNUM32 CVCI::PDUStartComPrimitive(UNUM32 hCLL, T_PDU_COPT type, UNUM32 size, const UNUM8* data,
                                  const CPDUCoPCtrlData* control, void* copTag, UNUM32* phCoP)
{
    return ModuleCall(&CPDUModule::PDUStartComPrimitive, hCLL, type, size, data, control, copTag, phCoP);
}

UNUM32 CVCI::PDUCancelComPrimitive(UNUM32 hCLL, UNUM32 hCoP)
{
    return ModuleCall(&CPDUModule::PDUCancelComPrimitive, hCLL, hCoP);
}

UNUM32 CVCI::PDUGetEventItem(UNUM32 hCLL, std::unique_ptr<CPDUEventItem>& item)
{
    return ModuleCall(&CPDUModule::PDUGetEventItem, hCLL, item);
}

UNUM32 CVCI::PDUGetEventItems(UNUM32 hCLL, UNUM32& count, EventItems& items)
{
    return ModuleCall(&CPDUModule::PDUGetEventItems, hCLL, count, items);
}

UNUM32 CVCI::PDURegisterEventCallback(UNUM32 hCLL, CALLBACKFNC callback)
{
    return ModuleCall(&CPDUModule::PDURegisterEventCallback, hCLL, callback);
}

UNUM32 CVCI::PDUIoCtl(UNUM32 hCLL, UNUM32 ioctlId, const CPDUDataItem* input, std::unique_ptr<CPDUDataItem>& output)
{
    return ModuleCall(&CPDUModule::PDUIoCtl, hCLL, ioctlId, input, output);
}

UNUM32 CVCI::PDUGetLastError(UNUM32 hCLL, UNUM32& code, UNUM32& hCoP, UNUM32& timestamp, UNUM32& extra)
{
    return ModuleCall(&CPDUModule::PDUGetLastError, hCLL, code, hCoP, timestamp, extra);
}

UNUM32 CVCI::PDUGetResourceStatus(CPDURscStatusItem& item)
{
    return ModuleCall(&CPDUModule::PDUGetResourceStatus, item);
}

UNUM32 CVCI::PDUGetTimestamp(UNUM32* timestamp)
{
    // Tested before the session, so a null pointer gives PDU_ERR_INVALID_PARAMETERS even when
    // there is no module.
    if (!timestamp)
        return PDU_ERR_INVALID_PARAMETERS;
    // The module itself is not used: ModuleCall serves for its lock and check, and the time comes
    // from the transport.
    return ModuleCall([&](CPDUModule*) { return m_pTransport->GetTimestamp(*timestamp); });
}

UNUM32 CVCI::PDUGetStatus(UNUM32 hCLL, UNUM32 hCoP, UNUM32& status, UNUM32& timestamp, UNUM32& extra)
{
    const CScopedCallLock call(m_mutexAPI, m_CallCounter);
    // An undefined link handle asks about the module as a whole; hCoP plays no part then, and the
    // query reports its findings in status and extra, not in the result.
    if (hCLL == PDU_HANDLE_UNDEF)
    {
        GetModuleStatus(status, extra);
        return PDU_STATUS_NOERROR;
    }

    CPDUModule* module = nullptr;
    if (const UNUM32 result = CheckModule(Firmware::Any, module))
        return result;
    return module->PDUGetStatus(hCLL, hCoP, status, timestamp, extra);
}

// Decides by the first condition that applies: state not READY, no communication, a module
// present, diagnostics active without one. PDU_MODST_NOT_AVAIL therefore has two forms: with
// PDU_ERR_COMM_PC_TO_VCI_FAILED when communication is not possible, and with extra 0 when the
// ident client reports active diagnostics.
void CVCI::GetModuleStatus(UNUM32& status, UNUM32& extra) const
{
    // The three values are taken under one lock so that they belong to the same moment. It is
    // released before the ident client is asked, so that this request does not hold up other users
    // of the state.
    CLock lock(m_mutexState);
    const VCI_MODULE_STATE state = m_eModuleState;
    const bool connected = CanCommunicate(false, Firmware::Any) == 0;
    const bool hasModule = m_pModule != nullptr;
    lock.unlock();

    extra = 0;
    if (state != VCI_MODULE_STATE_READY)
    {
        status = PDU_MODST_NOT_READY;
        extra = state == VCI_MODULE_STATE_FW_OUT_OF_DATE ? PDU_ERR_MODULE_FW_OUT_OF_DATE : PDU_ERR_API_SW_OUT_OF_DATE;
    }
    else if (!connected)
    {
        status = PDU_MODST_NOT_AVAIL;
        extra = PDU_ERR_COMM_PC_TO_VCI_FAILED;
    }
    else if (hasModule)
    {
        status = PDU_MODST_READY;
    }
    else
    {
        CVCIStatus vci;
        // A failed GetModuleInfo counts as not busy, so the module is then reported as available.
        const bool busy =
            CIdentClient::GetIdentClient()->GetModuleInfo(m_uiModuleId, vci) == 0 && vci.m_uiDiagActive != 0;
        status = busy ? PDU_MODST_NOT_AVAIL : PDU_MODST_AVAIL;
    }
}

UNUM32 CVCI::PDUGetVersion(CPDUVersionData& version)
{
    {
        // This block ends the counted call before VCIGetVersion starts its own through
        // TransportCall. The module pointer serves only to confirm that there is a module.
        const CScopedCallLock call(m_mutexAPI, m_CallCounter);
        CPDUModule* module = nullptr;
        if (const UNUM32 result = CheckModule(Firmware::Any, module))
            return result;
    }

    std::string brand;
    CUtilities::GetBrand(m_uiModuleType, brand);
    version.SetHwName(brand);
    version.SetFwName(brand);
    PDU_VERSION_DATA& data = version.GetPDUData();
    data.HwSerialNumber = m_uiModuleId;
    data.HwInterface = 1;

    _VCI_VERSION_INFO versions;
    // By now the names, serial number and interface are already set, so a failure here leaves
    // version partly filled.
    if (const UNUM32 result = VCIGetVersion(versions))
        return result;
    if (const VCI_VERSION_ITEM* firmware = FindFirmwareVersion(versions))
    {
        data.FwVersion = firmware->uiVersion;
        data.FwDate = firmware->uiDate;
    }
    if (const VCI_VERSION_ITEM* hardware = FindHardwareVersion(versions))
    {
        data.HwVersion = hardware->uiVersion;
        data.HwDate = hardware->uiDate;
    }
    return PDU_STATUS_NOERROR;
}
