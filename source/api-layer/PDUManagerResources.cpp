// The D-PDU operations on object ids and resources. All but the resource status come from the module description.

#include "api-layer/PDUManager.h"

#include "api-layer/description/MDFReader.h"
#include "pdu-data/PDURscConflictItem.h"
#include "pdu-data/PDURscIdItem.h"
#include "pdu-data/PDURscStatusItem.h"

#include <algorithm>

T_PDU_ERROR CPDUManager::PDUGetObjectId(T_PDU_OBJT objectType, const char* shortName, UNUM32* id)
{
    return PDUCall([&]() -> T_PDU_ERROR {
        if (!shortName || !id)
            return PDU_ERR_INVALID_PARAMETERS;
        return CMDFReader::GetMDFReader()->GetObjectId(objectType, shortName, id);
    });
}

T_PDU_ERROR CPDUManager::PDUGetObjectIds(T_PDU_OBJT objectType, UNUM32 count, char** shortNames, UNUM32** ids)
{
    return PDUCall([&]() -> T_PDU_ERROR {
        if (!shortNames || count == 0 || !ids || std::find(ids, ids + count, nullptr) != ids + count)
            return PDU_ERR_INVALID_PARAMETERS;
        return CMDFReader::GetMDFReader()->GetObjectIds(objectType, count, shortNames, ids);
    });
}

T_PDU_ERROR CPDUManager::PDUGetResourceIds(UNUM32 hMod, const PDU_RSC_DATA* resourceData, PDU_RSC_ID_ITEM** idList)
{
    return PDUCall([&] {
        if (!resourceData || !idList)
            return PDU_ERR_INVALID_PARAMETERS;

        const CMDFReader& description = *CMDFReader::GetMDFReader();
        auto item = std::make_unique<CPDURscIdItem>();
        const auto addModule = [&](const CVCIInfo& info, UNUM32 handle) {
            CPDURscIdData entry;
            description.GetResourceIds(handle, info.GetModuleType(), resourceData, entry, CMDFReader::AnyController);
            return item->AddRscIdData(entry);
        };

        const CRecursiveLock lock(m_mutexVCIInfo);
        if (hMod != PDU_HANDLE_UNDEF)
        {
            const CVCIInfo* info = GetVCIInfo(hMod);
            if (!info)
                return PDU_ERR_INVALID_HANDLE;
            if (!addModule(*info, hMod))
                return PDU_ERR_FCT_FAILED;
        }
        else
        {
            for (const auto& [serialNumber, info] : m_mapVCIInfos)
            {
                // The local interface is only ever listed on request.
                for (const VCI_IF_TYPE type : {VCI_IF_ETHERNET, VCI_IF_WIRELESS, VCI_IF_USB})
                {
                    const UNUM32 handle = info->GetHandle(type);
                    if (handle != VCI_HANDLE_UNDEF && !addModule(*info, handle))
                        return PDU_ERR_FCT_FAILED;
                }
            }
        }
        *idList = m_RetrievedItems.AddItem(std::move(item));
        return PDU_STATUS_NOERROR;
    });
}

T_PDU_ERROR CPDUManager::PDUGetConflictingResources(UNUM32 resourceId, const PDU_MODULE_ITEM* moduleList,
                                                    PDU_RSC_CONFLICT_ITEM** conflictList)
{
    return PDUCall([&] {
        if (!moduleList || !conflictList || (moduleList->NumEntries != 0 && !moduleList->pModuleData))
            return PDU_ERR_INVALID_PARAMETERS;

        auto item = std::make_unique<CPDURscConflictItem>();
        for (UNUM32 index = 0; index < moduleList->NumEntries; ++index)
        {
            const PDU_MODULE_DATA& module = moduleList->pModuleData[index];
            CMDFReader::GetMDFReader()->GetConflictingRscs(resourceId, module.hMod, module.ModuleTypeId, *item);
        }
        *conflictList = m_RetrievedItems.AddItem(std::move(item));
        return PDU_STATUS_NOERROR;
    });
}

T_PDU_ERROR CPDUManager::PDUGetResourceStatus(PDU_RSC_STATUS_ITEM* item)
{
    const Allowed allowed = {PDU_ERR_COMM_PC_TO_VCI_FAILED, PDU_ERR_INVALID_PARAMETERS, PDU_ERR_INVALID_HANDLE};
    return PDUCall([&]() -> T_PDU_ERROR {
        if (!item || (item->NumEntries != 0 && !item->pResourceStatusData))
            return PDU_ERR_INVALID_PARAMETERS;

        // The caller's entries change only once every one of them has its answer.
        std::vector<PDU_RSC_STATUS_DATA> entries(item->pResourceStatusData,
                                                 item->pResourceStatusData + item->NumEntries);
        std::map<UNUM32, CPDURscStatusItem> byModule;
        for (const PDU_RSC_STATUS_DATA& entry : entries)
        {
            if (!byModule[entry.hMod].AddRscStatusData(&entry))
                return PDU_ERR_INVALID_PARAMETERS;
        }
        for (auto& [hMod, moduleItem] : byModule)
        {
            if (const T_PDU_ERROR result = ToSession(hMod, allowed, &CVCI::PDUGetResourceStatus, moduleItem))
                return result;
        }
        for (PDU_RSC_STATUS_DATA& entry : entries)
        {
            const PDU_RSC_STATUS_DATA* answer = byModule[entry.hMod].FindRscStatusData(entry.ResourceId);
            if (!answer)
                return SetPDUErrorInfo(PDU_ERR_FCT_FAILED);
            entry.ResourceStatus = answer->ResourceStatus;
        }
        std::copy(entries.begin(), entries.end(), item->pResourceStatusData);
        return PDU_STATUS_NOERROR;
    });
}
