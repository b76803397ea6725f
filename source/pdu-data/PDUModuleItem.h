#pragma once

#include "pdu-data/PDUDataHolder.h"
#include "pdu-data/PDUListItem.h"

/// One module. The setters take the handle before the type, against the order of the structure.
class CPDUModuleData : public CPDUDataHolder<CPDUModuleData, PDU_MODULE_DATA>
{
public:
    CPDUModuleData() : CPDUDataHolder(SID_MODULE_DATA) {}

    bool SetModuleData(UNUM32 hMod, UNUM32 moduleTypeId, const char* vendorModuleName, const char* vendorAdditionalInfo,
                       T_PDU_STATUS status);

    static void InitModuleData(PDU_MODULE_DATA& entry);
    /// A null text stays null.
    static bool SetModuleData(PDU_MODULE_DATA& entry, UNUM32 hMod, UNUM32 moduleTypeId, const char* vendorModuleName,
                              const char* vendorAdditionalInfo, T_PDU_STATUS status);
    static void ClearModuleData(PDU_MODULE_DATA& entry);
    static bool CopyModuleData(PDU_MODULE_DATA& target, const PDU_MODULE_DATA& source);
    /// Fails: this structure never travels.
    static bool SerializeModuleData(PDU_MODULE_DATA& entry, CArchiveBuffer& archive);

    static constexpr pdu::SOperations<PDU_MODULE_DATA> Operations{InitModuleData, ClearModuleData, CopyModuleData,
                                                                  SerializeModuleData};
};

/// The list of modules.
class CPDUModuleItem : public CPDUListItem<PDU_MODULE_ITEM, CPDUModuleData>
{
public:
    CPDUModuleItem() : CPDUListItem(PDU_IT_MODULE_ID, SID_IT_MODULE_ID) {}

    bool AddModuleData(const PDU_MODULE_DATA* entry) { return Add(entry); }
    bool AddModuleData(const CPDUModuleData& entry) { return Add(entry); }
    /// Appends to the entries that are there.
    bool SetModuleData(UNUM32 count, const PDU_MODULE_DATA* entries) { return Append(count, entries); }

    int Serialize(CArchiveBuffer& archive) override { return RefuseTransfer(archive); }
};
