#include "standin/LinkSettings.h"

#include "api-layer/description/tables/Tables.h"
#include "pdu-data/PDUComParamUtil.h"

#include <algorithm>
#include <string>

namespace standin
{
namespace
{

template <typename Row>
const Row* FindRow(CRows<Row> rows, UNUM32 id)
{
    const Row* const found = std::find_if(rows.begin(), rows.end(), [id](const Row& row) { return row.id == id; });
    return found != rows.end() ? found : nullptr;
}

/// A field has room but no elements.
const char* BlankValue(const COMPARAM_DEF& definition)
{
    constexpr UNUM32 AccessTimingOverride = 46;
    switch (definition.dataType)
    {
    case PDU_PT_BYTEFIELD:
    case PDU_PT_LONGFIELD:
        return "64 0";
    case PDU_PT_STRUCTFIELD:
        return definition.id == AccessTimingOverride ? "2 4 0" : "1 4 0";
    default:
        return "0";
    }
}

std::unique_ptr<CPDUComParam> MakeComParam(UNUM32 id, const char* text = nullptr)
{
    const COMPARAM_DEF* const definition = FindRow(mdf::ComParams(), id);
    if (!definition)
        return nullptr;
    std::unique_ptr<CPDUComParam> comParam = CPDUComParamUtil::CreateComParam(definition->dataType);
    comParam->SetDefaultData(id, definition->dataType, definition->comParamClass,
                             text ? text : BlankValue(*definition));
    return comParam;
}

UNUM32 NumberOf(const PDU_PARAM_ITEM& item)
{
    return item.ComParamDataType == PDU_PT_UNUM32 && item.pComParamData ? *static_cast<UNUM32*>(item.pComParamData) : 0;
}

} // namespace

std::optional<Resource> Resource::FromId(UNUM32 resourceId)
{
    const RSC_DEF* row = FindRow(mdf::Resources(), resourceId);
    if (!row)
        row = FindRow(mdf::SimResources(), resourceId);
    if (!row)
        return std::nullopt;

    Resource resource{row->protocolId, row->busTypeId, {}};
    for (const PIN_ON_MODULE_DEF& pin : mdf::PinsOf(*row))
        resource.pins.push_back(static_cast<UNUM32>(pin.dlcPin));
    std::sort(resource.pins.begin(), resource.pins.end());
    return resource;
}

Resource Resource::FromData(const PDU_RSC_DATA& data)
{
    Resource resource{data.ProtocolId, data.BusTypeId, {}};
    for (UNUM32 i = 0; i < data.NumPinData; ++i)
        resource.pins.push_back(data.pDLCPinData[i].DLCPinNumber);
    std::sort(resource.pins.begin(), resource.pins.end());
    return resource;
}

CLinkSettings::CLinkSettings(const Resource& resource)
{
    for (const PROTOCOL_DEF* row :
         {FindRow(mdf::Protocols(), resource.protocolId), FindRow(mdf::BusTypes(), resource.busTypeId)})
    {
        for (const COMPARAM_DEFAULT& entry : row ? row->defaults : CRows<COMPARAM_DEFAULT>())
            m_mapComParams[entry.comParamId] = MakeComParam(entry.comParamId, entry.value);
    }
}

std::unique_ptr<CPDUComParam> CLinkSettings::Get(UNUM32 id) const
{
    const auto found = m_mapComParams.find(id);
    return found != m_mapComParams.end() ? found->second->Clone() : MakeComParam(id);
}

T_PDU_ERROR CLinkSettings::Set(const CPDUComParam& comParam)
{
    const PDU_PARAM_ITEM& item = comParam.GetPDUData();
    const COMPARAM_DEF* const definition = FindRow(mdf::ComParams(), item.ComParamId);
    if (!definition)
        return PDU_ERR_COMPARAM_NOT_SUPPORTED;
    if (item.ComParamDataType != definition->dataType || !item.pComParamData)
        return PDU_ERR_INVALID_PARAMETERS;
    m_mapComParams[item.ComParamId] = comParam.Clone();
    return PDU_STATUS_NOERROR;
}

UNUM32 CLinkSettings::GetNumber(UNUM32 id) const
{
    const auto found = m_mapComParams.find(id);
    return found != m_mapComParams.end() ? NumberOf(found->second->GetPDUData()) : 0;
}

void CLinkSettings::SetNumber(UNUM32 id, UNUM32 value)
{
    m_mapComParams[id] = MakeComParam(id, std::to_string(value).c_str());
}

std::vector<UNUM8> CLinkSettings::GetBytes(UNUM32 id) const
{
    const auto found = m_mapComParams.find(id);
    if (found == m_mapComParams.end() || found->second->GetPDUData().ComParamDataType != PDU_PT_BYTEFIELD)
        return {};
    const auto& field = *static_cast<const PDU_PARAM_BYTEFIELD_DATA*>(found->second->GetPDUData().pComParamData);
    return {field.pDataArray, field.pDataArray + field.ParamActLen};
}

std::optional<UNUM32> CLinkSettings::FindUniqueRespId(UNUM32 comParamId, UNUM32 value) const
{
    const PDU_UNIQUE_RESP_ID_TABLE_ITEM& entries = table.GetPDUData();
    for (UNUM32 i = 0; i < entries.NumEntries; ++i)
    {
        const PDU_ECU_UNIQUE_RESP_DATA& entry = entries.pUniqueData[i];
        if (std::any_of(entry.pParams, entry.pParams + entry.NumParamItems, [&](const PDU_PARAM_ITEM& item) {
                return item.ComParamId == comParamId && NumberOf(item) == value;
            }))
            return entry.UniqueRespIdentifier;
    }
    return std::nullopt;
}

} // namespace standin
