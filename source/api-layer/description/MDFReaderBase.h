#pragma once

#include "api-layer/description/tables/Tables.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

class TiXmlElement;

/// Look-ups by id and by name in the module description: the compiled tables and what the extension file adds.
/// Nothing changes after construction, so any number of threads may ask at once. No look-up fails loudly.
class CMDFReaderBase
{
public:
    /// A host that sets this to anything but 0 before the first reader is built gets the simulation resources too.
    QORN_EXPORT static UNUM32 m_uiSimModuleTypeId;

    CMDFReaderBase();
    virtual ~CMDFReaderBase();
    CMDFReaderBase(const CMDFReaderBase&) = delete;
    CMDFReaderBase& operator=(const CMDFReaderBase&) = delete;

    /// A process-wide instance of its own; the D-PDU API uses `CMDFReader::GetMDFReader` instead.
    static CMDFReaderBase* GetMDFReaderBase();

    /// An unknown short name is no error: the result is 0 and the id PDU_ID_UNDEF, which the J2534 library relies on.
    /// A null name or an unknown object type gives that id and PDU_ERR_INVALID_PARAMETERS. `id` must not be null.
    UNUM32 GetObjectId(UNUM32 objectType, const char* shortName, UNUM32* id) const;
    /// `GetObjectId` for each name, up to the first error.
    UNUM32 GetObjectIds(UNUM32 objectType, UNUM32 count, char** shortNames, UNUM32** ids) const;

    /// The short name; empty for an unknown id, and for every IOCTL and pin type.
    void GetObjectName(UNUM32 objectType, UNUM32 id, std::string& shortName) const;
    void GetProtocolNameFromId(UNUM32 protocolId, std::string& shortName) const;

    /// Null for a null or unknown short name.
    const RSC_DEF* GetRscInfoFromName(const char* shortName) const;
    const COMPARAM_DEF* GetComParamInfoFromName(const char* shortName) const;
    bool IsComParamValid(UNUM32 comParamId) const;

    /// Short names in the order of their ids.
    void GetProtocolNames(std::vector<std::string>& shortNames) const;
    void GetBusTypeNames(std::vector<std::string>& shortNames) const;
    void GetComParamNames(std::vector<std::string>& shortNames) const;
    void GetResourceNames(std::vector<std::string>& shortNames) const;
    /// Short names in alphabetical order.
    void GetIOCTLNames(std::vector<std::string>& shortNames) const;
    void GetPinTypeNames(std::vector<std::string>& shortNames) const;

    /// The ComParams of the protocol's default list, then those of the bus type's; `excludeUniqueIds` leaves out the
    /// class PDU_PC_UNIQUE_ID.
    void GetComParamIds(UNUM32 protocolId, UNUM32 busTypeId, std::vector<UNUM32>& ids, bool excludeUniqueIds) const;
    void GetComParamIds(UNUM32 resourceId, std::vector<UNUM32>& ids, bool excludeUniqueIds) const;

    /// 0xFFFFFFFF for an unknown resource.
    UNUM32 GetControllerId(UNUM32 resourceId) const;
    /// 0xFF for a pair without a mapping.
    UNUM8 GetMUXProtocolId(UNUM32 protocolId, UNUM32 busTypeId) const;
    /// -1 for a pair without a mapping or without a line driver.
    SNUM32 GetLDProtocolId(UNUM32 protocolId, UNUM32 busTypeId) const;

protected:
    template <typename Record>
    using ByName = std::map<std::string, const Record*>;
    template <typename Record>
    using ById = std::map<UNUM32, const Record*>;

    /// The record under `key`, or null.
    template <typename Map>
    static typename Map::mapped_type Find(const Map& records, const typename Map::key_type& key)
    {
        const auto found = records.find(key);
        return found == records.end() ? nullptr : found->second;
    }

    /// Empty for an unknown module type.
    CRows<UNUM32> GetResourceList(UNUM32 moduleTypeId) const;

    ByName<PROTOCOL_DEF> m_mapProtocolShortNames;
    ByName<PROTOCOL_DEF> m_mapProtocolNames;
    ById<PROTOCOL_DEF> m_mapProtocolIds;
    ByName<BUS_TYPE_DEF> m_mapBusTypeShortNames;
    ByName<BUS_TYPE_DEF> m_mapBusTypeNames;
    ById<BUS_TYPE_DEF> m_mapBusTypeIds;
    ByName<IOCTL_DEF> m_mapIOCTLShortNames;
    ByName<COMPARAM_DEF> m_mapComParamShortNames;
    ByName<COMPARAM_DEF> m_mapComParamNames;
    ById<COMPARAM_DEF> m_mapComParamIds;
    ByName<PIN_TYPE_DEF> m_mapPinTypeShortNames;
    ByName<PIN_TYPE_DEF> m_mapPinTypeNames;
    ByName<RSC_DEF> m_mapResourceShortNames;
    ByName<RSC_DEF> m_mapResourceNames;
    ById<RSC_DEF> m_mapResourceIds;
    std::map<std::string, UNUM8> m_mapMuxControllers;
    std::map<std::string, UNUM32> m_mapMuxProtocols;
    std::map<std::string, UNUM32> m_mapLDProtocols;
    std::map<std::string, UNUM32> m_mapComParamClasses;
    std::map<std::string, UNUM32> m_mapComParamDataTypes;
    std::vector<const PDU_TO_MUX_RSC*> m_vecPDUToMuxRsc; ///< the first row of a pair answers for it
    std::map<UNUM32, std::vector<UNUM32>> m_mapModuleResources;

private:
    /// Owns what the extension file added, whatever its `extId`. The maps point into these, and a deque never moves
    /// its elements.
    struct AddedRecords
    {
        std::deque<COMPARAM_DEF> comParams;
        std::deque<PROTOCOL_DEF> protocols;
        std::deque<BUS_TYPE_DEF> busTypes;
        std::deque<std::vector<COMPARAM_DEFAULT>> defaultLists;
        std::deque<RSC_DEF> resources;
        std::deque<PDU_TO_MUX_RSC> mappings;
    };

    /// Each enters a record, which must outlive the reader's use, in the three maps of its kind.
    void EnterProtocol(const PROTOCOL_DEF& protocol);
    void EnterBusType(const BUS_TYPE_DEF& busType);
    void EnterComParam(const COMPARAM_DEF& comParam);
    void EnterResource(const RSC_DEF& resource);

    void EnterCatalogue();
    void EnterResources();
    void EnterSimulation();
    const PDU_TO_MUX_RSC* FindMapping(UNUM32 protocolId, UNUM32 busTypeId) const;

    /// True when there is no extension file or all of it was applied. Reports on standard output; what was added before
    /// a failure stays.
    bool LoadMDFExtensions();
    bool LoadMDFExt_ComParams(TiXmlElement* root, unsigned char extId);
    bool LoadMDFExt_Protocols(TiXmlElement* root, unsigned char extId);
    bool LoadMDFExt_BusTypes(TiXmlElement* root, unsigned char extId);
    bool LoadMDFExt_Resources(TiXmlElement* root, unsigned char extId);
    bool LoadMDFExt_PDUToMuxMapping(TiXmlElement* root, unsigned char extId);
    bool LoadMDFExt_ModuleDef(TiXmlElement* root, unsigned char extId);

    AddedRecords m_added;
};
