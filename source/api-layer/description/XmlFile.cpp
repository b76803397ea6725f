#include "api-layer/description/XmlFile.h"

#include <boost/algorithm/string/predicate.hpp>
#include <boost/algorithm/string/replace.hpp>
#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include <tinyxml.h>

namespace
{

constexpr std::size_t MaxFileSize = std::size_t{4} * 1024 * 1024;
/// The parser recurses for each level.
constexpr int MaxDepth = 64;
/// It compares each attribute with all earlier ones of its element.
constexpr int MaxAttributes = 64;
/// A node or attribute of four bytes takes some hundred in memory.
constexpr int MaxNodes = 200000;

/// Stands behind the text, where the parser ignores it. Without it the parser steps over the terminator when a file
/// ends inside a multi-byte character, and fails an assertion when it ends inside the declaration.
constexpr char Cushion[] = "....";

/// Walks a text as the parser will, but without recursion and without keeping anything. Each piece is skipped by
/// TinyXML's own reader for it, so no quote, entity or stray byte can mean one thing here and another there.
class CSurvey : private TiXmlDocument
{
public:
    explicit CSurvey(TiXmlEncoding encoding) : m_eEncoding(encoding) {}

    /// Whether the text is well-formed is left to the parser, which stops where the survey does.
    bool IsWithinLimits(const char* text)
    {
        while (m_bWithinLimits && (text = SkipWhiteSpace(text, m_eEncoding)) && *text)
        {
            text = SkipPiece(text);
            m_bWithinLimits = m_bWithinLimits && m_iDepth <= MaxDepth && m_iNodes <= MaxNodes;
        }
        return m_bWithinLimits;
    }

private:
    // Both return where the next piece begins, or null where parsing ends.

    const char* SkipPiece(const char* text)
    {
        if (m_iDepth > 0 && text[0] == '<' && text[1] == '/')
        {
            --m_iDepth;
            const char* const end = std::strchr(text, '>');
            return end ? end + 1 : nullptr;
        }

        ++m_iNodes;
        if (text[0] != '<')
            return m_iDepth > 0 ? TiXmlText("").Parse(text, nullptr, m_eEncoding) : nullptr;

        const std::unique_ptr<TiXmlNode> node(Identify(text, m_eEncoding));
        if (!node)
            return nullptr;
        return node->ToElement() ? SkipStartTag(text) : node->Parse(text, nullptr, m_eEncoding);
    }

    const char* SkipStartTag(const char* text)
    {
        std::string name;
        text = ReadName(SkipWhiteSpace(text + 1, m_eEncoding), &name, m_eEncoding);
        for (int attributes = 0; attributes <= MaxAttributes; ++attributes, ++m_iNodes)
        {
            text = SkipWhiteSpace(text, m_eEncoding);
            if (!text || !*text)
                return nullptr;
            if (*text == '/')
                return text[1] == '>' ? text + 2 : nullptr;
            if (*text == '>')
            {
                ++m_iDepth;
                return text + 1;
            }
            text = TiXmlAttribute().Parse(text, nullptr, m_eEncoding);
        }
        m_bWithinLimits = false;
        return nullptr;
    }

    const TiXmlEncoding m_eEncoding;
    int m_iDepth = 0;
    int m_iNodes = 0;
    bool m_bWithinLimits = true;
};

/// TinyXML's default rule, applied beforehand so that the encoding cannot change in the middle of the text.
TiXmlEncoding FindEncoding(const std::string& text)
{
    if (boost::starts_with(text, "\xEF\xBB\xBF"))
        return TIXML_ENCODING_UTF8;

    TiXmlDeclaration declaration;
    if (!declaration.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY))
        return TIXML_ENCODING_LEGACY;
    const std::string name = declaration.Encoding();
    const bool isUtf8 = name.empty() || boost::istarts_with(name, "UTF-8") || boost::istarts_with(name, "UTF8");
    return isUtf8 ? TIXML_ENCODING_UTF8 : TIXML_ENCODING_LEGACY;
}

/// The file up to its first NUL, with every kind of line end turned into a line feed.
bool ReadText(const char* path, std::string& text)
{
    boost::system::error_code error;
    const auto size = boost::filesystem::file_size(path, error);
    if (error || size > MaxFileSize)
        return false;

    text.resize(static_cast<std::size_t>(size));
    if (!std::ifstream(path, std::ios::binary).read(text.data(), static_cast<std::streamsize>(text.size())))
        return false;

    text.resize(std::strlen(text.c_str()));
    boost::replace_all(text, "\r\n", "\n");
    std::replace(text.begin(), text.end(), '\r', '\n');
    return true;
}

} // namespace

bool mdf::LoadXmlFile(TiXmlDocument& document)
{
    // Read once, so that what is parsed is what was surveyed.
    std::string text;
    if (!ReadText(document.Value(), text))
        return false;
    text += Cushion;

    const TiXmlEncoding encoding = FindEncoding(text);
    if (!CSurvey(encoding).IsWithinLimits(text.c_str()))
        return false;
    return document.Parse(text.c_str(), nullptr, encoding) && !document.Error();
}
