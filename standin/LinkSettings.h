#pragma once

#include "pdu-data/PDUComParam.h"
#include "pdu-data/PDUUniqueRespIdTable.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace standin
{

/// What a link is created on.
struct Resource
{
    /// Nothing for an id that the module description lacks.
    static std::optional<Resource> FromId(UNUM32 resourceId);
    static Resource FromData(const PDU_RSC_DATA& data);

    bool SharesBusWith(const Resource& other) const { return busTypeId == other.busTypeId && pins == other.pins; }

    UNUM32 protocolId = 0;
    UNUM32 busTypeId = 0;
    std::vector<UNUM32> pins; ///< in ascending order
};

namespace ComParamId
{
constexpr UNUM32 ChangeSpeedCtrl = 2;
constexpr UNUM32 ChangeSpeedMessage = 3;
constexpr UNUM32 ChangeSpeedRate = 4;
constexpr UNUM32 Loopback = 11;
constexpr UNUM32 P2Max = 13;
constexpr UNUM32 StartMsgIndEnable = 30;
constexpr UNUM32 TransmitIndEnable = 42;
constexpr UNUM32 FiveBaudAddressPhys = 44;
constexpr UNUM32 CanRespUSDTId = 66;
constexpr UNUM32 CanRespUUDTId = 69;
constexpr UNUM32 InitializationSettings = 83;
constexpr UNUM32 Baudrate = 119;
} // namespace ComParamId

/// One set of a link's ComParams, with its unique response identifiers. It has every ComParam of the module
/// description: with the default of the link's protocol or bus type, or else zero or empty.
class CLinkSettings
{
public:
    explicit CLinkSettings(const Resource& resource);

    /// Null for an id that the module description lacks.
    std::unique_ptr<CPDUComParam> Get(UNUM32 id) const;
    T_PDU_ERROR Set(const CPDUComParam& comParam);
    /// 0 for a ComParam that is no UNUM32.
    UNUM32 GetNumber(UNUM32 id) const;
    void SetNumber(UNUM32 id, UNUM32 value);
    /// Empty for a ComParam that is no byte field.
    std::vector<UNUM8> GetBytes(UNUM32 id) const;

    /// The identifier of the first entry of the table in which this ComParam has this value.
    std::optional<UNUM32> FindUniqueRespId(UNUM32 comParamId, UNUM32 value) const;

    CPDUUniqueRespIdTable table;

private:
    std::map<UNUM32, std::shared_ptr<const CPDUComParam>> m_mapComParams;
};

} // namespace standin
