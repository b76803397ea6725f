// The extension file, which adds records to the module description.

#include "api-layer/description/MDFReaderBase.h"

#include "api-layer/description/XmlFile.h"
#include "platform/Platform.h"

#include <boost/algorithm/string/replace.hpp>
#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <limits>

#include <tinyxml.h>

namespace
{

// Reads an optional XML file and adds its ComParams, protocols, bus types, resources, mappings and
// module entries to the tables the reader already has. LoadMDFExtensions checks the file's head,
// then runs one loader per kind in a fixed order, since later kinds look up earlier ones by EID.
// The loaders share LoadEach: helpers throw a Rejection at the first faulty element, and LoadEach
// turns it into a printed line and false. New records are stored in m_added and then entered in
// the lookup tables, which hold pointers to them.
constexpr const char* ExtensionFile = "/usr/local/data/MDF_Ext.xml";
constexpr std::size_t MaxDefaults = 243;

/// What is said when the head of an element is wrong. In these and all other messages "%s" stands for the text at
/// fault.
struct KindMessages
{
    // Takes the place of "%s" in messages shared by several kinds, as in "EID too long for a
    // Protocol".
    const char* kind;
    const char* noEid;
    const char* duplicateEid;
    const char* noShortName;
    const char* duplicateShortName;
};

struct DefaultListMessages
{
    const char* kind;
    const char* noReference;
    const char* noMatch;
    const char* noValue;
};

constexpr KindMessages ComParamMessages{
    "ComParam",
    "Unable to find EID for a ComParam",
    "Duplicate EID for a ComParam",
    "Unable to find SHORT_NAME for a ComParam",
    "Duplicate SHORT_NAME for a ComParam",
};
constexpr KindMessages ProtocolMessages{
    "Protocol",
    "Unable to find EID for a Protocol",
    "Duplicate EID for a Protocol",
    "Unable to find SHORT_NAME for a Protocol",
    "Duplicate SHORT_NAME for a Protocol",
};
constexpr KindMessages BusTypeMessages{
    "BusType",
    "Unable to find EID for a BusType",
    "Duplicate EID %s for a BusType",
    "Unable to find SHORT_NAME for a BusType",
    "Duplicate SHORT_NAME %s for a BusType",
};
constexpr KindMessages ResourceMessages{
    "Resource",
    "Unable to find EID for a Resource",
    "Duplicate EID %s for a Resource",
    "Unable to find SHORT_NAME for a Resource",
    "Duplicate SHORT_NAME %s for a Resource",
};
constexpr DefaultListMessages ProtocolDefaultMessages{
    "Protocol",
    "Unable to find COMPARAM,IDREF for a Protocol",
    "Unable to find COMPARAM EID for a Protocol",
    "Unable to find DEFAULT_VALUE for a Protocol",
};
constexpr DefaultListMessages BusTypeDefaultMessages{
    "BusType",
    "Unable to find COMPARAM,IDREF for a BusType",
    "Unable to find COMPARAM %s for a BusType",
    "Unable to find the element DEFAULT_VALUE for a BusType",
};

/// Thrown by whatever finds an element wrong, and caught by `LoadEach`.
struct Rejection
{
    std::string message;
};

// Only the first "%s" is replaced, so a name that itself contains "%s" appears as written.
// "Duplicate EID %s for a Resource" with R1 becomes "Duplicate EID R1 for a Resource". The text is
// copied into the exception, because it can point into a record that disappears while the stack
// unwinds.
[[noreturn]] void Reject(const std::string& message, const char* text = "")
{
    throw Rejection{boost::algorithm::replace_first_copy(message, "%s", text)};
}

// Always returns false, so that a caller can print the reason and fail in one statement.
bool Fail(const std::string& line)
{
    std::cout << line << std::endl;
    return false;
}

/// Calls `visit` with each child element of that name, in document order.
template <typename Visitor>
void ForEachChild(const TiXmlElement& parent, const char* name, Visitor visit)
{
    // Direct children only: a deeper element of the same name is not visited. No match means no
    // call, which the loaders treat as success.
    for (const TiXmlElement* child = parent.FirstChildElement(name); child; child = child->NextSiblingElement(name))
        visit(*child);
}

/// The frame of every loader: stops at the first element that `load` rejects, and says why.
template <typename Loader>
bool LoadEach(const TiXmlElement& parent, const char* name, Loader load)
{
    // Nothing is rolled back. If the third of five elements is rejected, the first two stay
    // entered and the last two are not looked at.
    try
    {
        ForEachChild(parent, name, load);
        return true;
    }
    catch (const Rejection& rejection)
    {
        return Fail("MDF extension file error : " + rejection.message);
    }
}

// Only a null pointer counts as missing; an empty attribute passes and is judged by whatever uses
// it next.
const char* Required(const char* text, const char* missing)
{
    if (!text)
        Reject(missing);
    return text;
}

/// Null when there is no such child, or it does not begin with text.
const char* ChildText(const TiXmlElement& parent, const char* name)
{
    const TiXmlElement* child = parent.FirstChildElement(name);
    return child ? child->GetText() : nullptr;
}

/// Like `atoi`, but a number that is too large stops at the limit instead of wrapping round.
SNUM32 ToNumber(const char* text)
{
    using Limits = std::numeric_limits<SNUM32>;
    // Text without leading digits gives 0 and "12abc" gives 12. With a 32-bit SNUM32, "3000000000"
    // is held at 2147483647.
    return static_cast<SNUM32>(std::clamp<long long>(std::strtoll(text, nullptr, 10), Limits::min(), Limits::max()));
}

// Returns the mapped value itself, a record pointer or a plain number depending on the map. A null
// name is rejected with missing before the lookup; a name the map lacks is rejected with noMatch.
template <typename Map>
auto Resolve(const Map& targets, const char* name, const char* missing, const char* noMatch)
{
    const auto found = targets.find(Required(name, missing));
    if (found == targets.end())
        Reject(noMatch, name);
    return found->second;
}

/// What the IDREF of the child `childName` names.
template <typename Map>
auto ResolveChild(const TiXmlElement& parent, const char* childName, const Map& targets, const char* missing,
                  const char* noMatch)
{
    // An absent child and a child without IDREF end in the same missing message.
    const TiXmlElement* child = parent.FirstChildElement(childName);
    return Resolve(targets, child ? child->Attribute("IDREF") : nullptr, missing, noMatch);
}

template <std::size_t Size>
void SetText(char (&field)[Size], std::string_view text, const char* fieldName, const char* kind)
{
    // A text of exactly Size characters is refused too, since the field must keep room for its
    // closing zero: a field of 32 takes at most 31.
    if (text.size() >= Size)
        Reject(std::string(fieldName) + " too long for a %s", kind);
    mdf::CopyText(field, text);
}

/// A record with the next id of its kind and the element's two names.
template <typename Record>
Record ReadHead(const TiXmlElement& element, unsigned char extId, const std::map<std::string, const Record*>& names,
                const std::map<std::string, const Record*>& shortNames, const KindMessages& messages)
{
    Record record{};
    // The id follows from how many short names are known: with 120 entered, the new record becomes
    // 121. Each record must therefore be entered before the next head is read, or both would get
    // the same id, and the ids in use must run from 1 without gaps.
    record.id = static_cast<UNUM32>(shortNames.size() + 1);
    record.extId = extId;

    SetText(record.name, Required(element.Attribute("EID"), messages.noEid), "EID", messages.kind);
    if (names.count(record.name) != 0)
        Reject(messages.duplicateEid, record.name);

    SetText(record.shortName, Required(ChildText(element, "SHORT_NAME"), messages.noShortName), "SHORT_NAME",
            messages.kind);
    if (shortNames.count(record.shortName) != 0)
        Reject(messages.duplicateShortName, record.shortName);
    return record;
}

// An element without COMPARAM_REF gives an empty list, which is accepted. The value stays text
// here and is only checked for presence and length; CMDFReader::AddDefaults interprets it when the
// parameters are asked for.
std::vector<COMPARAM_DEFAULT> ReadDefaults(const TiXmlElement& element,
                                           const std::map<std::string, const COMPARAM_DEF*>& comParams,
                                           const DefaultListMessages& messages)
{
    std::vector<COMPARAM_DEFAULT> defaults;
    ForEachChild(element, "COMPARAM_REF", [&](const TiXmlElement& reference) {
        // Tested before the entry is added, so 243 references pass and the next one is rejected.
        if (defaults.size() == MaxDefaults)
            Reject("Too many COMPARAM_REF for a %s", messages.kind);

        COMPARAM_DEFAULT& entry = defaults.emplace_back();
        entry.comParamId = ResolveChild(reference, "COMPARAM", comParams, messages.noReference, messages.noMatch)->id;
        SetText(entry.value, Required(ChildText(reference, "DEFAULT_VALUE"), messages.noValue), "DEFAULT_VALUE",
                messages.kind);
    });
    return defaults;
}

void ReadPins(const TiXmlElement& element, const std::map<std::string, const PIN_TYPE_DEF*>& pinTypes,
              RSC_DEF& resource)
{
    std::size_t count = 0;
    // The outer PIN_ON_MODULE element holds a child of the same name with the number. As just
    // direct children are searched, the two are not confused.
    ForEachChild(element, "PIN_ON_MODULE", [&](const TiXmlElement& pinElement) {
        if (count == mdf::MaxPins)
            Reject("Too many PIN_ON_MODULE for a Resource");

        const char* number =
            Required(ChildText(pinElement, "PIN_ON_MODULE"), "Unable to find PIN_ON_MODULE for a Resource");
        const PIN_TYPE_DEF* type =
            ResolveChild(pinElement, "PINTYPE", pinTypes, "Unable to find PINTYPE,IDREF for a Resource",
                         "Unable to find IDREF for PINTYPE %s in Resource");
        resource.pins[count++] = {ToNumber(number), type->id};
    });
    // With mdf::MaxPins pins the end mark lands at index mdf::MaxPins, so the array needs one
    // place more than there can be pins.
    resource.pins[count] = mdf::EndOfPins;
}

} // namespace

bool CMDFReaderBase::LoadMDFExtensions()
{
    // A path that cannot be examined has another status, and goes on to fail as a file that does not load.
    const std::string path = platform::DevicePath(ExtensionFile);
    boost::system::error_code ignored;
    // The extension is optional: without the file the description stays as it is and the load
    // succeeds.
    if (boost::filesystem::status(path, ignored).type() == boost::filesystem::file_not_found)
        return true;

    std::cout << "Loading MDF extension file - " << path << std::endl;
    TiXmlDocument document(path.c_str());
    if (!mdf::LoadXmlFile(document))
        return Fail("Failed to load the MDF extension file - " + path);

    TiXmlElement* root = document.FirstChildElement("MVCI_MODULE_DESCRIPTION");
    if (!root)
        return Fail("Malformed MDF extension file: No MVCI_MODULE_DESCRIPTION");
    const char* extIdText = ChildText(*root, "MDF_EXT_ID");
    if (!extIdText)
        return Fail("Malformed MDF extension file: No MDF_EXT_ID");
    // Both versions must be present, yet no decision rests on their values; they are printed after
    // a successful load.
    const char* fileVersion = root->Attribute("FILE_VERSION");
    if (!fileVersion)
        return Fail("Malformed MDF extension file: No FILE_VERSION");
    const char* standardVersion = root->Attribute("MDF_EXT_STANDARD_VERSION");
    if (!standardVersion)
        return Fail("Malformed MDF extension file: No MDF_EXT_STANDARD_VERSION");

    // Each kind may refer to those before it, wherever they stand in the file.
    const auto extId = static_cast<unsigned char>(std::strtoll(extIdText, nullptr, 10));
    // The first loader to fail stops the chain, and what earlier loaders entered remains.
    if (!LoadMDFExt_ComParams(root, extId) || !LoadMDFExt_Protocols(root, extId) || !LoadMDFExt_BusTypes(root, extId) ||
        !LoadMDFExt_Resources(root, extId) || !LoadMDFExt_PDUToMuxMapping(root, extId) ||
        !LoadMDFExt_ModuleDef(root, extId))
        return false;

    std::cout << "Successfully loaded MDF extension file - " << path << " : Version - " << fileVersion
              << " MDF Ext Std - " << standardVersion << std::endl;
    return true;
}

bool CMDFReaderBase::LoadMDFExt_ComParams(TiXmlElement* root, unsigned char extId)
{
    return LoadEach(*root, "COMPARAM", [&](const TiXmlElement& element) {
        COMPARAM_DEF comParam = ReadHead(element, extId, m_mapComParamNames, m_mapComParamShortNames, ComParamMessages);
        comParam.comParamClass = Resolve(m_mapComParamClasses, ChildText(element, "CLASS"),
                                         "Unable to find CLASS for a ComParam", "Wrong CLASS for a ComParam");
        comParam.dataType = Resolve(m_mapComParamDataTypes, ChildText(element, "DATA_TYPE"),
                                    "Unable to find DATA_TYPE for a ComParam", "Wrong DATA_TYPE for a ComParam");
        // The stored record is entered, not the local one, because the maps keep its address. The
        // containers in m_added must therefore not move their records as they grow.
        EnterComParam(m_added.comParams.emplace_back(comParam));
    });
}

bool CMDFReaderBase::LoadMDFExt_Protocols(TiXmlElement* root, unsigned char extId)
{
    return LoadEach(*root, "PROTOCOL", [&](const TiXmlElement& element) {
        PROTOCOL_DEF protocol = ReadHead(element, extId, m_mapProtocolNames, m_mapProtocolShortNames, ProtocolMessages);
        // ReadDefaults runs before anything is stored, so a rejected reference leaves no list
        // behind. The rows are then taken from the stored list, which lives on after this lambda.
        m_added.defaultLists.push_back(ReadDefaults(element, m_mapComParamNames, ProtocolDefaultMessages));
        protocol.defaults = CRows(m_added.defaultLists.back());
        EnterProtocol(m_added.protocols.emplace_back(protocol));
    });
}

bool CMDFReaderBase::LoadMDFExt_BusTypes(TiXmlElement* root, unsigned char extId)
{
    return LoadEach(*root, "BUSTYPE", [&](const TiXmlElement& element) {
        BUS_TYPE_DEF busType = ReadHead(element, extId, m_mapBusTypeNames, m_mapBusTypeShortNames, BusTypeMessages);
        m_added.defaultLists.push_back(ReadDefaults(element, m_mapComParamNames, BusTypeDefaultMessages));
        busType.defaults = CRows(m_added.defaultLists.back());
        EnterBusType(m_added.busTypes.emplace_back(busType));
    });
}

bool CMDFReaderBase::LoadMDFExt_Resources(TiXmlElement* root, unsigned char extId)
{
    return LoadEach(*root, "RESOURCE", [&](const TiXmlElement& element) {
        RSC_DEF resource = ReadHead(element, extId, m_mapResourceNames, m_mapResourceShortNames, ResourceMessages);
        const PROTOCOL_DEF* protocol =
            ResolveChild(element, "PROTOCOL", m_mapProtocolNames, "Unable to find IDREF for a Resource Protocol",
                         "Unable to find REF for Protocol %s in Resource");
        const BUS_TYPE_DEF* busType =
            ResolveChild(element, "BUSTYPE", m_mapBusTypeNames, "Unable to find IDREF for a Resource BusType",
                         "Unable to find REF for BusType %s in Resource");
        resource.protocolId = protocol->id;
        resource.busTypeId = busType->id;
        resource.muxControllerId = ResolveChild(element, "MUX_CONTROLLER", m_mapMuxControllers,
                                                "Unable to find IDREF for a Resource MuxController",
                                                "Unable to find REF for MuxController %s in Resource");
        // All rejections come before EnterResource, so a resource with a bad pin never becomes
        // visible to lookups.
        ReadPins(element, m_mapPinTypeNames, resource);
        EnterResource(m_added.resources.emplace_back(resource));
    });
}

bool CMDFReaderBase::LoadMDFExt_PDUToMuxMapping(TiXmlElement* root, unsigned char extId)
{
    // The one failure without a message. It keeps the MODULETYPE elements from being applied.
    const TiXmlElement* mappings = root->FirstChildElement("PDU_TO_MUX_RSC_MAPPING");
    if (!mappings)
        return false;

    return LoadEach(*mappings, "PDU_TO_MUX_RSC", [&](const TiXmlElement& element) {
        const PROTOCOL_DEF* protocol =
            ResolveChild(element, "PDU_PROTOCOL", m_mapProtocolNames,
                         "Unable to find element IDREF in PDU_PROTOCOL, PDU_TO_MUX_RSC_MAPPING ",
                         "Unable to match PDU_PROTOCOL %s for PDU_TO_MUX_RSC_MAPPING");
        const BUS_TYPE_DEF* busType =
            ResolveChild(element, "PDU_BUSTYPE", m_mapBusTypeNames,
                         "Unable to find element IDREF in PDU_BUSTYPE, PDU_TO_MUX_RSC_MAPPING ",
                         "Unable to match PDU_BUSTYPE %s for PDU_TO_MUX_RSC_MAPPING");
        const UNUM32 muxProtocol = ResolveChild(element, "MUX_PROTOCOL", m_mapMuxProtocols,
                                                "Unable to find element IDREF in MUX_PROTOCOL, PDU_TO_MUX_RSC_MAPPING ",
                                                "Unable to match MUX_PROTOCOL %s for PDU_TO_MUX_RSC_MAPPING");
        const UNUM32 ldProtocol =
            ResolveChild(element, "LD_PROTOCOL", m_mapLDProtocols,
                         "Unable to find element IDREF in LD_PROTOCOL for PDU_TO_MUX_RSC_MAPPING ",
                         "Unable to match LD_PROTOCOL %s for PDU_TO_MUX_RSC_MAPPING");

        // Mappings have no id or name of their own and are not compared with existing ones, so a
        // repeated pair is added once more. The vector below keeps an address, so the stored
        // mapping must stay in place.
        m_added.mappings.push_back(
            {protocol->id, busType->id, static_cast<UNUM8>(muxProtocol), static_cast<SNUM32>(ldProtocol), extId});
        m_vecPDUToMuxRsc.push_back(&m_added.mappings.back());
    });
}

bool CMDFReaderBase::LoadMDFExt_ModuleDef(TiXmlElement* root, unsigned char /*extId*/)
{
    return LoadEach(*root, "MODULETYPE", [&](const TiXmlElement& element) {
        const char* id = Required(ChildText(element, "ID"), "Unable to find ID for a MODULETYPE");
        // Module types cannot be created here: the ID must already have a resource list, to which
        // the references are appended.
        const auto list = m_mapModuleResources.find(static_cast<UNUM32>(ToNumber(id)));
        if (list == m_mapModuleResources.end())
            Reject("No match for the ID %s in MODULETYPE", id);

        // A rejection in here passes through to LoadEach; ids appended before it remain in the
        // list.
        ForEachChild(element, "RESOURCE", [&](const TiXmlElement& reference) {
            const RSC_DEF* resource = Resolve(m_mapResourceNames, reference.Attribute("IDREF"),
                                              "Unable to find element IDREF in RESOURCE, MODULETYPE",
                                              "No match for the RESOURCE %s in MODULETYPE");
            list->second.push_back(resource->id);
        });
    });
}
