#include "pdu-data/PDUModuleItem.h"

#include <cstring>

namespace
{

bool DuplicateText(CHAR8*& text, const char* source)
{
    return source == nullptr || pdu::Duplicate(text, source, static_cast<UNUM32>(std::strlen(source) + 1));
}

} // namespace

bool CPDUModuleData::SetModuleData(UNUM32 hMod, UNUM32 moduleTypeId, const char* vendorModuleName,
                                   const char* vendorAdditionalInfo, T_PDU_STATUS status)
{
    return Assign(
        {moduleTypeId, hMod, pdu::ForCopying(vendorModuleName), pdu::ForCopying(vendorAdditionalInfo), status});
}

void CPDUModuleData::InitModuleData(PDU_MODULE_DATA& entry)
{
    entry = {};
    entry.hMod = PDU_HANDLE_UNDEF;
}

bool CPDUModuleData::SetModuleData(PDU_MODULE_DATA& entry, UNUM32 hMod, UNUM32 moduleTypeId,
                                   const char* vendorModuleName, const char* vendorAdditionalInfo, T_PDU_STATUS status)
{
    entry.hMod = hMod;
    entry.ModuleTypeId = moduleTypeId;
    entry.ModuleStatus = status;
    return DuplicateText(entry.pVendorModuleName, vendorModuleName) &&
           DuplicateText(entry.pVendorAdditionalInfo, vendorAdditionalInfo);
}

void CPDUModuleData::ClearModuleData(PDU_MODULE_DATA& entry)
{
    pdu::Release(entry.pVendorModuleName);
    pdu::Release(entry.pVendorAdditionalInfo);
    InitModuleData(entry);
}

bool CPDUModuleData::CopyModuleData(PDU_MODULE_DATA& target, const PDU_MODULE_DATA& source)
{
    return pdu::ClearUnless(SetModuleData(target, source.hMod, source.ModuleTypeId, source.pVendorModuleName,
                                          source.pVendorAdditionalInfo, source.ModuleStatus),
                            ClearModuleData, target);
}

bool CPDUModuleData::SerializeModuleData(PDU_MODULE_DATA&, CArchiveBuffer&)
{
    return false;
}
