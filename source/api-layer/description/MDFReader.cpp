/*
 * Answers questions about the loaded module description: which resources of a module type fit a
 * request, which conflict, what a resource consists of and which ComParam defaults belong to it.
 * The queries look records up by id and fill objects the caller supplies. Of the reader's own
 * state they change only the cache of ComParam buffers, so it alone is guarded here, by
 * m_mutexComParamBuffers. The other tables must not change while queries run.
 */
#include "api-layer/description/MDFReader.h"

#include "common/core/Locks.h"
#include "common/core/ProcessObject.h"
#include "pdu-data/ComParamBuffer.h"
#include "pdu-data/PDUComParamUtil.h"
#include "pdu-data/PDUResourceData.h"
#include "pdu-data/PDURscConflictItem.h"
#include "pdu-data/PDURscIdItem.h"

#include <algorithm>
#include <iostream>

namespace
{

// The pins must match by number: equal in count and each resource pin requested, with order and
// pin type ignored. Pins 6 and 14 fit a request for 14 and 6, but not one for 6 alone or for 6
// twice. A resource without pins fits a request without pins, even with a null pin array.
bool HasRequestedPins(const RSC_DEF& resource, const PDU_RSC_DATA& request)
{
    const CRows<PIN_ON_MODULE_DEF> pins = mdf::PinsOf(resource);
    if (pins.size() != request.NumPinData)
        return false;

    return std::all_of(pins.begin(), pins.end(), [&request](const PIN_ON_MODULE_DEF& pin) {
        const auto isThisPin = [&pin](const PDU_PIN_DATA& requested) {
            return requested.DLCPinNumber == static_cast<UNUM32>(pin.dlcPin);
        };
        return request.pDLCPinData &&
               std::any_of(request.pDLCPinData, request.pDLCPinData + request.NumPinData, isThisPin);
    });
}

bool Fits(const RSC_DEF& resource, const PDU_RSC_DATA& request, UNUM32 controllerId)
{
    return resource.protocolId == request.ProtocolId && resource.busTypeId == request.BusTypeId &&
           (controllerId == CMDFReader::AnyController || controllerId == resource.muxControllerId) &&
           HasRequestedPins(resource, request);
}

std::unique_ptr<CPDUResourceData> Describe(const RSC_DEF& resource)
{
    std::vector<PDU_PIN_DATA> pins;
    for (const PIN_ON_MODULE_DEF& pin : mdf::PinsOf(resource))
        pins.push_back({static_cast<UNUM32>(pin.dlcPin), pin.pinTypeId});

    auto data = std::make_unique<CPDUResourceData>();
    data->SetResourceData(resource.busTypeId, resource.protocolId, static_cast<UNUM32>(pins.size()), pins.data());
    return data;
}

} // namespace

CMDFReader::CResourceInfo::CResourceInfo() = default;
CMDFReader::CResourceInfo::~CResourceInfo() = default;

CMDFReader::CMDFReader() = default;
CMDFReader::~CMDFReader() = default;

CMDFReader* CMDFReader::GetMDFReader()
{
    static CProcessObject<CMDFReader> reader;
    return reader.Get();
}

void CMDFReader::GetResourceIds(UNUM32 hMod, UNUM32 moduleTypeId, const PDU_RSC_DATA* request, CPDURscIdData& ids,
                                UNUM32 controllerId) const
{
    std::vector<UNUM32> fitting;
    for (const UNUM32 id : GetResourceList(moduleTypeId))
    {
        const RSC_DEF* resource = Find(m_mapResourceIds, id);
        if (resource && request && Fits(*resource, *request, controllerId))
            fitting.push_back(id);
    }
    ids.SetRscIdData(hMod, static_cast<UNUM32>(fitting.size()), fitting.data());
}

void CMDFReader::GetConflictingRscs(UNUM32 resourceId, UNUM32 hMod, UNUM32 moduleTypeId,
                                    CPDURscConflictItem& conflicts) const
{
    for (const RSC_CONFLICT_GROUP& group : mdf::ConflictGroups())
    {
        const CRows<SNUM32> members = mdf::ResourcesOf(group);
        if (group.moduleTypeId != moduleTypeId ||
            std::count(members.begin(), members.end(), static_cast<SNUM32>(resourceId)) == 0)
            continue;

        // In a group of 3, 5 and 9, asking for 5 reports 3 and 9. Groups are handled one by one,
        // so a resource that shares two groups with it is handed over twice.
        for (const SNUM32 member : members)
        {
            const PDU_RSC_CONFLICT_DATA conflict{hMod, static_cast<UNUM32>(member)};
            if (conflict.ResourceId != resourceId)
                conflicts.AddRscConflictData(&conflict);
        }
    }
}

void CMDFReader::GetModuleResources(UNUM32 moduleTypeId, std::map<UNUM32, CResourceInfo*>& resources) const
{
    for (const UNUM32 id : GetResourceList(moduleTypeId))
    {
        // Looking an id up creates a null entry for it, which the next loop fills; an entry left
        // from before loses its data so that it is described afresh.
        if (CResourceInfo* earlier = resources[id])
            earlier->m_pRscData.reset();
    }

    // Runs over the whole map, so entries outside this module type's list keep the data they have.
    // New infos are raw pointers left to the map's owner. An id without a record gets an info
    // whose m_pRscData is null.
    for (auto& [id, info] : resources)
    {
        if (!info)
            info = new CResourceInfo;
        if (info->m_pRscData)
            continue;

        if (const RSC_DEF* resource = Find(m_mapResourceIds, id))
        {
            info->m_pRscData = Describe(*resource);
            info->m_ucExtId = resource->extId;
        }
        else
            std::cout << "CResourceMgr::GetModuleResources failed. assert (ItRsc == m_mapResourceIds.end())"
                      << std::endl;
    }
}

bool CMDFReader::GetComParams(const CPDUResourceData& resource, UNUM32 cacheKey, CComParamBuffer& comParams)
{
    // A hit is decided by cacheKey alone, without comparing the resource, so a key must always
    // stand for the same protocol and bus type.
    CRecursiveLock lock(m_mutexComParamBuffers);
    const auto cached = m_mapComParamBuffers.find(cacheKey);
    if (cached != m_mapComParamBuffers.end())
    {
        comParams = *cached->second;
        return true;
    }
    // Building happens without the lock, so two threads may build the same key; emplace then keeps
    // the first buffer. A full cache evicts nothing, and keys it lacks are built on each call.
    lock.unlock();

    const PROTOCOL_DEF* protocol = Find(m_mapProtocolIds, resource.GetPDUData().ProtocolId);
    const BUS_TYPE_DEF* busType = Find(m_mapBusTypeIds, resource.GetPDUData().BusTypeId);
    if (!protocol || !busType)
        return false;

    comParams.Clear();
    if (!AddDefaults(protocol->defaults, comParams) || !AddDefaults(busType->defaults, comParams))
        return false;

    lock.lock();
    if (m_mapComParamBuffers.size() < COMPARAM_BUFFER_CACHE_SIZE)
        m_mapComParamBuffers.emplace(cacheKey, std::make_unique<CComParamBuffer>(comParams));
    return true;
}

bool CMDFReader::AddDefaults(CRows<COMPARAM_DEFAULT> defaults, CComParamBuffer& comParams) const
{
    for (const COMPARAM_DEFAULT& entry : defaults)
    {
        const COMPARAM_DEF* definition = Find(m_mapComParamIds, entry.comParamId);
        CPDUComParam* created = nullptr;
        if (!definition || CPDUComParamUtil::CreateComParam(definition->dataType, created) != 0)
            return false;

        // Holds the object until AddComParam has accepted it, so that either failure below deletes
        // it.
        std::unique_ptr<CPDUComParam> comParam(created);
        if (!comParam->SetDefaultData(definition->id, definition->dataType, definition->comParamClass, entry.value) ||
            !comParams.AddComParam(created))
            return false;
        // The list owns it from here on.
        static_cast<void>(comParam.release());
    }
    return true;
}
