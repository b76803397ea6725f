/*
 * Writes XML extension files to a device path, lets a new reader load them, and checks both the
 * text it prints and the records it then holds. The usual test takes one complete file, changes a
 * piece of its text and compares the outcome. The fixture joins the steps: the file is written, a
 * reader is built while standard output is captured, the line that names the file is cut off and
 * the rest is returned. That reader stays in the fixture, so later look-ups refer to the latest
 * load. Expected ids depend on the sizes of the compiled tables, because added records are
 * numbered after them.
 */
#include "api-layer/description/MDFReaderBase.h"
#include "platform/Platform.h"
#include "tests/support/DeviceRoot.h"

#include <boost/algorithm/string/replace.hpp>
#include <gmock/gmock.h>

#include <memory>

#include <unistd.h>

using testing::ElementsAre;

namespace
{

// The path as the device knows it. WriteDeviceFile() takes it in this form, while the reader's
// messages and symlink() work with m_strPath, which platform::DevicePath() makes from it.
constexpr char Path[] = "/usr/local/data/MDF_Ext.xml";

/// One element of each kind, each in front of those that it refers to.
constexpr char FullFile[] = R"(<?xml version="1.0"?>
<MVCI_MODULE_DESCRIPTION FILE_VERSION="1.2" MDF_EXT_STANDARD_VERSION="3.4">
  <!--MDF_EXT_ID--><!--COMPARAM--><!--RESOURCE-->
  <MDF_EXT_ID>300</MDF_EXT_ID>
  <MODULETYPE><ID>11</ID><RESOURCE IDREF="R"/><RESOURCE IDREF="RSC_ID_KWP2000_ON_CAN_6_14_CAN_A"/></MODULETYPE>
  <PDU_TO_MUX_RSC_MAPPING>
    <PDU_TO_MUX_RSC>
      <PDU_PROTOCOL IDREF="P"/><PDU_BUSTYPE IDREF="B"/>
      <MUX_PROTOCOL IDREF="MUX_PROT_CCD"/><LD_PROTOCOL IDREF="LD_SCI"/>
    </PDU_TO_MUX_RSC>
  </PDU_TO_MUX_RSC_MAPPING>
  <RESOURCE EID="R">
    <SHORT_NAME>r</SHORT_NAME><PROTOCOL IDREF="P"/><BUSTYPE IDREF="B"/><MUX_CONTROLLER IDREF="MUX_CTRL_CANF"/>
    <PIN_ON_MODULE><PIN_ON_MODULE>9</PIN_ON_MODULE><PINTYPE IDREF="PIN_TYPE_K"/></PIN_ON_MODULE>
  </RESOURCE>
  <BUSTYPE EID="B">
    <SHORT_NAME>b</SHORT_NAME>
    <COMPARAM_REF><COMPARAM IDREF="CP_BAUD_RATE"/><DEFAULT_VALUE>9600</DEFAULT_VALUE></COMPARAM_REF>
  </BUSTYPE>
  <PROTOCOL EID="P">
    <SHORT_NAME>p</SHORT_NAME>
    <COMPARAM_REF><COMPARAM IDREF="C"/><DEFAULT_VALUE>-5</DEFAULT_VALUE></COMPARAM_REF>
  </PROTOCOL>
  <COMPARAM EID="C"><SHORT_NAME>c</SHORT_NAME><CLASS>ERRHDL</CLASS><DATA_TYPE>PDU_PT_SNUM16</DATA_TYPE></COMPARAM>
</MVCI_MODULE_DESCRIPTION>)";

// Has to match the text in FullFile to the letter, because the tests search for it there in order
// to multiply it. The same holds for Reference below.
constexpr char Pin[] =
    R"(<PIN_ON_MODULE><PIN_ON_MODULE>9</PIN_ON_MODULE><PINTYPE IDREF="PIN_TYPE_K"/></PIN_ON_MODULE>)";
constexpr char Reference[] = R"(<COMPARAM_REF><COMPARAM IDREF="C"/><DEFAULT_VALUE>-5</DEFAULT_VALUE></COMPARAM_REF>)";

std::string Repeated(const std::string& text, std::size_t count)
{
    std::string result;
    while (count-- > 0)
        result += text;
    return result;
}

// Replaces every occurrence and gives no sign when there is none, so a search text has to be exact
// and specific enough to hit just the intended place. A tag name without its brackets is meant to
// hit both the start tag and the end tag.
std::string Edited(const std::string& from, const std::string& to, const std::string& file = FullFile)
{
    return boost::algorithm::replace_all_copy(file, from, to);
}

struct COpenReader : CMDFReaderBase
{
    using CMDFReaderBase::m_mapModuleResources;
    using CMDFReaderBase::m_mapProtocolIds;
};

class ExtensionFile : public testing::Test
{
protected:
    std::string Build()
    {
        testing::internal::CaptureStdout();
        // The new reader is complete before the assignment destroys the previous one, so two exist
        // for a moment, and what either prints to standard output in that time lands in the
        // captured text.
        m_pReader = std::make_unique<COpenReader>();
        return testing::internal::GetCapturedStdout();
    }

    /// What a new reader prints after the line that names the file.
    std::string BuildAndReport()
    {
        const std::string output = Build();
        const std::string firstLine = "Loading MDF extension file - " + m_strPath + "\n";
        EXPECT_THAT(output, testing::StartsWith(firstLine));
        // The minimum keeps substr() from throwing when the output is shorter than the expected
        // first line; the failed expectation above is then reported and the test goes on.
        return output.substr(std::min(firstLine.size(), output.size()));
    }

    std::string Load(const std::string& contents)
    {
        WriteDeviceFile(Path, contents);
        return BuildAndReport();
    }

    UNUM32 IdOf(UNUM32 type, const std::string& shortName) const
    {
        // An unknown name is expected to turn this into PDU_ID_UNDEF, so a result of 0 would mean
        // that the look-up wrote nothing.
        UNUM32 id = 0;
        m_pReader->GetObjectId(type, shortName.c_str(), &id);
        return id;
    }

    // Has to stay in front of the two messages below, since members are initialised in the order
    // of their declaration and both messages are built from it.
    const std::string m_strPath = platform::DevicePath(Path);
    const std::string m_strSuccess =
        "Successfully loaded MDF extension file - " + m_strPath + " : Version - 1.2 MDF Ext Std - 3.4\n";
    const std::string m_strFailure = "Failed to load the MDF extension file - " + m_strPath + "\n";
    // Null until Build() has run, so IdOf() and direct look-ups need a load before them.
    std::unique_ptr<COpenReader> m_pReader;
};

} // namespace

TEST_F(ExtensionFile, NoFileIsSilent)
{
    // Uses Build() and not BuildAndReport(), because without a file even the line that names it
    // must not appear.
    EXPECT_EQ(Build(), "");
}

TEST_F(ExtensionFile, AddsEveryKindAfterTheCompiledRecords)
{
    ASSERT_EQ(Load(FullFile), m_strSuccess);

    const COMPARAM_DEF* comParam = m_pReader->GetComParamInfoFromName("c");
    ASSERT_NE(comParam, nullptr);
    EXPECT_THAT(std::vector({comParam->id, comParam->dataType, comParam->comParamClass}), ElementsAre(244, 0x104, 4));

    const RSC_DEF* resource = m_pReader->GetRscInfoFromName("r");
    ASSERT_NE(resource, nullptr);
    // Each added record takes the number after the last compiled one: 1116 resources give 1117, 43
    // protocols give 44, 18 bus types give 19, and in the same way the ComParam above follows 243
    // others as 244.
    EXPECT_THAT(std::vector({resource->id, resource->protocolId, resource->busTypeId, resource->muxControllerId}),
                ElementsAre(1117, 44, 19, 11));
    // The file's MDF_EXT_ID is 300, and the record holds 300 - 256 = 44. That this equals the new
    // protocol's id is a coincidence.
    EXPECT_EQ(resource->extId, 44);
    EXPECT_THAT(resource->pins[0], testing::FieldsAre(9, 3u));
    EXPECT_THAT(resource->pins[1], testing::FieldsAre(-1, 0xFFFFFFFE));

    std::vector<UNUM32> ids;
    m_pReader->GetComParamIds(1117, ids, false);
    // The protocol's ComParam comes first, then the one of the bus type, CP_BAUD_RATE with id 119.
    EXPECT_THAT(ids, ElementsAre(244, 119));
    EXPECT_STREQ(m_pReader->m_mapProtocolIds.at(44)->defaults.begin()->value, "-5");
    EXPECT_EQ(m_pReader->GetMUXProtocolId(44, 19), 11);
    EXPECT_EQ(m_pReader->GetLDProtocolId(44, 19), 18);
    // Module type 11 has eight compiled entries. The two references of the file follow in file
    // order: R, now 1117, and a compiled resource referred to by its name, id 1, which is appended
    // although the list already starts with it.
    EXPECT_THAT(m_pReader->m_mapModuleResources.at(11), ElementsAre(1, 22, 40, 58, 67, 85, 308, 317, 1117, 1));
}

// With extension id 0 the records look like compiled ones; the leak checker sees whether they are freed.
TEST_F(ExtensionFile, RecordsMayFillTheirFieldsAndHaveExtensionIdZero)
{
    // These sizes are the largest that load: 63 characters for a name, 127 for a default value,
    // three pins and 243 defaults. The table of wrong elements below has one more of each and
    // expects an error.
    const std::string longest(63, 'n');
    // 256 is the smallest positive number that leaves 0 in the record, as 300 leaves 44.
    std::string file = Edited(">300<", ">256<");
    file = Edited(">r<", ">" + longest + "<", file);
    file = Edited(Pin, Repeated(Pin, 3), file);
    file = Edited(Reference, Repeated(Reference, 243), file);
    ASSERT_EQ(Load(Edited("9600", std::string(127, '0'), file)), m_strSuccess);

    const RSC_DEF* resource = m_pReader->GetRscInfoFromName(longest.c_str());
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->extId, 0);
    EXPECT_EQ(mdf::PinsOf(*resource).size(), 3u);
    EXPECT_EQ(m_pReader->m_mapProtocolIds.at(44)->defaults.size(), 243u);
}

TEST_F(ExtensionFile, AWrongElementIsNamed)
{
    // Each row spoils one thing in an otherwise complete file. The name with percent signs has to
    // come back unchanged, so text from the file must not serve as a printf format. 4294967307 is
    // 2^32 + 11 and would pass for module type 11 if the number were cut to 32 bits.
    const std::string cases[][3] = {
        // from, to, message
        {R"( EID="C")", "", "Unable to find EID for a ComParam"},
        {R"(EID="C")", R"(EID="CP_P2_MAX")", "Duplicate EID for a ComParam"},
        {">c<", "><", "Unable to find SHORT_NAME for a ComParam"},
        {">ERRHDL<", "><X/><", "Unable to find CLASS for a ComParam"},
        {"ERRHDL", "errhdl", "Wrong CLASS for a ComParam"},
        {"DATA_TYPE", "X", "Unable to find DATA_TYPE for a ComParam"},
        {"SNUM16", "FLOAT", "Wrong DATA_TYPE for a ComParam"},
        {">p<", ">ISO_11898_RAW<", "Duplicate SHORT_NAME for a Protocol"},
        {R"( IDREF="C")", "", "Unable to find COMPARAM,IDREF for a Protocol"},
        {R"(IDREF="C")", R"(IDREF="c")", "Unable to find COMPARAM EID for a Protocol"},
        {">-5<", "><", "Unable to find DEFAULT_VALUE for a Protocol"},
        {R"(EID="B")", R"(EID="KW_UART")", "Duplicate EID KW_UART for a BusType"},
        {"CP_BAUD_RATE", "%n%s", "Unable to find COMPARAM %n%s for a BusType"},
        {"9600", "", "Unable to find the element DEFAULT_VALUE for a BusType"},
        {">r<", ">RSC_ID_UBP_ON_UART_3_UART1<", "Duplicate SHORT_NAME RSC_ID_UBP_ON_UART_3_UART1 for a Resource"},
        {R"(<PROTOCOL IDREF="P")", R"(<PROTOCOL IDREF="p")", "Unable to find REF for Protocol p in Resource"},
        {R"(<BUSTYPE IDREF="B"/>)", "", "Unable to find IDREF for a Resource BusType"},
        {"MUX_CTRL_CANF", "G", "Unable to find REF for MuxController G in Resource"},
        {">9<", "><", "Unable to find PIN_ON_MODULE for a Resource"},
        {"PIN_TYPE_K", "K", "Unable to find IDREF for PINTYPE K in Resource"},
        {"PDU_BUSTYPE", "X", "Unable to find element IDREF in PDU_BUSTYPE, PDU_TO_MUX_RSC_MAPPING "},
        {"LD_PROTOCOL", "X", "Unable to find element IDREF in LD_PROTOCOL for PDU_TO_MUX_RSC_MAPPING "},
        {"MUX_PROT_CCD", "X", "Unable to match MUX_PROTOCOL X for PDU_TO_MUX_RSC_MAPPING"},
        {">11<", ">99<", "No match for the ID 99 in MODULETYPE"},
        {">11<", ">4294967307<", "No match for the ID 4294967307 in MODULETYPE"},
        {R"(IDREF="R")", R"(IDREF="r")", "No match for the RESOURCE r in MODULETYPE"},
        {R"(EID="C")", "EID='" + std::string(64, 'n') + "'", "EID too long for a ComParam"},
        {">r<", ">" + std::string(64, 'n') + "<", "SHORT_NAME too long for a Resource"},
        {"9600", std::string(128, '0'), "DEFAULT_VALUE too long for a BusType"},
        {Reference, Repeated(Reference, 244), "Too many COMPARAM_REF for a Protocol"},
        {Pin, Repeated(Pin, 4), "Too many PIN_ON_MODULE for a Resource"},
    };
    for (const auto& [from, to, message] : cases)
    {
        EXPECT_EQ(Load(Edited(from, to)), "MDF extension file error : " + message + "\n");
        // Module type 11 keeps its eight compiled entries even when the error lies in MODULETYPE
        // itself, so a failing reference must not leave a partly extended list behind.
        EXPECT_EQ(m_pReader->m_mapModuleResources.at(11).size(), 8u) << message;
    }
}

TEST_F(ExtensionFile, AFileWithoutItsHeadAddsNothing)
{
    for (const std::string name : {"MVCI_MODULE_DESCRIPTION", "MDF_EXT_ID", "FILE_VERSION", "MDF_EXT_STANDARD_VERSION"})
    {
        // Renaming an element or attribute everywhere keeps the XML well-formed, so the message
        // comes from the check for that name and not from the parser.
        EXPECT_EQ(Load(Edited(name, "X")), "Malformed MDF extension file: No " + name + "\n");
        EXPECT_FALSE(m_pReader->IsComParamValid(244));
    }
}

TEST_F(ExtensionFile, WhatCameBeforeAFailureStays)
{
    const auto comParam = [](const std::string& eid, const std::string& shortName) {
        return "<COMPARAM EID='" + eid + "'><SHORT_NAME>" + shortName +
               "</SHORT_NAME><CLASS>COM</CLASS><DATA_TYPE>PDU_PT_UNUM8</DATA_TYPE></COMPARAM>";
    };
    // The three ComParams stand before the one of FullFile. The first two become 244 and 245, the
    // third has the short name of compiled ComParam 13 and ends the load, so neither "c" nor the
    // protocol is reached.
    EXPECT_EQ(Load(Edited("<!--COMPARAM-->", comParam("A", "a") + comParam("D", "d") + comParam("E", "CP_P2Max"))),
              "MDF extension file error : Duplicate SHORT_NAME for a ComParam\n");
    EXPECT_EQ(IdOf(PDU_OBJT_COMPARAM, "d"), 245u);
    EXPECT_EQ(IdOf(PDU_OBJT_COMPARAM, "CP_P2Max"), 13u);
    EXPECT_EQ(IdOf(PDU_OBJT_COMPARAM, "c"), PDU_ID_UNDEF);
    EXPECT_EQ(IdOf(PDU_OBJT_PROTOCOL, "p"), PDU_ID_UNDEF);

    // Without the mapping element the load ends with neither the success nor the failure message.
    // The resource is already there by then, but the module type lists are not extended, which
    // shows that they come after the mapping.
    EXPECT_EQ(Load(Edited("PDU_TO_MUX_RSC_MAPPING", "X")), "");
    EXPECT_EQ(IdOf(PDU_OBJT_RESOURCE, "r"), 1117u);
    EXPECT_EQ(m_pReader->m_mapModuleResources.at(11).size(), 8u);
}

TEST_F(ExtensionFile, BrokenHugeAndDeepFilesFailToLoad)
{
    // The padding is 5 << 20 = 5242880 spaces, which leave the XML well-formed. In the last entry
    // the end tags and the slash stand inside an attribute value, a comment and a CDATA section,
    // so the elements really nest 100000 deep while a plain text search sees them closed.
    const std::string files[] = {
        "",
        Edited("</BUSTYPE>", ""),
        Edited("<!--COMPARAM-->", std::string(5 << 20, ' ')),
        Repeated("<a>", 500000),
        Repeated("<a>", 200000) + Repeated("</a>", 200000),
        Repeated("<a b='/>'><!--</a>--><![CDATA[</a>]]>", 100000),
    };
    for (const std::string& file : files)
        EXPECT_EQ(Load(file), m_strFailure) << file.substr(0, 40);

    // Many elements side by side, and markup that only looks deep, are fine.
    EXPECT_EQ(Load(Edited("<!--COMPARAM-->", Repeated("<a b='>'/><a></a><!--<a>--><![CDATA[<a>]]>", 1000))),
              m_strSuccess);
}

TEST_F(ExtensionFile, CraftedFilesFailToLoad)
{
    std::string attributes;
    // The numbers make the attribute names distinct; a repeated name would already make the
    // element malformed, and its size would not be what is tested.
    for (int i = 0; i < 300000; ++i)
        attributes += " a" + std::to_string(i) + "=''";

    // Without an encoding in the declaration, XML is read as UTF-8. There the byte F0 announces
    // four bytes and EF three, so a parser that trusts the announced length swallows the markup
    // behind it or runs past the end of the text.
    const std::string utf8 = "<?xml version='1.0'?>";
    const std::string files[] = {
        // Tags that are hidden from a simpler reader, and end tags that only such a reader sees.
        Repeated("<a><1 '><a><1 '/>", 100000),
        Repeated("<a><!x</a>", 100000),
        Repeated("<a><?xml version='></a>'?>", 100000),
        Repeated("<a>&#x</a>x41;", 100000),
        utf8 + Repeated("<a>\xF0</a>", 100000),
        // Ends at which the parser does not stop.
        utf8 + "<a>\xF0",
        utf8 + "<a>\xEF",
        "<?xml ",
        // Well-formed, but too costly.
        "<a" + attributes + "/>",
        Edited("<!--COMPARAM-->", Repeated("<a/>", 1000000)),
    };
    for (const std::string& file : files)
        EXPECT_EQ(Load(file), m_strFailure) << file.substr(0, 40);
}

TEST_F(ExtensionFile, CommonEncodingsAndLineEndsAreRead)
{
    // Character 233 is E9 in ISO-8859-1 and C3 A9 in UTF-8. The short name keeps the encoding of
    // its file, so the last row expects the single byte, while the numeric reference in the second
    // becomes two.
    const std::string files[][2] = {
        // file, short name of its ComParam
        {"\xEF\xBB\xBF" + Edited("\n", "\r\n", Edited(">c<", ">caf\xC3\xA9<")) + "\r\n", "caf\xC3\xA9"},
        {Edited(">c<", ">caf&#233;<"), "caf\xC3\xA9"},
        {Edited("?>", " encoding='ISO-8859-1'?>", Edited(">c<", ">caf\xE9<")), "caf\xE9"},
    };
    for (const auto& [file, shortName] : files)
    {
        EXPECT_EQ(Load(file), m_strSuccess);
        EXPECT_EQ(IdOf(PDU_OBJT_COMPARAM, shortName), 244u);
    }
}

TEST_F(ExtensionFile, APathThatCannotBeExaminedFailsToLoad)
{
    MakeDeviceDirectory("/usr/local/data");
    // A link to itself cannot be resolved, so examining the path fails with an error other than a
    // missing file. The reader has to tell the two apart, as a missing file is silent. The
    // directory must exist before the link can be made.
    ASSERT_EQ(symlink(m_strPath.c_str(), m_strPath.c_str()), 0);
    EXPECT_EQ(BuildAndReport(), m_strFailure);
}

TEST_F(ExtensionFile, SimulationResourcesComeBetweenTheCompiledAndTheAddedOnes)
{
    // Has to be set before Load(), because the reader builds its lists in its constructor. It is
    // static, so it is put back to 0 for the tests that follow.
    CMDFReaderBase::m_uiSimModuleTypeId = 1;
    EXPECT_EQ(Load(Edited(">11<", ">1<")), m_strSuccess);
    CMDFReaderBase::m_uiSimModuleTypeId = 0;

    EXPECT_EQ(m_pReader->GetControllerId(10668), 2u);
    const std::vector<UNUM32>& list = m_pReader->m_mapModuleResources.at(1);
    // The first 388 entries are the compiled ones of module type 1. The six simulation resources
    // follow and count in the numbering too, so the added resource becomes 1116 + 6 + 1 = 1123
    // instead of 1117.
    EXPECT_THAT(std::vector(list.begin() + 388, list.end()),
                ElementsAre(10001, 10002, 10003, 10004, 10667, 10668, 1123, 1));
}
