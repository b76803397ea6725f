#include "api-layer/description/MDFReaderBase.h"

#include "common/core/ProcessObject.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace
{

constexpr UNUM32 NoController = 0xFFFFFFFF;
constexpr UNUM8 NoMuxProtocol = 0xFF;

/// The compiled tables contradict one another. Stops the process in every kind of build.
[[noreturn]] void StopOnBrokenTables(unsigned line)
{
    std::fprintf(stderr, "%s:%u: %s: Assertion `false' failed.\n", "source/api-layer/MDFReaderBase", line,
                 "CMDFReaderBase::CMDFReaderBase()");
    std::abort();
}

template <typename Record, typename Names, typename Ids>
void Enter(const Record& record, Names& shortNames, Names& names, Ids& ids)
{
    shortNames[record.shortName] = &record;
    names[record.name] = &record;
    ids[record.id] = &record;
}

template <typename Row, typename Value>
void EnterValues(CRows<Row> rows, std::map<std::string, Value>& values)
{
    for (const Row& row : rows)
        values[row.name] = static_cast<Value>(row.value);
}

void AppendResources(const MODULE_RSC_LIST& moduleType, std::vector<UNUM32>& ids)
{
    for (const MODULE_RSC_REF& entry : moduleType.resources)
        ids.push_back(entry.resourceId);
}

template <typename Record>
UNUM32 IdOf(const Record* record)
{
    return record ? record->id : PDU_ID_UNDEF;
}

template <typename Record>
const char* ShortNameOf(const Record* record)
{
    return record ? record->shortName : "";
}

template <typename Map>
std::vector<std::string> ShortNamesOf(const Map& records)
{
    std::vector<std::string> shortNames;
    shortNames.reserve(records.size());
    for (const auto& entry : records)
        shortNames.emplace_back(entry.second->shortName);
    return shortNames;
}

} // namespace

UNUM32 CMDFReaderBase::m_uiSimModuleTypeId = 0;

CMDFReaderBase::CMDFReaderBase()
{
    EnterCatalogue();
    EnterResources();
    if (m_uiSimModuleTypeId != 0)
        EnterSimulation();
    LoadMDFExtensions();
}

CMDFReaderBase::~CMDFReaderBase() = default;

CMDFReaderBase* CMDFReaderBase::GetMDFReaderBase()
{
    static CProcessObject<CMDFReaderBase> reader;
    return reader.Get();
}

void CMDFReaderBase::EnterProtocol(const PROTOCOL_DEF& protocol)
{
    Enter(protocol, m_mapProtocolShortNames, m_mapProtocolNames, m_mapProtocolIds);
}

void CMDFReaderBase::EnterBusType(const BUS_TYPE_DEF& busType)
{
    Enter(busType, m_mapBusTypeShortNames, m_mapBusTypeNames, m_mapBusTypeIds);
}

void CMDFReaderBase::EnterComParam(const COMPARAM_DEF& comParam)
{
    Enter(comParam, m_mapComParamShortNames, m_mapComParamNames, m_mapComParamIds);
}

void CMDFReaderBase::EnterResource(const RSC_DEF& resource)
{
    Enter(resource, m_mapResourceShortNames, m_mapResourceNames, m_mapResourceIds);
}

void CMDFReaderBase::EnterCatalogue()
{
    for (const PROTOCOL_DEF& protocol : mdf::Protocols())
        EnterProtocol(protocol);
    for (const BUS_TYPE_DEF& busType : mdf::BusTypes())
        EnterBusType(busType);
    for (const IOCTL_DEF& ioctl : mdf::Ioctls())
        m_mapIOCTLShortNames[ioctl.shortName] = &ioctl;
    for (const COMPARAM_DEF& comParam : mdf::ComParams())
        EnterComParam(comParam);
    for (const PIN_TYPE_DEF& pinType : mdf::PinTypes())
    {
        m_mapPinTypeShortNames[pinType.shortName] = &pinType;
        m_mapPinTypeNames[pinType.name] = &pinType;
    }

    EnterValues(mdf::MuxControllers(), m_mapMuxControllers);
    EnterValues(mdf::ComParamClasses(), m_mapComParamClasses);
    EnterValues(mdf::ComParamDataTypes(), m_mapComParamDataTypes);
    EnterValues(mdf::MuxProtocols(), m_mapMuxProtocols);
    EnterValues(mdf::LDProtocols(), m_mapLDProtocols);

    for (const PDU_TO_MUX_RSC& mapping : mdf::MuxMappings())
        m_vecPDUToMuxRsc.push_back(&mapping);
}

void CMDFReaderBase::EnterResources()
{
    for (const RSC_DEF& resource : mdf::Resources())
        EnterResource(resource);
    if (m_mapResourceShortNames.size() != m_mapResourceIds.size() ||
        m_mapResourceNames.size() != m_mapResourceIds.size())
        StopOnBrokenTables(__LINE__);

    for (const MODULE_RSC_LIST& moduleType : mdf::ModuleResources())
        AppendResources(moduleType, m_mapModuleResources[moduleType.id]);
}

void CMDFReaderBase::EnterSimulation()
{
    for (const RSC_DEF& resource : mdf::SimResources())
        EnterResource(resource);

    for (const MODULE_RSC_LIST& moduleType : mdf::SimModuleResources())
    {
        const auto list = m_mapModuleResources.find(moduleType.id);
        if (list == m_mapModuleResources.end())
        {
            std::cout << "Error in MDF_Sim : No match for the MODULETYPE" << std::endl;
            StopOnBrokenTables(__LINE__);
        }
        AppendResources(moduleType, list->second);
    }
}

UNUM32 CMDFReaderBase::GetObjectId(UNUM32 objectType, const char* shortName, UNUM32* id) const
{
    *id = PDU_ID_UNDEF;
    if (!shortName)
        return PDU_ERR_INVALID_PARAMETERS;

    switch (objectType)
    {
    case PDU_OBJT_PROTOCOL:
        *id = IdOf(Find(m_mapProtocolShortNames, shortName));
        break;
    case PDU_OBJT_BUSTYPE:
        *id = IdOf(Find(m_mapBusTypeShortNames, shortName));
        break;
    case PDU_OBJT_IO_CTRL:
        *id = IdOf(Find(m_mapIOCTLShortNames, shortName));
        break;
    case PDU_OBJT_COMPARAM:
        *id = IdOf(Find(m_mapComParamShortNames, shortName));
        break;
    case PDU_OBJT_PINTYPE:
        *id = IdOf(Find(m_mapPinTypeShortNames, shortName));
        break;
    case PDU_OBJT_RESOURCE:
        *id = IdOf(Find(m_mapResourceShortNames, shortName));
        break;
    default:
        return PDU_ERR_INVALID_PARAMETERS;
    }
    return PDU_STATUS_NOERROR;
}

UNUM32 CMDFReaderBase::GetObjectIds(UNUM32 objectType, UNUM32 count, char** shortNames, UNUM32** ids) const
{
    UNUM32 result = PDU_STATUS_NOERROR;
    for (UNUM32 i = 0; i < count && result == PDU_STATUS_NOERROR; ++i)
        result = GetObjectId(objectType, shortNames[i], ids[i]);
    return result;
}

void CMDFReaderBase::GetObjectName(UNUM32 objectType, UNUM32 id, std::string& shortName) const
{
    switch (objectType)
    {
    case PDU_OBJT_PROTOCOL:
        shortName = ShortNameOf(Find(m_mapProtocolIds, id));
        break;
    case PDU_OBJT_BUSTYPE:
        shortName = ShortNameOf(Find(m_mapBusTypeIds, id));
        break;
    case PDU_OBJT_COMPARAM:
        shortName = ShortNameOf(Find(m_mapComParamIds, id));
        break;
    case PDU_OBJT_RESOURCE:
        shortName = ShortNameOf(Find(m_mapResourceIds, id));
        break;
    default:
        shortName.clear();
    }
}

void CMDFReaderBase::GetProtocolNameFromId(UNUM32 protocolId, std::string& shortName) const
{
    GetObjectName(PDU_OBJT_PROTOCOL, protocolId, shortName);
}

const RSC_DEF* CMDFReaderBase::GetRscInfoFromName(const char* shortName) const
{
    return shortName ? Find(m_mapResourceShortNames, shortName) : nullptr;
}

const COMPARAM_DEF* CMDFReaderBase::GetComParamInfoFromName(const char* shortName) const
{
    return shortName ? Find(m_mapComParamShortNames, shortName) : nullptr;
}

bool CMDFReaderBase::IsComParamValid(UNUM32 comParamId) const
{
    return m_mapComParamIds.count(comParamId) != 0;
}

void CMDFReaderBase::GetProtocolNames(std::vector<std::string>& shortNames) const
{
    shortNames = ShortNamesOf(m_mapProtocolIds);
}

void CMDFReaderBase::GetBusTypeNames(std::vector<std::string>& shortNames) const
{
    shortNames = ShortNamesOf(m_mapBusTypeIds);
}

void CMDFReaderBase::GetComParamNames(std::vector<std::string>& shortNames) const
{
    shortNames = ShortNamesOf(m_mapComParamIds);
}

void CMDFReaderBase::GetResourceNames(std::vector<std::string>& shortNames) const
{
    shortNames = ShortNamesOf(m_mapResourceIds);
}

void CMDFReaderBase::GetIOCTLNames(std::vector<std::string>& shortNames) const
{
    shortNames = ShortNamesOf(m_mapIOCTLShortNames);
}

void CMDFReaderBase::GetPinTypeNames(std::vector<std::string>& shortNames) const
{
    shortNames = ShortNamesOf(m_mapPinTypeShortNames);
}

void CMDFReaderBase::GetComParamIds(UNUM32 protocolId, UNUM32 busTypeId, std::vector<UNUM32>& ids,
                                    bool excludeUniqueIds) const
{
    ids.clear();
    for (const PROTOCOL_DEF* owner : {Find(m_mapProtocolIds, protocolId), Find(m_mapBusTypeIds, busTypeId)})
    {
        if (!owner)
            continue;
        for (const COMPARAM_DEFAULT& entry : owner->defaults)
        {
            const COMPARAM_DEF* comParam = Find(m_mapComParamIds, entry.comParamId);
            if (!excludeUniqueIds || (comParam && comParam->comParamClass != PDU_PC_UNIQUE_ID))
                ids.push_back(entry.comParamId);
        }
    }
}

void CMDFReaderBase::GetComParamIds(UNUM32 resourceId, std::vector<UNUM32>& ids, bool excludeUniqueIds) const
{
    ids.clear();
    if (const RSC_DEF* resource = Find(m_mapResourceIds, resourceId))
        GetComParamIds(resource->protocolId, resource->busTypeId, ids, excludeUniqueIds);
}

UNUM32 CMDFReaderBase::GetControllerId(UNUM32 resourceId) const
{
    const RSC_DEF* resource = Find(m_mapResourceIds, resourceId);
    return resource ? resource->muxControllerId : NoController;
}

UNUM8 CMDFReaderBase::GetMUXProtocolId(UNUM32 protocolId, UNUM32 busTypeId) const
{
    const PDU_TO_MUX_RSC* mapping = FindMapping(protocolId, busTypeId);
    return mapping ? mapping->muxProtocol : NoMuxProtocol;
}

SNUM32 CMDFReaderBase::GetLDProtocolId(UNUM32 protocolId, UNUM32 busTypeId) const
{
    const PDU_TO_MUX_RSC* mapping = FindMapping(protocolId, busTypeId);
    return mapping ? mapping->ldProtocol : mdf::LD_PROT_UNDEF;
}

const PDU_TO_MUX_RSC* CMDFReaderBase::FindMapping(UNUM32 protocolId, UNUM32 busTypeId) const
{
    for (const PDU_TO_MUX_RSC* mapping : m_vecPDUToMuxRsc)
    {
        if (mapping->protocolId == protocolId && mapping->busTypeId == busTypeId)
            return mapping;
    }
    return nullptr;
}

CRows<UNUM32> CMDFReaderBase::GetResourceList(UNUM32 moduleTypeId) const
{
    const auto list = m_mapModuleResources.find(moduleTypeId);
    return list == m_mapModuleResources.end() ? CRows<UNUM32>() : CRows<UNUM32>(list->second);
}
