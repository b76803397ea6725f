#include "api-layer/description/XmlFile.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <fstream>
#include <string>
#include <string_view>

#include <tinyxml.h>

namespace
{

constexpr std::size_t MaxFileSize = 4 * 1024 * 1024;
constexpr int MaxDepth = 64;
constexpr std::size_t NotFound = std::string_view::npos;

bool StartsWith(std::string_view text, std::string_view start)
{
    return text.substr(0, start.size()) == start;
}

/// Where the '>' stands that closes the start tag at the beginning of `text`; one inside quotes does not count.
std::size_t FindEndOfStartTag(std::string_view text)
{
    std::size_t position = text.find_first_of("\"'>");
    while (position != NotFound && text[position] != '>')
    {
        const std::size_t closingQuote = text.find(text[position], position + 1);
        position = closingQuote == NotFound ? NotFound : text.find_first_of("\"'>", closingQuote + 1);
    }
    return position;
}

/// Follows the markup just far enough to count open elements; whether it is well-formed is left to the parser.
bool IsNestedTooDeeply(std::string_view text)
{
    int depth = 0;
    for (std::size_t start = text.find('<'); start != NotFound && depth <= MaxDepth; start = text.find('<'))
    {
        text.remove_prefix(start);
        std::size_t end = 0;
        if (StartsWith(text, "<!--"))
            end = text.find("-->", 4);
        else if (StartsWith(text, "<![CDATA["))
            end = text.find("]]>");
        else if (StartsWith(text, "</"))
            depth = std::max(depth - 1, 0);
        else if (!StartsWith(text, "<!") && !StartsWith(text, "<?"))
        {
            end = FindEndOfStartTag(text);
            if (end == NotFound)
                end = 0;
            if (end == 0 || text[end - 1] != '/')
                ++depth;
        }
        text.remove_prefix(end == NotFound ? text.size() : end + 1);
    }
    return depth > MaxDepth;
}

} // namespace

bool mdf::LoadXmlFile(TiXmlDocument& document)
{
    boost::system::error_code error;
    const auto size = boost::filesystem::file_size(document.Value(), error);
    if (error || size > MaxFileSize)
        return false;

    std::string text(static_cast<std::size_t>(size), '\0');
    std::ifstream file(document.Value(), std::ios::binary);
    return file.read(text.data(), static_cast<std::streamsize>(text.size())) && !IsNestedTooDeeply(text) &&
           document.LoadFile();
}
