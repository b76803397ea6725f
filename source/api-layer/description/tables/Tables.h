#pragma once

#include "api-layer/description/tables/ObjectIds.h"
#include "api-layer/description/tables/Rows.h"
#include "qorn/PDUCodes.h"

#include <string_view>

// The records of the module description. The named ones begin alike: `name` is the key by which the extension file
// refers to a record, `shortName` the key that applications use, and `extId` is 0 unless that file added the record.

namespace mdf
{

constexpr std::size_t NameSize = 64;
constexpr std::size_t DefaultValueSize = 128;
constexpr std::size_t MaxPins = 3;

} // namespace mdf

struct COMPARAM_DEF
{
    UNUM32 id;
    char name[mdf::NameSize];
    char shortName[mdf::NameSize];
    UNUM8 extId;
    UNUM32 dataType;
    UNUM32 comParamClass;
};

struct COMPARAM_DEFAULT
{
    UNUM32 comParamId;
    char value[mdf::DefaultValueSize]; ///< in the form that `CPDUComParam::SetDefaultData` parses
};

struct PROTOCOL_DEF
{
    UNUM32 id;
    char name[mdf::NameSize];
    char shortName[mdf::NameSize];
    UNUM8 extId;
    CRows<COMPARAM_DEFAULT> defaults;
};
using BUS_TYPE_DEF = PROTOCOL_DEF;

struct IOCTL_DEF
{
    UNUM32 id;
    char name[mdf::NameSize];
    char shortName[mdf::NameSize];
    UNUM8 extId;
};
using PIN_TYPE_DEF = IOCTL_DEF;

struct PIN_ON_MODULE_DEF
{
    SNUM32 dlcPin; ///< pin of the vehicle's diagnostic connector
    UNUM32 pinTypeId;
};

/// One way of running a protocol: on which bus, over which pins, through which channel of the multiplexer.
struct RSC_DEF
{
    UNUM32 id;
    char name[mdf::NameSize];
    char shortName[mdf::NameSize];
    UNUM8 extId;
    UNUM32 protocolId;
    UNUM32 busTypeId;
    UNUM32 muxControllerId;
    PIN_ON_MODULE_DEF pins[mdf::MaxPins + 1]; ///< closed by `mdf::EndOfPins`
};

template <typename Value>
struct NAME_VALUE_DEF
{
    char name[mdf::NameSize];
    Value value;
};

/// How the multiplexer and the line driver are set for a protocol on a bus type.
struct PDU_TO_MUX_RSC
{
    UNUM32 protocolId;
    UNUM32 busTypeId;
    UNUM8 muxProtocol;
    SNUM32 ldProtocol;
    UNUM8 extId;
};

struct MODULE_RSC_REF
{
    /// Not explicit, so that a list is written as plain ids.
    constexpr MODULE_RSC_REF(UNUM32 id) : resourceId(id) {}

    UNUM32 objectType = PDU_OBJT_RESOURCE;
    UNUM32 resourceId;
};

/// The resources of one hardware edition. Its texts and key seed are in common/core/ModuleTypes.h.
struct MODULE_RSC_LIST
{
    UNUM32 id;
    CRows<MODULE_RSC_REF> resources;
};

/// Resources of one hardware edition that cannot be used at the same time.
struct RSC_CONFLICT_GROUP
{
    UNUM32 moduleTypeId;
    SNUM32 resourceIds[32]; ///< closed by `mdf::EndOfConflicts`
};

namespace mdf
{

constexpr PIN_ON_MODULE_DEF EndOfPins{-1, PDU_ID_UNDEF};
constexpr SNUM32 EndOfConflicts = -2;

// The compiled tables, in row order and without their end rows.
CRows<PROTOCOL_DEF> Protocols();
CRows<BUS_TYPE_DEF> BusTypes();
CRows<IOCTL_DEF> Ioctls();
CRows<COMPARAM_DEF> ComParams();
CRows<PIN_TYPE_DEF> PinTypes();
CRows<RSC_DEF> Resources();
CRows<RSC_DEF> SimResources();
CRows<MODULE_RSC_LIST> ModuleResources();
CRows<MODULE_RSC_LIST> SimModuleResources();
CRows<RSC_CONFLICT_GROUP> ConflictGroups();
CRows<PDU_TO_MUX_RSC> MuxMappings();
CRows<NAME_VALUE_DEF<UNUM32>> MuxControllers();
CRows<NAME_VALUE_DEF<UNUM8>> MuxProtocols();
CRows<NAME_VALUE_DEF<SNUM32>> LDProtocols();
CRows<NAME_VALUE_DEF<UNUM32>> ComParamClasses();
CRows<NAME_VALUE_DEF<UNUM32>> ComParamDataTypes();

constexpr CRows<PIN_ON_MODULE_DEF> PinsOf(const RSC_DEF& resource)
{
    return RowsUntil(resource.pins, [](const PIN_ON_MODULE_DEF& pin) { return pin.dlcPin == EndOfPins.dlcPin; });
}

constexpr CRows<SNUM32> ResourcesOf(const RSC_CONFLICT_GROUP& group)
{
    return RowsUntil(group.resourceIds, [](SNUM32 id) { return id == EndOfConflicts; });
}

/// The rows in front of the end row. Only an equal id ends a table: some simulation ids lie above their end id.
template <typename Row, std::size_t Size>
constexpr CRows<Row> RowsBefore(UNUM32 endId, const Row (&rows)[Size])
{
    return RowsUntil(rows, [endId](const Row& row) { return row.id == endId; });
}

/// Fills a text field. The text must be shorter than the field; in a table, one that is not does not compile.
template <std::size_t Size>
constexpr void CopyText(char (&field)[Size], std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        field[i] = text[i];
    field[text.size()] = '\0';
}

} // namespace mdf
